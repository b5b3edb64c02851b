/*
 * Converts between a count of microseconds and calendar text with integer arithmetic alone. Parse
 * checks shape and ranges before FromCivil turns the fields into a count; Format and FormatDay go
 * back through FloorDiv and CivilFromDays. Differences and shifts work on the raw count and never
 * touch the calendar.
 */
#include "engine/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornak::engine {

namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kSecondsPerDay = 86'400;

// Floor division: times before 1970 still belong to the second and the day they started in.
int64_t FloorDiv(int64_t value, int64_t divisor) {
  int64_t quotient = value / divisor;
  // C++ division rounds toward zero, so an inexact negative result is lowered by one: -1 / 86400
  // gives 0, corrected to day -1.
  if (value % divisor != 0 && (value < 0) != (divisor < 0)) --quotient;
  return quotient;
}

// Days since 1970-01-01 of a proleptic Gregorian date. Counting from March puts the leap day at the
// end of the year, and 400-year eras make negative years work with plain division.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  year -= month <= 2 ? 1 : 0;
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 31 for April,
  // 61 for May.
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
  return era * 146'097 + dayOfEra - 719'468;
}

struct Civil {
  int64_t year;
  int month;
  int day;
};

Civil CivilFromDays(int64_t days) {
  days += 719'468;
  const int64_t era = FloorDiv(days, 146'097);
  const int64_t dayOfEra = days - era * 146'097;
  // Takes out the leap days before dividing by 365. The last term matters only on the era's final
  // day: 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula of DaysFromCivil: day 31 gives 157 / 153 = 1, April, and the next
  // line makes it the 1st.
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads `count` ASCII digits at `pos`; -1 if any of them is not a digit.
int ReadDigits(std::string_view text, size_t pos, size_t count) {
  // There is no bounds check here; Parse has already fixed the length at 19.
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
  // Fields are not range-checked: hour 24 simply carries into the next day.
  const int64_t seconds =
      DaysFromCivil(year, month, day) * kSecondsPerDay + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
  return DateTime{seconds * kMicrosPerSecond};
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const int year = ReadDigits(text, 0, 4);
  const int month = ReadDigits(text, 5, 2);
  const int day = ReadDigits(text, 8, 2);
  const int hour = ReadDigits(text, 11, 2);
  const int minute = ReadDigits(text, 14, 2);
  const int second = ReadDigits(text, 17, 2);
  // A -1 from ReadDigits falls below each lower bound, so bad digits are refused here too. The
  // month must pass before DaysInMonth uses it as a table index.
  if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59) {
    return std::nullopt;
  }
  if (day > DaysInMonth(year, month)) return std::nullopt;
  return FromCivil(year, month, day, hour, minute, second);
}

std::string DateTime::Format() const {
  const int64_t seconds = FloorDiv(micros, kMicrosPerSecond);
  const int64_t days = FloorDiv(seconds, kSecondsPerDay);
  // Floored days keep this within 0 to 86399: one microsecond before 1970 is second -1, day -1,
  // and prints as 1969-12-31 23:59:59.
  const int64_t secondOfDay = seconds - days * kSecondsPerDay;
  const Civil date = CivilFromDays(days);
  return fmt::format("{:04d}-{:02d}-{:02d} {:02d}:{:02d}:{:02d}", date.year, date.month, date.day,
                     secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60);
}

std::string DateTime::FormatDay() const {
  const Civil date = CivilFromDays(FloorDiv(FloorDiv(micros, kMicrosPerSecond), kSecondsPerDay));
  return fmt::format("{:04d}-{:02d}-{:02d} 00:00:00", date.year, date.month, date.day);
}

double DateTime::SecondsSince(DateTime earlier) const {
  // Whole seconds and the remainder apart, so the difference stays exact to the microsecond.
  const int64_t difference = micros - earlier.micros;
  // The floor leaves a remainder of zero or more: -1.5 seconds becomes -2 plus 0.5.
  const int64_t whole = FloorDiv(difference, kMicrosPerSecond);
  return static_cast<double>(whole) +
         static_cast<double>(difference - whole * kMicrosPerSecond) / static_cast<double>(kMicrosPerSecond);
}

DateTime DateTime::PlusSeconds(double seconds) const {
  // Saturate rather than overflow: a wildly wrong clock setting must not wrap into the past.
  constexpr double kLimit = 9.0e18;
  const double delta =
      std::clamp(std::round(seconds * static_cast<double>(kMicrosPerSecond)), -kLimit, kLimit);
  // NaN passes through the clamp and must not reach the integer cast, which is undefined for it;
  // it counts as no step. The limit itself fits in int64_t.
  const int64_t step = std::isnan(delta) ? 0 : static_cast<int64_t>(delta);
  int64_t result = 0;
  if (__builtin_add_overflow(micros, step, &result)) {
    // The sum can overflow only in the direction of the step, so its sign picks the end to stop
    // at.
    result = step > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return DateTime{result};
}

}  // namespace vornak::engine
