/*
 * Tests the multiplier rules and the multiplier tables. The rule tests check how values, DOK and
 * district eligibility, extra weights and scopes come out for single records. The fixture tests
 * take the tables through the entry cycle the window uses: EvaluateMultipliers while typing, then
 * either Stored after the log insert or AbandonEntry, plus Rebuild on a band change and Removed or
 * Changed after a log edit. Throughout, live figures are compared with CountMultipliers, which
 * reads the log afresh. The last tests check, for every catalogue contest, that the ledger equals
 * that recount after random saves, deletions, edits and a reopen, and that a failed read is
 * reported.
 */
#include "logging/multiplier_tables.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "catalogue/contest_catalogue.h"
#include "logging/multiplier_rules.h"
#include "multiplier_fixtures.h"
#include "sorted_memory_log.h"

namespace korvelant {
namespace {

// ---- Values, eligibility and extra counts ----------------------------------------------------

struct DokCase {
  // The DOK of the tested QSO; the empty string is the case of a QSO with no DOK.
  const char* dok;
  // Copied into MultiplierDokList.Doks from slot 0 on; an empty vector leaves the DOK list unset.
  std::vector<std::string> doks;
  // Each character is one district letter, copied into MultiplierDokList.Districts in order.
  std::string districts;
  // Stored as ExcludedDok; the rows use it for the station's own DOK, which must never count.
  std::string excluded;
  // Stored as MultiplierDokFlag, which the rows show only matters for DOKs that are not of the
  // letter-and-two-digits form.
  bool flag;
  // Expected result of DokIsEligible for contest type 'I'.
  bool eligible;
};

// Each row sets up a DOK list, district letters, an excluded DOK and the DOK flag, and expects
// eligibility. The district rows show that only a letter followed by two digits counts, so "I1"
// and "I0A" fail. They also show that M26 and M29 never count, while M27 does.
TEST(DokEligibility, ListsDistrictsExclusionAndSpecialDoks) {
  const DokCase cases[] = {
      {"X99", {}, "", "", false, true},            // no list: every DOK
      {"", {}, "", "", false, false},              // nothing to count
      {"JR", {"Z40", "JR"}, "", "", false, true},  // in the DOK list
      {"L01", {"Z40", "JR"}, "", "", false, false},
      {"I01", {}, "I", "", false, true},  // a district DOK of a listed district
      {"K01", {}, "I", "", false, false},
      {"I1", {}, "I", "", false, false},
      {"I0A", {}, "I", "", false, false},
      {"M26", {}, "M", "", false, false},  // never, although of district M
      {"M29", {}, "M", "", false, false},
      {"M27", {}, "M", "", false, true},
      {"ND", {"ND"}, "I", "", false, true},  // both lists: either way
      {"I05", {"ND"}, "I", "", false, true},
      {"I01", {}, "I", "I01", false, false},  // the own DOK never counts
      {"DVI", {}, "I", "", true, true},       // special DOK with the DOK flag
      {"DVI", {}, "I", "", false, false},
      {"K01", {}, "I", "", true, false},  // normal form: the flag does not help
  };
  for (const DokCase& c : cases) {
    // A fresh definition per row, so list entries of an earlier row cannot leak into the next one.
    ContestDefinition d;
    for (size_t i = 0; i < c.doks.size(); ++i) d.MultiplierDokList.Doks[i] = c.doks[i];
    for (size_t i = 0; i < c.districts.size(); ++i)
      d.MultiplierDokList.Districts[i] = c.districts[i];
    d.ExcludedDok = c.excluded;
    d.MultiplierDokFlag = c.flag;
    // The message prints the inputs, because the rows carry no name of their own.
    EXPECT_EQ(DokIsEligible(c.dok, d, 'I'), c.eligible)
        << c.dok << " doks=" << c.doks.size() << " districts=" << c.districts;
  }
}

TEST(DistrictValue, FirstLetterOfADistrictDok) {
  ContestDefinition d;
  d.MultiplierDokList.Districts[0] = 'K';
  // With type 'K' the letter must be in the district list, and the DOK must be one letter plus two
  // digits.
  EXPECT_EQ(DistrictValue("K01", d, 'K'), "K");
  EXPECT_EQ(DistrictValue("I01", d, 'K'), "");
  // "K1" and "KA1" lack the two digits, so they give no district even though K is listed.
  EXPECT_EQ(DistrictValue("K1", d, 'K'), "");
  EXPECT_EQ(DistrictValue("KA1", d, 'K'), "");
  // Type 'h' takes A..I and L..Y whatever the list says.
  EXPECT_EQ(DistrictValue("I01", d, 'h'), "I");
  EXPECT_EQ(DistrictValue("K01", d, 'h'), "");
  EXPECT_EQ(DistrictValue("Y99", d, 'h'), "Y");
  EXPECT_EQ(DistrictValue("Z01", d, 'h'), "");
}

// One row: a label, the contest type, the kinds to enable, the kind asked for, the QSO fields and
// the expected value.
struct ValueCase {
  const char* name;
  char type;
  std::vector<int> kinds;
  int kind;
  QsoSpec qso;
  const char* value;
};

// The rows show that enabled kinds change the value of other kinds. Element 3 lets DL count as
// DXCC, and element 9 keeps only European DXCC. In type Z a region code moves a contact from DXCC
// to the state kind 12. Type J gives the first four locator characters only on 2 m (band 'k').
// Naval numbers keep their first six characters, and the base call drops "/P".
TEST(MultiplierRules, ValueOfEachKind) {
  const ValueCase cases[] = {
      {"DL without element 3", 'D', {2, 4}, 2, {.prefix = "DL"}, ""},
      {"DL with element 3", 'D', {2, 3, 4}, 2, {.prefix = "DL"}, "DL"},
      {"other DXCC", 'D', {2, 4}, 2, {.prefix = "OK"}, "OK"},
      {"outside Europe with element 9", 'D', {2, 9}, 2, {.prefix = "JA", .continent = "AS"}, ""},
      {"Europe with element 9", 'D', {2, 9}, 2, {.prefix = "OK", .continent = "EU"}, "OK"},
      {"Z: region suppresses DXCC", 'Z', {2, 3, 12}, 2, {.prefix = "K", .region = "TX"}, ""},
      {"Z: region counts as state", 'Z', {2, 3, 12}, 12, {.prefix = "K", .region = "TX"}, "TX"},
      {"Z: no region, DXCC", 'Z', {2, 3, 12}, 2, {.prefix = "K"}, "K"},
      {"J: locator on 80 m", 'J', {4, 5}, 5, {.band = 'b', .locator = "JO31AB"}, ""},
      {"J: locator on 2 m", 'J', {4, 5}, 5, {.band = 'k', .locator = "JO31AB"}, "JO31"},
      {"locator square", 'Y', {4, 5}, 5, {.band = 'b', .locator = "JO40XY"}, "JO40"},
      {"postal region", '5', {15}, 15, {.region = "28"}, "28"},
      {"member number", '7', {16}, 16, {.call2 = "1234"}, "1234"},
      {"naval number, first 6", 'i', {19}, 19, {.call2 = "MF12345"}, "MF1234"},
      {"area", 'H', {8}, 8, {.dok = "A01HF"}, "A01HF"},
      {"LDK", '4', {17}, 17, {.dok = "LUD"}, "LUD"},
      {"district", 'h', {4, 10, 18}, 18, {.dok = "K22"}, ""},
      {"district of h", 'h', {4, 10, 18}, 18, {.dok = "L22"}, "L"},
      {"base call", 'h', {4, 10}, 10, {.call = "DL0RP/P"}, "DL0RP"},
  };
  for (const ValueCase& c : cases) {
    // Inserting the kinds after MakeContest gives the same set as passing them in; scope 0 and the
    // bands "bcikl" apply.
    TestContest t = MakeContest(c.type, {});
    for (int k : c.kinds) t.definition.MultiplierKinds.Insert(k);
    MultiplierRules rules(t.definition, t.record);
    EXPECT_EQ(rules.ValueOf(static_cast<MultiplierKind>(c.kind), MakeRecord(c.qso)), c.value)
        << c.name;
  }
}

TEST(MultiplierRules, CallMultiRestrictedByValueList) {
  TestContest t = MakeContest('h', {4, 10});
  // A non-empty ValueList limits kCallMulti to the listed base calls.
  t.definition.ValueList[0] = "DL0RP";
  t.definition.ValueList[1] = "DK0RLP";
  MultiplierRules rules(t.definition, t.record);
  EXPECT_EQ(rules.ValueOf(MultiplierKind::kCallMulti, MakeRecord({.call = "DL0RP/P"})), "DL0RP");
  // DL1ABC is not in the value list, so it yields no call multiplier at all.
  EXPECT_EQ(rules.ValueOf(MultiplierKind::kCallMulti, MakeRecord({.call = "DL1ABC"})), "");
}

TEST(MultiplierRules, MarkerText) {
  TestContest ipa = MakeContest('Z', {2, 3, 12});
  // With the filter "IPA" a contact qualifies only if its received report carries "/IPA".
  ipa.definition.MultiplierFilter = "IPA";
  MultiplierRules ipa_rules(ipa.definition, ipa.record);
  EXPECT_TRUE(ipa_rules.Qualifies(MakeRecord({.received = "599001/IPA"})));
  EXPECT_FALSE(ipa_rules.Qualifies(MakeRecord({.received = "599001"})));

  TestContest naval = MakeContest('i', {19}, 1);
  naval.definition.MultiplierFilter = "Naval";
  MultiplierRules naval_rules(naval.definition, naval.record);
  // For "Naval" only "599MF123" qualifies; all digits, or a space after "59", do not.
  EXPECT_TRUE(naval_rules.Qualifies(MakeRecord({.received = "599MF123"})));
  EXPECT_FALSE(naval_rules.Qualifies(MakeRecord({.received = "599123"})));
  EXPECT_FALSE(naval_rules.Qualifies(MakeRecord({.received = "59 123"})));

  TestContest none = MakeContest('D', {2, 4});
  // Without a filter every contact qualifies, even one with default fields only.
  EXPECT_TRUE(MultiplierRules(none.definition, none.record).Qualifies(MakeRecord({})));
}

// `party` goes into contest::kPartyAnswer; `weight` is what Weight returns for `value` of `kind`.
struct WeightCase {
  char type;
  bool party;
  int kind;
  const char* value;
  int weight;
};

// In type G, HT09 weighs 2. In type 2, WN weighs 6, and 5N, 13N and a locator square weigh 3 each.
// In type Y a square weighs 5. Type U reverses with the party answer: U05 and DVU weigh 2 without
// it, and B01 weighs 2 with it. Every other value weighs 1.
TEST(MultiplierRules, ExtraCountsOfContestTypes) {
  const WeightCase cases[] = {
      {'G', false, 4, "HT09", 2}, {'G', false, 4, "F01", 1},  {'2', false, 4, "WN", 6},
      {'2', false, 4, "5N", 3},   {'2', false, 4, "13N", 3},  {'2', false, 4, "N01", 1},
      {'2', false, 5, "JO31", 3}, {'Y', false, 5, "JO31", 5}, {'Y', false, 4, "Z01", 1},
      {'U', false, 4, "U05", 2},  {'U', false, 4, "DVU", 2},  {'U', false, 4, "B01", 1},
      {'U', true, 4, "U05", 1},   {'U', true, 4, "Z16", 1},   {'U', true, 4, "B01", 2},
      {'D', false, 2, "OK", 1},
  };
  for (const WeightCase& c : cases) {
    TestContest t = MakeContest(c.type, {c.kind});
    t.record.Set(contest::kPartyAnswer, c.party);
    MultiplierRules rules(t.definition, t.record);
    EXPECT_EQ(rules.Weight(static_cast<MultiplierKind>(c.kind), c.value), c.weight)
        << c.type << " " << c.value << " party=" << c.party;
  }
}

// `scope` is the MultiplierScope byte given to MakeContest; `counts` is the expected ScopeOf;
// `whole_log` tells whether BucketOf for band 'b' is kWholeLog.
struct ScopeCase {
  char type;
  uint8_t scope;
  int kind;
  MultiplierScope counts;
  bool whole_log;
};

// The kinds of one contest need not share the scope byte. In type G with scope 2 the DOK counts
// per band and mode, while locators and postal regions count per contest. Kind 16 counts per
// contest in type 7 but per band in type f. In type h with scope 1, kind 10 reports per band yet
// is kept in the whole-log bucket.
TEST(MultiplierRules, HowEachKindFollowsTheScope) {
  using S = MultiplierScope;
  const ScopeCase cases[] = {
      {'D', 0, 2, S::kPerBand, false},        {'O', 1, 2, S::kPerContest, true},
      {'G', 2, 4, S::kPerBandAndMode, false}, {'G', 2, 5, S::kPerContest, true},
      {'G', 2, 15, S::kPerContest, true},     {'Y', 0, 5, S::kPerBand, false},
      {'7', 0, 16, S::kPerContest, true},     {'f', 0, 16, S::kPerBand, false},
      {'i', 1, 19, S::kPerContest, true},     {'h', 0, 10, S::kPerBand, false},
      {'h', 1, 10, S::kPerBand, true},
  };
  for (const ScopeCase& c : cases) {
    TestContest t = MakeContest(c.type, {c.kind}, c.scope);
    MultiplierRules rules(t.definition, t.record);
    auto kind = static_cast<MultiplierKind>(c.kind);
    EXPECT_EQ(rules.ScopeOf(kind), c.counts) << c.type << " kind " << c.kind;
    EXPECT_EQ(rules.BucketOf(kind, 'b') == kWholeLog, c.whole_log) << c.type << " kind " << c.kind;
  }
  // US states count only per band; other scopes do not evaluate them.
  TestContest z = MakeContest('Z', {2, 12}, 1);
  EXPECT_EQ(MultiplierRules(z.definition, z.record).kinds(),
            std::vector<MultiplierKind>{MultiplierKind::kDxcc});
}

// ---- The tables through an entry cycle -------------------------------------------------------

class Tables : public testing::Test {
 protected:
  // Replaces any earlier tables, so one test can open a second contest on the same log. An ASSERT
  // inside this void helper ends only the helper, so callers go on after a failed Load.
  void Open(const TestContest& contest, BandCode band = 'b') {
    contest_ = contest;
    tables_ = std::make_unique<MultiplierTables>(contest.definition, contest.record);
    ASSERT_TRUE(tables_->Load(log_, band).ok());
  }

  // Evaluates an entry as typed, then saves it as the window does.
  QsoRecord Save(const QsoSpec& spec) {
    QsoRecord r = MakeRecord(spec);
    tables_->EvaluateMultipliers(r);
    // The record number from Insert is put into the record before Stored, as after the window's
    // write.
    r.Set(qso::kRecordNo, log_.Insert(r));
    tables_->Stored(r);
    return r;
  }

  // Linear search of the shown table. A missing value adds a non-fatal failure and returns kWorked
  // only so the test can go on.
  MultiplierState StateOf(MultiplierKind kind, const std::string& value) {
    for (const MultiplierEntry& e : tables_->Table(kind)) {
      if (e.value == value) return e.state;
    }
    ADD_FAILURE() << value << " not in the table";
    return MultiplierState::kWorked;
  }
  bool InTable(MultiplierKind kind, const std::string& value) {
    for (const MultiplierEntry& e : tables_->Table(kind)) {
      if (e.value == value) return true;
    }
    return false;
  }

  // `bucket` is a band code or kWholeLog. The count is read from the log alone, independent of the
  // live tables, which makes it the reference for the running figures.
  MultiplierCount Recount(BandCode bucket) {
    MultiplierCount count;
    EXPECT_TRUE(CountMultipliers(log_, tables_->rules(), bucket, &count).ok());
    return count;
  }

  TestContest contest_;
  // Kept across Open calls, so records saved under one contest stay in the log for the next.
  SortedMemoryLog log_;
  std::unique_ptr<MultiplierTables> tables_;
};

TEST_F(Tables, PerBandDxccNewOnEachBandRepeatedOnTheSame) {
  Open(MakeContest('D', {2, 3}));
  QsoRecord first = MakeRecord({.call = "DL1AA", .band = 'b', .prefix = "DL"});
  // Evaluating the typed entry already adds DL to the table as new and raises the running count to
  // 1.
  tables_->EvaluateMultipliers(first);
  EXPECT_EQ(StateOf(MultiplierKind::kDxcc, "DL"), MultiplierState::kNew);
  EXPECT_EQ(tables_->RunningCount(), 1);
  first.Set(qso::kRecordNo, log_.Insert(first));
  tables_->Stored(first);
  // Stored turns the value from new into worked without counting it again.
  EXPECT_EQ(StateOf(MultiplierKind::kDxcc, "DL"), MultiplierState::kWorked);

  // Rebuilding for 40 m shows that band's tables, where the 80 m DL is absent.
  tables_->Rebuild('c');
  EXPECT_FALSE(InTable(MultiplierKind::kDxcc, "DL"));
  Save({.call = "DL2BB", .band = 'c', .prefix = "DL"});
  EXPECT_EQ(tables_->RunningCount(), 1);  // 40 m has its own DL

  tables_->Rebuild('b');
  QsoRecord again = MakeRecord({.call = "DL3CC", .band = 'b', .prefix = "DL"});
  tables_->EvaluateMultipliers(again);
  // A value worked on this band shows as repeated and adds nothing to the count.
  EXPECT_EQ(StateOf(MultiplierKind::kDxcc, "DL"), MultiplierState::kRepeated);
  EXPECT_EQ(tables_->RunningCount(), 1);
  tables_->AbandonEntry();
  // AbandonEntry restores the state the value had before the entry was evaluated.
  EXPECT_EQ(StateOf(MultiplierKind::kDxcc, "DL"), MultiplierState::kWorked);
  EXPECT_EQ(Recount('b').total, 1);
  EXPECT_EQ(Recount('c').total, 1);
}

TEST_F(Tables, DlNeverCountsWithoutItsElement) {
  Open(MakeContest('D', {2}));
  // Type D without kind 3 gives DL no DXCC value, so only OK counts.
  Save({.call = "DL1AA", .prefix = "DL"});
  Save({.call = "OK1AA", .prefix = "OK"});
  EXPECT_EQ(tables_->RunningCount(), 1);
  EXPECT_FALSE(InTable(MultiplierKind::kDxcc, "DL"));
  EXPECT_EQ(Recount('b').total, 1);
}

TEST_F(Tables, PerBandAndModeCountsAValueOncePerMode) {
  Open(MakeContest('G', {4}, 2));
  Save({.mode = "CW", .dok = "F01"});
  QsoRecord ssb = MakeRecord({.mode = "SSB", .dok = "F01"});
  // SSB is another mode, so F01, worked on CW, is new again and the count goes to 2.
  tables_->EvaluateMultipliers(ssb);
  EXPECT_EQ(StateOf(MultiplierKind::kDok, "F01"), MultiplierState::kNew);
  EXPECT_EQ(tables_->RunningCount(), 2);
  ssb.Set(qso::kRecordNo, log_.Insert(ssb));
  tables_->Stored(ssb);
  QsoRecord cw = MakeRecord({.mode = "CW", .dok = "F01"});
  tables_->EvaluateMultipliers(cw);
  EXPECT_EQ(StateOf(MultiplierKind::kDok, "F01"), MultiplierState::kRepeated);
  tables_->AbandonEntry();
  // The table shows F01 once for both modes; the modes differ only in the count.
  EXPECT_EQ(tables_->Table(MultiplierKind::kDok).size(), 1u);

  // A band change rebuilds the count with the same per-mode rule as the recount, so the live
  // figure stays the stored one.
  tables_->Rebuild('c');
  EXPECT_EQ(tables_->RunningCount(), 0);
  tables_->Rebuild('b');
  EXPECT_EQ(tables_->RunningCount(), 2);
  EXPECT_EQ(Recount('b').total, 2);
}

TEST_F(Tables, WnCountsSixInType2) {
  // Only 2 m is in the band list, so the tables open on 'k'.
  Open(MakeContest('2', {4, 5}, 0, "k"), 'k');
  QsoRecord r = MakeRecord({.band = 'k', .dok = "WN"});
  tables_->EvaluateMultipliers(r);
  EXPECT_EQ(tables_->RunningCount(), 6);
  r.Set(qso::kRecordNo, log_.Insert(r));
  tables_->Stored(r);
  Save({.band = 'k', .dok = "5N", .locator = "JO31AA"});  // 3 for the DOK, 3 for the square
  EXPECT_EQ(tables_->RunningCount(), 12);
  // The DOK and the square may land in different buckets, so the band bucket and the whole-log
  // bucket together must give the 12.
  EXPECT_EQ(Recount('k').total + Recount(kWholeLog).total, 12);
}

TEST_F(Tables, NewValueMarksTheColumnNamedAfterItsKind) {
  TestContest c = MakeContest('B', {2, 3, 4});
  // Names map columns to kinds: column 1 is the DOK, column 2 is DXCC, and column 3 is unused.
  c.definition.MultiplierNames = {"DOK", "DXCC", ""};
  Open(c);
  QsoRecord first = Save({.call = "DL1AA", .dok = "P01", .prefix = "DL"});
  EXPECT_EQ(first.Get(qso::kNewMultiMark1), "P01");
  EXPECT_EQ(first.Get(qso::kNewMultiMark2), "DL");
  QsoRecord second = Save({.call = "DL2BB", .dok = "P01", .prefix = "DL"});
  // Nothing is new for the second contact, so both marks stay empty.
  EXPECT_EQ(second.Get(qso::kNewMultiMark1), "");
  EXPECT_EQ(second.Get(qso::kNewMultiMark2), "");
  QsoRecord third = Save({.call = "DL3CC", .dok = "P02", .prefix = "DL"});
  EXPECT_EQ(third.Get(qso::kNewMultiMark1), "P02");
  // Only the DOK is new, so only column 1 gets a mark.
  EXPECT_EQ(third.Get(qso::kNewMultiMark2), "");
}

TEST_F(Tables, Call2TakesColumnThreeUnlessItCarriesAnExchangeItem) {
  TestContest h = MakeContest('h', {4, 5, 10});
  h.definition.MultiplierNames = {"DOK", "Callmulti", "Loc"};
  Open(h, 'k');
  QsoRecord r = MakeRecord({.call = "DL1AA", .band = 'k', .locator = "JO40AB", .call2 = "OLD"});
  tables_->EvaluateMultipliers(r);
  // The locator column is column 3, so evaluation overwrites Call2 with the square; on 2 m that is
  // "JO40".
  EXPECT_EQ(r.Get(qso::kCall2), "JO40");
  // The call multiplier is in column 2, so the new call goes into mark 2.
  EXPECT_EQ(r.Get(qso::kNewMultiMark2), "DL1AA");

  TestContest k = MakeContest('k', {19}, 1);
  k.definition.MultiplierNames = {"QCWA", "", "Naval"};
  Open(k);
  QsoRecord q = MakeRecord({.call2 = "12345"});
  tables_->EvaluateMultipliers(q);
  // Here Call2 carries the exchange item itself, so it stays. The QCWA column 1 gets the number as
  // its mark.
  EXPECT_EQ(q.Get(qso::kCall2), "12345");
  EXPECT_EQ(q.Get(qso::kNewMultiMark1), "12345");
}

TEST_F(Tables, RetypingOrAbandoningAnEntryTakesBackWhatItAdded) {
  Open(MakeContest('I', {4}));
  Save({.dok = "I05"});
  QsoRecord entry = MakeRecord({.dok = "I01"});
  tables_->EvaluateMultipliers(entry);
  EXPECT_EQ(tables_->RunningCount(), 2);
  entry.WriteDok("I02");  // the user corrects the DOK
  // A second evaluation first takes back what the first added, so I01 leaves the table and the
  // count stays at 2.
  tables_->EvaluateMultipliers(entry);
  EXPECT_FALSE(InTable(MultiplierKind::kDok, "I01"));
  EXPECT_EQ(StateOf(MultiplierKind::kDok, "I02"), MultiplierState::kNew);
  EXPECT_EQ(tables_->RunningCount(), 2);
  tables_->AbandonEntry();  // Esc
  EXPECT_FALSE(InTable(MultiplierKind::kDok, "I02"));
  EXPECT_EQ(tables_->Table(MultiplierKind::kDok),
            (std::vector<MultiplierEntry>{{"I05", MultiplierState::kWorked}}));
  // After Esc only the stored I05 is left, worked, and the count is back to 1.
  EXPECT_EQ(tables_->RunningCount(), 1);
}

TEST_F(Tables, ResettingTheMarksKeepsTheValues) {
  Open(MakeContest('D', {2, 3, 4}));
  Save({.call = "DL1AA", .dok = "A01", .prefix = "DL"});
  QsoRecord r = MakeRecord({.call = "DL2BB", .dok = "B01", .prefix = "DL"});
  tables_->EvaluateMultipliers(r);
  EXPECT_EQ(StateOf(MultiplierKind::kDok, "B01"), MultiplierState::kNew);
  EXPECT_EQ(StateOf(MultiplierKind::kDxcc, "DL"), MultiplierState::kRepeated);
  // The marks are reset, but the entry's values stay in the tables and in the count: A01, B01 and
  // DL make 3.
  tables_->ResetMultiplierMarks();
  EXPECT_EQ(StateOf(MultiplierKind::kDok, "B01"), MultiplierState::kWorked);
  EXPECT_EQ(StateOf(MultiplierKind::kDxcc, "DL"), MultiplierState::kWorked);
  EXPECT_EQ(tables_->RunningCount(), 3);
}

TEST_F(Tables, StoringAnotherRecordThanTheEvaluatedOne) {
  Open(MakeContest('I', {4}));
  QsoRecord typed = MakeRecord({.dok = "I01"});
  tables_->EvaluateMultipliers(typed);
  QsoRecord other = MakeRecord({.dok = "I02"});
  other.Set(qso::kRecordNo, log_.Insert(other));
  // Stored with a record other than the evaluated one drops the typed I01 and counts only the
  // stored I02.
  tables_->Stored(other);
  EXPECT_EQ(tables_->Table(MultiplierKind::kDok),
            (std::vector<MultiplierEntry>{{"I02", MultiplierState::kWorked}}));
  EXPECT_EQ(tables_->RunningCount(), 1);
  // A stored QSO of another band counts there and leaves the tables of this band alone.
  QsoRecord forty = MakeRecord({.band = 'c', .dok = "I03"});
  forty.Set(qso::kRecordNo, log_.Insert(forty));
  tables_->Stored(forty);
  EXPECT_EQ(tables_->Table(MultiplierKind::kDok).size(), 1u);
  // The 40 m record counts in the live count of 'c' while the 80 m table keeps its one entry.
  EXPECT_EQ(tables_->LiveCount('c').total, 1);
}

TEST_F(Tables, A501stValueCountsButTheTableKeepsThe500Smallest) {
  Open(MakeContest('I', {4}));
  // Saves D1500 down to D1000, that is 501 values in descending order, so each new value goes to
  // the front.
  for (int i = 500; i >= 0; --i) Save({.dok = "D" + std::to_string(1000 + i)});
  EXPECT_EQ(tables_->RunningCount(), 501);
  const auto& table = tables_->Table(MultiplierKind::kDok);
  ASSERT_EQ(table.size(), kMultiplierTableCapacity);
  EXPECT_EQ(table.front().value, "D1000");
  // D1500 counts but is not shown, because only the 500 smallest values are kept.
  EXPECT_EQ(table.back().value, "D1499");
  // A value above the 500th is new and counts, but is not shown.
  QsoRecord r = MakeRecord({.dok = "D9999"});
  tables_->EvaluateMultipliers(r);
  EXPECT_EQ(tables_->RunningCount(), 502);
  EXPECT_EQ(tables_->Table(MultiplierKind::kDok).back().value, "D1499");
  // A smaller one is shown and pushes the largest out.
  r.WriteDok("C0001");
  // Retyping takes back D9999 first; C0001 then enters at the front and pushes D1499 out.
  tables_->EvaluateMultipliers(r);
  EXPECT_EQ(tables_->Table(MultiplierKind::kDok).front().value, "C0001");
  EXPECT_EQ(tables_->Table(MultiplierKind::kDok).back().value, "D1498");
  tables_->AbandonEntry();
  // Abandoning removes C0001 and brings D1499 back into the shown table.
  EXPECT_EQ(tables_->Table(MultiplierKind::kDok).back().value, "D1499");
  // The recount matches the 501 stored values, whatever the table shows.
  EXPECT_EQ(Recount('b').total, 501);
}

TEST_F(Tables, OnlyAContactWithTheMarkerMakesAValueWorked) {
  TestContest z = MakeContest('Z', {2, 3});
  z.definition.MultiplierFilter = "IPA";
  Open(z);
  // The first OK station in index order has no marker, the second has one: OK is worked.
  Save({.call = "OK1AA", .prefix = "OK", .received = "599001"});
  Save({.call = "OK2BB", .prefix = "OK", .received = "599002/IPA"});
  QsoRecord r = MakeRecord({.call = "OK3CC", .prefix = "OK", .received = "599003/IPA"});
  tables_->EvaluateMultipliers(r);
  EXPECT_EQ(StateOf(MultiplierKind::kDxcc, "OK"), MultiplierState::kRepeated);
  tables_->AbandonEntry();

  // SP only comes from a contact without the marker: the first marked one is new.
  Save({.call = "SP1AA", .prefix = "SP", .received = "599004"});
  // A contact without the marker gives no value, so SP is not in the table.
  EXPECT_FALSE(InTable(MultiplierKind::kDxcc, "SP"));
  QsoRecord sp = MakeRecord({.call = "SP2BB", .prefix = "SP", .received = "599005/IPA"});
  tables_->EvaluateMultipliers(sp);
  EXPECT_EQ(StateOf(MultiplierKind::kDxcc, "SP"), MultiplierState::kNew);
  // The count is 2: OK from OK2BB and the new SP.
  EXPECT_EQ(tables_->RunningCount(), 2);
}

TEST_F(Tables, RegionCodeMakesNoDxccValueForEarlierContactsEither) {
  Open(MakeContest('Z', {2, 3, 12}));
  // W1AW has the region CT, which counts as a state, so it gives no DXCC value K.
  Save({.call = "W1AW", .prefix = "K", .region = "CT"});
  QsoRecord dx = MakeRecord({.call = "KH6XX", .prefix = "K"});
  tables_->EvaluateMultipliers(dx);
  EXPECT_EQ(StateOf(MultiplierKind::kDxcc, "K"), MultiplierState::kNew);
  // No MultiplierNames are set here, so no mark column receives the new value.
  EXPECT_EQ(dx.Get(qso::kNewMultiMark1), "");
  dx.Set(qso::kRecordNo, log_.Insert(dx));
  tables_->Stored(dx);
  EXPECT_EQ(tables_->RunningCount(), 2);  // CT and K
  EXPECT_EQ(Recount('b').total, 2);
}

TEST_F(Tables, HamburgCountsLocatorsOnTwoMetresAndSeventyCentimetresOnly) {
  Open(MakeContest('J', {4, 5}, 0, "bkl"));
  Save({.band = 'b', .locator = "JO43AA"});
  // Type J gives no locator value on 80 m, so the count stays at 0.
  EXPECT_EQ(tables_->RunningCount(), 0);
  tables_->Rebuild('k');
  Save({.band = 'k', .locator = "JO43AA"});
  EXPECT_EQ(tables_->RunningCount(), 1);
  EXPECT_EQ(Recount('b').total, 0);
  EXPECT_EQ(Recount('k').total, 1);
}

TEST_F(Tables, RuhrgebietCountsEveryDokContact) {
  // Type L with kind 7 on the single band 'b'.
  Open(MakeContest('L', {4, 7}, 0, "b"));
  Save({.dok = "L01"});
  QsoRecord again = MakeRecord({.dok = "L01"});
  tables_->EvaluateMultipliers(again);
  // With this contest every DOK contact counts, so a second L01 is new again and raises the count
  // to 2.
  EXPECT_EQ(StateOf(MultiplierKind::kDok, "L01"), MultiplierState::kNew);
  EXPECT_EQ(tables_->RunningCount(), 2);
  tables_->AbandonEntry();
  EXPECT_EQ(StateOf(MultiplierKind::kDok, "L01"), MultiplierState::kWorked);
  EXPECT_EQ(tables_->RunningCount(), 1);
  again.Set(qso::kRecordNo, log_.Insert(again));
  tables_->Stored(again);
  // Both stored L01 contacts count in the recount.
  EXPECT_EQ(Recount('b').total, 2);
}

TEST_F(Tables, PerContestValuesAreSharedByAllBands) {
  Open(MakeContest('O', {2, 3, 4}, 1));
  Save({.band = 'b', .dok = "M01", .prefix = "DL"});
  tables_->Rebuild('c');
  QsoRecord r = MakeRecord({.band = 'c', .dok = "M01", .prefix = "OK"});
  tables_->EvaluateMultipliers(r);
  // With scope 1 the M01 worked on 80 m is repeated on 40 m as well.
  EXPECT_EQ(StateOf(MultiplierKind::kDok, "M01"), MultiplierState::kRepeated);
  EXPECT_EQ(StateOf(MultiplierKind::kDxcc, "OK"), MultiplierState::kNew);
  EXPECT_EQ(tables_->LiveCount(kWholeLog).total, 3);
  // The whole-log bucket holds DL, M01 and OK; the bucket of 'c' stays empty.
  EXPECT_EQ(tables_->LiveCount('c').total, 0);
}

TEST_F(Tables, DeletionAndEditFollowTheLog) {
  Open(MakeContest('I', {4}));
  QsoRecord a = Save({.dok = "I01"});
  QsoRecord b = Save({.dok = "I01"});
  QsoRecord c = Save({.dok = "I02"});
  log_.Delete(a.Get(qso::kRecordNo));
  // The log is changed first, then the tables are told. Record b still carries I01, so the count
  // keeps 2.
  tables_->Removed(a);
  EXPECT_EQ(tables_->RunningCount(), 2);  // b still carries I01
  QsoRecord changed = c;
  changed.WriteDok("I01");
  log_.Update(changed);
  // Changed gets the old and the new record: I02 leaves and I01 is already there, so the count
  // drops to 1.
  tables_->Changed(c, changed);
  EXPECT_EQ(tables_->RunningCount(), 1);
  EXPECT_FALSE(InTable(MultiplierKind::kDok, "I02"));
  EXPECT_EQ(Recount('b').total, 1);
  (void)b;
}

// ---- The ledger and the recount agree -------------------------------------------------------

// A random log for a contest of the catalogue: values drawn from small pools so that values
// repeat, on every band and mode of the class, with and without the marker texts.
QsoSpec RandomQso(std::mt19937& rng, const ContestDefinition& d, int n) {
  // Small pools make values repeat. Each pool includes the empty string, so fields can be missing,
  // and several entries repeat edge cases of the tests above.
  static const char* kDoks[] = {"I01", "I02", "K05",   "M26", "Z40", "WN",  "5N",   "HT09", "U05",
                                "DVU", "F01", "A01HF", "LUD", "JR",  "B01", "I01X", ""};
  static const char* kPrefixes[] = {"DL", "OK", "SP", "K", "DL1", "9A2", "JA", ""};
  static const char* kLocators[] = {"JO31AA", "JO31BB", "JO40CC", "JN58DD", ""};
  static const char* kRegions[] = {"TX", "CA", "28", "80", ""};
  static const char* kCall2[] = {"1234", "MF123", "12", "AB12CD", ""};
  static const char* kReports[] = {"599001", "599/IPA", "59MF1", "59 12", "599"};
  // Picks one pool entry with rng() modulo the pool size.
  auto pick = [&](const auto& pool) { return std::string(pool[rng() % std::size(pool)]); };
  std::string bands = d.BandList();
  std::vector<std::string> modes = d.ModeList();
  QsoSpec s;
  // n % 37 gives at most 37 distinct calls, so calls repeat across the 150 QSOs.
  s.call = "DL" + std::to_string(n % 37) + "AB";
  // Band and mode come from the contest's own lists, with 'b' and "CW" used when a list is empty.
  s.band = bands.empty() ? 'b' : bands[rng() % bands.size()];
  s.mode = modes.empty() ? "CW" : modes[rng() % modes.size()];
  s.dok = pick(kDoks);
  s.prefix = pick(kPrefixes);
  s.locator = pick(kLocators);
  s.region = pick(kRegions);
  // About one contact in four is outside Europe, to exercise element 9.
  s.continent = rng() % 4 == 0 ? "AS" : "EU";
  s.call2 = pick(kCall2);
  s.received = pick(kReports);
  s.points = static_cast<uint16_t>(1 + rng() % 3);
  return s;
}

// Compares the ledger with a fresh recount for the whole-log bucket and every band of the contest.
// A failed read ends the helper through ASSERT.
void ExpectLedgerEqualsRecount(SortedMemoryLog& log, const MultiplierTables& tables,
                               const ContestDefinition& d, const std::string& label) {
  std::string buckets = std::string(1, kWholeLog) + d.BandList();
  for (BandCode bucket : buckets) {
    MultiplierCount recount;
    ASSERT_TRUE(CountMultipliers(log, tables.rules(), bucket, &recount).ok());
    EXPECT_EQ(tables.ledger().Count(bucket), recount)
        << label << " bucket " << static_cast<int>(bucket) << " recount " << recount.total
        << " ledger " << tables.ledger().Count(bucket).total;
  }
}

TEST(MultiplierRecount, EqualsTheRunningCountForEveryContestType) {
  // A fixed seed makes every run draw the same logs.
  std::mt19937 rng(4711);
  for (char code : CatalogueCodes()) {
    for (uint8_t class_number = 1; class_number <= 3; ++class_number) {
      CatalogueInputs inputs;
      inputs.OwnDok = "I01";
      // Each catalogue code is built for classes 1 to 3 with own DOK I01, so the excluded-DOK rule
      // is exercised.
      CatalogueBuild build = BuildContestDefinition(code, class_number, inputs);
      const ContestDefinition& d = build.Definition;
      // Contests without multipliers are skipped, since there is nothing to count.
      if (d.MultiplierKinds.Empty()) continue;
      ContestRecord contest;
      contest.Set(contest::kContestType, code);
      // Class 2 sets the party answer, which changes the type U weights.
      contest.Set(contest::kPartyAnswer, class_number == 2);
      std::string label = std::string(1, code) + " class " + std::to_string(class_number);

      SortedMemoryLog log;
      MultiplierTables tables(d, contest);
      // Opens on the first band of the definition, or on 'b' when the list is empty.
      ASSERT_TRUE(tables.Load(log, d.Bands[0] ? d.Bands[0] : 'b').ok());
      std::vector<QsoRecord> stored;
      for (int n = 0; n < 150; ++n) {
        QsoRecord r = MakeRecord(RandomQso(rng, d, n));
        // Rebuilds on a band change, as the window does before an entry on another band.
        if (r.Get(qso::kBand) != tables.band()) tables.Rebuild(r.Get(qso::kBand));
        tables.EvaluateMultipliers(r);
        // The count shown while the entry is typed is what the log gives once it is stored.
        int64_t live = tables.RunningCount();
        r.Set(qso::kRecordNo, log.Insert(r));
        tables.Stored(r);
        EXPECT_EQ(tables.RunningCount(), live) << label << " QSO " << n;
        stored.push_back(r);
      }
      ExpectLedgerEqualsRecount(log, tables, d, label + " after saving");

      // Deletions and edits.
      for (int i = 0; i < 30; ++i) {
        // A reference into `stored`, so the record number set to 0 marks a deleted record and
        // later draws skip it.
        QsoRecord& victim = stored[rng() % stored.size()];
        if (victim.Get(qso::kRecordNo) == 0) continue;
        if (i % 2 == 0) {
          log.Delete(victim.Get(qso::kRecordNo));
          tables.Removed(victim);
          victim.Set(qso::kRecordNo, 0);
        } else {
          // An odd step replaces the record with a fresh random one under the same record number.
          QsoRecord changed = MakeRecord(RandomQso(rng, d, i));
          changed.Set(qso::kRecordNo, victim.Get(qso::kRecordNo));
          log.Update(changed);
          tables.Changed(victim, changed);
          victim = changed;
        }
      }
      ExpectLedgerEqualsRecount(log, tables, d, label + " after edits");

      // Opening the window again gives the same ledger.
      MultiplierTables reopened(d, contest);
      ASSERT_TRUE(reopened.Load(log, tables.band()).ok());
      for (BandCode bucket : std::string(1, kWholeLog) + d.BandList()) {
        EXPECT_EQ(reopened.ledger().Count(bucket), tables.ledger().Count(bucket)) << label;
      }
      EXPECT_EQ(reopened.MergedEntries(), tables.MergedEntries()) << label;
    }
  }
}

TEST(MultiplierRecount, ReportsAFailedRead) {
  class FailingLog : public SortedMemoryLog {
   public:
    // Every ReadNext fails, while the other reads of the base log are left as they are.
    FileStatus ReadNext(int, QsoRecord*) override { return FileStatus(kErrShortRead); }
  };
  TestContest t = MakeContest('I', {4});
  FailingLog log;
  log.Insert(MakeRecord({.dok = "I01"}));
  log.Insert(MakeRecord({.dok = "I02"}));
  MultiplierCount count;
  // Preset to 99 to show that a failed count leaves zero, not the old figure.
  count.total = 99;
  FileStatus status = CountMultipliers(log, MultiplierRules(t.definition, t.record), 'b', &count);
  EXPECT_EQ(status.error(), kErrShortRead);
  EXPECT_EQ(count.total, 0);
  MultiplierTables tables(t.definition, t.record);
  EXPECT_EQ(tables.Load(log, 'b').error(), kErrShortRead);
  // A failed Load returns the read error and leaves the running count at 0.
  EXPECT_EQ(tables.RunningCount(), 0);
}

}  // namespace
}  // namespace korvelant
