// The checks and conversions that turn a typed entry into a valid QSO record: the call check,
// the DOK checks, the parsing of the received exchange by its kind, the resolution of the call's
// prefix and the save check that decides whether an entry may be stored.
//
// Exchange kinds and what a received part of that kind sets in the record:
//
//   kind        part holds                      record fields
//   4           DOK of a German station         DokHead/DokTail (checked, German calls only)
//   5, 6        Maidenhead locator              Locator, DistanceKm
//   8, 17       area code, district code (LDK)  DokHead/DokTail (unchecked)
//   12          US state                        RegionCode
//   15          postal code                     RegionCode (its first two characters)
//   16, 19      4- or 6-character member number Call2
//   7, 11, 13   serial numbers                  nothing (they live in the report text only)
//
// Messages of the DOK and locator checks are German in both interface languages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "catalogue/contest_definition.h"
#include "logging/qso_log_search.h"
#include "logging/qso_points.h"
#include "logging/qso_record.h"
#include "logging/report_text.h"
#include "storage/fileobjects/file_status.h"
#include "suite/prefix_resolver.h"

namespace korvelant {

inline constexpr char kDokErrorMessage[] = "Fehler bei DOK-Angabe";
inline constexpr char kLocatorErrorMessage[] = "Fehler bei Locator-Angabe";

// ---- Calls and districts ---------------------------------------------------------------------

// The call reduced to its base call (after trimming) is at least 3 characters long, at least 4
// when it starts with "D", and starts neither with two digits nor with three letters. DL0 and
// 22A and ABC1 are not valid, DL0A, SP1 and 9A2 are.
bool CallIsValid(std::string_view call);

// The call starts with "D" and its second character is one of A..H, J..R. For contest type 'B'
// every call counts as German.
bool IsGermanCall(std::string_view call, char contest_type);

// A DOK of at least 3 characters, or one of the valid two-character DOKs ("ND", "DX", "1N" ...).
// For contest type 'H' (which exchanges area codes instead) the Holyland area rule.
bool DokIsValid(std::string_view text, char contest_type);

// Exactly 5 characters: a letter, two digits and one of the 23 district codes ("A01HF").
bool IsHolylandArea(std::string_view text);

// One of the 51 US state codes accepted by kind 12 ("TX"; the District of Columbia "DC").
bool IsUsStateCode(std::string_view text);

// ---- The received exchange -------------------------------------------------------------------

struct ExchangeParseContext {
  char contest_type = 0;
  std::string own_locator;  // the own locator of the suite settings, for DistanceKm
  // The received part (2, 3 or 4) whose field has the focus; 0 when none has. A part's message is
  // given only while its field has the focus: the user is about to correct it.
  int focused_part = 0;
};

// Parses received parts 2, 3 and 4 of `received` (signal report and parts as typed) by the
// definition's ReceivedExchangeKinds into `record`, part 2 first; a later part overwrites what an
// earlier one set. Returns the message to show, or nothing.
//
// A DOK (kind 4) is stored only for a German call (IsGermanCall with the record's call), and only
// when it is valid: an invalid DOK, a DOK of "J" followed by a digit (an LDK typed into the DOK
// field; message kDokErrorMessage) and the DOK of a call that is not German all leave the DOK
// fields empty, so that the record never holds a DOK the check did not accept. A locator
// (kinds 5, 6) of at least 4 valid characters is stored with its distance from the own locator;
// a shorter valid one ("JO", or none) stores none, and an invalid one gives kLocatorErrorMessage
// and stores none either: Locator is then empty and DistanceKm 0.
std::optional<std::string> ParseReceivedExchange(const ReportParts& received,
                                                 const ContestDefinition& definition,
                                                 const ExchangeParseContext& context,
                                                 QsoRecord& record);

// ---- The call's prefix -----------------------------------------------------------------------

// Where the prefix of a call is looked up.
struct PrefixLookup {
  PrefixData* data = nullptr;        // the suite's prefix tables; null: no prefix is ever found
  PrefixChooser* chooser = nullptr;  // asked when the data offer several entities; null: first
  // A prefix picked by hand for this entry in the choice dialog; it counts as found.
  const PrefixMatch* picked = nullptr;
};

// Resolves the record's call to its prefix, after every call change and when the call field is
// left. With PrefixLocked set the record is not touched and the result is true. Otherwise
// ForeignFlag is cleared and the call is looked up at the QSO date:
//  - found, or the contest counts prefixes (multiplier kind 1): Continent := the entry's
//    continent; MultiPrefix := the call's own prefix when prefixes are counted, else (only when
//    MultiPrefix is still empty) the entry's special prefix for multiplier kind 14 when it has
//    one, or its DXCC prefix. Result true.
//  - not found: MultiPrefix and Continent are cleared; the result is true only for calls of
//    fewer than 3 characters.
// When the result is true, Points := QsoPoints(record, ...). When the call field is left and the
// result is false, the window beeps and shows PrefixUnknownMessage().
bool ResolveQsoPrefix(QsoRecord& record, const ContestDefinition& definition,
                      const QsoPointsContext& points_context, const PrefixLookup& lookup,
                      QsoLogSearch* log);

// "Präfix unbekannt" / "prefix not found".
std::string PrefixUnknownMessage();

// ---- The save check --------------------------------------------------------------------------

// Which check refused an entry.
enum class SaveCheckField {
  kNone,       // accepted
  kDate,       // QsoDate not set (0 or below)
  kTime,       // QsoTime not set (below 0; 0 is midnight and valid)
  kCall,       // CallIsValid fails
  kCall2,      // listener log: the second call is empty
  kDuplicate,  // duplicate rules 1..4
  kDistrict,   // the partner DOK list of the contest does not allow the DOK
  kStorage,    // the log could not be read for the duplicate check
};

struct SaveCheckResult {
  bool accepted = false;  // true: the entry may be stored; false: store nothing
  SaveCheckField field = SaveCheckField::kNone;
  std::string message;  // the text to show (interface language); empty: refuse silently
  FileStatus status;    // the failed read when field is kStorage

  static SaveCheckResult Accept() { return {true, SaveCheckField::kNone, {}, {}}; }
};

// Decides whether `entry` may be stored. The checks in order:
//  1. QsoDate above 0, QsoTime 0 or above, a valid call; in a listener log a second call.
//  2. The duplicate rules 1..4 (CheckDuplicateBeforeSave) with their message.
//  3. When the contest's partner DOK list is in use: the DOK must equal one of its DOKs (when
//     its first DOK is set), or start with one of its district letters (when its first district
//     is set). An empty DOK is refused without a message; another one with
//     "Station muß aus Distrikt " + first district letter + " sein. Bitte Kontestregeln beachten."
// A refused entry must not be inserted; the caller leaves it in the fields as typed.
SaveCheckResult SaveCheck(const QsoRecord& entry, const ContestDefinition& definition,
                          char contest_type, QsoLogSearch& log);

}  // namespace korvelant
