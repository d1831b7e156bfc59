// The duplicate check: whether the contest's rules allow a contact with this station again.
//
// There is no table in memory; every check searches the open QSO log through its indexes, so it
// costs a few index reads whatever the size of the log. C is the base call of the entry (the key
// form: base call, width 14), B its band, M its mode text (width 6).
//
//   rule  name            a QSO duplicates an earlier one when           search
//   1     band and mode   same band, base call and mode text              index 9, exactly (B, C,
//   M) 2     band            same band and base call; for contest type '9'   index 9 from (B, C)
//                         the rest of the call must be equal as well
//                         (DL1ABC/P and DL1ABC are two stations there)
//   3     mode class      same base call, both modes "CW" or both not     index 2 from C
//   4     band and period type '6': same band and base call, both times   index 9 from (B, C)
//                         before 15:00 UTC or both at or after;
//                         type 'h': same band, base call and date;
//                         other types: never
//   5     once            same base call anywhere in the log              index 6, exactly C
//   other none            never
//
// Two occasions: leaving the call field (all rules; the window discards the entry with the
// message) and the save check (rules 1..4; the entry stays in the fields, nothing is stored).
// A stored QSO that is checked again (RecordNo above 0) is never its own duplicate, and
// band-change markers never count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "logging/qso_log_search.h"
#include "logging/qso_record.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

// The outcome of a check. A failed read of the log is no duplicate: `status` then carries its
// error (the file object has reported it already) and `duplicate` is false.
struct DupeResult {
  bool duplicate = false;
  std::string message;  // the text to show after the beep, in the interface language
  FileStatus status;
};

// Leaving the call field: the rule `dupe_rule` (0..5, others none) for contest type
// `contest_type`. Messages name the base call in German ("Call DL1ABC bereits auf Band/Mode
// vorhanden"), not in English ("Call already exists on band/mode"). An empty call is never a
// duplicate.
DupeResult CheckDuplicateOnCallExit(const QsoRecord& entry, char contest_type, uint8_t dupe_rule,
                                    QsoLogSearch& log);

// The save check: rules 1..4 only (rule 5 was settled when the call field was left). Messages
// without the call ("Call bereits auf Band/Mode vorhanden").
DupeResult CheckDuplicateBeforeSave(const QsoRecord& entry, char contest_type, uint8_t dupe_rule,
                                    QsoLogSearch& log);

// Whether the log holds a duplicate of `entry` by `dupe_rule`, without a message.
[[nodiscard]] FileStatus FindDuplicate(const QsoRecord& entry, char contest_type, uint8_t dupe_rule,
                                       QsoLogSearch& log, bool* duplicate);

// The messages, in the interface language. `base_call` is used by the call-field texts only.
std::string DuplicateMessageOnCallExit(uint8_t dupe_rule, char contest_type,
                                       std::string_view base_call);
std::string DuplicateMessageBeforeSave(uint8_t dupe_rule, char contest_type);

// The part of a call that is not its base call: the designators around it, upper case, joined
// with "/" ("P" for DL1ABC/P, "PA" for PA/DL1ABC, "" for DL1ABC). Rule 2 of type '9' compares it.
std::string NonBaseCallPart(std::string_view call);

}  // namespace korvelant
