/*
 * Tests BuildPrefixImport, which turns parsed country entities into three sorted, numbered record
 * lists: prefixes, exceptions for whole calls, and primaries for DXCC primary prefixes that
 * nothing else reaches. The lists are then loaded into a PrefixTable to check lookups through
 * ResolvePrefix and DxccNumberFromPrefixData. AssignDxccNumbers fills in the DXCC numbers of DAT
 * entities, either from CSV entities or from a built-in table alone. The fixture parses and builds
 * from cty_small.csv anew for every test.
 */
#include "suite/prefix_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "suite/prefix_resolver.h"
#include "suite/prefix_table.h"
#include "test_paths.h"

namespace korvelant {
namespace {

std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(KORVELANT_TEST_DATA) + "/radio/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Collects every record whose lookup equals the text exactly, in list order.
std::vector<const PrefixRecord*> All(const std::vector<PrefixRecord>& records,
                                     const std::string& lookup) {
  std::vector<const PrefixRecord*> out;
  for (const auto& r : records) {
    if (r.lookup == lookup) out.push_back(&r);
  }
  return out;
}

class PrefixImportTest : public testing::Test {
 protected:
  void SetUp() override {
    entities_ = ParseCtyCsv(ReadData("cty_small.csv"), nullptr);
    // Only the build's messages are kept. Parse messages are discarded by passing null.
    data_ = BuildPrefixImport(entities_, &messages_);
  }
  std::vector<CountryEntity> entities_;
  PrefixImportData data_;
  std::vector<std::string> messages_;
};

TEST_F(PrefixImportTest, PrefixesCarryTheirEntityAndOverrides) {
  EXPECT_TRUE(messages_.empty());
  auto da = All(data_.prefixes, "DA");
  ASSERT_EQ(da.size(), 1u);
  EXPECT_EQ(da[0]->dxcc, 230);
  EXPECT_EQ(da[0]->dxcc_prefix, "DL");
  EXPECT_EQ(da[0]->name, "Fed. Rep. of Germany");
  EXPECT_FALSE(da[0]->choice);
  // A prefix held by a single entity gets the second id "001".
  EXPECT_EQ(da[0]->second_id, "001");

  auto aa0 = All(data_.prefixes, "AA0");
  ASSERT_EQ(aa0.size(), 1u);
  EXPECT_EQ(aa0[0]->cq_zone, 4);
  EXPECT_EQ(aa0[0]->itu_zone, 7);
  EXPECT_EQ(aa0[0]->dxcc_prefix, "K");

  // A whole-call alias goes to the exceptions list. It carries the entity's DXCC number along with
  // its own overrides.
  auto kg4ab = All(data_.exceptions, "KG4AB");
  ASSERT_EQ(kg4ab.size(), 1u);
  EXPECT_EQ(kg4ab[0]->dxcc, 291);
  EXPECT_EQ(kg4ab[0]->continent, "SA");
  EXPECT_EQ(kg4ab[0]->cq_zone, 5);
  EXPECT_EQ(kg4ab[0]->utc_offset, -300);
  EXPECT_EQ(kg4ab[0]->mark, 0);  // valid for the whole call only
}

TEST_F(PrefixImportTest, WaeAreasKeepTheirCountrysDxcc) {
  auto it9 = All(data_.prefixes, "IT9");
  ASSERT_EQ(it9.size(), 1u);
  EXPECT_EQ(it9[0]->dxcc, 248);
  EXPECT_EQ(it9[0]->dxcc_prefix, "I");
  // special_prefix names the WAE area, while dxcc and dxcc_prefix stay Italy's.
  EXPECT_EQ(it9[0]->special_prefix, "IT9");
  EXPECT_EQ(it9[0]->name, "Sicily");
  // A call listed by both Italy and Sicily becomes one record, the WAE area's.
  auto call = All(data_.exceptions, "IT9ZZZ");
  ASSERT_EQ(call.size(), 1u);
  EXPECT_EQ(call[0]->special_prefix, "IT9");
  EXPECT_EQ(call[0]->dxcc_prefix, "I");
  EXPECT_FALSE(call[0]->choice);
  // Italy's own records have no special prefix.
  EXPECT_EQ(All(data_.prefixes, "I")[0]->special_prefix, "");
}

TEST_F(PrefixImportTest, PrefixOfTwoEntitiesAsksForAChoice) {
  auto kg4 = All(data_.prefixes, "KG4");
  // A prefix listed under two entities becomes two records. Both are flagged for a choice and
  // numbered 001 and 002 in second_id.
  ASSERT_EQ(kg4.size(), 2u);
  EXPECT_TRUE(kg4[0]->choice && kg4[1]->choice);
  EXPECT_EQ(kg4[0]->second_id, "001");
  EXPECT_EQ(kg4[1]->second_id, "002");
  EXPECT_NE(kg4[0]->dxcc, kg4[1]->dxcc);
}

TEST_F(PrefixImportTest, PrimaryPrefixesAreFoundForTheDxccNumber) {
  // With a designator: in the prefix file, reached through the designator pair.
  ASSERT_EQ(All(data_.prefixes, "SV/A").size(), 1u);
  // Without one and no call beginning with it: in the second exception file.
  auto ua = All(data_.primaries, "UA");
  ASSERT_EQ(ua.size(), 1u);
  EXPECT_EQ(ua[0]->dxcc, 54);
  EXPECT_TRUE(All(data_.primaries, "DL").empty());  // DL is a prefix of calls already
  EXPECT_TRUE(All(data_.primaries, "IT9").empty());
}

TEST_F(PrefixImportTest, RecordsAreNumberedPerFileAndSorted) {
  // Within each list, ids run 1, 2, 3 and so on in list order, and lookups never decrease. The
  // comparison is plain std::string ordering.
  for (const auto* records : {&data_.prefixes, &data_.exceptions, &data_.primaries}) {
    for (size_t i = 0; i < records->size(); ++i) {
      EXPECT_EQ((*records)[i].id, static_cast<int32_t>(i + 1));
      if (i > 0) EXPECT_LE((*records)[i - 1].lookup, (*records)[i].lookup);
    }
  }
}

TEST_F(PrefixImportTest, ResolvesThroughTheImportedRecords) {
  PrefixTable table;
  // Prefixes, exceptions and primaries go into the table through their own adders. Each exception
  // list has its own file kind.
  for (const auto& r : data_.prefixes) table.AddPrefix(r);
  for (const auto& r : data_.exceptions) table.AddException(r, ExceptionFile::kPrefee);
  for (const auto& r : data_.primaries) table.AddException(r, ExceptionFile::kPrefes);
  // Both calls end in "/A" and resolve to the same entity, 180, whatever the rest of the call is.
  EXPECT_EQ(ResolvePrefix(table, "SV2ASP/A")->record.dxcc, 180);
  EXPECT_EQ(ResolvePrefix(table, "SV2XYZ/A")->record.dxcc, 180);
  EXPECT_EQ(ResolvePrefix(table, "RA9ABC")->record.dxcc, 54);  // R: European Russia
  EXPECT_EQ(ResolvePrefix(table, "UA0ABC")->record.cq_zone, 19);
  // "UA" and "UA9" give different DXCC numbers, 54 and 15.
  EXPECT_EQ(DxccNumberFromPrefixData(table, "UA"), 54);
  EXPECT_EQ(DxccNumberFromPrefixData(table, "UA9"), 15);
}

TEST(PrefixImport, TooLongTextsAreSkippedWithAMessage) {
  std::vector<std::string> messages;
  auto entities = ParseCtyCsv(
      "DL,Germany,230,EU,14,28,51.00,-10.00,-1.0,DL DL12345 =DL1ABCDEFGHIJKLM =DL1ABC;\n", nullptr);
  auto data = BuildPrefixImport(entities, &messages);
  EXPECT_EQ(data.prefixes.size(), 1u);
  EXPECT_EQ(data.exceptions.size(), 1u);
  EXPECT_EQ(messages.size(), 2u);
}

TEST(PrefixImport, DatNumbersFromCsvOrTable) {
  std::vector<std::string> messages;
  auto dat = ParseCtyDat(ReadData("cty_small.dat"), nullptr);
  auto csv = ParseCtyCsv(ReadData("cty_small.csv"), nullptr);
  auto with_csv = dat;
  // Copies are filled, so dat itself keeps its zero numbers for the second run.
  AssignDxccNumbers(&with_csv, &csv, &messages);
  EXPECT_TRUE(messages.empty());
  for (size_t i = 0; i < csv.size(); ++i) EXPECT_EQ(with_csv[i].dxcc, csv[i].dxcc);

  // From the built-in table alone: DL is entry 230, Italy 248, Guantanamo (KG4) 105; "XX" has
  // no entry but one of its prefixes has; Sicily and the Russian entities find none.
  auto alone = dat;
  AssignDxccNumbers(&alone, nullptr, &messages);
  EXPECT_EQ(alone[0].dxcc, 230);
  EXPECT_EQ(alone[1].dxcc, 248);
  EXPECT_EQ(alone[7].dxcc, 105);
  EXPECT_EQ(alone[8].dxcc, 105);
  EXPECT_EQ(alone[2].dxcc, 0);
  EXPECT_EQ(alone[4].dxcc, 0);
  EXPECT_EQ(alone[5].dxcc, 0);
  // messages is not cleared between the two calls. It was empty after the first, so all three
  // messages come from the table-only run.
  EXPECT_EQ(messages.size(), 3u);
}

}  // namespace
}  // namespace korvelant
