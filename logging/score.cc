/*
 * Totals contacts and points per band slot, adds multiplier counts, and turns them into a contest
 * score, stored record figures and a display view. ContestScore is the live form: RecomputeTotals
 * loads its totals and multiplier tables from the log, then Stored, Removed and Changed adjust
 * both for each edit, and Sheet, ShowScore and StoreTotals read them. Recalculate rebuilds the
 * same figures from a full walk of the log, independently of ContestScore. Both paths store
 * through StoreSheet, whose per-position layout StoredScore reads back and scores with the same
 * rule as ScoreOf.
 */
#include "logging/score.h"

#include <algorithm>
#include <limits>

#include "base/language.h"
#include "base/picture.h"
#include "catalogue/contest_codes.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

constexpr char kFigurePicture[] = "########";
constexpr char kTablePicture[] = "#####";
constexpr char kScorePicture[] = "#########";

// Goes through unsigned char so a band code with the high bit set gives an index in 0..255 instead
// of a negative one.
size_t Slot(BandCode index) {
  return static_cast<unsigned char>(index);
}

// Saturates instead of wrapping when a total exceeds the stored field: 40000 QSOs become 32767 in
// a 16-bit slot, not a negative number.
int16_t Clamp16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// What the score rule needs of one band.
struct ScoreGroup {
  int64_t points = 0;
  int64_t multis = 0;
};

// Three rules: without multiplier kinds, or for a point-sum contest, the plain point sum; per
// band, each group scores multis times points, or just its points when it has no multis; otherwise
// total points times total multis. Example groups {100 points, 5 multis} and {50, 0}: per band 500
// + 50 = 550, otherwise 150 × 5 = 750.
int64_t ApplyScoreRule(const ContestDefinition& definition, const std::vector<ScoreGroup>& groups) {
  int64_t points = 0;
  int64_t multis = 0;
  for (const ScoreGroup& g : groups) {
    points += g.points;
    multis += g.multis;
  }
  if (definition.MultiplierKinds.Empty() || definition.ScoreIsPointSum) return points;
  if (definition.ScorePerBand) {
    int64_t score = 0;
    for (const ScoreGroup& g : groups) score += g.multis > 0 ? g.multis * g.points : g.points;
    return score;
  }
  return points * multis;
}

bool PerContest(const ContestDefinition& definition) {
  return definition.MultiplierScope == static_cast<uint8_t>(MultiplierScope::kPerContest);
}

}  // namespace

int64_t ScoreSheet::TotalQsos() const {
  int64_t n = 0;
  for (const BandTotals& t : totals) n += t.qsos;
  return n;
}

int64_t ScoreSheet::TotalPoints() const {
  int64_t n = 0;
  for (const BandTotals& t : totals) n += t.points;
  return n;
}

int64_t ScoreSheet::TotalMultis() const {
  int64_t n = 0;
  for (const MultiplierCount& m : multis) n += m.total;
  return n;
}

// One position per band in the definition's band list, in list order; figures counted under
// kWholeLog are folded into the first position, so contacts counted as one whole-log group still
// appear in the band table and stored slots.
std::vector<PositionTotals> PositionsOf(const ContestDefinition& definition,
                                        const ScoreSheet& sheet) {
  std::vector<PositionTotals> positions;
  std::string bands = definition.BandList();
  for (size_t i = 0; i < bands.size(); ++i) {
    PositionTotals p;
    p.band = bands[i];
    p.qsos = sheet.Totals(p.band).qsos;
    p.points = sheet.Totals(p.band).points;
    p.multis = sheet.Multis(p.band);
    if (i == 0) {
      p.qsos += sheet.Totals(kWholeLog).qsos;
      p.points += sheet.Totals(kWholeLog).points;
      p.multis += sheet.Multis(kWholeLog);
    }
    positions.push_back(p);
  }
  return positions;
}

int64_t ScoreOf(const ContestDefinition& definition, const ScoreSheet& sheet) {
  std::vector<ScoreGroup> groups;
  std::string bands = definition.BandList();
  for (const PositionTotals& p : PositionsOf(definition, sheet)) {
    groups.push_back({p.points, p.multis.total});
  }
  // Contacts on a band outside the list (or a contest without a band list) still count.
  for (size_t index = 1; index < sheet.totals.size(); ++index) {
    BandCode band = static_cast<BandCode>(index);
    // kWholeLog counts as listed whenever a band list exists, because PositionsOf already folded
    // it into the first position; without a band list it becomes a group of its own.
    bool listed = band == kWholeLog ? !bands.empty() : bands.find(band) != std::string::npos;
    if (listed) continue;
    const BandTotals& t = sheet.totals[index];
    if (t.qsos == 0 && t.points == 0 && sheet.multis[index].total == 0) continue;
    groups.push_back({t.points, sheet.multis[index].total});
  }
  return ApplyScoreRule(definition, groups);
}

// Type 'E' with per-contest multipliers counts every contact in the single kWholeLog slot instead
// of its band's slot.
bool ContactsUnderWholeLog(const ContestDefinition& definition, char contest_type) {
  return contest_type == 'E' && PerContest(definition);
}

// ---- ContestScore ---------------------------------------------------------------------------

ContestScore::ContestScore(const ContestDefinition& definition, const ContestRecord& contest)
    : definition_(definition),
      type_(contest.Get(contest::kContestType)),
      under_whole_log_(ContactsUnderWholeLog(definition, contest.Get(contest::kContestType))),
      tables_(definition, contest) {}

// QSY markers are not contacts and never count; delta is +1 or -1, so removing a record exactly
// undoes storing it, points included.
void ContestScore::Count(const QsoRecord& record, int delta) {
  if (record.IsQsyMarker()) return;
  BandTotals& t = totals_[Slot(under_whole_log_ ? kWholeLog : record.Get(qso::kBand))];
  t.qsos += delta;
  t.points += delta * static_cast<int64_t>(record.Get(qso::kPoints));
}

FileStatus ContestScore::RecomputeTotals(QsoLogSearch& log, BandCode band) {
  totals_.fill(BandTotals());
  band_ = band;
  FileStatus status =
      tables_.Load(log, band, [this](const QsoRecord& record) { Count(record, +1); });
  // Clearing on failure means a failed load leaves zero totals instead of a partial count.
  if (!status.ok()) totals_.fill(BandTotals());
  return status;
}

// Totals are kept for every band at once, so only the multiplier tables need rebuilding for the
// new current band.
void ContestScore::SwitchBand(BandCode band) {
  band_ = band;
  tables_.Rebuild(band);
}

void ContestScore::Stored(const QsoRecord& record) {
  Count(record, +1);
  tables_.Stored(record);
}

void ContestScore::Removed(const QsoRecord& record) {
  Count(record, -1);
  tables_.Removed(record);
}

// Subtracting the old record and adding the new one moves a contact whose band changed from one
// slot to the other.
void ContestScore::Changed(const QsoRecord& before, const QsoRecord& after) {
  Count(before, -1);
  Count(after, +1);
  tables_.Changed(before, after);
}

ScoreSheet ContestScore::Sheet() const {
  ScoreSheet sheet;
  sheet.totals = totals_;
  for (size_t i = 0; i < sheet.multis.size(); ++i) {
    // The display sheet uses the tables' live counts, while StoreTotals below writes the ledger's
    // counts.
    sheet.multis[i] = tables_.LiveCount(static_cast<BandCode>(i));
  }
  return sheet;
}

void ContestScore::StoreTotals(ContestRecord& contest, EvaluationRecord& evaluation) const {
  ScoreSheet sheet;
  sheet.totals = totals_;
  for (size_t i = 0; i < sheet.multis.size(); ++i) {
    sheet.multis[i] = tables_.ledger().Count(static_cast<BandCode>(i));
  }
  StoreSheet(definition_, sheet, contest, evaluation);
}

ScoreView ContestScore::ShowScore() const {
  ScoreView view;
  ScoreSheet sheet = Sheet();
  bool has_kinds = !definition_.MultiplierKinds.Empty();
  bool per_contest = PerContest(definition_);
  const std::string& column1 = definition_.MultiplierNames[0];

  view.total_qsos = sheet.TotalQsos();
  view.total_points = sheet.TotalPoints();
  view.total_multis = sheet.TotalMultis();
  view.score = ScoreOf(definition_, sheet);
  // The number offered for the next QSO: one more than the contacts counted.
  view.lNummer = std::to_string(view.total_qsos + 1);

  // The figures of the current band; type 'E' counts all contacts together and shows none.
  if (!(type_ == 'E' && per_contest)) {
    std::string band_name = BandName(band_);
    const BandTotals& current = sheet.Totals(band_);
    view.points = {LanguageText("Punkte ", "Points ") + band_name,
                   FormatPicture(current.points, kFigurePicture)};
    std::string multi_caption = type_ == '5'   ? "PLZ-Bereiche"
                                : type_ == 'P' ? "Prefixe "
                                               : "Multi ";
    if (!per_contest) multi_caption += band_name;
    view.multi = {multi_caption, FormatPicture(tables_.RunningCount(), kFigurePicture)};
    view.qsos = {"QSO " + band_name, FormatPicture(current.qsos, kFigurePicture)};
  }
  if (type_ == '5')
    view.regions = "Postleitzahlregionen: " + std::to_string(tables_.RunningCount());

  // The band table.
  view.multi_row_visible = has_kinds && !per_contest;
  std::vector<PositionTotals> positions = PositionsOf(definition_, sheet);
  // Bands past the table's column count are left out of the table, though ScoreOf still counts
  // them.
  for (int c = 0; c < kBandTableColumns && c < static_cast<int>(positions.size()); ++c) {
    const PositionTotals& p = positions[c];
    BandColumn& column = view.columns[c];
    column.visible = true;
    column.band = p.band;
    column.caption = BandName(p.band);
    column.qso = FormatPicture(p.qsos, kTablePicture);
    column.multi = FormatPicture(p.multis.total, kTablePicture);
    column.points = FormatPicture(p.points, kTablePicture);
    column.multi_visible = view.multi_row_visible;
    column.current = p.band == band_;
    column.qsos = p.qsos;
    column.multis = p.multis.total;
    column.points_total = p.points;
  }

  view.total_qso_text = std::to_string(view.total_qsos) + " QSO";
  view.total_multi_visible = has_kinds;
  if (has_kinds) {
    std::string unit = " Multi x";
    if (definition_.ScoreIsPointSum || definition_.ScorePerBand) {
      unit = column1 == "PLZ" ? " PLZ" : column1 == "Prefix" ? " Prefixe" : " Multi";
    }
    view.total_multi_text = std::to_string(view.total_multis) + unit;
  }
  const std::string points_unit = LanguageText(" Punkte", " Points");
  view.total_points_text = std::to_string(view.total_points) + points_unit + " =";
  if (definition_.ScorePerBand) {
    view.total_points_text = std::to_string(view.total_points) + points_unit;
    view.total_points_visible = false;
  }
  view.score_text = FormatPicture(view.score, kScorePicture) + LanguageText(" Pkt.", " Pts.");
  // For type '5' with a PLZ first column, the score is hidden and the first column's multi figure
  // is shown as zero.
  if (type_ == '5' && column1 == "PLZ") {
    view.score_visible = false;
    view.columns[0].multi = "    0";
    view.total_points_text = std::to_string(view.total_points) + points_unit;
  }

  // The matrix of worked values.
  view.matrix_visible = has_kinds;
  view.compact_row = !has_kinds;
  if (has_kinds) {
    bool plain = type_ == 'H' || type_ == 'k';
    // Entries fill the matrix row by row, kMatrixColumns per row; entries beyond rows × columns
    // are not shown, and values are cut to eight characters.
    std::vector<MultiplierEntry> entries = tables_.MergedEntries(kMultiplierTableCapacity);
    size_t cells = static_cast<size_t>(kMatrixRows * kMatrixColumns);
    for (size_t i = 0; i < entries.size() && i < cells; ++i) {
      MatrixCell& cell = view.matrix[i / kMatrixColumns][i % kMatrixColumns];
      cell.text = entries[i].value.substr(0, 8);
      cell.has_value = true;
      cell.state = entries[i].state;
      cell.bold = !plain;
      cell.underlined = entries[i].state == MultiplierState::kRepeated;
    }
  }
  return view;
}

// ---- Recalculation ----------------------------------------------------------------------------

void StoreSheet(const ContestDefinition& definition, const ScoreSheet& sheet,
                ContestRecord& contest, EvaluationRecord& evaluation) {
  std::vector<PositionTotals> positions = PositionsOf(definition, sheet);
  // Two layouts: with the evaluation record, up to kEvaluationPositions positions with 32-bit QSO,
  // point and multi figures plus every extra column; otherwise up to kContestSlots contest slots
  // with 16-bit QSO and multi figures and only the first two extra columns. Both clear first, so
  // positions no longer present do not keep old figures.
  if (contest.Get(contest::kUsesEvaluationRecord)) {
    evaluation.ClearStatistics();
    for (int p = 1; p <= static_cast<int>(positions.size()) && p <= kEvaluationPositions; ++p) {
      const PositionTotals& t = positions[p - 1];
      evaluation.Set(evaluation::kEvalQso, p, Clamp32(t.qsos));
      evaluation.Set(evaluation::kEvalPoints, p, Clamp32(t.points));
      evaluation.Set(evaluation::kEvalMulti, p, Clamp32(t.multis.total));
      for (int c = 1; c <= kExtraColumns; ++c) {
        evaluation.Set(evaluation::ColumnMulti(c), p, Clamp16(t.multis.columns[c - 1]));
      }
    }
    return;
  }
  contest.ClearSlots();
  for (int s = 1; s <= static_cast<int>(positions.size()) && s <= kContestSlots; ++s) {
    const PositionTotals& t = positions[s - 1];
    contest.Set(contest::kSlotQso, s, Clamp16(t.qsos));
    contest.Set(contest::kSlotPoints, s, Clamp32(t.points));
    contest.Set(contest::kSlotMulti, s, Clamp16(t.multis.total));
    contest.Set(contest::kSlotMulti2, s, Clamp16(t.multis.columns[0]));
    contest.Set(contest::kSlotMulti3, s, Clamp16(t.multis.columns[1]));
  }
}

// The contest and evaluation records are changed only at the end, by StoreSheet, so any failed
// walk returns early and leaves them as they were.
FileStatus Recalculate(QsoLogSearch& log, const ContestDefinition& definition,
                       ContestRecord& contest, EvaluationRecord& evaluation,
                       const RecalculateProgress& progress) {
  auto report = [&](int percent) {
    if (progress) progress(kRecalculateTitle, percent);
  };
  report(0);
  ScoreSheet sheet;
  bool under_whole_log = ContactsUnderWholeLog(definition, contest.Get(contest::kContestType));
  std::string contact_bands;
  // Walks the log in record-number order; the callback returns true to keep the walk going.
  FileStatus status = WalkContacts(log, kQsoKeyRecordNumber, "", [&](const QsoRecord& record) {
    BandCode index = under_whole_log ? kWholeLog : record.Get(qso::kBand);
    BandTotals& t = sheet.totals[Slot(index)];
    t.qsos += 1;
    t.points += record.Get(qso::kPoints);
    // Collects each band actually used, in order of first appearance, even when contacts are
    // counted under kWholeLog, so those bands still get a multiplier bucket below.
    if (contact_bands.find(record.Get(qso::kBand)) == std::string::npos)
      contact_bands += record.Get(qso::kBand);
    return true;
  });
  if (!status.ok()) return status;
  report(10);

  MultiplierRules rules(definition, contest);
  if (rules.HasMultiplierKinds()) {
    // The whole log first, then every band (the listed ones and any other that has contacts).
    std::string buckets(1, kWholeLog);
    buckets += definition.BandList();
    for (char band : contact_bands) {
      if (buckets.find(band) == std::string::npos) buckets += band;
    }
    // Progress runs from 10 to 100 across the buckets: with three buckets it reports 40, 70 and
    // 100.
    for (size_t i = 0; i < buckets.size(); ++i) {
      MultiplierCount count;
      status = CountMultipliers(log, rules, buckets[i], &count);
      if (!status.ok()) return status;
      sheet.multis[Slot(buckets[i])] = count;
      report(static_cast<int>(10 + 90 * (i + 1) / buckets.size()));
    }
  }
  StoreSheet(definition, sheet, contest, evaluation);
  report(100);
  return FileStatus::Ok();
}

// Scores from the stored positions alone, at most as many as the band list has and the chosen
// layout holds; StoreSheet writes only listed bands' positions, so contacts on unlisted bands do
// not enter this score.
int64_t StoredScore(const ContestDefinition& definition, const ContestRecord& contest,
                    const EvaluationRecord& evaluation) {
  std::vector<ScoreGroup> groups;
  int count = std::min<int>(
      static_cast<int>(definition.BandList().size()),
      contest.Get(contest::kUsesEvaluationRecord) ? kEvaluationPositions : kContestSlots);
  for (int p = 1; p <= count; ++p) {
    if (contest.Get(contest::kUsesEvaluationRecord)) {
      groups.push_back(
          {evaluation.Get(evaluation::kEvalPoints, p), evaluation.Get(evaluation::kEvalMulti, p)});
    } else {
      groups.push_back({contest.Get(contest::kSlotPoints, p), contest.Get(contest::kSlotMulti, p)});
    }
  }
  return ApplyScoreRule(definition, groups);
}

}  // namespace korvelant
