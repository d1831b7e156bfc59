/*
 * Tests creating a new contest: InitialiseNewContest fills a contest record and an evaluation
 * record from a NewContestData. ApplyDefaultDatesAndTimes turns four default texts into day
 * numbers and seconds since midnight, stored little-endian. A date or time field that is zero
 * counts as unset, so defaults only fill zero fields, and a text that fails to convert leaves its
 * field at zero.
 */
#include "config/contest_creation.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace korvelant {
namespace {

NewContestData NordseeData() {
  NewContestData data;
  data.contest_type = 'I';
  data.own_call = "DL1ABC";
  data.own_locator = "JO43AB";
  data.defaults = {"03.10.2008", "03.10.2008", "08:00:00", "11:30:00"};
  return data;
}

TEST(NewContest, RecordHoldsExactlyTheCreationValues) {
  // Both buffers hold the previous contest; creation must not leave any of it behind.
  std::vector<uint8_t> old_contest(kContestRecordSize, 0x5A);
  std::vector<uint8_t> old_evaluation(kEvaluationRecordSize, 0x5A);
  // Parsing buffers filled with 0x5A gives records in which every byte is non-zero, so any byte
  // that creation neither writes nor clears shows up in the comparison.
  ContestRecord contest = *ContestRecord::FromBytes(old_contest);
  EvaluationRecord evaluation = *EvaluationRecord::FromBytes(old_evaluation);

  InitialiseNewContest(NordseeData(), contest, evaluation);

  std::array<uint8_t, kContestRecordSize> expected{};
  auto put = [&](size_t offset, std::vector<uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) expected[offset + i] = bytes[i];
  };
  put(8, {0x2F, 0x47, 0x02, 0x00});   // StartDate 03.10.2008 = day 149295
  put(12, {0x2F, 0x47, 0x02, 0x00});  // EndDate
  // Times are seconds since midnight: 8 × 3600 = 28800 = 0x7080, and 11 × 3600 + 30 × 60 = 41400 =
  // 0xA1B8, each written low byte first.
  put(16, {0x80, 0x70, 0x00, 0x00});  // StartTime 08:00:00 = 28800
  put(20, {0xB8, 0xA1, 0x00, 0x00});  // EndTime 11:30:00 = 41400
  // Text fields are a length byte followed by the characters: the locator goes at offset 50 and
  // the own call at offset 166.
  put(50, {6, 'J', 'O', '4', '3', 'A', 'B'});
  put(71, {255, 1});
  put(166, {6, 'D', 'L', '1', 'A', 'B', 'C'});
  // Offsets 191 to 194 hold the contest type, the date-auto and time-auto flags (on is 255) and
  // the save mark 'D'.
  put(191, {'I', 255, 255, 'D', 255});
  EXPECT_EQ(contest.Bytes(), expected);
  // The evaluation record must equal a default-constructed one, so none of the old 0x5A content
  // survives.
  EXPECT_EQ(evaluation, EvaluationRecord());
}

TEST(NewContest, ReadsBackAsANewContest) {
  ContestRecord contest;
  EvaluationRecord evaluation;
  InitialiseNewContest(NordseeData(), contest, evaluation);
  EXPECT_EQ(contest.Get(contest::kContestNumber), 0);
  EXPECT_EQ(contest.Get(contest::kContestType), 'I');
  EXPECT_TRUE(contest.Get(contest::kDateAuto));
  EXPECT_TRUE(contest.Get(contest::kTimeAuto));
  EXPECT_FALSE(contest.Get(contest::kRstSentFree));
  EXPECT_FALSE(contest.Get(contest::kRstRcvdFree));
  EXPECT_FALSE(contest.Get(contest::kOptionsLocked));
  EXPECT_FALSE(contest.Get(contest::kUsesEvaluationRecord));
  EXPECT_EQ(contest.Get(contest::kParticipationType), 0);
  EXPECT_EQ(contest.Get(contest::kManualTimes), 0);
  EXPECT_EQ(DateText(contest.Get(contest::kStartDate), "dd.mm.yyyy"), "03.10.2008");
  EXPECT_EQ(TimeText(contest.Get(contest::kEndTime), "hh:mm:ss"), "11:30:00");
}

TEST(NewContest, TypeWithoutDefaultDatesLeavesThemUnset) {
  // Types whose catalogue entry has times but no dates, or nothing at all.
  NewContestData data = NordseeData();
  // Empty date texts leave both dates at zero, and times in hh:mm form convert as well: 19:00
  // gives 19 × 3600 = 68400.
  data.defaults = {"", "", "19:00", "21:00"};
  ContestRecord contest;
  EvaluationRecord evaluation;
  InitialiseNewContest(data, contest, evaluation);
  EXPECT_EQ(contest.Get(contest::kStartDate), 0);
  EXPECT_EQ(contest.Get(contest::kEndDate), 0);
  EXPECT_EQ(contest.Get(contest::kStartTime), 19 * 3600);
  EXPECT_EQ(contest.Get(contest::kEndTime), 21 * 3600);
}

TEST(DefaultDatesAndTimes, OnlyFieldsThatAreZeroTakeTheDefault) {
  ContestRecord contest;
  contest.Set(contest::kStartDate, 150000);
  contest.Set(contest::kEndTime, 3600);
  EXPECT_TRUE(
      ApplyDefaultDatesAndTimes({"03.10.2008", "04.10.2008", "08:00:00", "11:30:00"}, contest));
  EXPECT_EQ(contest.Get(contest::kStartDate), 150000);
  // 04.10.2008 is one day after 03.10.2008, so 149295 + 1.
  EXPECT_EQ(contest.Get(contest::kEndDate), 149296);
  EXPECT_EQ(contest.Get(contest::kStartTime), 28800);
  EXPECT_EQ(contest.Get(contest::kEndTime), 3600);
}

TEST(DefaultDatesAndTimes, ATextThatDoesNotConvertIsReportedAndLeavesTheFieldUnset) {
  ContestRecord contest;
  // 31 April does not exist, "8:00" has a single-digit hour and 25 is no valid hour; only
  // 01.05.2009 converts.
  EXPECT_FALSE(
      ApplyDefaultDatesAndTimes({"31.04.2009", "01.05.2009", "8:00", "25:00:00"}, contest));
  EXPECT_EQ(contest.Get(contest::kStartDate), 0);
  // One failed text does not stop the others: the valid end date is still stored even though the
  // call returns false.
  EXPECT_EQ(contest.Get(contest::kEndDate), *DayNumberOf(2009, 5, 1));
  EXPECT_EQ(contest.Get(contest::kStartTime), 0);
  EXPECT_EQ(contest.Get(contest::kEndTime), 0);
}

TEST(DefaultDatesAndTimes, OneSecondAfterMidnightIsAStartTime) {
  // 00:00:00 would read as "not set"; the entries that start at midnight use 00:00:01.
  ContestRecord contest;
  // Empty date texts do not make the call return false; 23:59:59 is 86400 − 1 = 86399.
  EXPECT_TRUE(ApplyDefaultDatesAndTimes({"", "", "00:00:01", "23:59:59"}, contest));
  EXPECT_EQ(contest.Get(contest::kStartTime), 1);
  EXPECT_EQ(contest.Get(contest::kEndTime), 86399);
}

}  // namespace
}  // namespace korvelant
