// Local wall-clock date and time without a time zone, as the game stores and compares it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vornak::engine {

// Microseconds since 1970-01-01 00:00:00 of the local wall clock (proleptic Gregorian calendar).
struct DateTime {
  int64_t micros = 0;

  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  // Strict "yyyy-MM-dd HH:mm:ss"; nothing else is accepted.
  static std::optional<DateTime> Parse(std::string_view text);

  // "yyyy-MM-dd HH:mm:ss", seconds truncated.
  std::string Format() const;
  // "yyyy-MM-dd 00:00:00": the day of this time at a fixed midnight.
  std::string FormatDay() const;
  // Seconds from `earlier` to this time, as a real number (negative when `earlier` is later).
  double SecondsSince(DateTime earlier) const;
  DateTime PlusSeconds(double seconds) const;

  friend bool operator==(DateTime, DateTime) = default;
  friend auto operator<=>(DateTime, DateTime) = default;
};

}  // namespace vornak::engine
