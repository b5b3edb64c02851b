// The small filters the voices and the master chain are built from.
#pragma once

namespace musicsynth {

inline constexpr int kSampleRate = 44100;
inline constexpr float kPi = 3.14159265358979f;

// One-pole low-pass: a gentle 6 dB/octave tilt, used to darken noise and damp feedback paths.
class OnePole {
 public:
  explicit OnePole(float cutoffHz = 1000.0f) { SetCutoff(cutoffHz); }
  void SetCutoff(float cutoffHz);
  float Process(float x) {
    state += coefficient * (x - state);
    return state;
  }

 private:
  float coefficient = 1.0f;
  float state = 0.0f;
};

// State-variable filter (trapezoidal form): stays stable while its cutoff is swept every few
// samples, which the pads and horns do constantly. 12 dB/octave slopes.
class Svf {
 public:
  struct Outputs {
    float low;
    float band;
    float high;
  };

  Svf() { Set(1000.0f, 0.7071f); }
  Svf(float cutoffHz, float q) { Set(cutoffHz, q); }
  void Set(float cutoffHz, float q);
  Outputs Process(float x);

 private:
  float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, k = 1.0f;
  float ic1 = 0.0f, ic2 = 0.0f;
};

}  // namespace musicsynth
