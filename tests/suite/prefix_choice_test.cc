/*
 * Tests PrefixChoice, the list of DXCC candidates offered when more than one entity matches. Each
 * candidate becomes a row of fixed-width text cells, the Kind picks the explanatory lines, and the
 * number of rows is capped.
 */
#include "suite/prefix_choice.h"

#include <gtest/gtest.h>

namespace korvelant {
namespace {

// Sets only the fields the rows show. Every other field of the record keeps its default.
PrefixRecord Candidate(int dxcc, const char* prefix, int cq, int itu, const char* name,
                       const char* remark = "") {
  PrefixRecord r;
  r.dxcc = dxcc;
  r.dxcc_prefix = prefix;
  r.cq_zone = cq;
  r.itu_zone = itu;
  r.name = name;
  r.remark = remark;
  return r;
}

TEST(PrefixChoice, RowsFillTheirColumns) {
  PrefixChoice choice(PrefixChoice::Kind::kQso,
                      {Candidate(105, "KG4", 8, 11, "Guantanamo Bay"),
                       Candidate(1, "VE", 5, 9, "A country name longer than the column", "WAE"),
                       Candidate(0, "", 0, 0, "")});
  ASSERT_EQ(choice.size(), 3);
  PrefixChoiceRow row = choice.Row(0);
  EXPECT_EQ(row.nr, "105");
  // Cells have fixed widths. The number and the zones are right-aligned in 3 characters, the
  // prefix is left-aligned in 7, the land is padded to 25 and the remark to 20. An empty remark
  // becomes 20 blanks.
  EXPECT_EQ(row.dxcc, "KG4    ");
  EXPECT_EQ(row.cq, "  8");
  EXPECT_EQ(row.itu, " 11");
  EXPECT_EQ(row.land, "Guantanamo Bay           ");
  EXPECT_EQ(row.remark, std::string(20, ' '));
  row = choice.Row(1);
  EXPECT_EQ(row.nr, "  1");
  // A name longer than 25 characters is cut, not wrapped.
  EXPECT_EQ(row.land, "A country name longer tha");
  EXPECT_EQ(row.land.size(), 25u);
  EXPECT_EQ(row.remark, "WAE                 ");
  // A DXCC number or zone of 0 shows as blanks rather than a "0".
  row = choice.Row(2);  // no entity, no zones: blank cells
  EXPECT_EQ(row.nr, "   ");
  EXPECT_EQ(row.cq, "   ");
  // Columns 0 to 5 all have titles. Index 6 lies past the last column and gives an empty string.
  for (int c = 0; c < 6; ++c) EXPECT_STRNE(PrefixChoice::ColumnTitle(c), "");
  EXPECT_STREQ(PrefixChoice::ColumnTitle(4), "Land");
  EXPECT_STREQ(PrefixChoice::ColumnTitle(6), "");
}

TEST(PrefixChoice, TextsDependOnTheKind) {
  // The third argument is the QSO text that qso_text() returns. The prefix kind is built without
  // one.
  PrefixChoice qso(PrefixChoice::Kind::kQso, {}, "DL1ABC 14.03.2009");
  PrefixChoice prefix(PrefixChoice::Kind::kPrefix, {});
  // The two kinds share the line layout but name a different subject, the current call or the
  // prefix.
  EXPECT_EQ(
      qso.Line1(),
      "F\xFCr das aktuelle Rufzeichen stehen mehrere DXCC zur Auswahl. Durch Doppelklick auf");
  EXPECT_EQ(qso.Line2(), "einen der unteren Eintr\xE4ge wird dem QSO ein DXCC zugeordnet.");
  EXPECT_EQ(prefix.Line1(),
            "F\xFCr den Pr\xE4"
            "fix stehen mehrere DXCC zur Auswahl. Durch Doppelklick auf");
  EXPECT_EQ(prefix.Line2(),
            "einen der unteren Eintr\xE4ge wird dem Pr\xE4"
            "fix ein DXCC zugeordnet.");
  EXPECT_EQ(qso.qso_text(), "DL1ABC 14.03.2009");
  EXPECT_STREQ(PrefixChoice::Caption(), "Auswahl DXCC");
  EXPECT_STREQ(PrefixChoice::AcceptCaption(),
               "\xDC"
               "bernehmen");
  EXPECT_STREQ(PrefixChoice::HintLine1(), "Sie k\xF6nnen auch die Pfeiltasten ");
}

TEST(PrefixChoice, AtMostThirtyCandidates) {
  std::vector<PrefixRecord> many(45, Candidate(1, "VE", 5, 9, "Canada"));
  PrefixChoice choice(PrefixChoice::Kind::kPrefix, many);
  // 45 candidates are cut down to kMaxPrefixChoices rows.
  EXPECT_EQ(choice.size(), kMaxPrefixChoices);
}

}  // namespace
}  // namespace korvelant
