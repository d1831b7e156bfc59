/*
 * Decides whether a QSO entry duplicates one already in the log under one of five numbered rules,
 * by reading the log's indexes rather than any table in memory. FindDuplicate turns the rule into
 * a key prefix and a match test and hands both to Scan, which walks one index while the keys keep
 * that prefix. The two Check functions wrap FindDuplicate and add the message for their occasion;
 * the save check skips rule 5. After searching for a stored QSO, the log is positioned back on
 * that record, so a caller may update it right after the check.
 */
#include "logging/dupe_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/language.h"
#include "catalogue/contest_codes.h"
#include "radio/call_sign.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// Width of the base call in the QSO log's keys; band code and base call together start key 9.
constexpr size_t kBaseCallWidth = 14;
// Band code (one character) plus the base call padded to 14: the first 15 characters of the
// band/call/mode key, so a prefix scan with it ignores the mode text.
constexpr size_t kBandCallWidth = 1 + kBaseCallWidth;

// Rule 4 of type '6' splits the contest day at 15:00 UTC.
constexpr int32_t kPeriodSplitSeconds = 15 * 3600;

constexpr char kFieldday = '9';
constexpr char kHscContest = '6';
constexpr char kActivityWeek = 'h';

// Called on upper-cased text, so every character other than 0-9 and A-Z ends a part, including
// '/', blanks and accented letters.
bool IsSeparator(char c) {
  return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'));
}

// Rule 4 of the contest type: the period (type '6') or day (type 'h') test; other types have
// none, and their rule 4 never finds a duplicate.
bool HasPeriodTest(char contest_type) {
  return contest_type == kHscContest || contest_type == kActivityWeek;
}

// Type 'h' compares dates; every other type compares halves of the day. With times in seconds,
// 53999 (14:59:59) and 54000 (15:00:00) fall on opposite sides of the split and so into different
// periods.
bool SamePeriod(const QsoRecord& a, const QsoRecord& b, char contest_type) {
  if (contest_type == kActivityWeek) return a.Get(qso::kQsoDate) == b.Get(qso::kQsoDate);
  return (a.Get(qso::kQsoTime) < kPeriodSplitSeconds) ==
         (b.Get(qso::kQsoTime) < kPeriodSplitSeconds);
}

// Rule 3 tells only CW from everything else, and the mode text must be exactly "CW".
bool IsCw(const QsoRecord& r) {
  return r.Get(qso::kMode) == "CW";
}

// Reads through index `key_number` from the first key at or after `prefix` while the records'
// keys start with `prefix`, and stops at the first record that `matches`. The entry itself (when
// it is stored) and band-change markers are passed over.
template <typename Match>
FileStatus Scan(QsoLogSearch& log, int key_number, const std::string& prefix,
                const QsoRecord& entry, Match matches, bool* found) {
  *found = false;
  QsoRecord r;
  // ReadAtOrAfter may land on a key already past the prefix range; the first test of the loop
  // catches that.
  FileStatus s = log.ReadAtOrAfter(key_number, prefix, &r);
  while (s.ok()) {
    // The key is rebuilt from the record and compared over the prefix's length only. Index order
    // keeps matching keys together, so the first key outside the range ends the walk.
    if (BuildQsoLogKey(key_number, r.Bytes()).compare(0, prefix.size(), prefix) != 0) break;
    // An unsaved entry has no record number above 0 and so never meets itself; a stored one skips
    // its own record.
    const bool itself =
        entry.Get(qso::kRecordNo) > 0 && r.Get(qso::kRecordNo) == entry.Get(qso::kRecordNo);
    if (!itself && !r.IsQsyMarker() && matches(r)) {
      *found = true;
      break;
    }
    s = log.ReadNext(key_number, &r);
  }
  // Running off the end of the index is no error; any other read failure is returned with found
  // false.
  return s.not_found() ? FileStatus::Ok() : s;
}

std::string CallMessage(std::string_view base_call, std::string_view german_tail,
                        std::string_view english) {
  // The German text names the base call ahead of its tail, while the English one carries no call;
  // LanguageText gets both.
  return LanguageText("Call " + std::string(base_call) + " " + std::string(german_tail), english);
}

}  // namespace

FileStatus FindDuplicate(const QsoRecord& entry, char contest_type, uint8_t dupe_rule,
                         QsoLogSearch& log, bool* duplicate) {
  *duplicate = false;
  // Without a base call there is nothing to compare: the result is no duplicate and success, and
  // nothing is read.
  if (BaseCall(entry.Get(qso::kCall)).empty()) return FileStatus::Ok();
  const std::string band_call_mode = BuildQsoLogKey(kQsoKeyBandCallMode, entry.Bytes());
  const std::string band_call = band_call_mode.substr(0, kBandCallWidth);
  // Match test for the rules that need only the key prefix.
  auto any = [](const QsoRecord&) { return true; };

  FileStatus s;
  switch (static_cast<DupeRule>(dupe_rule)) {
    case DupeRule::kBandAndMode:
      // Rule 1 uses the full band/call/mode key as prefix, so any record with that band, base call
      // and mode text matches.
      s = Scan(log, kQsoKeyBandCallMode, band_call_mode, entry, any, duplicate);
      break;
    case DupeRule::kBand: {
      if (contest_type != kFieldday) {
        s = Scan(log, kQsoKeyBandCallMode, band_call, entry, any, duplicate);
        break;
      }
      // Field day: a portable and a home station of one operator are two stations.
      const std::string rest = NonBaseCallPart(entry.Get(qso::kCall));
      s = Scan(
          log, kQsoKeyBandCallMode, band_call, entry,
          [&](const QsoRecord& r) { return NonBaseCallPart(r.Get(qso::kCall)) == rest; },
          duplicate);
      break;
    }
    case DupeRule::kMode: {
      // Rule 3 walks the call/date/time index over keys starting with the call key, across all
      // bands, and tests the mode class of each record.
      const std::string call = BuildQsoLogKey(kQsoKeyCall, entry.Bytes());
      const bool cw = IsCw(entry);
      s = Scan(
          log, kQsoKeyCallDateTime, call, entry, [&](const QsoRecord& r) { return IsCw(r) == cw; },
          duplicate);
      break;
    }
    case DupeRule::kBandAndPeriod:
      // Types without a period test never report a rule 4 duplicate and read nothing.
      if (!HasPeriodTest(contest_type)) return FileStatus::Ok();
      s = Scan(
          log, kQsoKeyBandCallMode, band_call, entry,
          [&](const QsoRecord& r) { return SamePeriod(r, entry, contest_type); }, duplicate);
      break;
    case DupeRule::kContest:
      // Rule 5 matches any record with the same call key anywhere in the log.
      s = Scan(log, kQsoKeyCall, BuildQsoLogKey(kQsoKeyCall, entry.Bytes()), entry, any, duplicate);
      break;
    default:
      // Unknown rule numbers check nothing and report success.
      return FileStatus::Ok();
  }
  // A failed read never reports a duplicate.
  if (!s.ok()) *duplicate = false;
  // A stored QSO checked again becomes the log's current record again, so that an update that
  // follows writes over this very record.
  if (entry.Get(qso::kRecordNo) > 0) {
    QsoRecord again;
    FileStatus back = log.ReadRecordNumber(entry.Get(qso::kRecordNo), &again);
    // A search error takes precedence; the read-back error is returned only when the search itself
    // succeeded.
    if (s.ok() && !back.ok()) s = back;
  }
  return s;
}

DupeResult CheckDuplicateOnCallExit(const QsoRecord& entry, char contest_type, uint8_t dupe_rule,
                                    QsoLogSearch& log) {
  DupeResult result;
  result.status = FindDuplicate(entry, contest_type, dupe_rule, log, &result.duplicate);
  // Status and flag come from one search; a message is built only for a duplicate.
  if (result.duplicate) {
    result.message =
        DuplicateMessageOnCallExit(dupe_rule, contest_type, BaseCall(entry.Get(qso::kCall)));
  }
  return result;
}

DupeResult CheckDuplicateBeforeSave(const QsoRecord& entry, char contest_type, uint8_t dupe_rule,
                                    QsoLogSearch& log) {
  DupeResult result;
  // Rule 5 is not checked again here, so the save check returns the default result without a
  // search.
  if (dupe_rule == static_cast<uint8_t>(DupeRule::kContest)) return result;
  result.status = FindDuplicate(entry, contest_type, dupe_rule, log, &result.duplicate);
  if (result.duplicate) result.message = DuplicateMessageBeforeSave(dupe_rule, contest_type);
  return result;
}

std::string DuplicateMessageOnCallExit(uint8_t dupe_rule, char contest_type,
                                       std::string_view base_call) {
  switch (static_cast<DupeRule>(dupe_rule)) {
    case DupeRule::kBandAndMode:
      return CallMessage(base_call, "bereits auf Band/Mode vorhanden",
                         "Call already exists on band/mode");
    case DupeRule::kBand:
      return CallMessage(base_call, "bereits auf Band vorhanden", "Call already exists on band");
    case DupeRule::kMode:
      return CallMessage(base_call, "bereits in Betriebsart vorhanden",
                         "Call already exists on mode");
    case DupeRule::kBandAndPeriod:
      if (contest_type == kActivityWeek) {
        return CallMessage(base_call, "bereits in Band und Tag vorhanden",
                           "Call already exists on band and day");
      }
      return CallMessage(base_call, "bereits in Band und Periode vorhanden",
                         "Call already exists on band and period");
    case DupeRule::kContest:
      // Only the call-field messages cover rule 5, because the save check never runs it.
      return CallMessage(base_call, "bereits vorhanden", "Call already exists");
    default:
      return {};
  }
}

std::string DuplicateMessageBeforeSave(uint8_t dupe_rule, char contest_type) {
  switch (static_cast<DupeRule>(dupe_rule)) {
    case DupeRule::kBandAndMode:
      return LanguageText("Call bereits auf Band/Mode vorhanden",
                          "Call already exists on band/mode");
    case DupeRule::kBand:
      return LanguageText("Call bereits auf Band vorhanden", "Call already exists on band");
    case DupeRule::kMode:
      return LanguageText("Call bereits in Betriebsart vorhanden", "Call already exists on mode");
    case DupeRule::kBandAndPeriod:
      if (contest_type == kActivityWeek) {
        return LanguageText("Call bereits in Band und Tag vorhanden",
                            "Call already exists on band and day");
      }
      return LanguageText("Call bereits in Band und Periode vorhanden",
                          "Call already exists on band and period");
    default:
      // Rule 5 and unknown rules have no save message and give an empty text.
      return {};
  }
}

// Splits the upper-cased call at every separator into non-empty parts, removes the first run of
// parts equal to the base call's parts, and joins what is left with "/". If BaseCall gives DL1ABC,
// then PA/DL1ABC/P splits into {PA, DL1ABC, P} and leaves "PA/P".
std::string NonBaseCallPart(std::string_view call) {
  const std::string upper = UpperCase1252(call);
  std::vector<std::string> parts;
  std::string part;
  for (char c : upper) {
    if (IsSeparator(c)) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);

  // The base call is one part, or two joined by "/" for a designator pair (SV1ABC/A).
  const std::string base = BaseCall(call);
  std::vector<std::string> base_parts;
  part.clear();
  // Only '/' splits the base call, so a designator pair yields two parts that must appear side by
  // side in the call.
  for (char c : base) {
    if (c == '/') {
      base_parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // The last part is pushed even when empty, so an empty base call gives one empty part. That part
  // matches no part of the call, and the call is returned whole.
  base_parts.push_back(part);

  for (size_t i = 0; i + base_parts.size() <= parts.size(); ++i) {
    if (std::equal(base_parts.begin(), base_parts.end(), parts.begin() + i)) {
      parts.erase(parts.begin() + i, parts.begin() + i + base_parts.size());
      // Only the first occurrence of the base call is removed.
      break;
    }
  }
  std::string rest;
  for (const std::string& p : parts) {
    if (!rest.empty()) rest += '/';
    rest += p;
  }
  return rest;
}

}  // namespace korvelant
