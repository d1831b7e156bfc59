/*
 * Tests how the age part of a received report is mapped to a chart bucket under steps of one, five
 * and ten years, and how the scale top, titles, tick labels and bar sizes follow from the step and
 * the counts. The fixture sets a contest start date in its constructor, inserts QSOs through Add
 * with rising times, and reduces each evaluation to text lines through AgeEvaluationLines, so each
 * test compares whole outputs. Contacts without points, or with a QSY band other than blank, are
 * left out. An empty log or a missing start date gives a message line instead of buckets.
 */
#include "logging/age_evaluation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_qso_log.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {
namespace {

TEST(AgeBucket, StepsGroupUpwardsAndCapAtNinety) {
  struct Case {
    const char* report;
    int one, five, ten;
  };
  // The age is read from the characters after the three-character report, so 59933 gives 33. A
  // grouped step rounds up to the next multiple: 33 goes to 35 with five years and to 40 with ten.
  // Any age from 90 upwards goes to 90, and zero stays zero under every step.
  const Case cases[] = {
      {"59933", 33, 35, 40},
      {"59935", 35, 35, 40},  // 33 and 35 share a 5-year bucket
      {"59940", 40, 40, 40},
      {"59901", 1, 5, 10},
      {"59900", 0, 0, 0},
      {"5990", 0, 0, 0},  // one character: its value
      {"5997", 7, 10, 10},
      {"59989", 89, 90, 90},  // the next multiple above 89 is 90
      {"59986", 86, 90, 90},
      {"59981", 81, 85, 90},
      {"59990", 90, 90, 90},
      {"59995", 90, 90, 90},  // 95: "90 und mehr"
      {"599XX", 1, 1, 1},     // age not given: bucket 1 whatever the step
      {"599xx", 0, 0, 0},     // only "XX" means that; anything else that is no number is 0
      {"599", 0, 0, 0},       // no exchange
      {"", 0, 0, 0},
      {"599 5", 0, 0, 0},  // a blank is no digit
      {"5995/", 0, 0, 0},
      {"599-1", 0, 0, 0},
      {"59912345", 12, 15, 20},  // only the first two characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AgeBucketOf(c.report, AgeStep::kOneYear), c.one) << c.report;
    EXPECT_EQ(AgeBucketOf(c.report, AgeStep::kFiveYears), c.five) << c.report;
    EXPECT_EQ(AgeBucketOf(c.report, AgeStep::kTenYears), c.ten) << c.report;
  }
}

TEST(AgeScale, LargestBucketAtLeastTenRoundedUpToTens) {
  struct Case {
    int32_t largest;
    int32_t top;
  };
  // The top is the largest count rounded up to a multiple of ten, but never below ten. For
  // example, 11 gives 20, 1234 gives 1240, and a count of zero still gives 10.
  for (const Case c : {Case{0, 10}, Case{1, 10}, Case{10, 10}, Case{11, 20}, Case{20, 20},
                       Case{21, 30}, Case{99, 100}, Case{1234, 1240}}) {
    AgeCounts counts{};
    counts[45] = c.largest;
    // A second, smaller bucket shows that only the largest count sets the top.
    counts[3] = c.largest / 2;
    EXPECT_EQ(AgeScaleTop(counts), c.top) << c.largest;
  }
}

TEST(AgeChart, TitlesTicksAndBars) {
  EXPECT_EQ(AgeChartTitle(AgeStep::kOneYear), "Anzahl QSO pro Lebensalter");
  EXPECT_EQ(AgeChartTitle(AgeStep::kFiveYears), "Anzahl QSO pro Lebensalter (5-Jahres-Schritte)");
  EXPECT_EQ(AgeChartTitle(AgeStep::kTenYears), "Anzahl QSO pro Lebensalter (10-Jahresschritte)");

  // With one-year steps, a tick every five years from 0 to 90 gives 19 labels, so index 7 is 35.
  const auto one = AgeTickLabels(AgeStep::kOneYear);
  ASSERT_EQ(one.size(), 19u);
  EXPECT_EQ(one[0], (std::pair<int, std::string>{0, "0"}));
  EXPECT_EQ(one[7], (std::pair<int, std::string>{35, "35"}));
  EXPECT_EQ(one.back(), (std::pair<int, std::string>{90, "90 und mehr"}));

  // The labels of grouped buckets name the ages counted into them.
  const auto five = AgeTickLabels(AgeStep::kFiveYears);
  ASSERT_EQ(five.size(), 19u);
  // Bucket 5 holds the ages 1 to 5, and its label says so.
  EXPECT_EQ(five[1], (std::pair<int, std::string>{5, "1-5"}));
  EXPECT_EQ(five[7], (std::pair<int, std::string>{35, "31-35"}));
  EXPECT_EQ(five.back().second, "90 und mehr");
  const auto ten = AgeTickLabels(AgeStep::kTenYears);
  // Ten-year ticks run 0, 10, … 90, which gives 10 labels.
  ASSERT_EQ(ten.size(), 10u);
  EXPECT_EQ(ten[4], (std::pair<int, std::string>{40, "31-40"}));
  EXPECT_EQ(ten.back(), (std::pair<int, std::string>{90, "90 und mehr"}));

  // The width is three per year of step: 3, 15 and 30.
  EXPECT_EQ(AgeBarWidth(AgeStep::kOneYear), 3);
  EXPECT_EQ(AgeBarWidth(AgeStep::kFiveYears), 15);
  EXPECT_EQ(AgeBarWidth(AgeStep::kTenYears), 30);
  // The height is the count over the top, scaled to 200: 5 of 10 gives 100. A top of zero gives 0.
  EXPECT_EQ(AgeBarHeight(5, 10), 100);
  EXPECT_EQ(AgeBarHeight(10, 10), 200);
  EXPECT_EQ(AgeBarHeight(0, 10), 0);
  EXPECT_EQ(AgeBarHeight(3, 0), 0);
}

TEST(AgeStepWords, OneFiveTenOnly) {
  AgeStep step = AgeStep::kOneYear;
  EXPECT_TRUE(AgeStepOf(5, &step));
  EXPECT_EQ(step, AgeStep::kFiveYears);
  EXPECT_TRUE(AgeStepOf(10, &step));
  EXPECT_EQ(step, AgeStep::kTenYears);
  EXPECT_TRUE(AgeStepOf(1, &step));
  EXPECT_EQ(step, AgeStep::kOneYear);
  // Only 1, 5 and 10 are accepted, and every other number returns false.
  for (int years : {0, 2, 3, -5, 100}) EXPECT_FALSE(AgeStepOf(years, &step)) << years;
}

// ---- The evaluation of a log ----------------------------------------------------------------

class AgeEvaluationOfLog : public testing::Test {
 protected:
  // The start date is set so that the evaluation reads the log. MessagesInsteadOfAChart overwrites
  // it to test the path without a start.
  AgeEvaluationOfLog() { contest_.Set(contest::kStartDate, 149295); }

  void Add(const char* received, int points, char qsy = '\0') {
    // Each QSO is one second later than the one before, so no two share a time.
    QsoRecord q = MakeQso("DL1ABC", 'b', "SSB", 149295, 8 * 3600 + log_size_++);
    q.WriteReport(QsoReport::kReceived, received);
    q.Set(qso::kPoints, static_cast<uint16_t>(points));
    // A QSY band is written only when one is passed, and the default zero character leaves the
    // field unset.
    if (qsy) q.Set(qso::kQsyBand, qsy);
    log_.Insert(q);
  }

  std::vector<std::string> Lines(int years) {
    AgeStep step = AgeStep::kOneYear;
    // A step number that is not accepted fails the expectation, but the evaluation still runs with
    // the one-year default.
    EXPECT_TRUE(AgeStepOf(years, &step));
    AgeEvaluation evaluation;
    FileStatus status = EvaluateAges(contest_, log_, step, &evaluation);
    EXPECT_TRUE(status.ok()) << status.error();
    return AgeEvaluationLines(evaluation);
  }

  ContestRecord contest_;
  MemoryQsoLog log_;
  int log_size_ = 0;
};

TEST_F(AgeEvaluationOfLog, CountsContactsWithPointsPerStep) {
  Add("59 33", 1);
  Add("59 35", 2);
  Add("59 95", 1);
  Add("59 XX", 1);
  Add("59 41", 0);       // no points: not counted
  Add("59 41", 1, 'k');  // a band-change marker: not counted
  Add("59 41", 1, ' ');  // a blank QSY band is a contact
  using Lines_ = std::vector<std::string>;
  // With one-year steps, 95 falls into 90 and XX into 1. The contact with a blank QSY band counts
  // at 41, while the zero-point and marked ones do not.
  EXPECT_EQ(Lines(1), (Lines_{"evaluate title=Anzahl QSO pro Lebensalter", "evaluate top=10",
                              "evaluate buckets=1:1,33:1,35:1,41:1,90:1"}));
  // Five-year buckets merge 33 and 35 into 35 and move 41 to 45.
  EXPECT_EQ(Lines(5), (Lines_{"evaluate title=Anzahl QSO pro Lebensalter (5-Jahres-Schritte)",
                              "evaluate top=10", "evaluate buckets=1:1,35:2,45:1,90:1"}));
  // Ten-year buckets merge 33 and 35 into 40 and move 41 to 50.
  EXPECT_EQ(Lines(10), (Lines_{"evaluate title=Anzahl QSO pro Lebensalter (10-Jahresschritte)",
                               "evaluate top=10", "evaluate buckets=1:1,40:2,50:1,90:1"}));
}

TEST_F(AgeEvaluationOfLog, ScaleFollowsTheLargestBucket) {
  // 23 contacts aged 50 form the largest bucket, so the top rounds 23 up to 30. With ten-year
  // steps, the age 51 moves into 60 and the top stays at 30.
  for (int i = 0; i < 23; ++i) Add("59 50", 1);
  Add("59 51", 1);
  EXPECT_EQ(Lines(1)[1], "evaluate top=30");
  EXPECT_EQ(Lines(10)[1], "evaluate top=30");
  EXPECT_EQ(Lines(10)[2], "evaluate buckets=50:23,60:1");
}

TEST_F(AgeEvaluationOfLog, MessagesInsteadOfAChart) {
  using Lines_ = std::vector<std::string>;
  // An empty log, and a log of zero-point QSOs only.
  EXPECT_EQ(Lines(1), (Lines_{"message keine g\xFCltigen QSO im Log"}));
  Add("59 44", 0);
  Add("59 45", 0);
  // Zero-point contacts alone give the same message as an empty log.
  EXPECT_EQ(Lines(5), (Lines_{"message keine g\xFCltigen QSO im Log"}));

  // Without a start date the log is not even read.
  Add("59 44", 1);
  // Both zero and a negative start date count as missing. The unchanged read count shows the log
  // was not read.
  for (int32_t start : {0, -1}) {
    contest_.Set(contest::kStartDate, start);
    const int reads = log_.reads();
    EXPECT_EQ(Lines(1), (Lines_{"message Der Beginn des Contestes wurde nicht angegeben."}));
    EXPECT_EQ(log_.reads(), reads);
  }
}

TEST_F(AgeEvaluationOfLog, FailedReadIsReported) {
  Add("59 44", 1);
  // The log's reads fail with a short-read error, and EvaluateAges returns that error as its
  // status.
  log_.FailWith(kErrShortRead);
  AgeEvaluation evaluation;
  FileStatus status = EvaluateAges(contest_, log_, AgeStep::kOneYear, &evaluation);
  EXPECT_EQ(status.error(), kErrShortRead);
}

}  // namespace
}  // namespace korvelant
