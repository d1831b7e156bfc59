// The score as `korvelant-cli enter` and `recalc` print it: the score area of the logging window
// ("score ..." lines) and the summary stored in the contest and evaluation records ("stored ..."
// lines). Texts are Windows-1252, without the line prefix of `enter`.
//
//   score band=BANDCODE qso=N [multi=N] points=N     one per band column the score area shows;
//                                                    multi only where the Multi row is shown
//   score total qso=N [multi=N] points=N score=N     multi only when the contest counts
//                                                    multipliers
//   score matrix=V:S,V:S,...                         the matrix cells with a value in display
//                                                    order, S new|repeated|worked; only when
//                                                    the matrix is shown
//
//   stored band=BANDCODE qso=N multi=N points=N      one per band of the band list that has a
//                                                    stored place (the seven slots of the
//                                                    contest record, or the 100 positions of
//                                                    the evaluation record), in list order
//   stored score=N                                   the score the configuration dialog's
//                                                    summary shows for the stored totals
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/score.h"

namespace korvelant::cli {

std::vector<std::string> ScoreLines(const ScoreView& view);

// The score of the configuration dialog's summary ("Auswertung") for the stored totals. It
// differs from the score rule of the running score where the multipliers total less than 1:
// the summary then shows the points.
int64_t SummaryScore(const ContestDefinition& definition, const ContestRecord& contest,
                     const EvaluationRecord& evaluation);

std::vector<std::string> StoredLines(const ContestDefinition& definition,
                                     const ContestRecord& contest,
                                     const EvaluationRecord& evaluation);

}  // namespace korvelant::cli
