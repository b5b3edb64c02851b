/*
 * Checks the short form in which amounts are shown, at the steps between units and at both ends of
 * the 64-bit range.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/NumberFormat.h"

namespace vornak {
namespace {

// Decimals are cut, not rounded: 2025 is 2.025K and shows as 2.02K. Trailing zeros go, and
// negative amounts stay written out.
TEST(ChangeNumberTest, CutsToTwoDecimalsWithTheLargestUnit) {
  struct Case {
    int64_t amount;
    const char* text;
  } cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1K"},
      {1005, "1K"},
      {1010, "1.01K"},
      {1099, "1.09K"},
      {1500, "1.5K"},
      {2025, "2.02K"},
      {999'999, "999.99K"},
      {1'000'000, "1M"},
      {25'000'000, "25M"},
      {2'500'000'000, "2.5G"},
      {1'000'000'000'000, "1T"},
      {1'000'000'000'000'000, "1P"},
      {std::numeric_limits<int64_t>::max(), "9223.37P"},
      {-1500, "-1500"},
      {-5000, "-5000"},
      {std::numeric_limits<int64_t>::min(), "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(ChangeNumber(c.amount), c.text) << c.amount;
}

}  // namespace
}  // namespace vornak
