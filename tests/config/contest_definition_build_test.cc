/*
 * Tests BuildDefinitionForContest, which reads a contest record's type, class, own DOK and start
 * date and returns a CatalogueBuild holding a contest definition and a message text. DefaultsOf on
 * that definition yields the four texts that InitialiseNewContest takes, which ties the catalogue
 * to new-contest creation. Building can also write the evaluation-record flag back into the
 * record.
 */
#include "config/contest_definition_build.h"

#include <gtest/gtest.h>

#include "config/contest_creation.h"
#include "base/date_time.h"

namespace korvelant {
namespace {

// Sets only type, class (stored as the participation type), own DOK, postcode and an extra number
// of -1; every other byte stays zero, so the start date is unset unless a test sets it.
ContestRecord Record(char type, uint8_t class_number, const char* own_dok) {
  ContestRecord r;
  r.Set(contest::kContestType, type);
  r.Set(contest::kParticipationType, class_number);
  r.Set(contest::kOwnDok, own_dok);
  r.Set(contest::kOwnPostcode, "26123");
  r.Set(contest::kExtraNumber, -1);
  return r;
}

TEST(DefinitionForContest, ReadsClassAndOwnStationDataFromTheRecord) {
  ContestRecord r = Record('I', 2, "I01");
  CatalogueBuild build = BuildDefinitionForContest(r, "JO43AB", 0);
  // Type 'I' with class 2 gives the band list "c", and the own DOK becomes the first sent exchange
  // value; an empty Message means nothing was reported.
  EXPECT_EQ(build.Definition.BandList(), "c");
  EXPECT_EQ(build.Definition.SentExchangeValues[0], "I01");
  EXPECT_TRUE(build.Message.empty());
}

TEST(DefinitionForContest, SetsTheEvaluationRecordFlagOnlyForTypesThatUseIt) {
  ContestRecord nordsee = Record('I', 1, "I01");
  (void)BuildDefinitionForContest(nordsee, "", 0);
  // Offset 369 is the evaluation-record flag; building an 'I' definition sets it to 255 although
  // Record left it at zero.
  EXPECT_EQ(nordsee.Bytes()[369], 255);

  // MVP keeps its summary in the contest record: the flag is left as it was, either way.
  ContestRecord mvp = Record('V', 1, "V01");
  // A whole-record snapshot: for 'V' not a single byte may change.
  const auto before = mvp.Bytes();
  (void)BuildDefinitionForContest(mvp, "", 0);
  EXPECT_EQ(mvp.Bytes(), before);
  mvp.Set(contest::kUsesEvaluationRecord, true);
  (void)BuildDefinitionForContest(mvp, "", 0);
  EXPECT_TRUE(mvp.Get(contest::kUsesEvaluationRecord));
}

TEST(DefinitionForContest, NameWithYearFollowsTheRecordsStartDate) {
  ContestRecord r = Record('V', 1, "V01");
  // The year in the name is taken from the start date, so moving the date into 2012 changes the
  // name.
  r.Set(contest::kStartDate, *DayNumberOf(2011, 3, 19));
  EXPECT_EQ(BuildDefinitionForContest(r, "", 0).Definition.ContestName, "MVP-Contest 2011");
  r.Set(contest::kStartDate, *DayNumberOf(2012, 3, 17));
  EXPECT_EQ(BuildDefinitionForContest(r, "", 0).Definition.ContestName, "MVP-Contest 2012");
}

TEST(DefinitionForContest, NewContestTakesTheCataloguesDefaults) {
  ContestRecord probe = Record('I', 0, "");
  NewContestData data;
  data.contest_type = 'I';
  data.own_call = "DL1ABC";
  data.defaults = DefaultsOf(BuildDefinitionForContest(probe, "", 0).Definition);
  ContestRecord contest;
  EvaluationRecord evaluation;
  InitialiseNewContest(data, contest, evaluation);
  EXPECT_EQ(DateText(contest.Get(contest::kStartDate), "dd.mm.yyyy"), "03.10.2008");
  EXPECT_EQ(DateText(contest.Get(contest::kEndDate), "dd.mm.yyyy"), "03.10.2008");
  EXPECT_EQ(TimeText(contest.Get(contest::kStartTime), "hh:mm:ss"), "08:00:00");
  EXPECT_EQ(TimeText(contest.Get(contest::kEndTime), "hh:mm:ss"), "11:30:00");
}

TEST(DefinitionForContest, HourAndMinuteDefaultsAreTakenToo) {
  // 'c' stores its times as "hh:mm" and has no default dates.
  ContestRecord probe = Record('c', 1, "");
  NewContestData data;
  data.contest_type = 'c';
  data.defaults = DefaultsOf(BuildDefinitionForContest(probe, "", 0).Definition);
  ContestRecord contest;
  EvaluationRecord evaluation;
  InitialiseNewContest(data, contest, evaluation);
  EXPECT_EQ(contest.Get(contest::kStartDate), 0);
  // 19:00 and 21:00 come out as 68400 and 75600 seconds, just as if seconds had been given.
  EXPECT_EQ(contest.Get(contest::kStartTime), 19 * 3600);
  EXPECT_EQ(contest.Get(contest::kEndTime), 21 * 3600);
}

}  // namespace
}  // namespace korvelant
