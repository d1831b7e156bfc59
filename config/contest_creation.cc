/*
 * Sets up the records of a new contest: both records are cleared, the creation marks and own call
 * are stamped, the contest type and the automatic and report flags are set, and the catalogue's
 * default dates and times are filled in. A default only fills a date or time that is still 0, so a
 * value already set is kept. ApplyDefaultDatesAndTimes tries all four fields and reports false
 * when any default text cannot be parsed.
 */
#include "config/contest_creation.h"

#include <optional>

#include "base/date_time.h"

namespace korvelant {
namespace {

// Fills one date or time field from its default text when the field is 0. False when the text
// is not empty but cannot be converted.
template <typename Parse, typename Get, typename Set>
bool ApplyOne(std::string_view text, Parse parse, Get get, Set set) {
  // A 0 field counts as unset; an empty default leaves it unset and still counts as success.
  if (get() != 0 || text.empty()) return true;
  std::optional<int32_t> value = parse(text);
  if (!value) return false;
  set(*value);
  return true;
}

// The catalogue writes dates "dd.mm.yyyy" and times "hh:mm:ss" or "hh:mm".
std::optional<int32_t> DefaultDate(std::string_view text) {
  return ParseDateText(text, "dd.mm.yyyy");
}
std::optional<int32_t> DefaultTime(std::string_view text) {
  // The format follows the length: 5 characters parse as "hh:mm", anything else as "hh:mm:ss".
  return ParseTimeText(text, text.size() == 5 ? "hh:mm" : "hh:mm:ss");
}

}  // namespace

void InitialiseNewContest(const NewContestData& data, ContestRecord& contest,
                          EvaluationRecord& evaluation) {
  contest.Clear();
  evaluation.Clear();
  contest.Set(contest::kCreationLocator, data.own_locator);
  contest.Set(contest::kOwnCall, data.own_call);
  contest.StampCreationMarks();
  contest.Set(contest::kContestType, data.contest_type);
  contest.Set(contest::kDateAuto, true);
  contest.Set(contest::kTimeAuto, true);
  contest.Set(contest::kRstRcvdFree, false);
  contest.Set(contest::kRstSentFree, false);
  contest.Set(contest::kOptionsLocked, false);
  // The result is ignored here, so a default that cannot be parsed leaves its field at 0.
  ApplyDefaultDatesAndTimes(data.defaults, contest);
}

bool ApplyDefaultDatesAndTimes(const ContestDefaults& defaults, ContestRecord& contest) {
  // `&=` rather than `&&` makes all four fields get tried even after one fails.
  bool ok = true;
  ok &= ApplyOne(
      defaults.start_date, DefaultDate, [&] { return contest.Get(contest::kStartDate); },
      [&](int32_t v) { contest.Set(contest::kStartDate, v); });
  ok &= ApplyOne(
      defaults.end_date, DefaultDate, [&] { return contest.Get(contest::kEndDate); },
      [&](int32_t v) { contest.Set(contest::kEndDate, v); });
  ok &= ApplyOne(
      defaults.start_time, DefaultTime, [&] { return contest.Get(contest::kStartTime); },
      [&](int32_t v) { contest.Set(contest::kStartTime, v); });
  ok &= ApplyOne(
      defaults.end_time, DefaultTime, [&] { return contest.Get(contest::kEndTime); },
      [&](int32_t v) { contest.Set(contest::kEndTime, v); });
  return ok;
}

}  // namespace korvelant
