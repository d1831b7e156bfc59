// QSO points: the number of points one contact scores, by the rule of its contest type.
//
// The rule reads the QSO (call as stored with its "/" parts, DOK, received report, band, mode,
// continent, locator and distance), the contest (type, class, own DOK, own locator) and the lists
// of the contest definition (the area DOK list as bonus DOKs and bonus districts, the multiplier
// DOK list as second bonus list, the points marker, the listener flag). Two rules also read the
// log itself: 'N' gives a bonus to the first QSO of a band in a new locator square (index 23),
// 'K' and 'R' score a QSO with the own DOK only when it is the first QSO with that DOK (index 18).
//
// The result is always in 0..65535, the range of the record's Points field; a rule that would
// give more (a long distance times a band factor) gives 65535.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/contest_definition.h"
#include "logging/qso_log_search.h"
#include "logging/qso_record.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

class ContestRecord;

// What the rules need of the contest beside its definition.
struct QsoPointsContext {
  char contest_type = 0;    // ContestType of the contest record
  int class_number = 0;     // ParticipationType of the contest record (1 = first class, 0 none)
  std::string own_dok;      // OwnDok of the contest record
  std::string own_locator;  // the own locator of the suite settings
};

// The context of a contest record and the own locator.
QsoPointsContext PointsContextOf(const ContestRecord& contest, std::string_view own_locator);

// The QSO points of `qso`. `log` is the open QSO log (only types 'N', 'K' and 'R' read it; it may
// be null for the others, and with a null log 'N' gives no bonus and 'K'/'R' count the QSO as
// the first of its DOK). A band-change marker scores 0.
//
// The searches move the log's position: when `qso` is a stored QSO (RecordNo above 0), it is
// made the log's current record again afterwards, by its record number, so that a caller that
// goes on to update it updates this very record (the log's work buffer then holds the QSO as
// stored, not `qso`). A failed read of the log is stored in *status (when given; otherwise it
// is ok): 'N' then gives no square bonus, and 'K' and 'R' count the QSO as the first with its DOK
// (the file object has already reported the failure to the user).
uint16_t QsoPoints(const QsoRecord& qso, const ContestDefinition& definition,
                   const QsoPointsContext& context, QsoLogSearch* log,
                   FileStatus* status = nullptr);

// Derived tests of the rules, exposed for the multiplier and display code and for tests.

// "DP0EPO"; or more than 2 characters, starting with "D", and either the second character one of
// A, C, F, K, L, N, O with "0" as third, or the second character Q or R; or exactly 4
// characters, starting with "D" and the second character in A..R.
bool IsSpecialStation(std::string_view call);

// The call contains "/p", "/P", "/m", "/M", "/mm", "/MM", "/am" or "/AM".
bool IsPortableCall(std::string_view call);

// A DOK of at least 2 characters that is not of the normal form letter, digit, digit.
bool IsSpecialDok(std::string_view dok);

// The number of locator squares between two locators of at least 4 characters: the larger of
// the longitude and the latitude steps (field letter times 10 plus square digit), plus 1.
// 0 when either locator is shorter than 4 characters.
int SquareDistance(std::string_view own_locator, std::string_view locator);

}  // namespace korvelant
