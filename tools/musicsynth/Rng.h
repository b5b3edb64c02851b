// Deterministic noise and chance for the synthesiser: one seed always renders the same clip.
#pragma once

#include <cstdint>

namespace musicsynth {

// SplitMix64: tiny, fast, and the same on every compiler (unlike the standard distributions).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [0, 1).
  float Uniform() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }
  // Uniform in [-1, 1).
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }
  // Uniform integer in [0, n), n > 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::uint64_t state;
};

// Derives an independent seed for one part of a piece (a track, a note) from its parent's seed.
inline std::uint64_t MixSeed(std::uint64_t parent, std::uint64_t part) {
  Rng rng(parent ^ (part * 0xD1B54A32D192ED03ull));
  return rng.Next();
}

}  // namespace musicsynth
