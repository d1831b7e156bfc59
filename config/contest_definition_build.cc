/*
 * Links a contest record to the catalogue: gathers the record fields the catalogue reads, builds
 * the definition for the record's type and participation type, and turns a definition's default
 * dates and times into the defaults a new record takes. BuildDefinitionForContest is the only
 * function here that writes to the record.
 */
#include "config/contest_definition_build.h"

#include <string>

namespace korvelant {

CatalogueInputs CatalogueInputsOf(const ContestRecord& contest, std::string_view own_locator,
                                  int32_t today) {
  CatalogueInputs inputs;
  inputs.StartDate = contest.Get(contest::kStartDate);
  inputs.Today = today;
  inputs.OwnDok = contest.Get(contest::kOwnDok);
  inputs.OwnPostcode = contest.Get(contest::kOwnPostcode);
  inputs.OwnLdk = contest.Get(contest::kOwnLdk);
  inputs.ExtraNumber = contest.Get(contest::kExtraNumber);
  inputs.ClubCode = contest.Get(contest::kClubCode);
  inputs.OwnLocator = std::string(own_locator);
  return inputs;
}

CatalogueBuild BuildDefinitionForContest(ContestRecord& contest, std::string_view own_locator,
                                         int32_t today) {
  CatalogueBuild build = BuildContestDefinition(contest.Get(contest::kContestType),
                                                contest.Get(contest::kParticipationType),
                                                CatalogueInputsOf(contest, own_locator, today));
  // A build that does not use the evaluation record leaves the flag alone, so a flag set earlier
  // is kept.
  if (build.UsesEvaluationRecord) contest.Set(contest::kUsesEvaluationRecord, true);
  return build;
}

ContestDefaults DefaultsOf(const ContestDefinition& definition) {
  return {definition.DefaultStartDate, definition.DefaultEndDate, definition.DefaultStartTime,
          definition.DefaultEndTime};
}

}  // namespace korvelant
