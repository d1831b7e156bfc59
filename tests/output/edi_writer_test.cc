/*
 * Checks the EDI file writer: the whole AGCW file byte for byte, the header counts, single QSO
 * lines and the statistics that feed the header. WriteEdi runs WriteEdiFile over an in-memory log
 * and passes an edited participant only when a test gives one. The statistics are gathered in a
 * walk of their own before anything is written.
 */
#include "output/edi_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "memory_log.h"

namespace korvelant::formats {
namespace {

std::string WriteEdi(const ExportContext& context, std::vector<QsoRecord> log,
                     const EdiParticipant* participant = nullptr) {
  MemoryQsoSource qsos(std::move(log));
  ExportOptions options;
  options.edi_participant = participant;
  std::ostringstream out;
  EXPECT_TRUE(WriteEdiFile(context, qsos, options, out).ok());
  return out.str();
}

// A line of the header by its key ("CQSOs="), or "(missing)".
std::string HeaderLine(const std::string& file, const std::string& key) {
  // Only the start of a line is compared, so "CQSOs=" finds the line whatever values follow it,
  // and the first match wins.
  for (const std::string& line : CrLfLines(file)) {
    if (line.rfind(key, 0) == 0) return line;
  }
  return "(missing)";
}

TEST(EdiFile, AgcwLogByteForByte) {
  const ExportContext context = AgcwContext();
  EdiParticipant p = OpenEdiParticipant(context.contest, context.definition, context.station);
  ASSERT_TRUE(SetEdiField(p, "rtrx", "IC-9700"));
  ASSERT_TRUE(SetEdiField(p, "rant", "9el Yagi"));
  ASSERT_TRUE(SetEdiField(p, "rpower", "5"));
  ASSERT_TRUE(SetEdiField(p, "remail", "dl1nor@example.org"));
  // The remarks hold the escape text, which SetEdiField turns into a line break before the file is
  // written.
  ASSERT_TRUE(SetEdiField(p, "rremarks", "Erster Test\\nZweite Zeile"));
  EXPECT_EQ(WriteEdi(context, AgcwLog(), &p), ExpectedFile("agcw_8.EDI"));
}

// The declared number of QSOs is the number of QSO lines: band-change markers are no contacts.
TEST(EdiFile, DeclaredCountMatchesTheRecordsWritten) {
  std::vector<QsoRecord> log = AgcwLog();
  // A band-change marker after the last contact must change neither the declared count nor the
  // number of record lines.
  log.push_back(Marker('k', 4));
  const std::string file = WriteEdi(AgcwContext(), log);
  EXPECT_EQ(HeaderLine(file, "CQSOs="), "CQSOs=4;1");
  EXPECT_EQ(HeaderLine(file, "[QSORecords;"), "[QSORecords;4]");
  const std::vector<std::string> lines = CrLfLines(file);
  size_t records = 0;
  // Every line after "[QSORecords;4]" counts as a record line, so this yields 4 only if the writer
  // adds nothing after the QSO lines.
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == "[QSORecords;4]") records = lines.size() - i - 1;
  }
  EXPECT_EQ(records, 4u);
}

TEST(EdiFile, EmptyLogAndMissingEndDate) {
  ExportContext context = AgcwContext();
  // With no end date and no contacts, the header shows zeros, an empty ODX field, and the record
  // section header is the last line.
  context.contest.Set(contest::kEndDate, 0);
  const std::string file = WriteEdi(context, {});
  EXPECT_EQ(HeaderLine(file, "TDate="), "TDate=0;0");
  EXPECT_EQ(HeaderLine(file, "CQSOs="), "CQSOs=0;1");
  EXPECT_EQ(HeaderLine(file, "CODXC="), "CODXC=");
  EXPECT_EQ(HeaderLine(file, "CWWLs="), "CWWLs=0;0;1");
  EXPECT_EQ(CrLfLines(file).back(), "[QSORecords;0]");
}

TEST(EdiQsoLine, ReportFieldsAndExchange) {
  struct Case {
    const char* received;
    const char* mode;
    const char* expected;
  };
  // The received report splits into a three-character report (so "59 003" keeps "59 " and leaves
  // "003"), the serial up to the first "/", and the class letter after it; the mode becomes a
  // digit as the cases show.
  const Case cases[] = {
      {"599012/B", "CW", "081003;1705;DL2ABC;2;599;001;599;012;B;JO31AB;7;;;;"},
      {"599012", "SSB", "081003;1705;DL2ABC;1;599;001;599;012;;JO31AB;7;;;;"},
      // An empty part after the first "/" gives an empty exchange, not the second "/".
      {"599012//JO31AB", "AM", "081003;1705;DL2ABC;5;599;001;599;012;;JO31AB;7;;;;"},
      {"599012/", "RTTY", "081003;1705;DL2ABC;7;599;001;599;012;;JO31AB;7;;;;"},
      {"59 003", "FM", "081003;1705;DL2ABC;6;599;001;59 ;003;;JO31AB;7;;;;"},
      {"59", "PR", "081003;1705;DL2ABC;0;599;001;59;;;JO31AB;7;;;;"},
  };
  for (const Case& c : cases) {
    const QsoRecord qso = Make({1, "DL2ABC", "03.10.2008", "17:05", 'k', c.mode, "599001",
                                c.received, 7, "", "", "JO31AB"});
    EXPECT_EQ(EdiQsoLine(qso), c.expected) << c.received;
  }
}

// Unlike the cover sheet count, DK4GHI's empty locator is counted as a square of its own, so
// three; DL2ABC and DL3DEF both score 210, and the earlier entry is the ODX.
TEST(EdiStatistics, SquaresPrefixesAndOdx) {
  EdiStatistics s;
  for (const QsoRecord& qso : AgcwLog()) s.Add(qso);
  EXPECT_EQ(s.QsoCount(), 4);
  EXPECT_EQ(s.LocatorSquares(), 3);  // JO31, JO55 and the empty locator
  EXPECT_EQ(s.Prefixes(), 2);
  EXPECT_EQ(s.OdxText(), "DL2ABC;JO31AB;210");  // the first of two with 210 points
}

TEST(EdiFile, StorageErrorOfTheStatisticsWalkWritesNothing) {
  MemoryQsoSource qsos(AgcwLog());
  // The first walk, the statistics walk, reports error 10 after its records; the writer returns
  // that error, and the stream stays empty because nothing is written before the statistics are
  // complete.
  qsos.FailWalk(1, 10);
  std::ostringstream out;
  EXPECT_EQ(WriteEdiFile(AgcwContext(), qsos, ExportOptions{}, out).error(), 10);
  EXPECT_TRUE(out.str().empty());
}

}  // namespace
}  // namespace korvelant::formats
