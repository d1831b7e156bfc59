/*
 * Turns the catalogue entry found by a one-character code into a ContestDefinition.
 * BuildContestDefinition first seeds the default outputs, then copies the entry's fixed names,
 * dates, times and classes through SetFixedData. It then runs the entry's setting callables on one
 * shared BuildState: first those for all classes, then the first group's, then those of the group
 * that contains the class. The entry table is built on first use and searched linearly.
 */
#include "catalogue/contest_catalogue.h"

#include <algorithm>

#include "catalogue/catalogue_entry.h"
#include "base/code_page.h"
#include "base/date_time.h"

namespace korvelant {
namespace {

using catalogue::BuildState;
using catalogue::CatalogueEntry;

// HasCatalogueEntry answers from this string, while FindEntry searches CatalogueTable. A code
// present here but absent from the table builds only the default outputs.
constexpr std::string_view kCodes = "VBDHEFJR5PGNSTLUIlZCKAfYOQ123c6789a4bdeghijk";

// The outputs of every definition unless its entry names its own: the text and paper lists and
// the STF and ADIF files.
constexpr OutputMenuEntry kDefaultOutputs[] = {
    OutputMenuEntry::kElogCover,     OutputMenuEntry::kElogQsoList,  OutputMenuEntry::kStf,
    OutputMenuEntry::kAdif,          OutputMenuEntry::kPaperCover,   OutputMenuEntry::kPaperQsoList,
    OutputMenuEntry::kPaperBandList,
};

// The notice that follows the edition name in the logging window's notice label.
constexpr std::string_view kEditionNotice = " - bitte die aktuelle Ausschreibung beachten";

// The year that follows a "+ year" name: that of the contest's start date, or today's while the
// start date is not set.
std::string YearText(const CatalogueInputs& in) {
  int32_t day = catalogue::IsCalendarDay(in.StartDate) ? in.StartDate : in.Today;
  // Empty when neither date is a calendar day; ContestNameOf then leaves the name without a year.
  if (!catalogue::IsCalendarDay(day)) return {};
  return std::to_string(static_cast<int>(DateOf(day).year()));
}

std::string ContestNameOf(const CatalogueEntry& entry, const CatalogueInputs& in) {
  std::string name = Utf8ToWindows1252(entry.contest_name);
  if (!entry.plus_year) return name;
  std::string year = YearText(in);
  if (year.empty()) return name;
  name += ' ';
  name += year;
  // Example: a 48-character name plus a blank and four digits is 53 characters, so it loses the
  // year's last digit.
  if (name.size() > kContestNameWithYearLength) name.resize(kContestNameWithYearLength);
  return name;
}

void SetFixedData(const CatalogueEntry& entry, const CatalogueInputs& in, ContestDefinition& d) {
  d.EditionName = Utf8ToWindows1252(entry.edition_name);
  // EditionName must be set first, since EditionLine is built from it.
  d.EditionLine = d.EditionName + std::string(kEditionNotice);
  d.ContestName = ContestNameOf(entry, in);
  d.DefaultStartDate = entry.start_date;
  d.DefaultEndDate = entry.end_date;
  d.DefaultStartTime = entry.start_time;
  d.DefaultEndTime = entry.end_time;
  d.LocalTimeOffsetHours = entry.offset_hours;
  // Classes beyond the twentieth are dropped. An entry with fewer classes leaves the rest empty,
  // which is where ClassCount stops.
  for (size_t i = 0; i < entry.classes.size() && i < kDefinitionClasses; ++i) {
    const auto& row = entry.classes[i];
    d.Classes[i].Description = Utf8ToWindows1252(row.description);
    d.Classes[i].Name = Utf8ToWindows1252(row.name);
    d.Classes[i].Period = static_cast<uint8_t>(row.period);
  }
}

void Apply(const catalogue::Settings& settings, BuildState& state) {
  // The settings run in list order on the one shared state.
  for (const auto& setting : settings) setting(state);
}

}  // namespace

std::string_view CatalogueCodes() {
  return kCodes;
}

bool HasCatalogueEntry(char code) {
  return code != '\0' && kCodes.find(code) != std::string_view::npos;
}

bool CanOpenContestType(char code) {
  return HasCatalogueEntry(code);
}

CatalogueBuild BuildContestDefinition(char code, uint8_t class_number,
                                      const CatalogueInputs& inputs) {
  CatalogueBuild build;
  ContestDefinition& d = build.Definition;
  // Outputs are inserted before the lookup, so an unknown code still yields OutputKinds 1..7 with
  // every other field left at its default.
  for (OutputMenuEntry entry : kDefaultOutputs) d.OutputKinds.Insert(Element(entry));
  const CatalogueEntry* entry = catalogue::FindEntry(code);
  if (entry == nullptr) return build;

  SetFixedData(*entry, inputs, d);
  BuildState state{d, inputs, false, {}};
  Apply(entry->all_classes, state);

  const auto& groups = entry->groups;
  // The first group that contains the class wins. A class in no group gets only the all-classes
  // settings.
  auto group = std::find_if(groups.begin(), groups.end(),
                            [&](const auto& g) { return g.Contains(class_number); });
  if (group != groups.end()) {
    // Every later group is written as "as class 0, but ...": the first group is its base.
    Apply(groups.front().GroupSettings(), state);
    // Skipping this when the match is the first group keeps that group's settings from running
    // twice.
    if (group != groups.begin()) Apply(group->GroupSettings(), state);
  }
  build.UsesEvaluationRecord = state.uses_evaluation_record;
  build.Message = std::move(state.message);
  return build;
}

namespace catalogue {

const std::vector<CatalogueEntry>& CatalogueTable() {
  // Built once, on the first call. The order of the three Add calls is the table order, and
  // FindEntry returns the first entry carrying a code.
  static const std::vector<CatalogueEntry> table = [] {
    std::vector<CatalogueEntry> t;
    AddEntriesVtoU(t);
    AddEntriesItoQ(t);
    AddEntries1tok(t);
    return t;
  }();
  return table;
}

const CatalogueEntry* FindEntry(char code) {
  // NUL never matches, whatever an entry carries.
  if (code == '\0') return nullptr;
  for (const auto& e : CatalogueTable()) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

}  // namespace catalogue
}  // namespace korvelant
