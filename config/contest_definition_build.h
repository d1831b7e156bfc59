// The contest definition of a contest record: what the catalogue reads of the record, the build
// itself with the one field it writes back, and the default dates and times a new record takes.
#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue/contest_catalogue.h"
#include "catalogue/contest_definition.h"
#include "config/contest_creation.h"
#include "config/contest_record.h"

namespace korvelant {

// The record fields the catalogue reads (StartDate and the own-station fields), with the own
// locator of the suite settings and today's date as a day number.
CatalogueInputs CatalogueInputsOf(const ContestRecord& contest, std::string_view own_locator,
                                  int32_t today);

// Builds the definition of the record's contest type for its ParticipationType. When the type
// keeps its summary in the evaluation record, the record's UsesEvaluationRecord flag is set to
// 255; otherwise the flag is left as it is. The caller shows the build's message, if any.
[[nodiscard]] CatalogueBuild BuildDefinitionForContest(ContestRecord& contest,
                                                       std::string_view own_locator, int32_t today);

// The default dates and times of a definition, as a new contest record takes them.
ContestDefaults DefaultsOf(const ContestDefinition& definition);

}  // namespace korvelant
