/*
 * Tests the checks made on a QSO entry before it is stored: call, DOK and US state shapes, parsing
 * of the received exchange into record fields, prefix resolution against a prefix table, and the
 * save check that ties these to the duplicate search. Parsing starts from a record full of old
 * values and a context naming contest type, own locator and focused part, so each case shows which
 * fields a part kind writes, clears or leaves. Prefix tests share a fixture holding a three-entry
 * PrefixTable and the definition built for type 'I' class 1. Save-check tests use MemoryQsoLog and
 * read the refused field, message and status.
 */
#include "logging/exchange_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/language.h"
#include "catalogue/contest_catalogue.h"
#include "catalogue/contest_codes.h"
#include "memory_qso_log.h"
#include "radio/locator.h"
#include "suite/prefix_table.h"

namespace korvelant {
namespace {

// Spaces around the call and lower case are accepted, and a /P suffix or PA/ prefix does not spoil
// the base call. Length alone does not decide: SP1 and 9A2 pass while DL0, 22A and ABC1 fail, and
// two characters always fail here.
TEST(CallIsValid, BaseCallOfAtLeastThreeCharactersAndAPrefixShape) {
  struct Case {
    const char* call;
    bool valid;
  };
  const Case cases[] = {
      {"DL0", false},     {"DL0A", true}, {"SP1", true},    {"9A2", true},      {"22A", false},
      {"ABC1", false},    {"", false},    {"D1", false},    {"DL1ABC/P", true}, {"PA/DL1ABC", true},
      {" DL1ABC ", true}, {"W1", false},  {"DL0/P", false}, {"dl1abc", true},
  };
  for (const Case& c : cases) EXPECT_EQ(CallIsValid(c.call), c.valid) << '"' << c.call << '"';
}

// A call starting with D is German when its second letter is in the blocks shown: DA, DH, DJ, DL
// and DR pass, DI and DS fail, and D2A with a digit second fails. Under type 'B' the non-German
// PA1ABC counts as well.
TEST(IsGermanCall, DAndASecondLetterOfTheGermanBlocks) {
  struct Case {
    const char* call;
    char type;
    bool german;
  };
  const Case cases[] = {
      {"DL1ABC", 'I', true},  {"DA0XYZ", 'I', true}, {"DH1AA", 'I', true},  {"DI1AA", 'I', false},
      {"DJ1AA", 'I', true},   {"DR1AA", 'I', true},  {"DS1AA", 'I', false}, {"D2A", 'I', false},
      {"PA1ABC", 'I', false}, {"PA1ABC", 'B', true}, {"D", 'I', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsGermanCall(c.call, c.type), c.german) << c.call << " " << c.type;
  }
}

// Under type 'I', every three-character text shown passes, while two characters pass only when
// known: ND, 1N and XX pass, N2 fails, and one character or none fails. Under type 'H' only A01HF
// passes; I01, a wrong ending, a letter in place of a digit, a sixth character and a leading digit
// all fail.
TEST(DokIsValid, ThreeCharactersOrAKnownTwoCharacterDok) {
  struct Case {
    const char* dok;
    char type;
    bool valid;
  };
  const Case cases[] = {
      {"N2", 'I', false},    {"ND", 'I', true},      {"1N", 'I', true},     {"XX", 'I', true},
      {"I01", 'I', true},    {"J20", 'I', true},     {"Z", 'I', false},     {"", 'I', false},
      {"DVT", 'I', true},    {"A01HF", 'H', true},   {"I01", 'H', false},   {"A01XX", 'H', false},
      {"AA1HF", 'H', false}, {"A01HF1", 'H', false}, {"101HF", 'H', false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DokIsValid(c.dok, c.type), c.valid) << c.dok << " " << c.type;
  }
}

// Upper case only and exactly two letters, with DC accepted among the codes.
TEST(IsUsStateCode, TheFiftyOneCodes) {
  EXPECT_TRUE(IsUsStateCode("TX"));
  EXPECT_TRUE(IsUsStateCode("DC"));
  EXPECT_TRUE(IsUsStateCode("WY"));
  EXPECT_FALSE(IsUsStateCode("XX"));
  EXPECT_FALSE(IsUsStateCode("tx"));
  EXPECT_FALSE(IsUsStateCode("TEX"));
}

// ---- Parsing the received exchange -----------------------------------------------------------

constexpr char kOwnLocator[] = "JO31MM";

// What a parse does to DistanceKm, which every case starts at -5.
enum Distance { kKept, kZero, kComputed };

// One row: the exchange kind for the first received part, the call and text entered, the focused
// part, then the expected DOK, locator, distance outcome, region, second call and message.
struct ParseCase {
  const char* name;
  // Received exchange kind number; the case names give the meaning used here: 4 Dok, 8 Area, 17
  // Ldk, 5 and 6 Locator, 12 UsState, 15 Postcode, 16 Member4, 19 Member6, 7 Serial.
  int32_t kind;
  const char* call;
  const char* text;
  // Counting the report as part 1, focus 2 is the text under test; the later test uses 3 for the
  // second exchange part.
  int focused_part;  // 0 or 2 (the part parsed)
  const char* dok;
  const char* locator;
  Distance distance;
  const char* region;
  const char* call2;
  const char* message;  // "" for none
};

class ParsePart : public testing::TestWithParam<ParseCase> {};

// Every case starts from a record that still holds values of an earlier entry, so that a parse
// that leaves a field alone shows as that old value.
TEST_P(ParsePart, FillsTheFieldsOfItsKind) {
  const ParseCase& c = GetParam();
  ContestDefinition definition;
  // The other two kinds are 0 and their parts are empty, so only the text is parsed.
  definition.ReceivedExchangeKinds = {c.kind, 0, 0};
  QsoRecord record = MakeQso(c.call);
  record.WriteDok("OLD");
  record.Set(qso::kLocator, "OLD");
  // A starting distance of -5 keeps kKept apart from kZero and kComputed.
  record.Set(qso::kDistanceKm, -5);
  record.Set(qso::kRegionCode, "OL");
  record.Set(qso::kCall2, "OLD");
  // The report comes first and the text under test second.
  ReportParts parts{"599", c.text, "", ""};
  // Contest type 'I', own locator JO31MM and the case's focus.
  ExchangeParseContext context{'I', kOwnLocator, c.focused_part};

  // A message comes back only for a refused part that is focused; otherwise nullopt, read here as
  // an empty string.
  std::optional<std::string> message = ParseReceivedExchange(parts, definition, context, record);

  EXPECT_EQ(message.value_or(""), c.message);
  EXPECT_EQ(record.ReadDok(), c.dok);
  EXPECT_EQ(record.Get(qso::kLocator), c.locator);
  switch (c.distance) {
    case kKept:
      EXPECT_EQ(record.Get(qso::kDistanceKm), -5);
      break;
    case kZero:
      EXPECT_EQ(record.Get(qso::kDistanceKm), 0);
      break;
    case kComputed:
      // The distance must equal what QsoDistanceKm gives from the own locator, e.g. JO31MM to
      // JO40, and be positive.
      EXPECT_EQ(record.Get(qso::kDistanceKm), QsoDistanceKm(kOwnLocator, c.locator));
      EXPECT_GT(record.Get(qso::kDistanceKm), 0);
      break;
  }
  EXPECT_EQ(record.Get(qso::kRegionCode), c.region);
  EXPECT_EQ(record.Get(qso::kCall2), c.call2);
}

// DOK parts store what passes and clear the DOK otherwise; J20 is refused although DokIsValid
// accepts it, and a non-German call gets no DOK. Area and Ldk store what the DOK kind refuses. A
// short or empty locator clears the locator and zeroes distance; a valid one also computes it. A
// state sets or clears the region, a postcode gives two digits unless blank-led, members are cut
// to 4 or 6 characters, and a serial changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsePart,
    testing::Values(
        ParseCase{"Dok_ND", 4, "DL1ABC", "ND", 2, "ND", "OLD", kKept, "OL", "OLD", ""},
        ParseCase{"Dok_N2_Invalid", 4, "DL1ABC", "N2", 2, "", "OLD", kKept, "OL", "OLD", ""},
        ParseCase{"Dok_J20_Focused", 4, "DL1ABC", "J20", 2, "", "OLD", kKept, "OL", "OLD",
                  kDokErrorMessage},
        ParseCase{"Dok_J20_NotFocused", 4, "DL1ABC", "J20", 0, "", "OLD", kKept, "OL", "OLD", ""},
        ParseCase{"Dok_JA1_IsADok", 4, "DL1ABC", "JA1", 2, "JA1", "OLD", kKept, "OL", "OLD", ""},
        ParseCase{"Dok_NotGermanCall", 4, "PA1ABC", "I01", 2, "", "OLD", kKept, "OL", "OLD", ""},
        ParseCase{"Dok_EightCharacters", 4, "DL1ABC", "ABCDEFGH", 2, "ABCDEFGH", "OLD", kKept, "OL",
                  "OLD", ""},
        ParseCase{"Area_NotGermanCall", 8, "PA1ABC", "I01", 2, "I01", "OLD", kKept, "OL", "OLD",
                  ""},
        ParseCase{"Ldk_Unchecked", 17, "DL1ABC", "J20", 2, "J20", "OLD", kKept, "OL", "OLD", ""},
        ParseCase{"Locator_JO_StoresNothing", 5, "DL1ABC", "JO", 2, "OLD", "", kZero, "OL", "OLD",
                  ""},
        ParseCase{"Locator_Empty", 5, "DL1ABC", "", 2, "OLD", "", kZero, "OL", "OLD", ""},
        ParseCase{"Locator_JO40", 5, "DL1ABC", "JO40", 2, "OLD", "JO40", kComputed, "OL", "OLD",
                  ""},
        ParseCase{"Locator_JO40AB", 6, "DL1ABC", "JO40AB", 2, "OLD", "JO40AB", kComputed, "OL",
                  "OLD", ""},
        ParseCase{"Locator_Invalid_Focused", 5, "DL1ABC", "JZ40", 2, "OLD", "", kZero, "OL", "OLD",
                  kLocatorErrorMessage},
        ParseCase{"Locator_Invalid_NotFocused", 6, "DL1ABC", "JZ40", 0, "OLD", "", kZero, "OL",
                  "OLD", ""},
        ParseCase{"UsState_TX", 12, "W1AW", "TX", 2, "OLD", "OLD", kKept, "TX", "OLD", ""},
        ParseCase{"UsState_XX", 12, "W1AW", "XX", 2, "OLD", "OLD", kKept, "", "OLD", ""},
        ParseCase{"Postcode_26123", 15, "DL1ABC", "26123", 2, "OLD", "OLD", kKept, "26", "OLD", ""},
        ParseCase{"Postcode_Blank", 15, "DL1ABC", "  1", 2, "OLD", "OLD", kKept, "OL", "OLD", ""},
        ParseCase{"Member4_Cut", 16, "DL1ABC", "12345", 2, "OLD", "OLD", kKept, "OL", "1234", ""},
        ParseCase{"Member4_Empty", 16, "DL1ABC", "", 2, "OLD", "OLD", kKept, "OL", "OLD", ""},
        ParseCase{"Member6_Naval", 19, "DL1ABC", "MF1234X", 2, "OLD", "OLD", kKept, "OL", "MF1234",
                  ""},
        ParseCase{"Serial_NotParsed", 7, "DL1ABC", "001", 2, "OLD", "OLD", kKept, "OL", "OLD", ""}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(ParseReceivedExchange, LaterPartOverwritesAndOnlyTheFocusedPartSpeaks) {
  ContestDefinition definition;
  definition.ReceivedExchangeKinds = {17, 5, 4};
  QsoRecord record = MakeQso("DL1ABC");
  ReportParts parts{"599", "J20", "XX99", "I01"};

  ExchangeParseContext context{'I', kOwnLocator, 0};
  EXPECT_FALSE(ParseReceivedExchange(parts, definition, context, record));
  // Kinds 17 and 4 both write the DOK field, so I01 from the later part replaces J20.
  EXPECT_EQ(record.ReadDok(), "I01");

  // The bad locator XX99 stays silent without focus and gives the locator message once part 3, the
  // second exchange part, is focused.
  context.focused_part = 3;
  EXPECT_EQ(ParseReceivedExchange(parts, definition, context, record).value_or(""),
            kLocatorErrorMessage);
}

TEST(ParseReceivedExchange, StoredDokMatchesWhatTheCheckAccepted) {
  // A DOK first typed right and then changed into a wrong one must not stay behind.
  ContestDefinition definition;
  definition.ReceivedExchangeKinds = {4, 0, 0};
  QsoRecord record = MakeQso("DL1ABC");
  ExchangeParseContext context{'I', kOwnLocator, 2};
  ASSERT_FALSE(ParseReceivedExchange({"59", "I01", "", ""}, definition, context, record));
  ASSERT_EQ(record.ReadDok(), "I01");
  // J21 is refused and clears the stored I01 instead of leaving it.
  EXPECT_EQ(ParseReceivedExchange({"59", "J21", "", ""}, definition, context, record).value_or(""),
            kDokErrorMessage);
  EXPECT_EQ(record.ReadDok(), "");
  // Even with the part focused, Q clears silently like N2, while J20 and J21 give
  // kDokErrorMessage.
  EXPECT_FALSE(ParseReceivedExchange({"59", "Q", "", ""}, definition, context, record));
  EXPECT_EQ(record.ReadDok(), "");
}

// ---- Prefix resolution -----------------------------------------------------------------------

PrefixRecord Prefix(const char* lookup, int dxcc, const char* dxcc_prefix, const char* continent,
                    const char* special = "") {
  // Builds a table entry: the call is looked up by lookup, a found call receives dxcc_prefix and
  // continent, and special_prefix is used once MultiplierKind::kSpecialPrefix is counted.
  PrefixRecord r;
  r.lookup = lookup;
  r.dxcc = dxcc;
  r.dxcc_prefix = dxcc_prefix;
  r.continent = continent;
  r.special_prefix = special;
  return r;
}

class ResolvePrefixTest : public testing::Test {
 protected:
  // DL, IT9 and W are the only entries, so 9A2X is unknown and Y21ABC is unknown until a test adds
  // Y2.
  void SetUp() override {
    table_.AddPrefix(Prefix("DL", 230, "DL", "EU"));
    table_.AddPrefix(Prefix("IT9", 248, "I", "EU", "IT9"));
    table_.AddPrefix(Prefix("W", 291, "K", "NA"));
    // Type 'I' class 1 with no options; tests add multiplier kinds to this copy as needed.
    definition_ = BuildContestDefinition('I', 1, {}).Definition;
    context_.contest_type = 'I';
    context_.class_number = 1;
  }

  // Only the prefix table is supplied; the other lookup slots and the last argument are null.
  bool Resolve(QsoRecord& r) {
    return ResolveQsoPrefix(r, definition_, context_, PrefixLookup{&table_, nullptr, nullptr},
                            nullptr);
  }

  PrefixTable table_;
  ContestDefinition definition_;
  QsoPointsContext context_;
};

TEST_F(ResolvePrefixTest, FoundSetsDxccPrefixContinentAndPoints) {
  QsoRecord r = MakeQso("DL0ABC");
  r.WriteDok("I01");
  ASSERT_TRUE(Resolve(r));
  // The entry's dxcc_prefix DL, not the call's own DL0.
  EXPECT_EQ(r.Get(qso::kMultiPrefix), "DL");
  EXPECT_EQ(r.Get(qso::kContinent), "EU");
  EXPECT_EQ(r.Get(qso::kPoints), 2);  // a club station of district I
}

// A multiplier prefix set beforehand survives resolution while the continent is still filled in.
TEST_F(ResolvePrefixTest, KeepsAMultiPrefixAlreadySetUnlessPrefixesAreCounted) {
  QsoRecord r = MakeQso("W1AW");
  r.Set(qso::kMultiPrefix, "KH6");
  ASSERT_TRUE(Resolve(r));
  EXPECT_EQ(r.Get(qso::kMultiPrefix), "KH6");
  EXPECT_EQ(r.Get(qso::kContinent), "NA");

  // Once own prefixes are counted the field is rewritten with the call's own prefix W1, replacing
  // both KH6 and the table's K.
  definition_.MultiplierKinds.Insert(Element(MultiplierKind::kOwnPrefix));
  ASSERT_TRUE(Resolve(r));
  EXPECT_EQ(r.Get(qso::kMultiPrefix), "W1");
}

// Counting own prefixes needs no table entry: 9A2X resolves to 9A2 and succeeds, but the continent
// stays empty.
TEST_F(ResolvePrefixTest, CountingPrefixesResolvesAnUnknownCall) {
  definition_.MultiplierKinds.Insert(Element(MultiplierKind::kOwnPrefix));
  QsoRecord r = MakeQso("9A2X");
  ASSERT_TRUE(Resolve(r));
  EXPECT_EQ(r.Get(qso::kMultiPrefix), "9A2");
  EXPECT_EQ(r.Get(qso::kContinent), "");
}

TEST_F(ResolvePrefixTest, SpecialPrefixForMultiplierKind14) {
  QsoRecord r = MakeQso("IT9ABC");
  ASSERT_TRUE(Resolve(r));
  EXPECT_EQ(r.Get(qso::kMultiPrefix), "I");
  // Cleared because a prefix already set would be kept, as the test above shows.
  r.Set(qso::kMultiPrefix, "");
  definition_.MultiplierKinds.Insert(Element(MultiplierKind::kSpecialPrefix));
  ASSERT_TRUE(Resolve(r));
  // With kSpecialPrefix counted the entry's special_prefix IT9 replaces its dxcc_prefix I.
  EXPECT_EQ(r.Get(qso::kMultiPrefix), "IT9");
}

// Without own prefixes counted, an unknown call of three or more characters fails and clears
// prefix and continent, but the points keep their old 7.
TEST_F(ResolvePrefixTest, UnknownCallClearsPrefixAndFailsFromThreeCharacters) {
  QsoRecord r = MakeQso("9A2X");
  r.Set(qso::kMultiPrefix, "OLD");
  r.Set(qso::kContinent, "EU");
  r.Set(qso::kPoints, 7);
  EXPECT_FALSE(Resolve(r));
  EXPECT_EQ(r.Get(qso::kMultiPrefix), "");
  EXPECT_EQ(r.Get(qso::kContinent), "");
  EXPECT_EQ(r.Get(qso::kPoints), 7);

  QsoRecord short_call = MakeQso("9A");
  // The two-character 9A succeeds although the table does not know it.
  EXPECT_TRUE(Resolve(short_call));
  EXPECT_EQ(short_call.Get(qso::kPoints), 0);  // a short call scores 0 in this contest
}

TEST_F(ResolvePrefixTest, LooksTheCallUpAtTheQsoDate) {
  PrefixRecord old = Prefix("Y2", 229, "DM", "EU");
  old.valid_to = 142000;  // ended before the QSO
  table_.AddPrefix(old);
  QsoRecord r = MakeQso("Y21ABC");
  // The only entry matching Y2 ended before the QSO date, so the call is not found.
  EXPECT_FALSE(Resolve(r));
  // Without a date every record holds.
  r.Set(qso::kQsoDate, -1);
  ASSERT_TRUE(Resolve(r));
  // With no date the ended entry applies and gives its dxcc_prefix DM.
  EXPECT_EQ(r.Get(qso::kMultiPrefix), "DM");
}

TEST_F(ResolvePrefixTest, PickedPrefixCountsAsFound) {
  // A match passed in as picked is used for a call the table does not know.
  PrefixMatch picked;
  picked.record = Prefix("4X", 336, "4X", "AS");
  QsoRecord r = MakeQso("9A2X");
  ASSERT_TRUE(
      ResolveQsoPrefix(r, definition_, context_, PrefixLookup{&table_, nullptr, &picked}, nullptr));
  EXPECT_EQ(r.Get(qso::kMultiPrefix), "4X");
  EXPECT_EQ(r.Get(qso::kContinent), "AS");
}

TEST_F(ResolvePrefixTest, LockedPrefixIsNotTouched) {
  // The flags are set in the raw record bytes and the record is rebuilt from them.
  std::array<uint8_t, kQsoRecordSize> bytes = MakeQso("DL1ABC").Bytes();
  bytes[164] = 1;  // PrefixLocked
  bytes[172] = 1;  // ForeignFlag
  QsoRecord r = *QsoRecord::FromBytes(bytes);
  r.Set(qso::kMultiPrefix, "XY");
  const QsoRecord before = r;
  EXPECT_TRUE(Resolve(r));
  // With the prefix locked nothing changes, neither the foreign flag nor the XY prefix, and the
  // call still counts as resolved.
  EXPECT_EQ(r, before);

  bytes[164] = 0;
  QsoRecord unlocked = *QsoRecord::FromBytes(bytes);
  // Unlocked, resolving DL1ABC against the DL entry clears the foreign flag set in the bytes.
  ASSERT_TRUE(Resolve(unlocked));
  EXPECT_EQ(unlocked.Get(qso::kForeignFlag), 0);
}

TEST(PrefixUnknownMessage, InBothLanguages) {
  {
    ScopedInterfaceLanguage german(kLanguageGerman);
    // The literal is split because \xE4 directly followed by f would be read as one longer hex
    // escape.
    EXPECT_EQ(PrefixUnknownMessage(),
              "Pr\xE4"
              "fix unbekannt");
  }
  ScopedInterfaceLanguage english(kLanguageEnglish);
  EXPECT_EQ(PrefixUnknownMessage(), "prefix not found");
}

// ---- The save check --------------------------------------------------------------------------

QsoRecord Savable(const char* call = "DL1ABC", const char* dok = "I01") {
  // A record for the call with a DOK; the default I01 gives the partner checks something to test.
  QsoRecord r = MakeQso(call);
  r.WriteDok(dok);
  return r;
}

// A date of -1 or 0 and a time of -1 mean missing, while times 0 and 86399 are both accepted. A
// failed field check reports its field and no message.
TEST(SaveCheck, RefusesAnEntryWithoutDateTimeOrValidCall) {
  const ContestDefinition definition = BuildContestDefinition('I', 1, {}).Definition;
  struct Case {
    const char* name;
    int32_t date;
    int32_t time;
    const char* call;
    SaveCheckField field;
  };
  const Case cases[] = {
      {"Complete", 149295, 8 * 3600, "DL1ABC", SaveCheckField::kNone},
      {"Midnight", 149295, 0, "DL1ABC", SaveCheckField::kNone},
      {"LastSecond", 149295, 86399, "DL1ABC", SaveCheckField::kNone},
      {"NoTime", 149295, -1, "DL1ABC", SaveCheckField::kTime},
      {"NoDate", -1, 8 * 3600, "DL1ABC", SaveCheckField::kDate},
      {"DateZero", 0, 8 * 3600, "DL1ABC", SaveCheckField::kDate},
      {"InvalidCall", 149295, 8 * 3600, "DL0", SaveCheckField::kCall},
      {"EmptyCall", 149295, 8 * 3600, "", SaveCheckField::kCall},
  };
  for (const Case& c : cases) {
    MemoryQsoLog log;
    QsoRecord r = Savable(c.call);
    r.Set(qso::kQsoDate, c.date);
    r.Set(qso::kQsoTime, c.time);
    // The log is empty, so only the field checks can refuse.
    SaveCheckResult result = SaveCheck(r, definition, 'I', log);
    EXPECT_EQ(result.accepted, c.field == SaveCheckField::kNone) << c.name;
    EXPECT_EQ(result.field, c.field) << c.name;
    EXPECT_EQ(result.message, "") << c.name;
  }
}

TEST(SaveCheck, ListenerLogNeedsTheSecondCall) {
  ContestDefinition definition;
  // The definition is default apart from ListenerLog; a type 'V' entry then needs kCall2 before it
  // saves.
  definition.ListenerLog = true;
  MemoryQsoLog log;
  QsoRecord r = Savable();
  EXPECT_EQ(SaveCheck(r, definition, 'V', log).field, SaveCheckField::kCall2);
  r.Set(qso::kCall2, "DL2XYZ");
  EXPECT_TRUE(SaveCheck(r, definition, 'V', log).accepted);
}

TEST(SaveCheck, DuplicateIsRefusedWithTheSaveMessage) {
  ScopedInterfaceLanguage german(kLanguageGerman);
  const ContestDefinition definition = BuildContestDefinition('I', 1, {}).Definition;
  MemoryQsoLog log;
  log.Insert(Savable("DL1ABC"));
  // The portable call duplicates the logged home call and gets the save-check text, which names no
  // call.
  SaveCheckResult result = SaveCheck(Savable("DL1ABC/P"), definition, 'I', log);
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(result.field, SaveCheckField::kDuplicate);
  EXPECT_EQ(result.message, "Call bereits auf Band/Mode vorhanden");
}

TEST(SaveCheck, UnreadableLogRefusesTheSave) {
  const ContestDefinition definition = BuildContestDefinition('I', 1, {}).Definition;
  MemoryQsoLog log;
  // Reads fail even on this empty log, and the save is refused with field kStorage and the read
  // error in status.
  log.FailWith(kErrShortRead);
  SaveCheckResult result = SaveCheck(Savable(), definition, 'I', log);
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(result.field, SaveCheckField::kStorage);
  EXPECT_EQ(result.status.error(), kErrShortRead);
}

TEST(SaveCheck, WithoutPartnerListEveryDokSaves) {
  // The edition's own contest names no partner DOKs: QSOs with any DOK, and with none, save.
  const ContestDefinition definition = BuildContestDefinition('I', 1, {}).Definition;
  // InUse() false means no DOK restriction applies, not even against an empty DOK.
  ASSERT_FALSE(definition.PartnerDokList.InUse());
  for (const char* dok : {"I01", "A01", "", "DVT"}) {
    MemoryQsoLog log;
    EXPECT_TRUE(SaveCheck(Savable("DL1ABC", dok), definition, 'I', log).accepted) << dok;
  }
}

TEST(SaveCheck, PartnerDistrictRestriction) {
  const std::string district_message =
      "Station mu\xDF aus Distrikt I sein. Bitte Kontestregeln beachten.";
  ContestDefinition definition;
  definition.PartnerDokList.Districts[0] = 'I';
  struct Case {
    const char* dok;
    bool accepted;
    std::string message;
  };
  // A DOK of another district is refused with the district message, an empty DOK with no message,
  // both on field kDistrict.
  const Case cases[] = {
      {"I01", true, ""}, {"I", true, ""}, {"A01", false, district_message}, {"", false, ""}};
  for (const Case& c : cases) {
    MemoryQsoLog log;
    SaveCheckResult result = SaveCheck(Savable("DL1ABC", c.dok), definition, 'X', log);
    EXPECT_EQ(result.accepted, c.accepted) << c.dok;
    EXPECT_EQ(result.message, c.message) << c.dok;
    if (!c.accepted) EXPECT_EQ(result.field, SaveCheckField::kDistrict) << c.dok;
  }
}

// DOKs in slots 0 and 3 plus district V: a listed DOK or one of district V saves, Z88 and an empty
// DOK do not.
TEST(SaveCheck, PartnerDokListWithDistrictFallback) {
  ContestDefinition definition;
  definition.PartnerDokList.Doks[0] = "MVP";
  definition.PartnerDokList.Doks[3] = "Z87";
  definition.PartnerDokList.Districts[0] = 'V';
  struct Case {
    const char* dok;
    bool accepted;
  };
  const Case cases[] = {{"MVP", true}, {"Z87", true}, {"V12", true}, {"Z88", false}, {"", false}};
  for (const Case& c : cases) {
    MemoryQsoLog log;
    EXPECT_EQ(SaveCheck(Savable("DL1ABC", c.dok), definition, 'V', log).accepted, c.accepted)
        << c.dok;
  }

  // Only DOKs, no districts: a DOK outside the list is refused with the message.
  definition.PartnerDokList.Districts[0] = 0;
  MemoryQsoLog log;
  // V12 saved above only through district V, so with the district cleared it is refused.
  SaveCheckResult result = SaveCheck(Savable("DL1ABC", "V12"), definition, 'V', log);
  EXPECT_FALSE(result.accepted);
  // No district is set, so the place for the letter in the text stays blank.
  EXPECT_EQ(result.message, "Station mu\xDF aus Distrikt  sein. Bitte Kontestregeln beachten.");
}

}  // namespace
}  // namespace korvelant
