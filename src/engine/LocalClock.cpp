/*
 * Gives local time in microseconds, either from the system clock through the time zone or from a
 * base plus the durations passed to Advance.
 */
#include "engine/LocalClock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace vornak::engine {

DateTime RealClock::Now() const {
  const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  int64_t seconds = micros / 1'000'000;
  // Division truncates toward zero, so times before 1970 step down one second: -1 microsecond
  // becomes second -1 plus 999,999.
  if (micros % 1'000'000 < 0) --seconds;
  const std::time_t utc = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&utc, &local);
  DateTime now = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                     local.tm_min, local.tm_sec);
  now.micros += micros - seconds * 1'000'000;
  return now;
}

DateTime VirtualClock::Now() const {
  // The fraction is below one microsecond; rounding it absorbs the last bit of error of 1/60 steps.
  return DateTime{base_.micros + elapsedMicros_ + (fractionMicros_ >= 0.5 ? 1 : 0)};
}

void VirtualClock::Advance(double seconds) {
  const double total = seconds * 1e6 + fractionMicros_;
  // A 1/60 s step is 16666.67 microseconds: 16666 are added and 0.67 is carried, so the next step
  // adds 16667.
  const double whole = std::floor(total);
  elapsedMicros_ += static_cast<int64_t>(whole);
  fractionMicros_ = total - whole;
}

void VirtualClock::Set(DateTime now) {
  base_ = now;
  elapsedMicros_ = 0;
  fractionMicros_ = 0.0;
}

}  // namespace vornak::engine
