// The one clock the module reads: today's date as a day number (days since 1 January 1600) and
// the time as seconds since midnight, in UTC and in local time.
//
// Everything that needs the current date or time reads the installed clock (CurrentClock), or
// takes a Clock as a parameter. The system clock is installed until another is; tests install a
// FixedClock.
#pragma once

#include <chrono>
#include <cstdint>

namespace korvelant {

// A date and a time of day read together, so that the two never straddle midnight.
struct DayTime {
  int32_t day = 0;      // days since 1 January 1600 (that day is 0)
  int32_t seconds = 0;  // 0..86399 since midnight
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The current moment.
  virtual std::chrono::sys_seconds NowUtc() const = 0;
  // The offset of local time from UTC at `utc` (positive east of Greenwich, DST included).
  virtual std::chrono::seconds LocalOffset(std::chrono::sys_seconds utc) const = 0;

  // Derived readings. Each reads NowUtc once.
  DayTime UtcNow() const;
  DayTime LocalNow() const;
  // Today's local date as a day number, as the computer's date shows it.
  int32_t Today() const { return LocalNow().day; }
  // The four-digit year of today's local date.
  int CurrentYear() const;
};

// The computer's clock and time zone.
class SystemClock : public Clock {
 public:
  std::chrono::sys_seconds NowUtc() const override;
  std::chrono::seconds LocalOffset(std::chrono::sys_seconds utc) const override;
};

// A clock for tests: shows a set moment with a fixed local offset. With a step, every reading
// of NowUtc moves the moment on by that step after returning it (a clock that ticks exactly
// once per reading).
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::chrono::sys_seconds utc,
                      std::chrono::seconds local_offset = std::chrono::seconds{0},
                      std::chrono::seconds step = std::chrono::seconds{0})
      : utc_(utc), offset_(local_offset), step_(step) {}
  // A clock at the given UTC date and time.
  static FixedClock At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                       int second = 0, std::chrono::seconds local_offset = std::chrono::seconds{0});

  std::chrono::sys_seconds NowUtc() const override;
  std::chrono::seconds LocalOffset(std::chrono::sys_seconds) const override { return offset_; }

  void Set(std::chrono::sys_seconds utc) { utc_ = utc; }
  void Advance(std::chrono::seconds by) { utc_ += by; }
  void SetLocalOffset(std::chrono::seconds offset) { offset_ = offset; }
  void SetStep(std::chrono::seconds step) { step_ = step; }

 private:
  mutable std::chrono::sys_seconds utc_;
  std::chrono::seconds offset_;
  std::chrono::seconds step_;
};

// Installs a clock (nullptr goes back to the system clock) and returns the previous one. The
// caller keeps ownership and keeps it alive while installed.
const Clock* InstallClock(const Clock* clock);
const Clock& CurrentClock();

class ScopedClock {
 public:
  explicit ScopedClock(const Clock* clock) : previous_(InstallClock(clock)) {}
  ~ScopedClock() { InstallClock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  const Clock* previous_;
};

}  // namespace korvelant
