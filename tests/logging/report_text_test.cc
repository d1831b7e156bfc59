/*
 * Tests the report text that ComposeReport builds from four entry parts and that SplitReport takes
 * apart again, with table-driven cases in each direction and a round trip through a QsoRecord's
 * received report. The cases fix the layout: a signal report of exactly three characters, part 2
 * straight after it, and parts 3 and 4 each after a slash only when something follows. The whole
 * text is cut at twenty characters.
 */
#include "logging/report_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "logging/qso_record.h"

namespace korvelant {
namespace {

struct ComposeCase {
  ReportParts parts;
  const char* text;
};

// Lets gtest print a failing case as its expected text instead of the raw bytes of the struct.
void PrintTo(const ComposeCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class Compose : public testing::TestWithParam<ComposeCase> {};

TEST_P(Compose, BuildsTheReportText) {
  EXPECT_EQ(ComposeReport(GetParam().parts), GetParam().text);
}

// A short signal report is padded with blanks to three characters and a long one is cut, so
// all-empty parts give three blanks. The last two cases sit at the limit: 3 + 4 + 1 + 8 + 1 + 3 =
// 20 characters fit, and a fourth character of part 4 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Parts, Compose,
    testing::Values(
        ComposeCase{{"599", "001", "", "B"}, "599001//B"},
        ComposeCase{{"599", "1", "", "X"}, "5991//X"},  // the empty part 3 keeps its place
        ComposeCase{{"59", "A01", "", ""}, "59 A01"},   // padded to three characters
        ComposeCase{{"59 ", "A01", "", ""}, "59 A01"},
        ComposeCase{{"599", "001", "I01", ""}, "599001/I01"},
        ComposeCase{{"599", "001", "I01", "JO43"}, "599001/I01/JO43"},
        ComposeCase{{"599", "", "I01", ""}, "599/I01"},  // empty part 2, part 3 still after "/"
        ComposeCase{{"599", "", "", ""}, "599"}, ComposeCase{{"", "", "", ""}, "   "},
        ComposeCase{{"5999", "001", "", ""}, "599001"},  // signal report cut to three
        ComposeCase{{"599", "0001", "ABCDEFGH", "XYZ"}, "5990001/ABCDEFGH/XYZ"},     // 20
        ComposeCase{{"599", "0001", "ABCDEFGH", "WXYZ"}, "5990001/ABCDEFGH/WXY"}));  // cut

struct SplitCase {
  const char* text;
  ReportParts parts;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, GivesTheEntryFields) {
  const ReportParts parts = SplitReport(GetParam().text);
  const ReportParts& want = GetParam().parts;
  EXPECT_EQ(parts.signal, want.signal);
  EXPECT_EQ(parts.part2, want.part2);
  EXPECT_EQ(parts.part3, want.part3);
  EXPECT_EQ(parts.part4, want.part4);
}

// The signal report is the first three characters as they stand, so "59 A01" keeps its blank. Part
// 2 runs up to the first slash, and part 4 takes everything after the second slash, further
// slashes included.
INSTANTIATE_TEST_SUITE_P(
    Texts, Split,
    testing::Values(SplitCase{"59 A01", {"59 ", "A01", "", ""}},
                    SplitCase{"599001//B", {"599", "001", "", "B"}},
                    SplitCase{"5991//X", {"599", "1", "", "X"}},
                    SplitCase{"599001/I01", {"599", "001", "I01", ""}},
                    SplitCase{"599001/I01/JO43", {"599", "001", "I01", "JO43"}},
                    SplitCase{"599001/I01/JO43/x", {"599", "001", "I01", "JO43/x"}},
                    SplitCase{"599/I01", {"599", "", "I01", ""}},
                    SplitCase{"599", {"599", "", "", ""}}, SplitCase{"59", {"59", "", "", ""}},
                    SplitCase{"", {"", "", "", ""}}));

TEST(ReportRoundTrip, EntryFieldsSurviveTheRecord) {
  // Entry fields -> report text -> the four fields of the record -> report text -> entry fields.
  for (const ReportParts& parts :
       {ReportParts{"59 ", "A01", "", ""}, ReportParts{"599", "1", "", "X"},
        ReportParts{"599", "001", "I01", "JO43AB"}, ReportParts{"599", "12", "", ""}}) {
    QsoRecord r;
    r.WriteReport(QsoReport::kReceived, ComposeReport(parts));
    // Whole ReportParts are compared, so the padded signal "59 " and the empty part 3 before "X"
    // must come back through the record exactly as they went in.
    EXPECT_EQ(SplitReport(r.ReadReport(QsoReport::kReceived)), parts) << ComposeReport(parts);
  }
}

}  // namespace
}  // namespace korvelant
