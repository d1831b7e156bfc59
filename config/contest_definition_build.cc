#include "config/contest_definition_build.h"

#include <string>

namespace korvelant {

CatalogueInputs CatalogueInputsOf(const ContestRecord& contest, std::string_view own_locator,
                                  int32_t today) {
  CatalogueInputs inputs;
  inputs.StartDate = contest.StartDate();
  inputs.Today = today;
  inputs.OwnDok = contest.OwnDok();
  inputs.OwnPostcode = contest.OwnPostcode();
  inputs.OwnLdk = contest.OwnLdk();
  inputs.ExtraNumber = contest.ExtraNumber();
  inputs.ClubCode = contest.ClubCode();
  inputs.OwnLocator = std::string(own_locator);
  return inputs;
}

CatalogueBuild BuildDefinitionForContest(ContestRecord& contest, std::string_view own_locator,
                                         int32_t today) {
  CatalogueBuild build = BuildContestDefinition(contest.ContestType(), contest.ParticipationType(),
                                                CatalogueInputsOf(contest, own_locator, today));
  if (build.UsesEvaluationRecord) contest.SetUsesEvaluationRecord(true);
  return build;
}

ContestDefaults DefaultsOf(const ContestDefinition& definition) {
  return {definition.DefaultStartDate, definition.DefaultEndDate, definition.DefaultStartTime,
          definition.DefaultEndTime};
}

}  // namespace korvelant
