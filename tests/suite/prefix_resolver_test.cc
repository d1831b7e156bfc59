/*
 * Exercises the call-sign prefix search against an in-memory PrefixTable. Each fixture fills its
 * table in SetUp, and each test passes calls to ResolvePrefix and checks the record found, its
 * DXCC number and the completed prefix. Further fixtures cover date-limited records with
 * redirections, redirection chains and cycles, and the PrefixChooser hook that is asked when
 * several records carry the choice flag. PrefixSearchText, MultiPrefixOf and
 * DxccNumberFromPrefixData are also checked on their own. Each test depends only on the table
 * built in its own SetUp or body.
 */
#include "suite/prefix_resolver.h"

#include <gtest/gtest.h>

#include "suite/prefix_table.h"

namespace korvelant {
namespace {

// Builds a record whose name falls back to the lookup text when none is given, so every record
// gets a non-empty name; the continent defaults to EU.
PrefixRecord Rec(std::string lookup, int dxcc, std::string dxcc_prefix,
                 std::string continent = "EU", std::string name = "") {
  PrefixRecord r;
  r.lookup = std::move(lookup);
  r.dxcc = dxcc;
  r.dxcc_prefix = std::move(dxcc_prefix);
  r.continent = std::move(continent);
  r.name = name.empty() ? r.lookup : std::move(name);
  return r;
}

// A small world: Germany, Spain with the Canaries, the USA, the Netherlands, Mount Athos, Russia
// with a district pattern, and a few exceptions.
class PrefixResolverTest : public testing::Test {
 protected:
  void SetUp() override {
    table_.AddPrefix(Rec("DL", 230, "DL"));
    table_.AddPrefix(Rec("DA", 230, "DL"));
    table_.AddPrefix(Rec("EA", 281, "EA"));
    // EA8 is longer than EA, so calls starting with EA8 must take this record; the table holds
    // both to show that the longest match wins.
    table_.AddPrefix(Rec("EA8", 29, "EA8", "AF"));
    // W and K share the DXCC prefix K, but W1ABC/4 completes to W4, so the completed prefix comes
    // from the lookup text and the call area, not from the DXCC prefix.
    table_.AddPrefix(Rec("W", 291, "K", "NA"));
    table_.AddPrefix(Rec("K", 291, "K", "NA"));
    table_.AddPrefix(Rec("PA", 263, "PA"));
    table_.AddPrefix(Rec("SV", 236, "SV"));
    // The lookup text holds the slash and the designator, so SV1ABC/A is searched as SV/A and
    // lands here rather than on SV.
    table_.AddPrefix(Rec("SV/A", 180, "SV/A"));
    table_.AddPrefix(Rec("UA", 54, "UA"));
    // '#' with limit '8' takes a digit of 8 or above: UA9ABC and UA8ABC hit this record, while
    // UA3ABC and UAAB fall back to UA.
    PrefixRecord asia = Rec("UA#", 15, "UA9", "AS");
    asia.limit = '8';
    table_.AddPrefix(asia);
    // '?' with limit 'E' takes a letter not below E: VP2EE and VP2MM match, and VP2AA drops to the
    // plain VP2 record added next.
    PrefixRecord letter = Rec("VP2?", 12, "VP2E", "NA");
    letter.limit = 'E';
    table_.AddPrefix(letter);
    table_.AddPrefix(Rec("VP2", 96, "VP2M", "NA"));
    // '~' takes any character and no limit is set, so ZZ9X completes to ZZ9.
    PrefixRecord any = Rec("ZZ~", 999, "ZZ", "SA");
    table_.AddPrefix(any);
    // Added to the default exception file, this record matches the whole call only, so DL0XXA
    // still resolves through DL.
    table_.AddException(Rec("DL0XX", 29, "EA8", "AF", "Whole call only"));
    // kLeadingPartMark makes this exception hold for any call beginning with 4U1I, as 4U1ITU
    // shows; it goes into the kPrefes file rather than the default one.
    PrefixRecord leading = Rec("4U1I", 117, "4U1I", "EU");
    leading.mark = kLeadingPartMark;
    table_.AddException(leading, ExceptionFile::kPrefes);
  }

  // Default options set no date, so every record counts as valid, and no choice mode, so no
  // chooser is asked.
  std::optional<PrefixMatch> Resolve(std::string_view call, ResolveOptions options = {}) {
    return ResolvePrefix(table_, call, options);
  }

  PrefixTable table_;
};

// One row of the table-driven test: the call passed in, and the expected lookup text, DXCC number
// and completed prefix.
struct CallCase {
  const char* call;
  const char* record;  // lookup text of the record found, "" = none
  int dxcc;
  const char* prefix;  // completed prefix
};

TEST_F(PrefixResolverTest, ResolvesCallsWrittenWithDesignators) {
  const CallCase cases[] = {
      {"DL1ABC", "DL", 230, "DL1"},
      {"dl1abc/p", "DL", 230, "DL1"},    // upper-cased, suffix dropped
      {"DL1ABC/QRP", "DL", 230, "DL1"},  // a word after the call
      {"DA0ABC", "DA", 230, "DA0"},
      {"EA8/DL1ABC", "EA8", 29, "EA8"},  // the designator gives the prefix
      {"EA8ABC", "EA8", 29, "EA8"},      // the longest prefix wins over EA
      {"EA1ABC", "EA", 281, "EA1"},
      {"W1ABC/4", "W", 291, "W4"},  // single-digit rule: the call area
      {"PA/DL1ABC", "PA", 263, "PA"},
      {"DL/W1ABC/P", "DL", 230, "DL"},
      {"SV1ABC/A", "SV/A", 180, "SV/A"},  // a designator pair stays together
      {"SV1ABC", "SV", 236, "SV1"},
      {" DL1 ABC ", "DL", 230, "DL1"},  // blanks do not count
      {"UA9ABC", "UA#", 15, "UA9"},     // pattern: a digit not below 8
      {"UA8ABC", "UA#", 15, "UA8"},
      {"UA3ABC", "UA", 54, "UA3"},    // below the limit: the plain prefix
      {"UAAB", "UA", 54, "UA"},       // a letter does not fill '#'
      {"VP2EE", "VP2?", 12, "VP2E"},  // '?': a letter not below E
      {"VP2MM", "VP2?", 12, "VP2M"},
      {"VP2AA", "VP2", 96, "VP2"},      // 'A' is below the limit E
      {"ZZ9X", "ZZ~", 999, "ZZ9"},      // '~': any character
      {"DL0XX", "DL0XX", 29, "DL0XX"},  // whole-call exception
      {"DL0XXA", "DL", 230, "DL0"},     // not valid for longer calls
      {"4U1ITU", "4U1I", 117, "4U1I"},  // 'J': valid for calls beginning with it
  };
  // SCOPED_TRACE tags each failure with the call. ASSERT_TRUE returns from the whole test body, so
  // the first call without a match ends the loop.
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.call);
    auto match = Resolve(c.call);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->record.lookup, c.record);
    EXPECT_EQ(match->record.dxcc, c.dxcc);
    EXPECT_EQ(match->prefix, c.prefix);
  }
}

// Empty and blank calls, an unknown prefix, a call starting with a digit (no record here begins
// with one) and slash-only strings must all give no match.
TEST_F(PrefixResolverTest, UnknownAndEmptyCallsResolveToNothing) {
  for (const char* call : {"", "   ", "QQ1ABC", "1ABC", "/", "//P"}) {
    SCOPED_TRACE(call);
    EXPECT_FALSE(Resolve(call).has_value());
  }
}

// DL0XY differs from the exception DL0XX only in its last letter, so it must fall through to DL
// with the exception flag clear.
TEST_F(PrefixResolverTest, ExceptionsAreMarkedAndComeFirst) {
  auto match = Resolve("DL0XX");
  ASSERT_TRUE(match);
  EXPECT_TRUE(match->exception);
  EXPECT_EQ(match->record.continent, "AF");
  match = Resolve("DL0XY");
  ASSERT_TRUE(match);
  EXPECT_FALSE(match->exception);
}

// The whole text DL1ABC/P is looked up among the exceptions before its /P is dropped, so this
// record wins, while the bare DL1ABC still reaches the DL prefix.
TEST_F(PrefixResolverTest, ExceptionFilesBeforeDesignatorSplitting) {
  // A whole call with its designator can be an exception of its own.
  table_.AddException(Rec("DL1ABC/P", 263, "PA", "EU", "Special"));
  auto match = Resolve("DL1ABC/P");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->record.dxcc, 263);
  EXPECT_EQ(Resolve("DL1ABC")->record.dxcc, 230);
}

// Each row gives a call and the text the search starts from. A portable suffix is dropped. A
// prefix before the slash replaces the call. A single digit after it replaces the call area
// (W1ABC/4 gives W4). A letter designator is joined to the prefix (GM3ABC/SH gives GM/SH). A
// leading slash is ignored and the text is upper-cased.
TEST(PrefixSearchText, SplitsByTheCallSignRules) {
  const std::pair<const char*, const char*> cases[] = {
      {"DL1ABC/P", "DL1ABC"}, {"EA8/DL1ABC", "EA8"}, {"W1ABC/4", "W4"},
      {"SV1ABC/A", "SV/A"},   {"3D2AB/C", "3D2/C"},  {"GM3ABC/SH", "GM/SH"},
      {"/DL1ABC", "DL1ABC"},  {"VP2E/K1XX", "VP2E"}, {"dl1abc", "DL1ABC"},
  };
  for (const auto& [call, text] : cases) EXPECT_EQ(PrefixSearchText(call), text) << call;
}

// Validity dates and redirections.
class PrefixRedirectionTest : public testing::Test {
 protected:
  // Dates are plain day numbers, and the tests only compare them with this one.
  static constexpr int32_t kUnity = 152000;  // some day: before it Y2 was its own entity

  void SetUp() override {
    table_.AddPrefix(Rec("DL", 230, "DL"));
    // Y2 is valid up to the day before kUnity, and its redirection slot 0 names DL, which answers
    // in its place from kUnity on.
    PrefixRecord y2 = Rec("Y2", 229, "DM", "EU", "German Democratic Rep.");
    y2.valid_to = kUnity - 1;
    y2.redirections[0] = "DL";
    table_.AddPrefix(y2);
  }
  PrefixTable table_;
};

// Inside Y2's validity the record itself answers; ten days past it the match comes from DL, and
// MultiPrefixOf then gives DL's prefix.
TEST_F(PrefixRedirectionTest, RecordOutsideItsDatesStandsForItsRedirection) {
  ResolveOptions before;
  before.date = kUnity - 10;
  auto match = ResolvePrefix(table_, "Y21ABC", before);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->record.dxcc, 229);

  ResolveOptions after;
  after.date = kUnity + 10;
  match = ResolvePrefix(table_, "Y21ABC", after);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->record.dxcc, 230);
  EXPECT_EQ(MultiPrefixOf(*match), "DL");

  // Without a date every record holds.
  EXPECT_EQ(ResolvePrefix(table_, "Y21ABC")->record.dxcc, 229);
}

// DL9 starts at kUnity + 100 and has no redirection. Before that day the search skips it and takes
// the shorter DL; from that day DL9 wins as the longer prefix.
TEST_F(PrefixRedirectionTest, RecordOutOfDateWithoutRedirectionIsPassedOver) {
  PrefixRecord old = Rec("DL9", 1, "OLD");
  old.valid_from = kUnity + 100;
  table_.AddPrefix(old);
  ResolveOptions options;
  options.date = kUnity;
  EXPECT_EQ(ResolvePrefix(table_, "DL9ABC", options)->record.dxcc, 230);
  options.date = kUnity + 100;
  EXPECT_EQ(ResolvePrefix(table_, "DL9ABC", options)->record.dxcc, 1);
}

// A record with DXCC 0 and an empty DXCC prefix is followed through its redirection even without a
// date, and a target in slot 1 is followed as well.
TEST_F(PrefixRedirectionTest, PointerRecordAlwaysRedirects) {
  PrefixRecord pointer = Rec("Y9", 0, "");
  pointer.redirections[1] = "DL";
  table_.AddPrefix(pointer);
  auto match = ResolvePrefix(table_, "Y91ABC");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->record.lookup, "DL");
}

TEST_F(PrefixRedirectionTest, ChainsEndAfterFiveRedirectionsAndCyclesEnd) {
  // Q0 -> Q1 -> ... -> Qn, Qn the real entry.
  auto chain = [&](int n) {
    PrefixTable t;
    for (int i = 0; i < n; ++i) {
      PrefixRecord p = Rec("Q" + std::to_string(i), 0, "");
      p.redirections[0] = "Q" + std::to_string(i + 1);
      t.AddPrefix(p);
    }
    t.AddPrefix(Rec("Q" + std::to_string(n), 77, "QQ"));
    return ResolvePrefix(t, "Q0AB");
  };
  // Five hops still reach Q5 with 77, while six hops give no match at all.
  ASSERT_TRUE(chain(5));
  EXPECT_EQ(chain(5)->record.dxcc, 77);
  EXPECT_FALSE(chain(6));

  // XA and XB point at each other in every slot; the test expects no match, which also shows that
  // the search stops.
  PrefixTable cycle;
  PrefixRecord a = Rec("XA", 0, ""), b = Rec("XB", 0, "");
  a.redirections = {"XB", "XA", "XB"};
  b.redirections = {"XA", "XB", "XA"};
  cycle.AddPrefix(a);
  cycle.AddPrefix(b);
  EXPECT_FALSE(ResolvePrefix(cycle, "XA1AA"));
}

// A redirection target ending in '-' gives a completed prefix without the call-area digit, so
// Y81ABC completes to DL.
TEST_F(PrefixRedirectionTest, TrailingDashKeepsThePrefixWithoutDistrict) {
  PrefixRecord dash = Rec("DL-", 230, "DL");
  table_.AddPrefix(dash);
  PrefixRecord pointer = Rec("Y8", 0, "");
  pointer.redirections[0] = "DL-";
  table_.AddPrefix(pointer);
  auto match = ResolvePrefix(table_, "Y81ABC");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->prefix, "DL");
}

// PrefixChooser test double that records how often and with what it was asked, and answers with a
// fixed row index, or with nothing to mean cancel.
class RecordingChooser : public PrefixChooser {
 public:
  explicit RecordingChooser(std::optional<int> answer) : answer_(answer) {}
  std::optional<int> Choose(const PrefixChoice& choice) override {
    ++asked;
    kind = choice.kind();
    rows = choice.size();
    line1 = choice.Line1();
    qso = choice.qso_text();
    return answer_;
  }
  int asked = 0;
  int rows = 0;
  PrefixChoice::Kind kind{};
  std::string line1, qso;

 private:
  std::optional<int> answer_;
};

class PrefixChoiceResolveTest : public testing::Test {
 protected:
  // Two KG4 records of different entities, both with the choice flag and distinct second ids; the
  // first one added (105) is taken whenever no choice is made.
  void SetUp() override {
    PrefixRecord a = Rec("KG4", 105, "KG4", "NA", "Guantanamo Bay");
    PrefixRecord b = Rec("KG4", 291, "K", "NA", "United States");
    a.choice = b.choice = true;
    a.second_id = "001";
    b.second_id = "002";
    table_.AddPrefix(a);
    table_.AddPrefix(b);
  }
  PrefixTable table_;
};

// In kQso mode the chooser sees both rows and the QSO text; answer 1 picks the second record, 291,
// and the match is marked as chosen.
TEST_F(PrefixChoiceResolveTest, ChooserPicksAmongEntities) {
  RecordingChooser chooser(1);
  ResolveOptions options;
  options.mode = PrefixChoiceMode::kQso;
  options.chooser = &chooser;
  options.qso_text = "KG4AB 14.03.2009";
  auto match = ResolvePrefix(table_, "KG4AB", options);
  ASSERT_TRUE(match);
  EXPECT_EQ(chooser.asked, 1);
  EXPECT_EQ(chooser.rows, 2);
  EXPECT_EQ(chooser.kind, PrefixChoice::Kind::kQso);
  EXPECT_EQ(chooser.qso, "KG4AB 14.03.2009");
  EXPECT_EQ(match->record.dxcc, 291);
  EXPECT_TRUE(match->chosen);
}

TEST_F(PrefixChoiceResolveTest, CancelOrNoModeTakesTheFirstWithoutChoice) {
  // A cancel (nullopt) and a row out of range (7 of 2) both leave the first record, 105, with
  // chosen false, though the chooser is still asked once.
  for (std::optional<int> answer : {std::optional<int>(), std::optional<int>(7)}) {
    RecordingChooser chooser(answer);
    ResolveOptions options;
    options.mode = PrefixChoiceMode::kPrefix;
    options.chooser = &chooser;
    auto match = ResolvePrefix(table_, "KG4AB", options);
    ASSERT_TRUE(match);
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(chooser.kind, PrefixChoice::Kind::kPrefix);
    EXPECT_EQ(match->record.dxcc, 105);
    EXPECT_FALSE(match->chosen);
  }
  // With a chooser set but no mode, the search never asks it.
  RecordingChooser silent(1);
  ResolveOptions none;
  none.chooser = &silent;
  EXPECT_EQ(ResolvePrefix(table_, "KG4AB", none)->record.dxcc, 105);
  EXPECT_EQ(silent.asked, 0);
}

// Without the choice flag, duplicate lookup texts resolve to the first record, and the chooser is
// not asked even in kQso mode.
TEST_F(PrefixChoiceResolveTest, NoQuestionWithoutTheChoiceFlag) {
  PrefixTable plain;
  plain.AddPrefix(Rec("KG4", 105, "KG4"));
  plain.AddPrefix(Rec("KG4", 291, "K"));
  RecordingChooser chooser(1);
  ResolveOptions options;
  options.mode = PrefixChoiceMode::kQso;
  options.chooser = &chooser;
  EXPECT_EQ(ResolvePrefix(plain, "KG4AB", options)->record.dxcc, 105);
  EXPECT_EQ(chooser.asked, 0);
}

// MultiPrefixOf returns the DXCC prefix unless its second argument is true and the special prefix
// is non-empty.
TEST(MultiPrefix, SpecialPrefixOnlyWhenAskedAndPresent) {
  PrefixMatch m;
  m.record.dxcc_prefix = "I";
  m.record.special_prefix = "IT9";
  EXPECT_EQ(MultiPrefixOf(m), "I");
  EXPECT_EQ(MultiPrefixOf(m, true), "IT9");
  m.record.special_prefix.clear();
  EXPECT_EQ(MultiPrefixOf(m, true), "I");
}

// A kPrefes exception takes precedence over a prefix record with the same text; unknown and empty
// texts give nullopt.
TEST(DxccNumberFromPrefixData, ExceptionFilesFirstThenPrefixFile) {
  PrefixTable table;
  table.AddPrefix(Rec("IS", 225, "IS"));
  EXPECT_EQ(DxccNumberFromPrefixData(table, "IS"), 225);
  table.AddException(Rec("IS", 999, "IS"), ExceptionFile::kPrefes);
  EXPECT_EQ(DxccNumberFromPrefixData(table, "IS"), 999);
  EXPECT_EQ(DxccNumberFromPrefixData(table, "XYZ"), std::nullopt);
  EXPECT_EQ(DxccNumberFromPrefixData(table, ""), std::nullopt);

  // Through DxccNumberOf: the prefix data replace the number of a special prefix.
  PrefixDataDxccLookup lookup(table);
  EXPECT_EQ(DxccNumberOf("IS", &lookup), "999");
  EXPECT_EQ(DxccNumberOf("DL", &lookup), "230");
}

}  // namespace
}  // namespace korvelant
