#include "engine/Random.h"

#include <chrono>
#include <random>

namespace vornak::engine {

namespace {

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr uint32_t kFloatSteps = 1U << 24;  // a float's mantissa resolution on [0, 1]

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  // splitmix64 spreads any seed, zero included, over the whole state, which must never be all zero.
  uint64_t mix = seed;
  for (uint64_t& word : state_) word = SplitMix64(mix);
}

// xoshiro256**: written out here so that a seed gives the same game on every platform and library.
uint64_t Random::Next() {
  const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

uint32_t Random::Below(uint32_t bound) {
  // Lemire's multiply-and-reject: unbiased for every bound, and rarely needs a second draw.
  uint64_t product = (Next() >> 32) * uint64_t{bound};
  auto low = static_cast<uint32_t>(product);
  if (low < bound) {
    const uint32_t threshold = (0U - bound) % bound;
    while (low < threshold) {
      product = (Next() >> 32) * uint64_t{bound};
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The width of [INT32_MIN, INT32_MAX) does not fit an int32_t but does fit a uint32_t.
  const auto width = static_cast<uint32_t>(int64_t{maxExclusive} - int64_t{minInclusive});
  return static_cast<int32_t>(int64_t{minInclusive} + int64_t{Below(width)});
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;
  // 2^24 + 1 equally likely steps from 0 to 1, so that both ends can come up.
  const uint32_t step = Below(kFloatSteps + 1);
  if (step == kFloatSteps) return maxInclusive;
  const float fraction = static_cast<float>(step) / static_cast<float>(kFloatSteps);
  const float width = maxInclusive - minInclusive;
  const float value = minInclusive + width * fraction;
  // Rounding of the width can carry the sum just past the top.
  return value > maxInclusive ? maxInclusive : value;
}

uint64_t Random::EntropySeed() {
  std::random_device device;
  uint64_t seed = (uint64_t{device()} << 32) ^ uint64_t { device() };
  // Some platforms' random_device is deterministic; the clock keeps two runs apart there.
  seed ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  uint64_t mix = seed;
  return SplitMix64(mix);
}

}  // namespace vornak::engine
