/*
 * Turns whole numbers into display text using integer arithmetic alone, so large amounts lose no
 * precision and short ones are cut, not rounded up.
 */
#include "game/NumberFormat.h"

namespace vornak {

std::string FormatGrouped(int64_t value) {
  std::string digits = std::to_string(value);
  size_t start = digits[0] == '-' ? 1 : 0;
  std::string out = digits.substr(0, start);
  size_t count = digits.size() - start;
  for (size_t i = 0; i < count; ++i) {
    // A space goes in wherever a multiple of three digits is left: 12345 gets one at i = 2, giving
    // 12 345.
    if (i > 0 && (count - i) % 3 == 0) out += ' ';
    out += digits[start + i];
  }
  return out;
}

std::string ChangeNumber(int64_t amount) {
  struct Unit {
    int64_t threshold;
    int64_t divisor;
    char suffix;
  };
  static constexpr Unit kUnits[] = {
      {1'000'000'000'000'000, 10'000'000'000'000, 'P'},
      {1'000'000'000'000, 10'000'000'000, 'T'},
      {1'000'000'000, 10'000'000, 'G'},
      {1'000'000, 10'000, 'M'},
      {1'000, 10, 'K'},
  };
  for (const Unit& unit : kUnits) {
    // A negative amount is below each threshold, so it leaves the loop without a unit.
    if (amount < unit.threshold) continue;
    // Hundredths of the unit, cut (the amount is positive here, so division truncates downwards).
    int64_t hundredths = amount / unit.divisor;
    std::string text = std::to_string(hundredths / 100);
    int64_t fraction = hundredths % 100;
    // Zeros at the end are dropped, inner ones kept: 1500 gives 1.5K, 1050 gives 1.05K and 2000
    // plain 2K.
    if (fraction != 0) {
      text += '.';
      text += char('0' + fraction / 10);
      if (fraction % 10 != 0) text += char('0' + fraction % 10);
    }
    text += unit.suffix;
    return text;
  }
  return std::to_string(amount);
}

}  // namespace vornak
