// Calendar arithmetic, the strict text pattern of stored times, and the two local clocks.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "engine/DateTime.h"
#include "engine/LocalClock.h"

namespace vornak::engine {
namespace {

// Checks the conversions between calendar text, civil fields and a signed count of microseconds
// from 1970, and then two clocks that hand out such times. Fixed tables pin known instants and
// rejected texts, while a walk over the whole calendar compares the library with an independent
// day count. The virtual clock is moved by hand, so its results are compared exactly. The real
// clock is held between system time reads, with an allowance for the time that passes between
// them.
constexpr int64_t kSecond = 1'000'000;

TEST(DateTimeTest, KnownInstantsConvertBothWays) {
  struct Case {
    const char* text;
    int64_t unixSeconds;  // the same wall time read as UTC
  };
  // The rows sit where calendar code tends to slip: one second before the epoch, 1 March after a
  // 28-day February (1900) and after a 29-day one (2000), and both ends of the four-digit year
  // range.
  const Case cases[] = {
      {"1970-01-01 00:00:00", 0},
      {"1969-12-31 23:59:59", -1},
      {"2000-03-01 00:00:00", 951'868'800},
      {"2024-02-29 12:34:56", 1'709'210'096},
      {"1900-03-01 00:00:00", -2'203'891'200},
      {"0001-01-01 00:00:00", -62'135'596'800},
      {"9999-12-31 23:59:59", 253'402'300'799},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<DateTime> parsed = DateTime::Parse(c.text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->micros, c.unixSeconds * kSecond);
    EXPECT_EQ(DateTime{c.unixSeconds * kSecond}.Format(), c.text);
  }
  EXPECT_EQ(DateTime::FromCivil(2024, 2, 29, 12, 34, 56).micros, 1'709'210'096 * kSecond);
}

// Walks every day of years 1 to 9999 with a separately written leap-year rule.
TEST(DateTimeTest, EveryDayOfTheCalendarFollowsTheDayBefore) {
  const int monthLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The division is exact because the first day starts at midnight: -62,135,596,800 s / 86,400 =
  // day -719,162. From there the count goes up by one per loop step and never consults the library
  // again, so an error in FromCivil cannot hide in the expected value.
  int64_t expectedDay = DateTime::FromCivil(1, 1, 1).micros / (86'400 * kSecond);
  for (int year = 1; year <= 9999; ++year) {
    const bool leap = year % 400 == 0 || (year % 100 != 0 && year % 4 == 0);
    for (int month = 1; month <= 12; ++month) {
      const int days = month == 2 && leap ? 29 : monthLength[month - 1];
      for (int day = 1; day <= days; ++day, ++expectedDay) {
        const DateTime noon = DateTime::FromCivil(year, month, day, 12);
        // Noon is 43,200 s into the day. Before 1970 the count is negative, so the time of day has
        // to be added to the start of the day and not taken away from it.
        ASSERT_EQ(noon.micros, (expectedDay * 86'400 + 43'200) * kSecond)
            << year << "-" << month << "-" << day;
        // The text both ways at the month's edges, where a calendar slip would show.
        if (day > 1 && day < days) continue;
        const std::string text = fmt::format("{:04d}-{:02d}-{:02d} 12:00:00", year, month, day);
        ASSERT_EQ(noon.Format(), text);
        // Parse gives an optional, and an empty one never equals a value, so a refused text fails
        // here as well as a wrong one.
        ASSERT_EQ(DateTime::Parse(text), noon) << text;
      }
      // The day after the last one is not a date.
      ASSERT_FALSE(DateTime::Parse(fmt::format("{:04d}-{:02d}-{:02d} 12:00:00", year, month, days + 1)));
    }
  }
}

TEST(DateTimeTest, ParseRejectsAnythingButTheExactPattern) {
  const char* rejected[] = {
      "",
      "2024-01-01",
      "2024-01-01 00:00",
      "2024-01-01 00:00:00 ",
      " 2024-01-01 00:00:00",
      "2024-01-01 00:00:00Z",
      "2024-01-01T00:00:00",
      "2024/01/01 00:00:00",
      "2024-1-01 00:00:00",
      "2024-01-01 0:00:00",
      "24-01-01 00:00:00",
      "+024-01-01 00:00:00",
      "-024-01-01 00:00:00",
      "2024-01-01 00:00:0a",
      "2024-01-01 00:00:-1",
      "0000-01-01 00:00:00",
      "2024-00-10 00:00:00",
      "2024-13-01 00:00:00",
      "2024-01-00 00:00:00",
      "2024-04-31 00:00:00",
      "2023-02-29 00:00:00",
      "1900-02-29 00:00:00",
      "2024-01-01 24:00:00",
      "2024-01-01 23:60:00",
      "2024-01-01 23:59:60",
  };
  for (const char* text : rejected) EXPECT_FALSE(DateTime::Parse(text).has_value()) << '"' << text << '"';
  // The literal has 19 visible characters, and the explicit length of 20 brings the NUL into the
  // string. A parser that stopped at the NUL would see a valid time and accept it.
  const std::string withNul("2024-01-01 00:00:00\0", 20);
  EXPECT_FALSE(DateTime::Parse(withNul).has_value());
  // One accepted text keeps the table above honest, since a Parse that refused everything would
  // pass it.
  EXPECT_TRUE(DateTime::Parse("2000-02-29 23:59:59").has_value());
}

TEST(DateTimeTest, FormatDropsSubSecondsTowardsThePast) {
  struct Case {
    int64_t micros;
    const char* text;
    const char* day;
  };
  // The negative rows need rounding down, not towards zero: -1 µs belongs to 23:59:59 of the day
  // before, whereas plain integer division would give second 0 of 1970. The same holds for the
  // day, where one microsecond before the start of 31 December 1969 is already the 30th.
  const Case cases[] = {
      {1'999'999, "1970-01-01 00:00:01", "1970-01-01 00:00:00"},
      {86'400 * kSecond - 1, "1970-01-01 23:59:59", "1970-01-01 00:00:00"},
      {-1, "1969-12-31 23:59:59", "1969-12-31 00:00:00"},
      {-kSecond, "1969-12-31 23:59:59", "1969-12-31 00:00:00"},
      {-kSecond - 1, "1969-12-31 23:59:58", "1969-12-31 00:00:00"},
      {-86'400 * kSecond - 1, "1969-12-30 23:59:59", "1969-12-30 00:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime{c.micros}.Format(), c.text) << c.micros;
    EXPECT_EQ(DateTime{c.micros}.FormatDay(), c.day) << c.micros;
  }
}

TEST(DateTimeTest, SecondsArithmeticKeepsMicroseconds) {
  const DateTime start = DateTime::FromCivil(2024, 12, 31, 23, 59, 59);
  const DateTime later = start.PlusSeconds(1.5);
  EXPECT_EQ(later.micros - start.micros, 1'500'000);
  EXPECT_EQ(later.Format(), "2025-01-01 00:00:00");
  EXPECT_DOUBLE_EQ(later.SecondsSince(start), 1.5);
  EXPECT_DOUBLE_EQ(start.SecondsSince(later), -1.5);
  EXPECT_EQ(start.PlusSeconds(-86'400).Format(), "2024-12-30 23:59:59");
  // One microsecond has no exact binary fraction, so the product with a million must be rounded;
  // cutting it off could lose the whole step.
  EXPECT_EQ(start.PlusSeconds(0.000'001).micros, start.micros + 1);
  // Ten years apart, still exact to the microsecond.
  const DateTime decade = DateTime{start.micros + 315'360'000 * kSecond + 7};
  // Exact equality is fair here: near 3.2e8 neighbouring doubles lie about 6e-8 apart, well under
  // a microsecond, and the difference in microseconds is small enough for a double to hold
  // exactly.
  EXPECT_EQ(decade.SecondsSince(start), 315'360'000.000'007);
}

TEST(DateTimeTest, PlusSecondsSaturatesInsteadOfWrapping) {
  const DateTime start = DateTime::FromCivil(2024, 1, 1);
  // 1e300 seconds is far outside int64_t, and converting such a double to an integer is undefined
  // in C++, so the range has to be checked before the conversion.
  EXPECT_GT(start.PlusSeconds(1e300), start);
  EXPECT_LT(start.PlusSeconds(-1e300), start);
  // Ten microseconds of room are left and a million are added. A wrapped sum would be hugely
  // negative, while a result held at the limit still lies above INT64_MAX - 11.
  EXPECT_GT(DateTime{INT64_MAX - 10}.PlusSeconds(1.0), DateTime{INT64_MAX - 11});
}

TEST(VirtualClockTest, FrameStepsDoNotDrift) {
  const DateTime start = DateTime::FromCivil(2024, 5, 17, 8, 0, 0);
  VirtualClock clock(start);
  // A frame is 16,666.67 µs long. Rounding each step to 16,667 would put the clock 72,000 µs ahead
  // after these 216,000 frames, so the fraction has to be carried from step to step.
  for (int frame = 0; frame < 216'000; ++frame) clock.Advance(1.0 / 60.0);
  EXPECT_EQ(clock.Now().micros - start.micros, 3600 * kSecond);
  EXPECT_EQ(clock.Now().Format(), "2024-05-17 09:00:00");

  for (int frame = 216'000; frame < 1'000'000; ++frame) clock.Advance(1.0 / 60.0);
  // 10^6 / 60 s = 16666.666667 s, to the nearest microsecond.
  EXPECT_EQ(clock.Now().micros - start.micros, 16'666'666'667);
}

TEST(VirtualClockTest, SetStartsAgainFromTheNewTime) {
  VirtualClock clock(DateTime::FromCivil(2024, 1, 1));
  clock.Advance(90.25);
  // 90.25 s is one minute, 30 seconds and a quarter; the quarter is added apart because the call
  // to FromCivil takes whole seconds.
  EXPECT_EQ(clock.Now(), DateTime::FromCivil(2024, 1, 1, 0, 1, 30).PlusSeconds(0.25));
  const DateTime newTime = DateTime::FromCivil(2023, 6, 1, 10);
  clock.Set(newTime);
  // Exact equality also shows that nothing of the earlier 90.25 s is carried into the new time.
  EXPECT_EQ(clock.Now(), newTime);
  clock.Advance(-3600);  // the console may set time back
  EXPECT_EQ(clock.Now(), DateTime::FromCivil(2023, 6, 1, 9));
}

TEST(RealClockTest, ShowsTheSystemTimeInTheLocalZone) {
  RealClock clock;
  // The system time has to be read before the clock under test, because the lower bound of 0 below
  // relies on that order.
  const auto utcBefore = std::chrono::system_clock::now();
  const DateTime local = clock.Now();
  const std::time_t utcSeconds = std::chrono::system_clock::to_time_t(utcBefore);
  std::tm zone{};
  localtime_r(&utcSeconds, &zone);
  const int64_t utcMicros =
      std::chrono::duration_cast<std::chrono::microseconds>(utcBefore.time_since_epoch()).count();
  // Local wall time = UTC + the zone's offset; allow for the time between the two reads.
  const int64_t offsetMicros = int64_t{zone.tm_gmtoff} * kSecond;
  EXPECT_GE(local.micros - utcMicros - offsetMicros, 0);
  EXPECT_LT(local.micros - utcMicros - offsetMicros, 2 * kSecond);
  EXPECT_LE(local, clock.Now());
}

}  // namespace
}  // namespace vornak::engine
