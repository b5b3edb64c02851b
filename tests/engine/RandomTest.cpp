// The game's random source: reproducible for a seed, and the two draw ranges the rules rely on.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "engine/Random.h"

namespace vornak::engine {
namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// Each call continues the generator's sequence from where it stands, so comparing two runs needs a
// fresh generator or a new Seed first.
std::vector<int32_t> Draws(Random& random, int count) {
  std::vector<int32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(random.Range(0, 1'000'000));
  return out;
}

TEST(RandomTest, ASeedAlwaysGivesTheSameSequence) {
  Random a(42);
  Random b(42);
  const std::vector<int32_t> first = Draws(a, 1000);
  EXPECT_EQ(first, Draws(b, 1000));

  Random other(43);
  EXPECT_NE(first, Draws(other, 1000));

  // This generator has already given 1000 values, so Seed has to put it back at the start of the
  // sequence, not merely mix in the number.
  a.Seed(42);
  EXPECT_EQ(first, Draws(a, 1000));

  // Zero is a seed like any other, not a stuck generator.
  Random zero(0);
  const std::vector<int32_t> fromZero = Draws(zero, 1000);
  // 1000 draws from a million values repeat about 0.5 times on average, so the bound of 990 leaves
  // ample room, while a stuck generator would give a set of size 1.
  EXPECT_GT(std::set<int32_t>(fromZero.begin(), fromZero.end()).size(), 990u);
}

TEST(RandomTest, IntegerRangeStaysInsideAndReachesBothEnds) {
  struct Case {
    int32_t min;
    int32_t max;
  };
  // The upper end is exclusive for integers: {0, 2} may give 0 and 1. The last two cases sit
  // against the limits of int32_t, where careless arithmetic would wrap.
  const Case cases[] = {
      {0, 2}, {-3, 3}, {15, 86}, {0, 10'000}, {kIntMin, kIntMin + 3}, {kIntMax - 3, kIntMax}};
  Random random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
    std::set<int32_t> seen;
    for (int i = 0; i < 200'000; ++i) {
      const int32_t value = random.Range(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.max);
      seen.insert(value);
    }
    EXPECT_EQ(*seen.begin(), c.min);
    EXPECT_EQ(*seen.rbegin(), c.max - 1);
    // Small ranges must show every value, so {15, 86} has to produce all 71. For {0, 10'000} only
    // the two ends are checked.
    if (int64_t{c.max} - c.min <= 100) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min));
    }
  }
  // The widest range does not overflow.
  for (int i = 0; i < 1000; ++i) ASSERT_LT(random.Range(kIntMin, kIntMax), kIntMax);
}

TEST(RandomTest, EmptyRangesGiveTheirLowerBound) {
  Random random(1);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(7, 3), 7);
  // Reversed bounds count as empty too. Here max - min does not fit in 32 bits, so the bounds have
  // to be compared, or widened, before subtracting.
  EXPECT_EQ(random.Range(kIntMax, kIntMin), kIntMax);
  EXPECT_EQ(random.Range(0, 1), 0);
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
  EXPECT_EQ(random.Range(3.0f, -1.0f), 3.0f);
}

TEST(RandomTest, IntegerRangeIsUniform) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    Random random(seed);
    std::array<int, 10> counts{};
    for (int i = 0; i < 100'000; ++i) ++counts[static_cast<size_t>(random.Range(0, 10))];
    // Each bucket expects 10'000 hits with a standard deviation of about 95, so a tolerance of 500
    // is more than five deviations wide.
    for (int count : counts) EXPECT_NEAR(count, 10'000, 500) << "seed " << seed;
  }
}

// A range of 3 * 2^30 values: a plain modulo of a 32-bit draw would give its lowest third twice the
// share of the other two.
TEST(RandomTest, LargeRangesAreNotBiasedTowardsLowValues) {
  Random random(11);
  const int32_t min = kIntMin;                        // -2^31
  const int32_t max = 1 << 30;                        // -2^31 + 3 * 2^30
  const int32_t firstThirdEnd = kIntMin + (1 << 30);  // -2^30
  int low = 0;
  const int draws = 300'000;
  for (int i = 0; i < draws; ++i) low += random.Range(min, max) < firstThirdEnd ? 1 : 0;
  // The biased draw would put about 0.5 here instead of 0.333. Chance alone moves the share by
  // roughly 0.001, so 0.01 separates the two clearly.
  EXPECT_NEAR(static_cast<double>(low) / draws, 1.0 / 3.0, 0.01);
}

TEST(RandomTest, RealRangeStaysInsideBothEnds) {
  struct Case {
    float min;
    float max;
  };
  // The upper end is inclusive for floats. In the last case the bounds are neighbouring floats, 2
  // apart, so every result has to round to one of them.
  const Case cases[] = {{0.0f, 1.0f},  {-0.3f, 0.7f},   {0.1f, 0.3f},
                        {1e-3f, 1e7f}, {-1e30f, 1e30f}, {16777216.0f, 16777218.0f}};
  Random random(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
    for (int i = 0; i < 200'000; ++i) {
      const float value = random.Range(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LE(value, c.max);
    }
  }
}

// The top of [0, 1] is one outcome in 2^24 + 1; enough draws make missing it (or the bottom)
// vanishingly unlikely for any seed.
TEST(RandomTest, RealRangeDrawsBothEndsExactly) {
  Random random(3);
  bool sawMin = false;
  bool sawMax = false;
  // A float total would stop growing at 2^24, because adding at most 1 there rounds away. About
  // 2^26 is expected, so the sum needs a double.
  double sum = 0.0;
  const int draws = 1 << 27;
  for (int i = 0; i < draws; ++i) {
    const float value = random.Range(0.0f, 1.0f);
    sawMin |= value == 0.0f;
    sawMax |= value == 1.0f;
    sum += value;
  }
  EXPECT_TRUE(sawMin);
  EXPECT_TRUE(sawMax);
  EXPECT_NEAR(sum / draws, 0.5, 0.001);
}

TEST(RandomTest, RealRangeIsUniform) {
  Random random(9);
  std::array<int, 10> counts{};
  for (int i = 0; i < 100'000; ++i) {
    const float value = random.Range(-5.0f, 5.0f);
    ++counts[static_cast<size_t>(value >= 5.0f ? 9 : static_cast<int>(value + 5.0f))];
  }
  for (int count : counts) EXPECT_NEAR(count, 10'000, 500);
}

TEST(RandomTest, EntropySeedsDiffer) {
  std::set<uint64_t> seeds;
  for (int i = 0; i < 8; ++i) seeds.insert(Random::EntropySeed());
  EXPECT_EQ(seeds.size(), 8u);
}

}  // namespace
}  // namespace vornak::engine
