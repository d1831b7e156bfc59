/*
 * Checks the clocks that give UTC and local time as a DayTime, which holds a day number from
 * DayNumberOf and the seconds since midnight. FixedClock holds a set instant and a local offset.
 * Advance moves it once, and SetStep makes each reading move it further. SystemClock is compared
 * with the C library. ScopedClock installs a clock for CurrentClock and puts the previous one back
 * when it goes out of scope, so nested scopes unwind in order.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "base/date_time.h"

namespace korvelant {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

TEST(FixedClock, ReadsDayNumbersAndSecondsInUtcAndLocalTime) {
  // 23:30 UTC on 31 December 2024, with the local clock two hours ahead.
  FixedClock clock = FixedClock::At(2024, 12, 31, 23, 30, 15, hours{2});
  // 23:30:15 UTC plus two hours is 01:30:15 on 1 January 2025, so the local day, Today and
  // CurrentYear all follow local time, not UTC.
  DayTime utc = clock.UtcNow();
  DayTime local = clock.LocalNow();
  EXPECT_EQ(utc.day, *DayNumberOf(2024, 12, 31));
  EXPECT_EQ(utc.seconds, 23 * 3600 + 30 * 60 + 15);
  EXPECT_EQ(local.day, *DayNumberOf(2025, 1, 1));
  EXPECT_EQ(local.seconds, 1 * 3600 + 30 * 60 + 15);
  EXPECT_EQ(clock.Today(), local.day);
  EXPECT_EQ(clock.CurrentYear(), 2025);

  // West of Greenwich the local date lags behind.
  clock.SetLocalOffset(-hours{5});
  // 03:00 UTC on 1 January 2025, five hours back, is 22:00 on 31 December 2024.
  clock.Set(std::chrono::sys_days{std::chrono::year{2025} / 1 / 1} + hours{3});
  EXPECT_EQ(clock.LocalNow().day, *DayNumberOf(2024, 12, 31));
  EXPECT_EQ(clock.LocalNow().seconds, 22 * 3600);
  EXPECT_EQ(clock.CurrentYear(), 2024);
}

TEST(FixedClock, AdvancesBySetStepsAndEveryReading) {
  FixedClock clock = FixedClock::At(2009, 3, 12, 23, 59, 58);
  // 23:59:58 plus one second is 86399 seconds into the day.
  clock.Advance(seconds{1});
  EXPECT_EQ(clock.UtcNow().seconds, 86399);
  clock.SetStep(seconds{1});
  // The step is applied after a reading: this reading still shows 86399, the next one crosses
  // midnight to second 0 of the following day, and the one after that shows 1.
  EXPECT_EQ(clock.UtcNow().seconds, 86399);
  DayTime next = clock.UtcNow();  // the step passed midnight
  EXPECT_EQ(next.seconds, 0);
  EXPECT_EQ(next.day, *DayNumberOf(2009, 3, 13));
  EXPECT_EQ(clock.UtcNow().seconds, 1);
}

TEST(SystemClock, AgreesWithTheCLibrary) {
  SystemClock clock;
  std::time_t before = std::time(nullptr);
  DayTime utc = clock.UtcNow();
  DayTime local = clock.LocalNow();
  std::time_t after = std::time(nullptr);
  // If the date changed between the two time() calls, the two sides could name different days, so
  // the test is skipped.
  if (before / 86400 != after / 86400) GTEST_SKIP() << "ran across midnight";
  std::tm tm_utc{};
  gmtime_r(&before, &tm_utc);
  EXPECT_EQ(utc.day, *DayNumberOf(tm_utc.tm_year + 1900, tm_utc.tm_mon + 1, tm_utc.tm_mday));
  // Two seconds of tolerance for the time that passes between the calls.
  EXPECT_NEAR(utc.seconds, tm_utc.tm_hour * 3600 + tm_utc.tm_min * 60 + tm_utc.tm_sec, 2);
  std::tm tm_local{};
  localtime_r(&before, &tm_local);
  EXPECT_EQ(local.day,
            *DayNumberOf(tm_local.tm_year + 1900, tm_local.tm_mon + 1, tm_local.tm_mday));
}

TEST(InstalledClock, ScopedInstallationRestoresThePrevious) {
  const Clock* system = &CurrentClock();
  FixedClock outer = FixedClock::At(2009, 3, 12);
  FixedClock inner = FixedClock::At(1999, 1, 1);
  {
    ScopedClock a(&outer);
    EXPECT_EQ(CurrentClock().CurrentYear(), 2009);
    {
      ScopedClock b(&inner);
      EXPECT_EQ(CurrentClock().CurrentYear(), 1999);
    }
    // Leaving the inner scope restores exactly the outer clock object, not just a clock with the
    // same year.
    EXPECT_EQ(&CurrentClock(), &outer);
  }
  EXPECT_EQ(&CurrentClock(), system);
}

}  // namespace
}  // namespace korvelant
