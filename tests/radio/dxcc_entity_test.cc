/*
 * Checks the built-in DXCC entity table and the lookup of entity numbers by prefix. A prefix found
 * in the table is final; special prefixes and table misses are asked of the prefix data, which may
 * be passed in or installed globally. FakePrefixData records each prefix it is asked for, so the
 * tests can see which lookups reach it.
 */
#include "radio/dxcc_entity.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace korvelant {
namespace {

// Every entry from 1 to kDxccEntityCount is padded to kDxccPrefixWidth and 120 of them are blank;
// numbers outside the range, such as 0 and -1, give an empty prefix.
TEST(DxccEntityTable, HoldsFiveCharacterEntriesWithTheNumberedGaps) {
  const auto& table = DxccEntityTable();
  int filled = 0;
  for (int n = 1; n <= kDxccEntityCount; ++n) {
    EXPECT_EQ(table[n].size(), kDxccPrefixWidth) << n;
    if (!DxccEntityPrefix(n).empty()) ++filled;
  }
  EXPECT_EQ(filled, kDxccEntityCount - 120);
  struct Case {
    int n;
    const char* prefix;
  };
  const Case cases[] = {{1, "VE"},    {15, "RA-AS"},  {24, "3Y/B"},  {73, ""},
                        {81, "DLDM"}, {228, "HK0SB"}, {230, "DL"},   {290, ""},
                        {291, "K"},   {460, "3D2/R"}, {513, "VP6D"}, {514, "4O"},
                        {516, "FJ"},  {0, ""},        {517, ""},     {-1, ""}};
  for (const auto& c : cases) EXPECT_EQ(DxccEntityPrefix(c.n), c.prefix) << c.n;
  EXPECT_EQ(table[230], "DL   ");
}

// Records which prefixes were asked for, and knows a few.
class FakePrefixData : public DxccPrefixData {
 public:
  // Notes each prefix before looking it up, so misses are recorded too.
  std::optional<int> EntityNumberOf(std::string_view prefix) override {
    asked.emplace_back(prefix);
    auto it = known.find(std::string(prefix));
    if (it == known.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, int> known;
  std::vector<std::string> asked;
};

TEST(DxccNumberOf, SpecialPrefixesAndTheBuiltInTable) {
  struct Case {
    const char* prefix;
    const char* number;
  };
  // Blanks around a prefix are trimmed but case is not folded, and blank or unknown prefixes give
  // an empty string.
  const Case cases[] = {
      {"DL", "230"},  {" DL\t", "230"}, {"VE", "1"},      {"3Y0", "199"},
      {"3Y5", "24"},  {"IS", "225"},    {"RA1346", "54"}, {"FO", "175"},
      {"FO/C", "36"}, {"OE", "206"},    {"FJ", "516"},    {"", ""},
      {"  ", ""},     {"ZZZ", ""},      {"dl", ""},  // prefixes are compared as given
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DxccNumberOf(c.prefix, nullptr), c.number) << '"' << c.prefix << '"';
  }
}

TEST(DxccNumberOf, PrefixDataAnswerAfterSpecialPrefixesAndTableMisses) {
  FakePrefixData data;
  data.known = {{"IS", 25}, {"DL", 999}, {"ZZ", 7}, {"3Y0", 199}};
  // A table hit is final: the prefix data are not asked.
  EXPECT_EQ(DxccNumberOf("DL", &data), "230");
  EXPECT_TRUE(data.asked.empty());
  // After a special prefix the prefix data win, written in three positions.
  EXPECT_EQ(DxccNumberOf("IS", &data), " 25");
  EXPECT_EQ(DxccNumberOf("3Y0", &data), "199");
  // A special prefix the data do not know keeps its number.
  EXPECT_EQ(DxccNumberOf("ZB", &data), "233");
  // A table miss.
  EXPECT_EQ(DxccNumberOf(" ZZ ", &data), "  7");
  EXPECT_EQ(DxccNumberOf("QQ", &data), "");
  // The order shows DL never reached the data and ZZ arrived trimmed.
  EXPECT_EQ(data.asked, (std::vector<std::string>{"IS", "3Y0", "ZB", "ZZ", "QQ"}));
}

TEST(DxccNumberOf, UsesTheInstalledPrefixData) {
  FakePrefixData data;
  data.known = {{"IS", 25}};
  EXPECT_EQ(DxccNumberOf("IS"), "225");
  // InstallDxccPrefixData returns the data installed before, which the test puts back so later
  // tests see the default.
  DxccPrefixData* previous = InstallDxccPrefixData(&data);
  EXPECT_EQ(InstalledDxccPrefixData(), &data);
  EXPECT_EQ(DxccNumberOf("IS"), " 25");
  InstallDxccPrefixData(previous);
  EXPECT_EQ(DxccNumberOf("IS"), "225");
}

}  // namespace
}  // namespace korvelant
