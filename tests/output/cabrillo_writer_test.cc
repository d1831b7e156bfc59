/*
 * Checks the Cabrillo export through WriteCabrillo, which runs the file writer over an in-memory
 * QSO source with default options and expects success. The fixture log must match the golden file
 * byte for byte. The header changes with the station data and the contest's score rule, and extra
 * columns and listener logs change the QSO line layout. A failing walk of the source returns its
 * error code from the writer.
 */
#include "output/cabrillo_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "memory_log.h"

namespace korvelant::formats {
namespace {

std::string WriteCabrillo(const ExportContext& context, std::vector<QsoRecord> log) {
  MemoryQsoSource qsos(std::move(log));
  std::ostringstream out;
  EXPECT_TRUE(WriteCabrilloFile(context, qsos, ExportOptions{}, out).ok());
  return out.str();
}

TEST(CabrilloFile, NordseeLogByteForByte) {
  EXPECT_EQ(WriteCabrillo(NordseeContext(), NordseeLog()), ExpectedFile("nordsee_I.CAB"));
}

TEST(CabrilloFile, EmptyLogWritesTheNineHeaderLinesAndTheEnd) {
  const std::vector<std::string> lines = CrLfLines(WriteCabrillo(NordseeContext(), {}));
  // Nine header lines, then END-OF-LOG with no QSO line between.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[8], "START-OF-LOG:");
  EXPECT_EQ(lines[9], "END-OF-LOG:");
}

TEST(CabrilloFile, WithoutOwnCountryTwoAddressLines) {
  ExportContext context = NordseeContext();
  context.station.country = "";
  const std::vector<std::string> lines = CrLfLines(WriteCabrillo(context, {}));
  // Without a country only two ADDRESS lines are written, so the empty log has nine lines.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[4], "ADDRESS: \"Deichstr. 5\"");
  EXPECT_EQ(lines[5], "ADDRESS: \"26506 Norden\"");
  EXPECT_EQ(lines[6], "CREATED-BY: Korvelant KW Nordsee Version 2008-1.0");
}

// The claimed score follows the contest's rule: a contest without multipliers claims its points,
// not points x 0.
TEST(CabrilloFile, ClaimedScoreFollowsTheScoreRule) {
  struct Case {
    const char* name;
    ExportContext context;
    const char* line;
  };
  ExportContext per_band = NordseeContext();
  per_band.definition.ScorePerBand = true;
  per_band.evaluation.Set(evaluation::kEvalPoints, 2,
                          4);  // a band without multipliers adds its points
  ExportContext point_sum = NordseeContext();
  point_sum.definition.ScoreIsPointSum = true;
  const Case cases[] = {
      {"no multipliers", AgcwContext(), "CLAIMED-SCORE:605"},
      {"points x multipliers", NordseeContext(), "CLAIMED-SCORE:15"},
      {"per band", per_band, "CLAIMED-SCORE:19"},
      {"point sum", point_sum, "CLAIMED-SCORE:5"},
  };
  for (const Case& c : cases) {
    // The claimed score sits on the second line of the file.
    EXPECT_EQ(CrLfLines(WriteCabrillo(c.context, {}))[1], c.line) << c.name;
  }
}

TEST(CabrilloFile, ExtraColumnsAndListenerOrder) {
  ExportContext context = NordseeContext();
  context.definition.MultiplierNames[0] = "DOK";
  context.definition.ListenerLog = true;
  QsoRecord qso =
      Make({1, "DL1ABC", "03.10.2008", "08:02", 'b', "SSB", "59 I01", "59 I05", 1, "I05", "Hans;"});
  qso.Set(qso::kNewMultiMark1, "I05");
  qso.Set(qso::kCall2, "DK2XX");
  const std::vector<std::string> lines = CrLfLines(WriteCabrillo(context, {qso}));
  // One QSO between the nine header lines and END-OF-LOG makes eleven lines, so the QSO line is at
  // index 9.
  ASSERT_EQ(lines.size(), 11u);
  // received report, second call (9 wide), sent report; the extra column 1 is 5 wide (its
  // longest value plus 2).
  EXPECT_EQ(lines[9],
            "     031008 08:02 DL1ABC   80   SSB    59  I05   DK2XX     59  I01   I05   1 Hans");
}

TEST(CabrilloFile, StorageErrorOfTheWalkIsReturned) {
  MemoryQsoSource qsos(NordseeLog());
  qsos.FailWalk(2, 10);
  std::ostringstream out;
  // The error value 10 set on the source comes back from the writer unchanged.
  EXPECT_EQ(WriteCabrilloFile(NordseeContext(), qsos, ExportOptions{}, out).error(), 10);
}

}  // namespace
}  // namespace korvelant::formats
