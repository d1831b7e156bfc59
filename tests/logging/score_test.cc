/*
 * Tests scoring. ScoreOf and StoredScore apply the contest's score rule to a ScoreSheet, and
 * StoreSheet writes the sheet either into the contest record's band slots or into an evaluation
 * record. ContestScore keeps live totals that must match what Recalculate derives from the whole
 * log. The ScriptedLog fixture passes each QSO through band switch, EvaluateEntry, Insert and
 * Stored, then compares the live figures with a fresh recalculation. Further tests check what
 * ShowScore gives for the score area, large random logs, and recalculation over a file-backed log
 * against an in-memory copy.
 */
#include "logging/score.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/language.h"
#include "base/text.h"
#include "logging/qso_log_search.h"
#include "multiplier_fixtures.h"
#include "sorted_memory_log.h"
#include "storage/fileobjects/file_object.h"
#include "storage_directory.h"

namespace korvelant {
namespace {

// The view pads its figures to a fixed width, so tests that care only about the number strip the
// blanks first.
std::string Trimmed(std::string_view text) {
  return std::string(TrimBlanks(text));
}

// ---- The score rule -------------------------------------------------------------------------

struct RuleCase {
  const char* name;
  // Multiplier kinds inserted into the definition; an empty list leaves the contest without
  // multipliers.
  std::vector<int> kinds;
  bool points_only;
  bool per_band;
  // points and multipliers of 80 m and 40 m
  int64_t points80, multis80, points40, multis40;
  // The score the rule must give from the four figures above.
  int64_t score;
};

TEST(ScoreRule, ProductPointsOnlyAndPerBandProduct) {
  // Worked numbers: the product rule gives (10 + 5) x (3 + 1) = 60, and the per-band rule gives 10
  // x 3 + 5 x 2 = 40. With no multiplier on 40 m the per-band rule still adds that band's 5
  // points, giving 35.
  const RuleCase cases[] = {
      {"no multiplier kinds: the points", {}, false, false, 10, 0, 5, 0, 15},
      {"points only", {15}, true, false, 10, 3, 5, 1, 15},
      {"per band: 10 x 3 + 5 without multipliers", {2}, false, true, 10, 3, 5, 0, 35},
      {"per band: both bands", {2}, false, true, 10, 3, 5, 2, 40},
      {"points x multipliers", {4}, false, false, 10, 3, 5, 1, 60},
  };
  for (const RuleCase& c : cases) {
    TestContest t = MakeContest('D', {}, 0, "bc");
    for (int k : c.kinds) t.definition.MultiplierKinds.Insert(k);
    t.definition.ScoreIsPointSum = c.points_only;
    t.definition.ScorePerBand = c.per_band;
    ScoreSheet sheet;
    // Each band total is a QSO count followed by a point sum; the counts 4 and 2 do not enter any
    // of these scores.
    sheet.totals['b'] = {4, c.points80};
    sheet.totals['c'] = {2, c.points40};
    sheet.multis['b'].total = c.multis80;
    sheet.multis['c'].total = c.multis40;
    EXPECT_EQ(ScoreOf(t.definition, sheet), c.score) << c.name;
    // What is stored gives the same score.
    ContestRecord contest = t.record;
    EvaluationRecord evaluation;
    StoreSheet(t.definition, sheet, contest, evaluation);
    EXPECT_EQ(StoredScore(t.definition, contest, evaluation), c.score) << c.name;
    // With the flag set, StoreSheet fills the evaluation record instead (see ScoreStore below),
    // and StoredScore must still read back the same score.
    contest.Set(contest::kUsesEvaluationRecord, true);
    StoreSheet(t.definition, sheet, contest, evaluation);
    EXPECT_EQ(StoredScore(t.definition, contest, evaluation), c.score) << c.name;
  }
}

// Counts too large for a slot are clamped: 40000 QSOs, 70000 multipliers and the column counts
// 33000 and 32768 all store as 32767. 3000000000 points store as 2147483647, so no figure turns
// negative.
TEST(ScoreStore, SlotCountsAreClampedNotWrapped) {
  TestContest t = MakeContest('D', {4}, 0, "bc");
  ScoreSheet sheet;
  sheet.totals['b'] = {40000, 3000000000LL};
  sheet.multis['b'].total = 70000;
  sheet.multis['b'].columns = {33000, 32768, 5};
  EvaluationRecord unused;
  StoreSheet(t.definition, sheet, t.record, unused);
  EXPECT_EQ(t.record.Get(contest::kSlotQso, 1), 32767);
  EXPECT_EQ(t.record.Get(contest::kSlotMulti, 1), 32767);
  EXPECT_EQ(t.record.Get(contest::kSlotPoints, 1), 2147483647);
  EXPECT_EQ(t.record.Get(contest::kSlotMulti2, 1), 32767);
  EXPECT_EQ(t.record.Get(contest::kSlotMulti3, 1), 32767);

  // The evaluation record keeps all 40000 QSOs, but its multiplier columns still stop at 32767
  // (33000 in column 1), while a small count such as column 3's 5 passes through unchanged.
  EvaluationRecord evaluation;
  t.record.Set(contest::kUsesEvaluationRecord, true);
  StoreSheet(t.definition, sheet, t.record, evaluation);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalQso, 1), 40000);
  EXPECT_EQ(evaluation.Get(evaluation::ColumnMulti(1), 1), 32767);
  EXPECT_EQ(evaluation.Get(evaluation::ColumnMulti(3), 1), 5);
}

// ---- A scripted log -------------------------------------------------------------------------

class ScriptedLog : public ::testing::Test {
 protected:
  // Replaces any earlier ContestScore and computes its totals from what the log already holds, on
  // the given band. Every test must call this before Save.
  void Start(const TestContest& contest, BandCode band) {
    contest_ = contest;
    score_ = std::make_unique<ContestScore>(contest.definition, contest.record);
    ASSERT_TRUE(score_->RecomputeTotals(log_, band).ok());
  }
  // Follows the order of entering a QSO: switch the score to the QSO's band, evaluate the record
  // as the entry, insert it, then report it stored so the live totals take it in.
  QsoRecord Save(const QsoSpec& spec) {
    if (spec.band != score_->band()) score_->SwitchBand(spec.band);
    QsoRecord r = MakeRecord(spec);
    score_->EvaluateEntry(r);
    // The record number the log assigns goes onto the returned copy, so later Delete, Removed and
    // Changed calls can name the stored record.
    r.Set(qso::kRecordNo, log_.Insert(r));
    score_->Stored(r);
    return r;
  }
  // Recalculate from the log and the live totals store the same records.
  void ExpectStoredEqualsLive(ContestRecord* recalculated, EvaluationRecord* evaluation) {
    *recalculated = contest_.record;
    // Recalculation starts from the record given to Start and rebuilds every figure from the log
    // alone.
    ASSERT_TRUE(Recalculate(log_, contest_.definition, *recalculated, *evaluation).ok());
    ContestRecord live = contest_.record;
    EvaluationRecord live_evaluation;
    // The live totals are written into a copy of the same starting record, so only the figures
    // themselves can differ.
    score_->StoreTotals(live, live_evaluation);
    EXPECT_EQ(live, *recalculated);
    EXPECT_EQ(live_evaluation, *evaluation);
    // The score computed from the stored figures must also equal the live score.
    EXPECT_EQ(StoredScore(contest_.definition, *recalculated, *evaluation), score_->Score());
  }

  TestContest contest_;
  // The log that both Save and Recalculate read, kept sorted in memory.
  SortedMemoryLog log_;
  // Null until Start creates it.
  std::unique_ptr<ContestScore> score_;
};

TEST_F(ScriptedLog, PerBandDokContestFillsTheSlots) {
  TestContest c = MakeContest('I', {4}, 0, "bc");
  c.definition.MultiplierDokList.Districts[0] = 'I';
  c.definition.MultiplierNames = {"DOK", "", ""};
  Start(c, 'b');
  Save({.call = "DL1AA", .band = 'b', .dok = "I01", .points = 2});
  Save({.call = "DL2BB", .band = 'b', .dok = "I02", .points = 2});
  Save({.call = "DL3CC", .band = 'b', .dok = "I01", .points = 2});
  Save({.call = "DL4DD", .band = 'b', .dok = "K01", .points = 1});  // not of district I
  Save({.call = "DL1AA", .band = 'c', .dok = "I01", .points = 3});
  // 80 m: 4 QSOs, 7 points, I01 and I02; 40 m: 1 QSO, 3 points, I01. 10 points x 3 = 30.
  ContestRecord stored;
  EvaluationRecord evaluation;
  ExpectStoredEqualsLive(&stored, &evaluation);
  EXPECT_EQ(stored.Get(contest::kSlotQso, 1), 4);
  EXPECT_EQ(stored.Get(contest::kSlotPoints, 1), 7);
  EXPECT_EQ(stored.Get(contest::kSlotMulti, 1), 2);
  EXPECT_EQ(stored.Get(contest::kSlotMulti2, 1), 2);
  EXPECT_EQ(stored.Get(contest::kSlotQso, 2), 1);
  EXPECT_EQ(stored.Get(contest::kSlotPoints, 2), 3);
  EXPECT_EQ(stored.Get(contest::kSlotMulti, 2), 1);
  // The contest has only the bands b and c, so slot 3 stays zero.
  EXPECT_EQ(stored.Get(contest::kSlotQso, 3), 0);
  EXPECT_EQ(score_->Score(), 30);
  EXPECT_EQ(StoredScore(c.definition, stored, evaluation), 30);
}

TEST_F(ScriptedLog, PerContestCountStandsOnceUnderTheFirstBand) {
  TestContest c = MakeContest('O', {2, 3, 4}, 1, "bckl");
  c.definition.MultiplierNames = {"DOK", "DXCC", ""};
  c.record.Set(contest::kUsesEvaluationRecord, true);
  Start(c, 'b');
  Save({.call = "DL1AA", .band = 'b', .dok = "M01", .prefix = "DL", .points = 1});
  Save({.call = "DL2BB", .band = 'c', .dok = "M01", .prefix = "DL", .points = 1});
  Save({.call = "OK1AA", .band = 'c', .prefix = "OK", .points = 2});
  Save({.call = "DL3CC", .band = 'k', .dok = "M02", .prefix = "DL", .points = 3});
  // The whole log: DL, OK, M01, M02 = 4 multipliers (column DOK 2, column DXCC 2), all under
  // 80 m; QSOs and points stay on their bands.
  ContestRecord stored;
  EvaluationRecord evaluation;
  ExpectStoredEqualsLive(&stored, &evaluation);
  // Slot n is the contest's nth band. 80 m holds its own one QSO and one point but all four
  // multipliers of the log. 40 m has two QSOs, 3 points and no multipliers, and slot 3 (k) has
  // DL3CC's one QSO.
  EXPECT_EQ(evaluation.Get(evaluation::kEvalQso, 1), 1);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalPoints, 1), 1);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalMulti, 1), 4);
  EXPECT_EQ(evaluation.Get(evaluation::ColumnMulti(1), 1), 2);
  EXPECT_EQ(evaluation.Get(evaluation::ColumnMulti(2), 1), 2);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalQso, 2), 2);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalPoints, 2), 3);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalMulti, 2), 0);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalQso, 3), 1);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalMulti, 3), 0);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalQso, 4), 0);
  EXPECT_EQ(score_->Score(), 7 * 4);

  // With multipliers counted over the whole contest, the band row of multipliers is hidden and the
  // captions name no band.
  ScoreView view = score_->ShowScore();
  EXPECT_FALSE(view.multi_row_visible);
  EXPECT_EQ(view.total_qso_text, "4 QSO");
  EXPECT_EQ(view.total_multi_text, "4 Multi x");
  EXPECT_EQ(view.multi.caption, "Multi ");
  EXPECT_EQ(Trimmed(view.multi.value), "4");
}

TEST_F(ScriptedLog, MemberNumbersCountOnceInAPerBandContest) {
  // DIG numbers count once in the whole log while DXCC counts per band: the DIG count stands
  // under the first band once, not again on every band.
  TestContest c = MakeContest('7', {2, 3, 14, 16}, 0, "bcegi");
  c.definition.MultiplierNames = {"DXCC", "DIG", ""};
  c.record.Set(contest::kUsesEvaluationRecord, true);
  Start(c, 'b');
  Save({.call = "DL1AA", .band = 'b', .prefix = "DL", .call2 = "1234", .points = 1});
  Save({.call = "DL1AA", .band = 'c', .prefix = "DL", .call2 = "1234", .points = 1});
  Save({.call = "OK1AA", .band = 'c', .prefix = "OK", .call2 = "2345", .points = 1});
  ContestRecord stored;
  EvaluationRecord evaluation;
  ExpectStoredEqualsLive(&stored, &evaluation);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalMulti, 1), 1 + 2);  // DL on 80 m; DIG 1234 and 2345
  EXPECT_EQ(evaluation.Get(evaluation::ColumnMulti(2), 1), 2);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalMulti, 2), 2);  // DL and OK on 40 m
  EXPECT_EQ(evaluation.Get(evaluation::ColumnMulti(2), 2), 0);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalMulti, 3), 0);
  // 3 points times 5 multipliers: DL on 80 m, DL and OK on 40 m, and the DIG numbers 1234 and 2345
  // counted once.
  EXPECT_EQ(score_->Score(), 3 * 5);
  // On 40 m the running count shows the band's DXCC and the log's DIG numbers.
  score_->SwitchBand('c');
  // 4 = DL and OK of 40 m plus the two DIG numbers of the whole log.
  EXPECT_EQ(Trimmed(score_->ShowScore().multi.value), "4");
}

TEST_F(ScriptedLog, EuropeDayCountsEveryContactOnceUnderTheFirstBand) {
  TestContest c = MakeContest('E', {}, 1, "kl");
  Start(c, 'k');
  Save({.call = "DL1AA", .band = 'k', .points = 2});
  Save({.call = "DL2BB", .band = 'l', .points = 3});
  Save({.call = "DL3CC", .band = 'k', .points = 1});
  ContestRecord stored;
  EvaluationRecord evaluation;
  ExpectStoredEqualsLive(&stored, &evaluation);
  EXPECT_EQ(stored.Get(contest::kSlotQso, 1), 3);
  EXPECT_EQ(stored.Get(contest::kSlotPoints, 1), 6);
  EXPECT_EQ(stored.Get(contest::kSlotQso, 2), 0);
  EXPECT_EQ(stored.Get(contest::kSlotPoints, 2), 0);
  // With no multipliers and everything kept under one band, the captions are empty and the view
  // uses the compact row with neither matrix nor total multipliers.
  ScoreView view = score_->ShowScore();
  EXPECT_EQ(view.total_qsos, 3);
  EXPECT_EQ(view.score, 6);
  EXPECT_EQ(view.points.caption, "");
  EXPECT_EQ(view.multi.caption, "");
  EXPECT_EQ(view.qsos.caption, "");
  EXPECT_EQ(Trimmed(view.columns[0].qso), "3");
  EXPECT_TRUE(view.compact_row);
  EXPECT_FALSE(view.matrix_visible);
  EXPECT_FALSE(view.total_multi_visible);
}

TEST_F(ScriptedLog, EditsAndDeletionsKeepLiveAndStoredEqual) {
  TestContest c = MakeContest('G', {4}, 2, "bc");
  c.record.Set(contest::kUsesEvaluationRecord, true);
  c.definition.MultiplierNames = {"DOK", "", ""};
  Start(c, 'b');
  QsoRecord a = Save({.band = 'b', .mode = "CW", .dok = "F01", .points = 2});
  Save({.band = 'b', .mode = "SSB", .dok = "F01", .points = 2});
  QsoRecord b = Save({.band = 'b', .mode = "CW", .dok = "HT09", .points = 1});
  Save({.band = 'c', .mode = "CW", .dok = "F01", .points = 1});
  EXPECT_EQ(score_->Score(), 6 * 5);  // 80 m: F01 CW, F01 SSB, HT09 (2); 40 m: F01
  ContestRecord stored;
  EvaluationRecord evaluation;
  ExpectStoredEqualsLive(&stored, &evaluation);
  // 80 m alone gives four: F01 on CW, F01 on SSB, and HT09 counted twice.
  EXPECT_EQ(evaluation.Get(evaluation::kEvalMulti, 1), 4);

  // Each log change is followed by the matching score call with the record as it was stored;
  // Changed receives both the old and the new record.
  log_.Delete(a.Get(qso::kRecordNo));
  score_->Removed(a);
  QsoRecord changed = b;
  changed.WriteDok("F02");
  changed.Set(qso::kPoints, 4);
  log_.Update(changed);
  score_->Changed(b, changed);
  ExpectStoredEqualsLive(&stored, &evaluation);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalQso, 1), 2);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalPoints, 1), 6);
  EXPECT_EQ(evaluation.Get(evaluation::kEvalMulti, 1), 2);  // F01 SSB, F02 CW
  // Points: SSB 2 + changed 4 on 80 m, plus 1 on 40 m, make 7. Multipliers: F01 SSB and F02 CW on
  // 80 m, plus F01 on 40 m, make 3.
  EXPECT_EQ(score_->Score(), 7 * 3);
}

TEST_F(ScriptedLog, ProgressOfRecalculation) {
  Start(MakeContest('I', {4}, 0, "bc"), 'b');
  Save({.dok = "I01"});
  std::vector<int> steps;
  std::string title;
  ContestRecord contest = contest_.record;
  EvaluationRecord evaluation;
  ASSERT_TRUE(Recalculate(log_, contest_.definition, contest, evaluation,
                          [&](std::string_view t, int percent) {
                            title = t;
                            steps.push_back(percent);
                          })
                  .ok());
  EXPECT_EQ(title, "Neuberechnung");
  ASSERT_FALSE(steps.empty());
  // Even a one-QSO log reports both ends, starting at 0 and finishing at 100.
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), 100);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
}

TEST_F(ScriptedLog, FailedReadLeavesTheRecordsAlone) {
  class FailingLog : public SortedMemoryLog {
   public:
    FileStatus ReadNext(int, QsoRecord*) override { return FileStatus(kErrShortRead); }
  };
  TestContest c = MakeContest('I', {4}, 0, "bc");
  // A nonzero slot set beforehand shows that the failed Recalculate leaves the contest record
  // exactly as it was instead of half rebuilt.
  c.record.Set(contest::kSlotQso, 1, 9);
  FailingLog log;
  log.Insert(MakeRecord({.dok = "I01"}));
  log.Insert(MakeRecord({.dok = "I02"}));
  ContestRecord contest = c.record;
  EvaluationRecord evaluation;
  EXPECT_EQ(Recalculate(log, c.definition, contest, evaluation).error(), kErrShortRead);
  EXPECT_EQ(contest, c.record);
  ContestScore score(c.definition, c.record);
  EXPECT_EQ(score.RecomputeTotals(log, 'b').error(), kErrShortRead);
  // A failed RecomputeTotals leaves the sheet empty, not partly filled.
  EXPECT_EQ(score.Sheet(), ScoreSheet());
}

// ---- What the score area shows ---------------------------------------------------------------

TEST_F(ScriptedLog, FiguresBandTableAndMatrix) {
  TestContest c = MakeContest('D', {2, 3, 4}, 0, "abcdefghi");
  c.definition.MultiplierNames = {"DOK", "DXCC", ""};
  Start(c, 'b');
  Save({.call = "DL1AA", .band = 'b', .dok = "A01", .prefix = "DL", .points = 3});
  Save({.call = "OK1AA", .band = 'b', .prefix = "OK", .points = 2});
  Save({.call = "DL2BB", .band = 'c', .dok = "A01", .prefix = "DL", .points = 1});
  score_->SwitchBand('b');
  QsoRecord entry = MakeRecord({.call = "DL3CC", .band = 'b', .dok = "B05", .prefix = "DL"});
  // The typed but unsaved DL3CC adds its DOK B05 to the multipliers but nothing to QSOs or points.
  // 80 m therefore shows 2 QSOs, 3 + 2 = 5 points, and DL, OK, A01 and B05.
  score_->EvaluateEntry(entry);

  ScoreView view = score_->ShowScore();
  EXPECT_EQ(view.points.caption, "Punkte 80 m");
  EXPECT_EQ(view.points.value, "       5");
  EXPECT_EQ(view.multi.caption, "Multi 80 m");
  EXPECT_EQ(view.multi.value, "       4");  // DL, OK, A01 and the typed B05
  EXPECT_EQ(view.qsos.caption, "QSO 80 m");
  EXPECT_EQ(view.qsos.value, "       2");
  EXPECT_EQ(view.lNummer, "4");

  // Seven columns for the first seven bands; 80 m is the current one.
  EXPECT_TRUE(view.multi_row_visible);
  EXPECT_EQ(view.columns[0].caption, "160 m");
  EXPECT_EQ(view.columns[1].qso, "    2");
  EXPECT_EQ(view.columns[1].multi, "    4");
  EXPECT_EQ(view.columns[1].points, "    5");
  EXPECT_TRUE(view.columns[1].current);
  EXPECT_FALSE(view.columns[2].current);
  EXPECT_EQ(view.columns[2].multi, "    2");
  EXPECT_TRUE(view.columns[6].visible);
  EXPECT_EQ(view.total_qso_text, "3 QSO");
  EXPECT_EQ(view.total_multi_text, "6 Multi x");
  EXPECT_EQ(view.total_points_text, "6 Punkte =");
  // Totals: 3 QSOs and 6 points. Multipliers are 4 on 80 m plus DL and A01 on 40 m, so 6, and 6 x
  // 6 = 36.
  EXPECT_EQ(view.score, 36);
  EXPECT_EQ(view.score_text, "       36 Pkt.");

  // The matrix: the values of 80 m in text order, the typed DOK new, the repeated DL green.
  EXPECT_TRUE(view.matrix_visible);
  const auto& row = view.matrix[0];
  EXPECT_EQ(row[0].text, "A01");
  EXPECT_EQ(row[1].text, "B05");
  EXPECT_EQ(row[1].state, MultiplierState::kNew);
  EXPECT_EQ(row[2].text, "DL");
  EXPECT_EQ(row[2].state, MultiplierState::kRepeated);
  EXPECT_TRUE(row[2].underlined);
  EXPECT_TRUE(row[2].bold);
  EXPECT_EQ(row[3].text, "OK");
  EXPECT_EQ(row[3].state, MultiplierState::kWorked);
  EXPECT_EQ(row[4].text, ".");
  EXPECT_FALSE(row[4].has_value);
  // Cells without a value show a dot; the matrix reaches at least eight rows of fourteen cells.
  EXPECT_EQ(view.matrix[7][13].text, ".");

  // Abandoning the entry takes its DOK out of the figures again.
  score_->AbandonEntry();
  // Back to DL, OK and A01 on 80 m.
  EXPECT_EQ(score_->ShowScore().multi.value, "       3");

  // A band beyond the seventh column still has its figures above the entry.
  score_->SwitchBand('i');
  view = score_->ShowScore();
  EXPECT_EQ(view.points.caption, "Punkte 10 m");
  EXPECT_EQ(Trimmed(view.qsos.value), "0");
  EXPECT_TRUE(std::none_of(view.columns.begin(), view.columns.end(),
                           [](const BandColumn& col) { return col.current; }));
}

TEST(ScoreView, CaptionsAndHiddenLinesOfSpecialTypes) {
  {
    // A point-sum postcode contest: the score line is hidden and the region count gets its own
    // line.
    TestContest c = MakeContest('5', {15}, 1, "bk");
    c.definition.MultiplierNames = {"PLZ", "", ""};
    c.definition.ScoreIsPointSum = true;
    ContestScore score(c.definition, c.record);
    SortedMemoryLog log;
    ASSERT_TRUE(score.RecomputeTotals(log, 'b').ok());
    QsoRecord r = MakeRecord({.region = "28", .points = 4});
    r.Set(qso::kRecordNo, log.Insert(r));
    score.Stored(r);
    ScoreView view = score.ShowScore();
    EXPECT_EQ(view.multi.caption, "PLZ-Bereiche");
    EXPECT_EQ(view.regions, "Postleitzahlregionen: 1");
    EXPECT_EQ(view.total_multi_text, "1 PLZ");
    EXPECT_FALSE(view.score_visible);
    EXPECT_EQ(view.columns[0].multi, "    0");
    EXPECT_EQ(view.total_points_text, "4 Punkte");
  }
  {
    TestContest c = MakeContest('P', {1, 2}, 1, "bk");
    c.definition.MultiplierNames = {"Prefix", "", ""};
    c.definition.ScoreIsPointSum = true;
    ContestScore score(c.definition, c.record);
    ScoreView view = score.ShowScore();
    // The prefix caption uses the plural form, padded with a blank.
    EXPECT_EQ(view.multi.caption, "Prefixe ");
    EXPECT_EQ(view.total_multi_text, "0 Prefixe");
  }
  {
    // A per-band score hides the total points line.
    TestContest c = MakeContest('Z', {2, 3, 12}, 0, "bc");
    c.definition.ScorePerBand = true;
    ContestScore score(c.definition, c.record);
    ScoreView view = score.ShowScore();
    EXPECT_EQ(view.total_multi_text, "0 Multi");
    EXPECT_EQ(view.total_points_text, "0 Punkte");
    EXPECT_FALSE(view.total_points_visible);
  }
  {
    TestContest c = MakeContest('H', {8}, 0, "bc");
    ContestScore score(c.definition, c.record);
    SortedMemoryLog log;
    ASSERT_TRUE(score.RecomputeTotals(log, 'b').ok());
    QsoRecord r = MakeRecord({.dok = "A01HF"});
    score.EvaluateEntry(r);
    ScoreView view = score.ShowScore();
    // A DOK with a suffix shows as typed in the matrix, without the bold or underline of repeated
    // values.
    EXPECT_EQ(view.matrix[0][0].text, "A01HF");
    EXPECT_FALSE(view.matrix[0][0].bold);
    EXPECT_FALSE(view.matrix[0][0].underlined);
    // Band table columns without a band are hidden.
    EXPECT_TRUE(view.columns[1].visible);
    EXPECT_FALSE(view.columns[2].visible);
  }
  {
    // Captions follow the interface language; here band 'c' reads "Points 40 m".
    ScopedInterfaceLanguage english(kLanguageEnglish);
    TestContest c = MakeContest('D', {4}, 0, "bc");
    ContestScore score(c.definition, c.record);
    SortedMemoryLog log;
    ASSERT_TRUE(score.RecomputeTotals(log, 'c').ok());
    EXPECT_EQ(score.ShowScore().points.caption, "Points 40 m");
  }
}

// ---- A large log ------------------------------------------------------------------------------

TEST(LargeLog, BandSwitchKeepsTheRecountsFigures) {
  TestContest c = MakeContest('B', {2, 3, 4}, 0, "bckl");
  c.definition.MultiplierNames = {"DOK", "DXCC", ""};
  SortedMemoryLog log;
  // A fixed seed makes the 100000-QSO log the same on every run.
  std::mt19937 rng(99);
  const std::string bands = "bckl";
  for (int n = 0; n < 100000; ++n) {
    QsoSpec s;
    s.call = "DL" + std::to_string(n) + "X";
    s.band = bands[rng() % bands.size()];
    s.mode = rng() % 2 ? "CW" : "SSB";
    s.dok = std::string(1, static_cast<char>('A' + rng() % 26)) + std::to_string(10 + rng() % 90);
    // About two thirds of QSOs get DL; the rest get one of 300 P prefixes.
    s.prefix = rng() % 3 ? "DL" : "P" + std::to_string(rng() % 300);
    s.points = static_cast<uint16_t>(1 + rng() % 3);
    log.Insert(MakeRecord(s));
  }
  ContestScore score(c.definition, c.record);
  ASSERT_TRUE(score.RecomputeTotals(log, 'b').ok());

  // Switching through every band and back (what it costs is measured in bench/score_bench).
  for (int i = 0; i < 8; ++i) {
    score.SwitchBand(bands[i % bands.size()]);
    ScoreView view = score.ShowScore();
    ASSERT_FALSE(view.total_multi_text.empty());
  }

  ContestRecord recalculated = c.record;
  EvaluationRecord evaluation;
  ASSERT_TRUE(Recalculate(log, c.definition, recalculated, evaluation).ok());
  ContestRecord live = c.record;
  EvaluationRecord live_evaluation;
  score.StoreTotals(live, live_evaluation);
  // After all the switching, the live totals must still match a full recalculation.
  EXPECT_EQ(live, recalculated);
  EXPECT_EQ(StoredScore(c.definition, recalculated, evaluation), score.Score());
}

TEST(LargeLog, EvaluatingEveryRecordInTurnAsRenumberingDoes) {
  TestContest c = MakeContest('B', {2, 3, 4}, 0, "bckl");
  c.definition.MultiplierNames = {"DOK", "DXCC", ""};
  std::mt19937 rng(7);
  std::vector<QsoRecord> records;
  for (int n = 0; n < 10000; ++n) {
    QsoSpec s;
    s.band = "bckl"[rng() % 4];
    s.dok = std::string(1, static_cast<char>('A' + rng() % 26)) + std::to_string(10 + rng() % 90);
    s.prefix = "P" + std::to_string(rng() % 300);
    records.push_back(MakeRecord(s));
  }
  // Renumbering needs the marks, not the tables of each band: the tables stay on one band, and
  // the worked test reads the ledger whatever the record's band.
  MultiplierTables tables(c.definition, c.record);
  // One Rebuild on 80 m serves all 10000 records, although they fall on four bands.
  tables.Rebuild('b');
  for (QsoRecord& r : records) {
    tables.EvaluateMultipliers(r);
    tables.Stored(r);
  }
  // Every record that brought a new DOK on its band carries it in column 1.
  MultiplierLedger ledger(MultiplierRules(c.definition, c.record));
  int64_t marked = 0;
  for (const QsoRecord& r : records) marked += !r.Get(qso::kNewMultiMark1).empty();
  for (const QsoRecord& r : records) ledger.Add(r);
  int64_t doks = 0;
  for (char band : std::string("bckl")) doks += ledger.Count(band).columns[0];
  // Each mark stands for one new DOK on one band, so the marks' total must equal the sum of the
  // per-band DOK counts.
  EXPECT_EQ(marked, doks);
}

// ---- On a real QSO log ------------------------------------------------------------------------

class RealLog : public testing::QsoLogDirectory {
 protected:
  RealLog() : QsoLogDirectory(3) {}

  // Writes each QSO both into the file log and into memory_, so the two logs can be recalculated
  // and compared.
  void Insert(const QsoRecord& r) {
    InsertQso(r);
    memory_.Insert(r);
  }

  SortedMemoryLog memory_;
};

TEST_F(RealLog, RecalculationReadsTheFileAsTheMemoryLog) {
  TestContest c = MakeContest('G', {4}, 2, "bc");
  c.definition.MultiplierNames = {"DOK", "", ""};
  c.record.Set(contest::kUsesEvaluationRecord, true);
  ContestRecord empty_contest = c.record;
  EvaluationRecord empty_evaluation;
  FileObjectQsoLogSearch file(log_);
  // An empty file log recalculates to zero QSOs without error.
  ASSERT_TRUE(Recalculate(file, c.definition, empty_contest, empty_evaluation).ok());
  EXPECT_EQ(empty_evaluation.Get(evaluation::kEvalQso, 1), 0);

  Insert(MakeRecord({.call = "DL1AA", .band = 'b', .mode = "CW", .dok = "F01", .points = 2}));
  Insert(MakeRecord({.call = "DL2BB", .band = 'b', .mode = "SSB", .dok = "F01", .points = 2}));
  Insert(MakeRecord({.call = "DL3CC", .band = 'c', .mode = "CW", .dok = "HT09", .points = 1}));
  // A band-change marker carries only a band. 40 m still ends with one QSO, so the marker is not
  // counted as a contact.
  QsoRecord marker;
  marker.Set(qso::kQsyBand, 'c');
  marker.Set(qso::kBand, 'c');
  Insert(marker);

  ContestRecord from_file = c.record;
  EvaluationRecord file_evaluation;
  ASSERT_TRUE(Recalculate(file, c.definition, from_file, file_evaluation).ok());
  ContestRecord from_memory = c.record;
  EvaluationRecord memory_evaluation;
  ASSERT_TRUE(Recalculate(memory_, c.definition, from_memory, memory_evaluation).ok());
  EXPECT_EQ(file_evaluation, memory_evaluation);
  EXPECT_EQ(file_evaluation.Get(evaluation::kEvalQso, 1), 2);
  EXPECT_EQ(file_evaluation.Get(evaluation::kEvalMulti, 1), 2);
  EXPECT_EQ(file_evaluation.Get(evaluation::kEvalQso, 2), 1);
  EXPECT_EQ(file_evaluation.Get(evaluation::kEvalMulti, 2), 2);  // HT09 counts 2 in type 'G'

  ContestScore score(c.definition, c.record);
  ASSERT_TRUE(score.RecomputeTotals(file, 'b').ok());
  // Points are 2 + 2 + 1 = 5. Multipliers are F01 on CW and on SSB on 80 m, plus HT09 counted 2 on
  // 40 m, so 4.
  EXPECT_EQ(score.Score(), 5 * 4);
  // On 80 m the running count holds that band's two F01 multipliers.
  EXPECT_EQ(score.tables().RunningCount(), 2);
}

}  // namespace
}  // namespace korvelant
