// The cover sheet's figures of contest types '8', 'h' and 'i', which it counts from the log
// itself: the longest distance with the locator squares and prefixes worked (type '8'), the DOKs,
// special DOKs and districts per band with the values listed by name (type 'h'), and the QSOs,
// points and contest-wide Naval multipliers of each band (type 'i').
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "memory_log.h"
#include "output/text_lists.h"

namespace korvelant::formats {
namespace {

std::vector<std::string> CoverLines(const ExportContext& context, std::vector<QsoRecord> log) {
  MemoryQsoSource source(std::move(log));
  std::ostringstream out;
  ListLineWriter lines(out, ListFormat::kText);
  EXPECT_TRUE(WriteCoverSheet(context, source, lines).ok());
  return CrLfLines(out.str());
}

// The index of `line` in `lines`, or -1.
int Find(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == line) return static_cast<int>(i);
  }
  return -1;
}

std::string Dump(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "[" + line + "]\n";
  return text;
}

const std::string kIndent = std::string(5, ' ');            // every line of a text file
const std::string kTable = kIndent + std::string(10, ' ');  // the band table and score lines

TEST(CoverSheetFigures, TypeEightNamesTheLongestDistanceAndCountsSquaresAndPrefixes) {
  // Two contacts share the most points: the earlier one is the ODX. The contact without locator
  // adds no square.
  const std::vector<std::string> lines = CoverLines(AgcwContext(), AgcwLog());
  const int odx = Find(lines, kTable + "ODX:              DL2ABC JO31AB 210 km");
  ASSERT_GE(odx, 0) << Dump(lines);
  EXPECT_EQ(lines[odx + 1], kTable + "Locatorfelder:    2");
  EXPECT_EQ(lines[odx + 2], kTable + "Prefixe:          2");
  EXPECT_EQ(lines[odx + 3], kIndent + " ");
  // Between the band table and the final score.
  EXPECT_EQ(lines[odx - 2], kTable + "   Summe  0      605  ");
  EXPECT_EQ(lines[odx + 4], kTable + "Endergebnis: 605 Punkte");

  ExportContext english = AgcwContext();
  english.german = false;
  const std::vector<std::string> en = CoverLines(english, AgcwLog());
  EXPECT_GE(Find(en, kTable + "Locator squares:  2"), 0) << Dump(en);
  EXPECT_GE(Find(en, kTable + "Prefixes:         2"), 0);

  // Without contacts there is no ODX and nothing is counted.
  const std::vector<std::string> empty = CoverLines(AgcwContext(), {});
  EXPECT_GE(Find(empty, kTable + "ODX:              "), 0) << Dump(empty);
  EXPECT_GE(Find(empty, kTable + "Locatorfelder:    0"), 0);
}

// Rheinland-Pfalz activity week (type 'h'), class 1 on 80 m: DOKs, special DOKs and the special
// calls of the contest's value list.
ExportContext ActivityWeek(uint8_t class_number) {
  ExportContext c = Context('h', class_number, "DK1RP", "K01");
  c.contest.Set(contest::kUsesEvaluationRecord, true);
  c.evaluation.Set(evaluation::kEvalQso, 1, 9);
  c.evaluation.Set(evaluation::kEvalPoints, 1, 9);
  c.evaluation.Set(evaluation::kEvalMulti, 1, 8);
  return c;
}

std::vector<QsoRecord> ActivityWeekLog() {
  std::vector<QsoRecord> log;
  int n = 0;
  auto add = [&](const char* call, const char* dok, const char* locator) {
    ++n;
    log.push_back(Make({n, call, "03.10.2008", "08:0" + std::to_string(n % 10), 'b', "SSB",
                        "59 K01", std::string("59 ") + dok, 1, dok, "", locator, "DL"}));
  };
  add("DL1AA", "K05", "JO30AA");
  add("DL1BB", "K05", "JO30BB");  // the same DOK again
  add("DL1CC", "L12", "");
  add("DL1DD", "A22", "JN39CC");
  add("DL1EE", "Z11", "");  // a DOK of the normal form outside the districts
  add("DA0RP", "RP", "");   // a special DOK from a special call
  add("DL0K/P", "DST2008", "");
  add("DL1FF", "", "");  // no DOK
  log.push_back(Marker('b', n));
  add("DF0XX", "K01", "");
  return log;
}

TEST(CoverSheetFigures, TypeHCountsDoksSpecialDoksAndDistrictsAndListsThem) {
  const std::vector<std::string> lines = CoverLines(ActivityWeek(1), ActivityWeekLog());
  const int header = Find(lines, kTable + "    BandQSO   Punkte       DOK   SDOK    Distrikte");
  ASSERT_GE(header, 0) << Dump(lines);
  // DOKs K01, K05, L12, A22, Z11; special DOKs RP, DST2008; districts A and L (K is none in
  // this contest).
  EXPECT_EQ(lines[header + 1], kTable + "    80 m  9        9         5      2            2");
  EXPECT_EQ(lines[header + 2], kTable + "   Summe  9        9         5      2            2");
  EXPECT_GE(Find(lines, kTable + std::string(63, '_')), 0);

  const int listed = Find(lines, kIndent + "Distrikte:  A L");
  ASSERT_GE(listed, 0) << Dump(lines);
  EXPECT_EQ(lines[listed + 1], kIndent + "DOK:        A22 K01 K05 L12 Z11");
  EXPECT_EQ(lines[listed + 2], kIndent + "S-DOK:      DST2008 RP");
  EXPECT_EQ(lines[listed + 3], kIndent + "Loc:        JN39 JO30");
  EXPECT_EQ(lines[listed + 4], kIndent + "Sondercall: DA0RP DL0K");
  // After the declaration, before the signature.
  EXPECT_EQ(lines[listed - 3], kIndent + "Die Angaben des Logs entsprechen der Wahrheit.");
  EXPECT_EQ(lines[listed + 6].rfind(kIndent + "Ort: Norden", 0), 0u);

  // Classes above 3 have no district column.
  const std::vector<std::string> four = CoverLines(ActivityWeek(4), ActivityWeekLog());
  EXPECT_GE(Find(four, kTable + "    BandQSO   Punkte       DOK   SDOK"), 0) << Dump(four);
}

TEST(CoverSheetFigures, TypeHValueListsWrapBeforeTheListWidth) {
  std::vector<QsoRecord> log;
  for (int i = 1; i <= 25; ++i) {
    const std::string dok = (i < 10 ? "A0" : "A") + std::to_string(i);
    log.push_back(
        Make({i, "DL1AA", "03.10.2008", "08:00", 'b', "SSB", "59 K01", "59 " + dok, 1, dok}));
  }
  const std::vector<std::string> lines = CoverLines(ActivityWeek(1), log);
  const int first = Find(lines, kIndent +
                                    "DOK:        A01 A02 A03 A04 A05 A06 A07 A08 A09 A10 A11 "
                                    "A12 A13 A14 A15 A16");
  ASSERT_GE(first, 0) << Dump(lines);
  EXPECT_EQ(lines[first + 1],
            kIndent + std::string(11, ' ') + " A17 A18 A19 A20 A21 A22 A23 A24 A25");
  EXPECT_EQ(lines[first + 2], kIndent + "S-DOK:     ");
}

TEST(CoverSheetFigures, TypeIShowsEachBandsQsosPointsAndTheNavalMultipliersFirstWorkedThere) {
  ExportContext context = Context('i', 1, "DL1NAV", "");
  context.contest.Set(contest::kUsesEvaluationRecord, true);
  // The stored summary puts every contest-wide multiplier under the first band.
  context.evaluation.Set(evaluation::kEvalQso, 1, 3);
  context.evaluation.Set(evaluation::kEvalPoints, 1, 6);
  context.evaluation.Set(evaluation::kEvalMulti, 1, 3);
  context.evaluation.Set(evaluation::kEvalQso, 2, 3);
  context.evaluation.Set(evaluation::kEvalPoints, 2, 7);
  auto naval = [](int n, const char* call, char band, const char* exchange, uint16_t points) {
    QsoRecord q = Make({n, call, "03.10.2008", "08:0" + std::to_string(n), band, "CW", "599001",
                        std::string("599") + exchange, points});
    q.Set(qso::kCall2, exchange);
    return q;
  };
  const std::vector<QsoRecord> log = {
      naval(1, "DL0MF", 'b', "MF123", 2),
      naval(2, "DA0NF", 'b', "NF45", 2),
      naval(3, "DL2AB", 'b', "001", 2),  // a serial number: no Naval member
      Marker('c', 3),
      naval(4, "DL0MF", 'c', "MF123", 2),  // worked before, on 80 m
      naval(5, "DK0RN", 'c', "RN77", 3),
      naval(6, "DL3CD", 'c', "002", 2),
  };
  const std::vector<std::string> lines = CoverLines(context, log);
  const int header = Find(lines, kTable + "    BandQSO   Punkte     Naval");
  ASSERT_GE(header, 0) << Dump(lines);
  EXPECT_EQ(lines[header + 1], kTable + "    80 m  3        6         2");
  EXPECT_EQ(lines[header + 2], kTable + "    40 m  3        7         1");
  EXPECT_EQ(lines[header + 3], kTable + "    15 m  0        0         0");  // the list order
  EXPECT_EQ(lines[header + 6], kTable + "   Summe  6       13         3");
  EXPECT_EQ(lines[header + 8], kTable + "Endergebnis: 13 Punkte x 3 Multi = 39 Punkte");
}

}  // namespace
}  // namespace korvelant::formats
