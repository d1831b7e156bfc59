// The contest catalogue: the 44 contest types the module knows, each named by a one-character
// contest type code, and the building of the contest definition for a type and a class.
//
// The catalogue is data (catalogue_table_*.cc, one block per contest type); this file turns a
// block into a ContestDefinition. Building never fails and keeps no state: the same code, class
// and inputs always give the same definition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/contest_definition.h"

namespace korvelant {

// The contest type this build serves: its contests are listed, new logs are created for it.
// "Kurzwellenaktivitätstag des Distriktes Nordsee", application title "Korvelant KW Nordsee".
inline constexpr char kEditionCode = 'I';

// The codes of the catalogue, in catalogue order (upper and lower case are different codes).
std::string_view CatalogueCodes();

// True for the 44 codes of the catalogue. 'M', 'W', 'X' (which only have a rules document), 0
// and every other character have no entry.
bool HasCatalogueEntry(char code);

// A contest of this type may be opened in the configuration dialog and the logging window. Only
// catalogue entries can: a contest of type 'M', 'W', 'X' or 0 is never opened, and neither is a
// contest record carrying any other code that has no entry, since its definition would offer no
// class, mode or band.
bool CanOpenContestType(char code);

// What the build reads besides the code and the class: fields of the contest record, the own
// locator of the suite settings and today's date. Texts are Windows-1252 as stored.
struct CatalogueInputs {
  int32_t StartDate = 0;     // the contest record's StartDate (day number; below 1 = not set)
  int32_t Today = 0;         // today's date as a day number (below 1 = unknown)
  std::string OwnDok;        // the contest record's OwnDok
  std::string OwnPostcode;   // the contest record's OwnPostcode
  std::string OwnLdk;        // the contest record's OwnLdk
  int32_t ExtraNumber = -1;  // the contest record's ExtraNumber (-1 = nothing entered)
  std::string ClubCode;      // the contest record's ClubCode
  std::string OwnLocator;    // the own locator of the suite settings
};

// The result of a build.
struct CatalogueBuild {
  ContestDefinition Definition;
  // The contest type keeps its summary in the EvaluationRecord: the caller sets the contest
  // record's UsesEvaluationRecord flag to 255. When false the flag is left as it is.
  bool UsesEvaluationRecord = false;
  // An information message the caller shows (with ShowInfo) at this build, or empty. Only
  // "SWL wird nicht unterstützt" for the listener section of 'h' (class 6).
  std::string Message;
};

// Builds the definition of contest type `code` for class `class_number` (the contest record's
// ParticipationType: 1-based, 0 while no class has been picked).
//
// The definition starts cleared with OutputKinds {1..7}; a code without a catalogue entry ends
// there. Otherwise the entry's names, default dates and times, classes, periods and rules are
// set, then the settings of the class: class 0 takes the settings of the class group that lists
// it (class 1's for most entries), a class number above the last class the settings of the
// entry's "and higher" group. The fixed sent exchange values are taken from `inputs`; missing
// own-station data leaves them empty.
//
// For entries named with the year, ContestName is the name, a blank and the four-digit year of
// inputs.StartDate, cut to 52 characters. While StartDate is not set (or is no valid date) the
// year of inputs.Today is used instead, and without either the name stands without a year.
[[nodiscard]] CatalogueBuild BuildContestDefinition(char code, uint8_t class_number,
                                                    const CatalogueInputs& inputs);

// Longest contest name with year.
inline constexpr size_t kContestNameWithYearLength = 52;

}  // namespace korvelant
