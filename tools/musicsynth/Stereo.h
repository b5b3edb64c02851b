// A stereo buffer of float samples at the synthesiser's rate, full scale at +-1.
#pragma once

#include <cstddef>
#include <vector>

namespace musicsynth {

struct Stereo {
  std::vector<float> left;
  std::vector<float> right;

  Stereo() = default;
  explicit Stereo(std::size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t Frames() const { return left.size(); }
};

}  // namespace musicsynth
