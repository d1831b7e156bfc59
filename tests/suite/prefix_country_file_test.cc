/*
 * Tests the two country-file parsers, one for the comma-separated layout and one for the
 * colon-separated layout. Both turn text into CountryEntity values with their aliases. A malformed
 * line, entity or single alias is dropped with one message, and the rest of the input is still
 * read. Sample files come from the test data directory, and Find and FindAlias pick results by
 * primary prefix or alias text. The DAT layout carries no DXCC number, so its results are compared
 * with the CSV results field by field, with dxcc expected to be 0.
 */
#include "suite/prefix_country_file.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace korvelant {
namespace {

// Reads the whole file in binary mode, so line endings reach the parser unchanged.
std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(KORVELANT_TEST_DATA) + "/radio/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Linear search that returns the first match or null. The pointer points into the vector and is
// valid only while that vector lives.
const CountryEntity* Find(const std::vector<CountryEntity>& entities, const std::string& primary) {
  for (const auto& e : entities) {
    if (e.primary == primary) return &e;
  }
  return nullptr;
}

const CountryAlias* FindAlias(const CountryEntity& e, const std::string& text) {
  for (const auto& a : e.aliases) {
    if (a.text == text) return &a;
  }
  return nullptr;
}

TEST(CtyCsv, ReadsEntitiesAliasesAndOverrides) {
  std::vector<std::string> messages;
  auto entities = ParseCtyCsv(ReadData("cty_small.csv"), &messages);
  // The streamed messages.front() is only evaluated when the check fails, that is, when there is
  // at least one message.
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(entities.size(), 9u);

  const CountryEntity* dl = Find(entities, "DL");
  ASSERT_NE(dl, nullptr);
  EXPECT_EQ(dl->name, "Fed. Rep. of Germany");
  EXPECT_EQ(dl->dxcc, 230);
  EXPECT_EQ(dl->continent, "EU");
  EXPECT_EQ(dl->cq_zone, 14);
  EXPECT_EQ(dl->itu_zone, 28);
  // Degrees are stored in hundredths: 51.00 becomes 5100.
  EXPECT_EQ(dl->latitude, 5100);
  EXPECT_EQ(dl->longitude, 1000);  // 10 degrees east: the file writes -10.00
  // Hours are negated and turned into minutes: -1.0 gives +60.
  EXPECT_EQ(dl->utc_offset, 60);   // the file writes -1.0
  EXPECT_FALSE(dl->wae_only);
  // Aliases keep their file order. A plain prefix alias is not a whole call, while DL0XYZ/LH is
  // one.
  ASSERT_EQ(dl->aliases.size(), 5u);
  EXPECT_FALSE(dl->aliases[0].whole_call);
  const CountryAlias* lh = FindAlias(*dl, "DL0XYZ/LH");
  ASSERT_NE(lh, nullptr);
  EXPECT_TRUE(lh->whole_call);

  const CountryEntity* sicily = Find(entities, "IT9");
  ASSERT_NE(sicily, nullptr);
  // A WAE-only area carries the DXCC number of its country, 248, not a number of its own.
  EXPECT_TRUE(sicily->wae_only);
  EXPECT_EQ(sicily->dxcc, 248);

  const CountryEntity* k = Find(entities, "K");
  ASSERT_NE(k, nullptr);
  // An alias can override the zones of its entity. An empty continent here means the alias does
  // not override it.
  const CountryAlias* aa0 = FindAlias(*k, "AA0");
  ASSERT_NE(aa0, nullptr);
  EXPECT_EQ(aa0->cq_zone, 4);
  EXPECT_EQ(aa0->itu_zone, 7);
  EXPECT_TRUE(aa0->continent.empty());
  // Overrides use the entity's units: -300 is the UTC offset in minutes, and 1800 and -7500 are
  // hundredths of a degree.
  const CountryAlias* kg4 = FindAlias(*k, "KG4AB");
  ASSERT_NE(kg4, nullptr);
  EXPECT_EQ(kg4->continent, "SA");
  EXPECT_EQ(kg4->latitude, 1800);
  EXPECT_EQ(kg4->longitude, -7500);
  EXPECT_EQ(kg4->utc_offset, -300);

  EXPECT_NE(Find(entities, "SV/A"), nullptr);  // primary prefixes upper-cased
}

TEST(CtyCsv, MalformedLinesAreSkippedWithAMessage) {
  // The ten fields are: prefix, name, DXCC, continent, CQ zone, ITU zone, latitude, longitude, UTC
  // offset, and the aliases ending in ";".
  const std::string good = "DL,Germany,230,EU,14,28,51.00,-10.00,-1.0,DL;";
  struct Case {
    const char* what;
    std::string line;
    const char* message_part;
  };
  const Case cases[] = {
      {"too few fields", "DL,Germany,230,EU,14,28,51.00,-10.00,DL;", "10 fields"},
      {"too many fields", "DL,Germany,230,EU,14,28,51.00,-10.00,-1.0,DL;,x", "10 fields"},
      {"DXCC not a number", "DL,Germany,2x0,EU,14,28,51.00,-10.00,-1.0,DL;", "DXCC number"},
      {"DXCC zero", "DL,Germany,0,EU,14,28,51.00,-10.00,-1.0,DL;", "DXCC number"},
      {"unknown continent", "DL,Germany,230,XY,14,28,51.00,-10.00,-1.0,DL;", "continent"},
      {"CQ zone too large", "DL,Germany,230,EU,41,28,51.00,-10.00,-1.0,DL;", "CQ zone"},
      {"ITU zone missing", "DL,Germany,230,EU,14,,51.00,-10.00,-1.0,DL;", "ITU zone"},
      {"position", "DL,Germany,230,EU,14,28,north,-10.00,-1.0,DL;", "position"},
      {"time offset", "DL,Germany,230,EU,14,28,51.00,-10.00,+99,DL;", "time offset"},
      {"no final semicolon", "DL,Germany,230,EU,14,28,51.00,-10.00,-1.0,DL", "\";\""},
      {"no name", "DL,,230,EU,14,28,51.00,-10.00,-1.0,DL;", "name"},
      {"bad primary", "D?L,Germany,230,EU,14,28,51.00,-10.00,-1.0,DL;", "primary"},
      {"binary garbage", std::string("\x01\xff\x00,,", 5), "fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> messages;
    auto entities = ParseCtyCsv(good + "\n" + c.line + "\r\n" + good + "\n", &messages);
    EXPECT_EQ(entities.size(), 2u);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cty.csv line 2"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(c.message_part), std::string::npos) << messages[0];
  }
}

// Six aliases, and only "K" and "K1A" are valid. Each of the other four gives its own message, and
// the entity and its good aliases stay.
TEST(CtyCsv, BadAliasIsSkippedAloneAndTheLineKept) {
  std::vector<std::string> messages;
  auto entities = ParseCtyCsv(
      "K,United States,291,NA,5,8,37.60,91.87,5.0,K W(99) N[ AA0{XX} =KG4AB<1/> =K1A(4);\n",
      &messages);
  ASSERT_EQ(entities.size(), 1u);
  ASSERT_EQ(entities[0].aliases.size(), 2u);
  // The stored alias text has no "=" mark or bracketed override, so "=K1A(4)" is kept as "K1A".
  EXPECT_EQ(entities[0].aliases[0].text, "K");
  EXPECT_EQ(entities[0].aliases[1].text, "K1A");
  EXPECT_EQ(messages.size(), 4u);
}

TEST(CtyDat, ReadsTheSameEntitiesWithoutNumbers) {
  std::vector<std::string> messages;
  auto dat = ParseCtyDat(ReadData("cty_small.dat"), &messages);
  EXPECT_TRUE(messages.empty()) << messages.front();
  auto csv = ParseCtyCsv(ReadData("cty_small.csv"), nullptr);
  ASSERT_EQ(dat.size(), csv.size());
  for (size_t i = 0; i < dat.size(); ++i) {
    SCOPED_TRACE(csv[i].primary);
    // The DAT layout has no DXCC field, so every entity comes back with 0.
    EXPECT_EQ(dat[i].dxcc, 0);
    EXPECT_EQ(dat[i].primary, csv[i].primary);
    EXPECT_EQ(dat[i].name, csv[i].name);
    EXPECT_EQ(dat[i].wae_only, csv[i].wae_only);
    EXPECT_EQ(dat[i].continent, csv[i].continent);
    EXPECT_EQ(dat[i].cq_zone, csv[i].cq_zone);
    EXPECT_EQ(dat[i].itu_zone, csv[i].itu_zone);
    EXPECT_EQ(dat[i].longitude, csv[i].longitude);
    EXPECT_EQ(dat[i].utc_offset, csv[i].utc_offset);
    ASSERT_EQ(dat[i].aliases.size(), csv[i].aliases.size());
    for (size_t a = 0; a < dat[i].aliases.size(); ++a) {
      EXPECT_EQ(dat[i].aliases[a].text, csv[i].aliases[a].text);
      EXPECT_EQ(dat[i].aliases[a].cq_zone, csv[i].aliases[a].cq_zone);
      EXPECT_EQ(dat[i].aliases[a].whole_call, csv[i].aliases[a].whole_call);
    }
  }
  // Tells the layouts apart by content alone: the DAT sample is recognised and the CSV sample is
  // not.
  EXPECT_TRUE(LooksLikeCtyDat(ReadData("cty_small.dat")));
  EXPECT_FALSE(LooksLikeCtyDat(ReadData("cty_small.csv")));
}

TEST(CtyDat, BrokenEntitiesAreSkippedAndTheRestRead) {
  // A DAT entity is a header line of colon-separated fields followed by alias lines that end in
  // ";". "Unended" stops with a comma, and the next header still starts a new entity. "Last" has
  // no ";" before the end of the text.
  const std::string text =
      "Germany:  14:  28:  EU:  51.00:  -10.00:  -1.0:  DL:\n"
      "    DA,DL;\n"
      "Broken:  99:  28:  EU:  51.00:  -10.00:  -1.0:  XX:\n"
      "    XX,XY;\n"
      "Unended:  14:  28:  EU:  51.00:  -10.00:  -1.0:  YY:\n"
      "    YY,\n"
      "Italy:  15:  28:  EU:  42.82:  -12.58:  -1.0:  I:\n"
      "    I;\n"
      "Last:  15:  28:  EU:  42.82:  -12.58:  -1.0:  ZZ:\n"
      "    ZZ\n";
  std::vector<std::string> messages;
  auto entities = ParseCtyDat(text, &messages);
  // The bad zone, the unended list and the missing final ";" each drop only their own entity.
  ASSERT_EQ(entities.size(), 2u);
  EXPECT_EQ(entities[0].primary, "DL");
  EXPECT_EQ(entities[1].primary, "I");
  EXPECT_EQ(messages.size(), 3u);  // CQ zone 99, YY without ";", ZZ without ";"
}

}  // namespace
}  // namespace korvelant
