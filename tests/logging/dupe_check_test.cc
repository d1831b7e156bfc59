/*
 * Checks the duplicate search of a QSO log under each duplicate rule, contest type and interface
 * language, using an in-memory log filled through Insert. A parameterised table runs every case
 * through both entry points, the check made when the call field is left and the check made before
 * saving, and compares their flags and messages. Further tests show that FindDuplicate does not
 * match a record against itself and leaves the log's current position on that record. They also
 * show that band-change markers are ignored, that a read failure is reported as no duplicate, that
 * the search reads at most three records of a large log, and what NonBaseCallPart returns.
 */
#include "logging/dupe_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/language.h"
#include "memory_qso_log.h"

namespace korvelant {
namespace {

// A fixed day number shared by the timed cases; what matters to them is only whether two entries
// share kDay or sit on kDay and kDay + 1.
constexpr int32_t kDay = 149295;
// Times are counted in seconds, so 14 * kHour + 59 * 60 = 53940 is 14:59 and 15 * kHour is 15:00.
constexpr int32_t kHour = 3600;

// One table row: a log to fill, an entry to check against it under a contest type and rule number,
// and what each of the two checks must report.
struct DupeCase {
  const char* name;
  // Contest type letter, which changes how a rule applies: under rule 2, type '9' keeps portable
  // and home calls apart, and rule 4 reports duplicates only for types such as '6' and 'h'.
  char type;
  // Duplicate rule number; the cases cover 0 to 5, and 0 never reports a duplicate.
  uint8_t rule;
  std::vector<QsoRecord> log;
  QsoRecord entry;
  bool on_call_exit;  // a duplicate when the call field is left
  bool before_save;   // a duplicate in the save check
};

class DupeRules : public testing::TestWithParam<DupeCase> {};

TEST_P(DupeRules, FindsDuplicatesOfTheRule) {
  const DupeCase& c = GetParam();
  MemoryQsoLog log;
  for (const QsoRecord& r : c.log) log.Insert(r);
  // Both checks see the same log and entry, so any difference between on_call_exit and
  // before_save, as in Rule5_OtherBand, comes from the check itself.
  DupeResult exit = CheckDuplicateOnCallExit(c.entry, c.type, c.rule, log);
  EXPECT_TRUE(exit.status.ok());
  EXPECT_EQ(exit.duplicate, c.on_call_exit);
  // A call-exit message comes with a duplicate and only then, e.g. Rule1_CwThenSsbSameBand gives
  // false and an empty message.
  EXPECT_EQ(exit.message.empty(), !c.on_call_exit);
  DupeResult save = CheckDuplicateBeforeSave(c.entry, c.type, c.rule, log);
  EXPECT_TRUE(save.status.ok());
  EXPECT_EQ(save.duplicate, c.before_save);
}

// Rule 1 needs band and mode to match, rule 2 band only, rule 3 mode only with SSB and FM
// together, and rule 4 band plus an hour period ('6') or day ('h'). Rule 5 flags any band on call
// exit but not at save. DL1ABC/P counts as DL1ABC, but DL1AB differs. Under type '9', portable,
// home and other-prefix calls stay apart, yet a second /P entry is a duplicate despite another
// mode. An empty call never counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, DupeRules,
    testing::Values(DupeCase{"Rule1_CwThenSsbSameBand",
                             'I',
                             1,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC", 'b', "SSB"),
                             false,
                             false},
                    DupeCase{"Rule1_CwTwice",
                             'I',
                             1,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC", 'b', "CW"),
                             true,
                             true},
                    DupeCase{"Rule1_PortableIsTheSameStation",
                             'I',
                             1,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC/P", 'b', "CW"),
                             true,
                             true},
                    DupeCase{"Rule1_OtherBand",
                             'I',
                             1,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC", 'c', "CW"),
                             false,
                             false},
                    DupeCase{"Rule1_LongerCallIsAnotherStation",
                             'I',
                             1,
                             {MakeQso("DL1AB", 'b', "CW")},
                             MakeQso("DL1ABC", 'b', "CW"),
                             false,
                             false},
                    DupeCase{"Rule2_OtherModeSameBand",
                             'D',
                             2,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC", 'b', "SSB"),
                             true,
                             true},
                    DupeCase{"Rule2_PortableAndHomeOtherType",
                             'D',
                             2,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC/P", 'b', "CW"),
                             true,
                             true},
                    DupeCase{"Rule2_Fieldday_PortableThenHome",
                             '9',
                             2,
                             {MakeQso("DL1ABC/P", 'b', "CW")},
                             MakeQso("DL1ABC", 'b', "CW"),
                             false,
                             false},
                    DupeCase{"Rule2_Fieldday_HomeThenPortable",
                             '9',
                             2,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC/P", 'b', "SSB"),
                             false,
                             false},
                    DupeCase{"Rule2_Fieldday_PortableTwice",
                             '9',
                             2,
                             {MakeQso("DL1ABC", 'b', "CW"), MakeQso("DL1ABC/P", 'b', "CW")},
                             MakeQso("DL1ABC/P", 'b', "SSB"),
                             true,
                             true},
                    DupeCase{"Rule2_Fieldday_OtherPrefix",
                             '9',
                             2,
                             {MakeQso("PA/DL1ABC", 'b', "CW")},
                             MakeQso("ON/DL1ABC", 'b', "CW"),
                             false,
                             false},
                    DupeCase{"Rule3_CwOnTwoBands",
                             'E',
                             3,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC", 'c', "CW"),
                             true,
                             true},
                    DupeCase{"Rule3_CwThenSsb",
                             'E',
                             3,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC", 'b', "SSB"),
                             false,
                             false},
                    DupeCase{"Rule3_SsbThenFm",
                             'E',
                             3,
                             {MakeQso("DL1ABC", 'k', "SSB")},
                             MakeQso("DL1ABC", 'l', "FM"),
                             true,
                             true},
                    DupeCase{"Rule4_Hsc_1459And1500",
                             '6',
                             4,
                             {MakeQso("DL1ABC", 'b', "CW", kDay, 14 * kHour + 59 * 60)},
                             MakeQso("DL1ABC", 'b', "CW", kDay, 15 * kHour),
                             false,
                             false},
                    DupeCase{"Rule4_Hsc_1400And1459",
                             '6',
                             4,
                             {MakeQso("DL1ABC", 'b', "CW", kDay, 14 * kHour)},
                             MakeQso("DL1ABC", 'b', "CW", kDay, 14 * kHour + 59 * 60),
                             true,
                             true},
                    DupeCase{"Rule4_Hsc_OtherBand",
                             '6',
                             4,
                             {MakeQso("DL1ABC", 'b', "CW", kDay, 14 * kHour)},
                             MakeQso("DL1ABC", 'c', "CW", kDay, 14 * kHour + 60),
                             false,
                             false},
                    DupeCase{"Rule4_Week_TwoDays",
                             'h',
                             4,
                             {MakeQso("DL1ABC", 'm', "FM", kDay)},
                             MakeQso("DL1ABC", 'm', "FM", kDay + 1),
                             false,
                             false},
                    DupeCase{"Rule4_Week_SameDay",
                             'h',
                             4,
                             {MakeQso("DL1ABC", 'm', "FM", kDay, 8 * kHour)},
                             MakeQso("DL1ABC", 'm', "SSB", kDay, 20 * kHour),
                             true,
                             true},
                    DupeCase{"Rule4_OtherTypeNever",
                             'I',
                             4,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC", 'b', "CW"),
                             false,
                             false},
                    DupeCase{"Rule5_OtherBand",
                             'S',
                             5,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC", 'k', "FM"),
                             true,
                             false},
                    DupeCase{"Rule5_OtherStation",
                             'S',
                             5,
                             {MakeQso("DL1ABD", 'b', "CW")},
                             MakeQso("DL1ABC", 'b', "CW"),
                             false,
                             false},
                    DupeCase{"Rule0_Never",
                             'X',
                             0,
                             {MakeQso("DL1ABC", 'b', "CW")},
                             MakeQso("DL1ABC", 'b', "CW"),
                             false,
                             false},
                    DupeCase{"EmptyCallNever",
                             'I',
                             5,
                             {MakeQso("", 'b', "CW")},
                             MakeQso("", 'b', "CW"),
                             false,
                             false}),
    [](const testing::TestParamInfo<DupeCase>& info) { return std::string(info.param.name); });

// For each rule the German call-exit message names the base call DL1ABC although the entry is
// DL1ABC/P, while the German save message and both English messages name no call.
TEST(DupeMessages, NameTheBaseCallOnlyInGermanOnCallExit) {
  struct Case {
    uint8_t rule;
    char type;
    const char* german_exit;
    const char* english;
    const char* german_save;
  };
  const Case cases[] = {
      {1, 'I', "Call DL1ABC bereits auf Band/Mode vorhanden", "Call already exists on band/mode",
       "Call bereits auf Band/Mode vorhanden"},
      {2, 'D', "Call DL1ABC bereits auf Band vorhanden", "Call already exists on band",
       "Call bereits auf Band vorhanden"},
      {3, 'E', "Call DL1ABC bereits in Betriebsart vorhanden", "Call already exists on mode",
       "Call bereits in Betriebsart vorhanden"},
      {4, '6', "Call DL1ABC bereits in Band und Periode vorhanden",
       "Call already exists on band and period", "Call bereits in Band und Periode vorhanden"},
      {4, 'h', "Call DL1ABC bereits in Band und Tag vorhanden",
       "Call already exists on band and day", "Call bereits in Band und Tag vorhanden"},
  };
  for (const Case& c : cases) {
    MemoryQsoLog log;
    // The home call in the log and the portable entry are duplicates under every rule and type in
    // the table, so each check returns a message to compare.
    log.Insert(MakeQso("DL1ABC", 'b', "CW"));
    const QsoRecord entry = MakeQso("DL1ABC/P", 'b', "CW");
    {
      // The inner block ends the German scope before English is set, so each language is in force
      // only for its own pair of checks.
      ScopedInterfaceLanguage german(kLanguageGerman);
      EXPECT_EQ(CheckDuplicateOnCallExit(entry, c.type, c.rule, log).message, c.german_exit);
      EXPECT_EQ(CheckDuplicateBeforeSave(entry, c.type, c.rule, log).message, c.german_save);
    }
    // English gives one text for both checks.
    ScopedInterfaceLanguage english(kLanguageEnglish);
    EXPECT_EQ(CheckDuplicateOnCallExit(entry, c.type, c.rule, log).message, c.english);
    EXPECT_EQ(CheckDuplicateBeforeSave(entry, c.type, c.rule, log).message, c.english);
  }
  // Rule 5 has a call-exit message but an empty save message, matching Rule5_OtherBand, where only
  // the call-exit check reports a duplicate.
  ScopedInterfaceLanguage german(kLanguageGerman);
  EXPECT_EQ(DuplicateMessageOnCallExit(5, 'S', "DL1ABC"), "Call DL1ABC bereits vorhanden");
  EXPECT_EQ(DuplicateMessageBeforeSave(5, 'S'), "");
}

// The stored record carries its own record number, and with no other DL1ABC in the log no rule may
// report it as a duplicate of itself.
TEST(DupeCheck, StoredQsoIsNotItsOwnDuplicateAndStaysCurrent) {
  MemoryQsoLog log;
  log.Insert(MakeQso("DL1ABD"));
  QsoRecord stored = MakeQso("DL1ABC");
  // Insert returns the record number; writing it into the record is what lets the log copy with
  // that number be excluded.
  stored.Set(qso::kRecordNo, log.Insert(stored));
  // Records on both sides put the stored one in the middle of the log.
  log.Insert(MakeQso("DL1ABE"));
  for (uint8_t rule = 1; rule <= 5; ++rule) {
    // Starting at true shows that FindDuplicate writes false instead of leaving the flag
    // untouched.
    bool duplicate = true;
    ASSERT_TRUE(FindDuplicate(stored, '6', rule, log, &duplicate).ok());
    EXPECT_FALSE(duplicate) << int(rule);
    // After each search the log's current record is the one given to FindDuplicate, so a caller's
    // position survives the check.
    EXPECT_EQ(log.current(), stored.Get(qso::kRecordNo)) << int(rule);
  }
  // A second DL1ABC with another record number is a duplicate under rule 1, and the position still
  // returns to the stored record.
  log.Insert(MakeQso("DL1ABC"));
  bool duplicate = false;
  ASSERT_TRUE(FindDuplicate(stored, 'I', 1, log, &duplicate).ok());
  EXPECT_TRUE(duplicate);
  EXPECT_EQ(log.current(), stored.Get(qso::kRecordNo));
}

// A record with kQsyBand set, here to 'c', is skipped even though call, band and mode match the
// entry.
TEST(DupeCheck, BandChangeMarkersNeverCount) {
  MemoryQsoLog log;
  QsoRecord marker = MakeQso("DL1ABC");
  marker.Set(qso::kQsyBand, 'c');
  log.Insert(marker);
  bool duplicate = true;
  ASSERT_TRUE(FindDuplicate(MakeQso("DL1ABC"), 'I', 1, log, &duplicate).ok());
  EXPECT_FALSE(duplicate);
}

TEST(DupeCheck, ReadFailureIsReportedAndIsNoDuplicate) {
  MemoryQsoLog log;
  log.Insert(MakeQso("DL1ABC"));
  // FailWith makes reads fail with kErrShortRead; the error reaches status, while the result holds
  // neither a duplicate flag nor a message.
  log.FailWith(kErrShortRead);
  DupeResult r = CheckDuplicateOnCallExit(MakeQso("DL1ABC"), 'I', 1, log);
  EXPECT_EQ(r.status.error(), kErrShortRead);
  EXPECT_FALSE(r.duplicate);
  EXPECT_TRUE(r.message.empty());
}

TEST(DupeCheck, SearchReadsOnlyTheStationsEntries) {
  MemoryQsoLog log;
  // Two hundred other calls, DL0XYZ to DL199XYZ, fill the log ahead of the station's entries.
  for (int i = 0; i < 200; ++i) log.Insert(MakeQso("DL" + std::to_string(i) + "XYZ"));
  log.Insert(MakeQso("DL1ABC", 'b', "SSB"));
  log.Insert(MakeQso("DL1ABC", 'b', "FM"));
  // reads() counts record reads, so the difference measures the search alone.
  const int before = log.reads();
  bool duplicate = true;
  // Rule 2 ignores mode, so the CW entry on band 'b' matches the SSB entry on that band.
  ASSERT_TRUE(FindDuplicate(MakeQso("DL1ABC", 'b', "CW"), '9', 2, log, &duplicate).ok());
  EXPECT_TRUE(duplicate);
  // At most three reads among 202 records means the search reaches DL1ABC's entries without
  // reading the other calls.
  EXPECT_LE(log.reads() - before, 3);
}

// Upper-cased text before and after the base call, joined by '/' when both exist, so DL/W1ABC/P
// gives DL/P. A trailing slash with nothing after it gives nothing, SV1ABC/A gives nothing as
// well, and W1ABC/4 keeps 4.
TEST(NonBaseCallPart, IsWhatSurroundsTheBaseCall) {
  struct Case {
    const char* call;
    const char* rest;
  };
  const Case cases[] = {
      {"DL1ABC", ""},   {"DL1ABC/P", "P"},   {"dl1abc/p", "P"},
      {"DL1ABC/", ""},  {"PA/DL1ABC", "PA"}, {"DL/W1ABC/P", "DL/P"},
      {"W1ABC/4", "4"}, {"SV1ABC/A", ""},    {"DL1ABC/QRP", "QRP"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NonBaseCallPart(c.call), c.rest) << c.call;
}

}  // namespace
}  // namespace korvelant
