// Creating a new contest: the values a new contest record and its evaluation record start with,
// and the default dates and times of the contest type.
#pragma once

#include <string>
#include <string_view>

#include "config/contest_record.h"
#include "config/evaluation_record.h"

namespace korvelant {

// The catalogue's default dates and times of a contest type. Dates are "dd.mm.yyyy", times
// "hh:mm:ss" or "hh:mm"; an empty text means the contest type has no default.
struct ContestDefaults {
  std::string start_date;
  std::string end_date;
  std::string start_time;
  std::string end_time;
};

// What a new contest is created from: the chosen contest type and the own station.
struct NewContestData {
  char contest_type = 0;
  std::string own_call;     // own call sign of the suite's own-station data
  std::string own_locator;  // own Maidenhead locator of the suite's own-station data
  ContestDefaults defaults;
};

// Initialises the two buffers of a contest that does not exist yet. Both are cleared to zero;
// then the contest record gets the own locator (CreationLocator) and call, the contest type, the
// constant creation bytes, automatic date and time on, both reports fixed (RstSentFree and
// RstRcvdFree off) and the options unlocked; finally the default dates and times are applied as
// ApplyDefaultDatesAndTimes does. The contest number of both records stays 0: the file assigns
// it when the contest record is first added, and the caller copies it into the evaluation
// record before that is added.
void InitialiseNewContest(const NewContestData& data, ContestRecord& contest,
                          EvaluationRecord& evaluation);

// For each of StartDate, EndDate, StartTime and EndTime that is 0, converts the matching default
// text and stores it; a field that is already set keeps its value. Returns false when a
// non-empty default text could not be converted (that field then stays 0); an empty default
// leaves its field unchanged and is no failure.
bool ApplyDefaultDatesAndTimes(const ContestDefaults& defaults, ContestRecord& contest);

}  // namespace korvelant
