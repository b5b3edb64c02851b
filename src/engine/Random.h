// The game's one random source. Seeded, with the draw ranges the game's rules are written for.
#pragma once

#include <cstdint>

namespace vornak::engine {

class Random {
 public:
  explicit Random(uint64_t seed);

  void Seed(uint64_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // Uniform real number in [minInclusive, maxInclusive]: both ends can be drawn.
  float Range(float minInclusive, float maxInclusive);
  // A fresh seed from the operating system, for runs that do not fix one.
  static uint64_t EntropySeed();

 private:
  uint64_t Next();
  // Uniform in [0, bound), bound > 0.
  uint32_t Below(uint32_t bound);
  uint64_t state_[4] = {};
};

}  // namespace vornak::engine
