// The vocabulary in which the catalogue's entries are written. Each entry is one block of data:
// its names, default dates and times, classes, the settings that hold for all classes, and the
// settings of each group of class numbers. A group's settings apply on top of those of the first
// group ("as class 0, but ..."), which apply on top of the settings for all classes.
//
// A setting is one assignment to the definition (modes, bands, kinds, values, lists, switches),
// made by the small functions below so that a block reads like the rules it stands for:
//
//   Group("6, 7", {Received(Ex::kDok, Ex::kLocatorAlt), SentValues(kOwnDok, kOwnLocator, kEmpty),
//                  Modes({"SSB", "CW", "FM", "PR"}), Bands("kl")}),
//
// Codes are written by their names (contest_codes.h) through the short names Ex (exchange
// kinds), Multi (multiplier kinds) and Menu (output menu entries).
//
// Texts in the blocks are written as UTF-8 in the source; they reach the definition as
// Windows-1252 (Utf8ToWindows1252).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/contest_catalogue.h"
#include "catalogue/contest_codes.h"
#include "catalogue/contest_definition.h"

namespace korvelant::catalogue {

using Ex = ExchangeKind;
using Multi = MultiplierKind;
using Menu = OutputMenuEntry;

// What a setting changes while a definition is built.
struct BuildState {
  ContestDefinition& definition;
  const CatalogueInputs& inputs;
  bool uses_evaluation_record = false;
  std::string message;
};

using Setting = std::function<void(BuildState&)>;
using Settings = std::vector<Setting>;

// A group of class numbers that share their settings, written as the rules write it:
// "0, 1", "2", "3, 5, 10, 12", "10 and higher", "0, 5 and higher", "0 and higher".
class ClassGroup {
 public:
  ClassGroup(std::string_view numbers, Settings settings);

  bool Contains(int class_number) const;
  // False when the numbers text could not be read; such a group contains no class.
  bool Valid() const { return valid_; }
  const std::string& Numbers() const { return numbers_text_; }
  const Settings& GroupSettings() const { return settings_; }

 private:
  std::string numbers_text_;
  std::vector<int> numbers_;
  int and_higher_ = -1;  // first number of the "n and higher" part, -1 without one
  bool valid_ = true;
  Settings settings_;
};

inline ClassGroup Group(std::string_view numbers, Settings settings) {
  return ClassGroup(numbers, std::move(settings));
}

// One class of an entry: description, short name (may be empty), selected period (0 = none).
struct ClassRow {
  std::string description;
  std::string name;
  int period = 0;
};

// One catalogue entry.
struct CatalogueEntry {
  char code = 0;
  std::string contest_name;
  bool plus_year = false;  // the year of the contest's start date follows the name
  std::string edition_name;
  std::string start_date;  // default start date "dd.mm.yyyy", or empty
  std::string start_time;  // default start time, or empty
  std::string end_date;
  std::string end_time;
  int offset_hours = 0;  // LocalTimeOffsetHours
  std::vector<ClassRow> classes;
  Settings all_classes;
  std::vector<ClassGroup> groups;  // ascending; the first one is the base of the others
};

// The catalogue in catalogue order. The table is built on first use and lives until the end of
// the process.
const std::vector<CatalogueEntry>& CatalogueTable();
// The entry of a code, or nullptr.
const CatalogueEntry* FindEntry(char code);

// The parts of the table (catalogue_table_1.cc .. catalogue_table_3.cc).
void AddEntriesVtoU(std::vector<CatalogueEntry>& table);
void AddEntriesItoQ(std::vector<CatalogueEntry>& table);
void AddEntries1tok(std::vector<CatalogueEntry>& table);

// ---- A DOK list as written in the blocks: DOKs in element order ("" leaves an element empty,
// keeping the element numbers of the ones after it) and the district letters.
struct DokListData {
  std::vector<std::string> doks;
  std::string districts;
};
extern const DokListData kNoDoks;

// ---- Where a fixed sent exchange value comes from.
enum class ValueSource {
  kEmpty,              // "–": typed per QSO
  kOwnDok,             // OwnDok
  kOwnPostcode,        // OwnPostcode
  kOwnPostcodeTwo,     // the first two characters of OwnPostcode
  kOwnLdk,             // OwnLdk
  kContestNumber,      // ExtraNumber as digits; empty unless positive
  kContestNumberTwo,   // ExtraNumber by the picture "@@"; "XX" while nothing was entered
  kContestNumberOrNm,  // ExtraNumber as digits; "NM" unless positive
  kContestNumberText,  // ClubCode
  kOwnLocator,         // the own locator
  kOwnLocatorFour,     // the first four characters of the own locator
  kText,               // a fixed text
};

struct SentValue {
  SentValue(ValueSource s) : source(s) {}  // NOLINT: blocks write a source where a value goes
  SentValue(const char* fixed) : source(ValueSource::kText), text(fixed) {}  // NOLINT
  ValueSource source;
  std::string text;
};

inline constexpr ValueSource kEmpty = ValueSource::kEmpty;
inline constexpr ValueSource kOwnDok = ValueSource::kOwnDok;
inline constexpr ValueSource kOwnPostcode = ValueSource::kOwnPostcode;
inline constexpr ValueSource kOwnPostcodeTwo = ValueSource::kOwnPostcodeTwo;
inline constexpr ValueSource kOwnLdk = ValueSource::kOwnLdk;
inline constexpr ValueSource kContestNumber = ValueSource::kContestNumber;
inline constexpr ValueSource kContestNumberTwo = ValueSource::kContestNumberTwo;
inline constexpr ValueSource kContestNumberOrNm = ValueSource::kContestNumberOrNm;
inline constexpr ValueSource kContestNumberText = ValueSource::kContestNumberText;
inline constexpr ValueSource kOwnLocator = ValueSource::kOwnLocator;
inline constexpr ValueSource kOwnLocatorFour = ValueSource::kOwnLocatorFour;

// A day number that names a date of the years 1600..9999. Below 1 is "not set"; a number beyond
// 31.12.9999 can only come from a damaged record and is never formatted into a five-digit year.
bool IsCalendarDay(int32_t day_number);

// The text of a value source for the given inputs (Windows-1252).
std::string ResolveSentValue(const SentValue& value, const CatalogueInputs& inputs);

// ---- Settings. Each sets one field (or a few belonging together) and replaces what an earlier
// setting put there.

// Period `number` (1..10): date, start and end time, band codes ("cb"). The end date stays empty.
Setting Period(int number, std::string_view date, std::string_view start_time,
               std::string_view end_time, std::string_view bands);
Setting Dupe(DupeRule rule);
Setting Outputs(std::initializer_list<OutputMenuEntry> entries);
Setting MultiplierKinds(std::initializer_list<MultiplierKind> kinds);  // {} = empty
Setting MultiplierNames(std::initializer_list<const char*> names);     // {} = no names
// The exchange kinds of fields 2, 3 and 4; a field not named has none.
Setting Received(ExchangeKind field2, ExchangeKind field3 = Ex::kNone,
                 ExchangeKind field4 = Ex::kNone);
Setting Sent(ExchangeKind field2, ExchangeKind field3 = Ex::kNone, ExchangeKind field4 = Ex::kNone);
Setting SentValues(SentValue field2, SentValue field3, SentValue field4);
Setting NoSentValues();
// ReceivedExchangeCaptions; "" where the kind gives the caption.
Setting Captions(const char* field2, const char* field3, const char* field4);
Setting Modes(std::initializer_list<const char*> modes);  // {} = none
Setting Bands(std::string_view codes);                    // "" = none
Setting PartnerDoks(const DokListData& list);
Setting MultiplierDoks(const DokListData& list);
Setting AreaDoks(const DokListData& list);
Setting Values(std::initializer_list<const char*> values);  // ValueList; {} = empty
Setting ExcludedOwnDok();                                   // ExcludedDok := own DOK
Setting Scope(MultiplierScope scope);
Setting ListenerLog(bool on = true);
Setting BandFollowsPeriod(bool on = true);
Setting ScoreIsPointSum();
Setting ScorePerBand();
Setting EvaluationButton();
Setting MultiplierFilter(const char* text);
Setting PointsMarker(const char* text);
// The contest type keeps its summary in the EvaluationRecord (UsesEvaluationRecord := 255).
Setting SetsStatisticsFlag();
// An information message shown at every build.
Setting Message(const char* text);
// Default start and end date are today's date.
Setting DefaultDatesToday();

}  // namespace korvelant::catalogue
