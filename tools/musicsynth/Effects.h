// The shared rooms of a piece: a reverb and a ping-pong echo that tracks send into.
#pragma once

#include <array>
#include <vector>

#include "Filters.h"
#include "Stereo.h"

namespace musicsynth {

// Schroeder-Moorer reverb in the well-known "Freeverb" layout: eight damped combs feeding four
// all-passes per side, the right side's delays offset so the two sides decorrelate.
class Reverb {
 public:
  // roomSize and damping in [0, 1]; width 0 is mono, 1 full stereo.
  Reverb(float roomSize, float damping, float width, float preDelaySeconds);
  // Adds the wet signal for in to out; both have the same length.
  void Process(const Stereo& in, Stereo& out);

 private:
  struct Comb {
    std::vector<float> buffer;
    std::size_t index = 0;
    float store = 0.0f;
  };
  struct AllPass {
    std::vector<float> buffer;
    std::size_t index = 0;
  };
  float RunSide(std::array<Comb, 8>& combs, std::array<AllPass, 4>& passes, float input) const;

  std::array<Comb, 8> combsLeft, combsRight;
  std::array<AllPass, 4> passesLeft, passesRight;
  std::vector<float> preDelay;
  std::size_t preIndex = 0;
  OnePole mud{180.0f};
  float feedback, damp, wetMain, wetCross;
};

// An echo that bounces between the sides, darker on every return.
class PingPongDelay {
 public:
  PingPongDelay(float seconds, float feedback, float toneHz);
  void Process(const Stereo& in, Stereo& out);

 private:
  std::vector<float> left, right;
  std::size_t index = 0;
  float feedback;
  OnePole tone;
};

}  // namespace musicsynth
