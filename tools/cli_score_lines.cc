/*
 * Turns a running score view and the stored contest and evaluation totals into "score ..." and
 * "stored ..." text lines. ScoreLines walks the visible band columns, then the totals, then the
 * matrix cells with a value. StoredLines reads one place per band from either the contest slots or
 * the evaluation positions, depending on a contest flag. It ends with the score SummaryScore takes
 * from a configuration form, which is built over copies of the records and a storage whose writes
 * all return false.
 */
#include "tools/cli_score_lines.h"

#include <algorithm>

#include "base/text.h"
#include "config/contest_config_form.h"

namespace korvelant::cli {
namespace {

// kWorked, and any value outside the three named states, falls through to "worked".
std::string StateName(MultiplierState state) {
  switch (state) {
    case MultiplierState::kNew:
      return "new";
    case MultiplierState::kRepeated:
      return "repeated";
    case MultiplierState::kWorked:
      break;
  }
  return "worked";
}

// The number a band table cell shows: its text when that is a number (type '5' shows "0" in the
// first Multi cell whatever the count), else the count behind it.
std::string CellNumber(const std::string& text, int64_t value) {
  // Only blanks are trimmed before the digit test, so " 0" with a count of 3 gives "0". An empty
  // text, "x" or "-1" gives "3", because '-' is not a digit.
  const std::string trimmed(TrimBlanks(text));
  const bool digits = !trimmed.empty() && std::all_of(trimmed.begin(), trimmed.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  return digits ? trimmed : std::to_string(value);
}

// The configuration dialog only shows here: nothing is written through it.
class ShowOnlyStorage : public ContestConfigStorage {
 public:
  // Each write hook returns false, and MemberNumberOf returns an empty string, so building the
  // form cannot store anything.
  bool InsertContest(ContestRecord&) override { return false; }
  bool UpdateContest(const ContestRecord&) override { return false; }
  bool InsertEvaluation(const EvaluationRecord&) override { return false; }
  bool UpdateEvaluation(const EvaluationRecord&) override { return false; }
  bool WriteOwnStation(const ConfigStationData&) override { return false; }
  std::string MemberNumberOf(std::string_view, char) override { return {}; }
};

}  // namespace

int64_t SummaryScore(const ContestDefinition& definition, const ContestRecord& contest,
                     const EvaluationRecord& evaluation) {
  // The form is given these copies, so nothing it does to them reaches the caller's records.
  ContestRecord c = contest;
  EvaluationRecord e = evaluation;
  ContestDefinition d = definition;
  ShowOnlyStorage storage;
  const ContestConfigForm form(c, e, d, storage, "");
  return form.Summary().score_value;
}

std::vector<std::string> ScoreLines(const ScoreView& view) {
  std::vector<std::string> lines;
  for (const BandColumn& column : view.columns) {
    if (!column.visible) continue;
    // The band code is a single character, printed as it is.
    std::string line = "score band=" + std::string(1, column.band);
    line += " qso=" + std::to_string(column.qsos);
    // The multi count appears only where the Multi row is shown; a numeric cell text wins over the
    // count.
    if (column.multi_visible) line += " multi=" + CellNumber(column.multi, column.multis);
    line += " points=" + std::to_string(column.points_total);
    lines.push_back(line);
  }
  std::string total = "score total qso=" + std::to_string(view.total_qsos);
  if (view.total_multi_visible) total += " multi=" + std::to_string(view.total_multis);
  total += " points=" + std::to_string(view.total_points);
  total += " score=" + std::to_string(view.score);
  lines.push_back(total);
  if (view.matrix_visible) {
    std::string matrix = "score matrix=";
    bool first = true;
    for (const auto& row : view.matrix) {
      for (const MatrixCell& cell : row) {
        // Cells without a value are skipped, and a comma goes before each cell but the first, e.g.
        // "A:new,B:worked".
        if (!cell.has_value) continue;
        if (!first) matrix += ",";
        matrix += cell.text + ":" + StateName(cell.state);
        first = false;
      }
    }
    lines.push_back(matrix);
  }
  return lines;
}

std::vector<std::string> StoredLines(const ContestDefinition& definition,
                                     const ContestRecord& contest,
                                     const EvaluationRecord& evaluation) {
  std::vector<std::string> lines;
  // The flag chooses between the evaluation record's positions and the contest record's slots as
  // the source of the per-band totals.
  const bool positions = contest.Get(contest::kUsesEvaluationRecord);
  const std::string bands = definition.BandList();
  // Only bands that have a place are printed: ten bands in the list against the seven contest
  // slots give seven lines.
  const int places = std::min<int>(static_cast<int>(bands.size()),
                                   positions ? kEvaluationPositions : kContestSlots);
  // Places are numbered from 1, while the band list is indexed from 0, hence bands[p - 1].
  for (int p = 1; p <= places; ++p) {
    int64_t qsos, multis, points;
    if (positions) {
      qsos = evaluation.Get(evaluation::kEvalQso, p);
      multis = evaluation.Get(evaluation::kEvalMulti, p);
      points = evaluation.Get(evaluation::kEvalPoints, p);
    } else {
      qsos = contest.Get(contest::kSlotQso, p);
      multis = contest.Get(contest::kSlotMulti, p);
      points = contest.Get(contest::kSlotPoints, p);
    }
    lines.push_back("stored band=" + std::string(1, bands[p - 1]) + " qso=" +
                    std::to_string(qsos) + " multi=" + std::to_string(multis) +
                    " points=" + std::to_string(points));
  }
  lines.push_back("stored score=" + std::to_string(SummaryScore(definition, contest, evaluation)));
  return lines;
}

}  // namespace korvelant::cli
