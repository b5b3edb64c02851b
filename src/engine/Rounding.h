// The game's rounding rules, one helper each, so every formula rounds the same way.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace vornak::engine {

// Nearest whole number, halves to the even neighbour (the default rounding mode).
inline double RoundHalfEven(double value) { return std::nearbyint(value); }

// Single-precision rounding as the game's tables do it: an exact half goes to the even neighbour,
// anything else is floor(p + 0.5) with the addition done in float (so it can itself round).
inline float RoundHalfEvenFloat(float p) {
  float floorP = std::floor(p);
  if (p - floorP == 0.5f) {
    return std::fmod(floorP, 2.0f) == 0.0f ? floorP : floorP + 1.0f;
  }
  float sum = p + 0.5f;
  return std::floor(sum);
}

// A single-precision amount to a long, halves to even; out of range it saturates, NaN gives 0.
inline int64_t RoundToLong(float value) {
  // 2^63 is exactly representable in a float; anything from there on does not fit a long.
  constexpr float kLimit = 9223372036854775808.0f;
  if (std::isnan(value)) return 0;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(RoundHalfEven(static_cast<double>(value)));
}

// Saturating conversions for results that must fit the game's integer types.
inline int32_t SaturateToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_add_overflow(a, b, &result)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return result;
}

}  // namespace vornak::engine
