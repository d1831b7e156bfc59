/*
 * Reads the installed clock's UTC moment and local offset and splits them into day numbers and
 * seconds since midnight. Each derived reading calls NowUtc once, so date and time come from one
 * instant. With no clock installed, a function-local SystemClock serves.
 */
#include "base/clock.h"

#include <ctime>

namespace korvelant {
namespace {

using std::chrono::days;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::sys_seconds;

// Day 0 of the module's day numbers.
constexpr sys_days kDayZero = sys_days{std::chrono::year{1600} / std::chrono::January / 1};

// floor takes the earlier midnight, so seconds stays in 0..86399: 1600-01-02 00:00:05 gives day 1,
// seconds 5.
DayTime Split(sys_seconds moment) {
  sys_days day = std::chrono::floor<days>(moment);
  DayTime dt;
  dt.day = static_cast<int32_t>((day - kDayZero).count());
  dt.seconds = static_cast<int32_t>((moment - day).count());
  return dt;
}

const Clock* g_clock = nullptr;

const Clock& SystemDefault() {
  static const SystemClock clock;
  return clock;
}

}  // namespace

DayTime Clock::UtcNow() const {
  return Split(NowUtc());
}

DayTime Clock::LocalNow() const {
  sys_seconds utc = NowUtc();
  // The offset is added before splitting, so 23:30 UTC at +3600 becomes the next day at 00:30.
  return Split(utc + LocalOffset(utc));
}

int Clock::CurrentYear() const {
  std::chrono::year_month_day ymd{kDayZero + days{Today()}};
  return static_cast<int>(ymd.year());
}

sys_seconds SystemClock::NowUtc() const {
  return std::chrono::floor<seconds>(std::chrono::system_clock::now());
}

seconds SystemClock::LocalOffset(sys_seconds utc) const {
  std::time_t t = std::chrono::system_clock::to_time_t(utc);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return seconds{0};
  return seconds{local.tm_gmtoff};
}

FixedClock FixedClock::At(int year, unsigned month, unsigned day, int hour, int minute, int second,
                          seconds local_offset) {
  sys_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  return FixedClock(
      date + std::chrono::hours{hour} + std::chrono::minutes{minute} + seconds{second},
      local_offset);
}

sys_seconds FixedClock::NowUtc() const {
  sys_seconds now = utc_;
  // utc_ is mutable, so this const reading can move on by step_.
  utc_ += step_;
  return now;
}

const Clock* InstallClock(const Clock* clock) {
  // Never nullptr: with nothing installed, the system default's address is returned instead.
  const Clock* previous = g_clock != nullptr ? g_clock : &SystemDefault();
  g_clock = clock;
  return previous;
}

const Clock& CurrentClock() {
  return g_clock != nullptr ? *g_clock : SystemDefault();
}

}  // namespace korvelant
