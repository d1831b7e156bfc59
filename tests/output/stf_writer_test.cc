/*
 * Tests the STF export writer in four ways: a whole file compared byte for byte with a stored
 * expected file, single QSO lines built by StfWriter for several contest types, the Claimed
 * summary lines, and the equipment line read from a station file in a temporary directory.
 * WriteStf runs WriteStfFile over an in-memory QSO source and returns the text. HasLineStarting
 * searches that text line by line after it is split at CR LF. The equipment checks need a real
 * directory, so StfStationFile creates one for each test and removes it afterwards.
 */
#include "output/stf_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "memory_log.h"

namespace korvelant::formats {
namespace {

// The default directory "/nonexistent" holds no station file, so the equipment line stays empty
// unless a test passes its own directory.
std::string WriteStf(ExportContext context, std::vector<QsoRecord> log,
                     const std::string& data_directory = "/nonexistent") {
  context.data_directory = data_directory;
  MemoryQsoSource qsos(std::move(log));
  std::ostringstream out;
  EXPECT_TRUE(WriteStfFile(context, qsos, ExportOptions{}, out).ok());
  return out.str();
}

bool HasLineStarting(const std::string& file, const std::string& start) {
  for (const std::string& line : CrLfLines(file)) {
    // rfind with position 0 can only match at the start, so this is a prefix test: "ClaimedMult"
    // matches both "ClaimedMult  3" and "ClaimedMult2 4".
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST(StfFile, NordseeLogByteForByte) {
  EXPECT_EQ(WriteStf(NordseeContext(), NordseeLog()), ExpectedFile("nordsee_I.STF"));
}

std::string Blanks(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

TEST(StfFile, QsoLineRules) {
  struct Case {
    const char* name;
    char type;
    Qso qso;
    std::string line;
  };
  const std::string head = "20081003 0802 80   CW     DL1ABC   ";
  // Placeholders and splits seen in these lines: a missing date, call or mode prints as "-"; band
  // 'p' prints as 5; type '1' turns the first slash of "599001/A/B" into a blank, giving "599 001
  // A/B"; type 'J' fills a missing serial with "-".
  const Case cases[] = {
      {"no date, call or mode",
       'I',
       {1, "", "", "08:02", 'b', "", "59 I01", ""},
       "    -    0802 80    -  - 59  I01" + Blanks(15) + " -   -" + Blanks(15)},
      {"6 cm is band 5",
       'I',
       {1, "DL1ABC", "03.10.2008", "08:02", 'p', "FM", "59", "59"},
       "20081003 0802 5    FM     DL1ABC   59   -" + Blanks(16) + "59   -" + Blanks(15)},
      {"type 1: first slash a blank",
       '1',
       {1, "DL1ABC", "03.10.2008", "08:02", 'b', "CW", "599001/A/B", "599002"},
       head + "599 001 A/B" + Blanks(11) + "599 002" + Blanks(14)},
      {"type J: missing parts as -",
       'J',
       {1, "DL1ABC", "03.10.2008", "08:02", 'b', "CW", "599/X", "599"},
       head + "599 -   X" + Blanks(13) + "599 -   -" + Blanks(12)},
      {"type G: one part, two parts",
       'G',
       {1, "DL1ABC", "03.10.2008", "08:02", 'b', "CW", "599001", "599001/K"},
       head + "599 001 -" + Blanks(13) + "599 001 K" + Blanks(12)},
      {"type O: the name",
       'O',
       {1, "DL1ABC", "03.10.2008", "08:02", 'b', "CW", "599", "599", 0, "", " Hans ;Kiel"},
       head + "599  -" + Blanks(16) + "599  -" + Blanks(15) + " Hans"},
  };
  // The listener case is kept apart because it needs ListenerLog on and a second call set after
  // Make; its expected line has the received report first, then the second call, then the sent
  // report.
  const Case listener = {"listener: received, second call, sent",
                         'I',
                         {1, "DL1ABC", "03.10.2008", "08:02", 'b', "CW", "599I01", "579I05"},
                         head + "579 I05" + Blanks(15) + "DK2XX     599 I01" + Blanks(14)};
  for (const Case& c : cases) {
    ExportContext context = Context(c.type, 1, "DL1NOR", "I01");
    // ListenerLog is forced off so that every case in the table uses the ordinary order of sent
    // before received.
    context.definition.ListenerLog = false;
    const QsoRecord qso = Make(c.qso);
    ListColumns columns;
    MemoryQsoSource qsos({qso});
    // The column widths come from this one QSO, so the padding in each expected line depends only
    // on that case's own texts.
    ASSERT_TRUE(ComputeListColumns(context, qsos, &columns).ok());
    const ListTotals totals;
    const StfHeaderData header;
    std::ostringstream out;
    StfWriter writer(context, columns, totals, header, out);
    EXPECT_EQ(writer.QsoLine(qso), c.line) << c.name;
  }
  ExportContext context = Context(listener.type, 1, "DL1NOR", "I01");
  context.definition.ListenerLog = true;
  QsoRecord qso = Make(listener.qso);
  qso.Set(qso::kCall2, "DK2XX");
  MemoryQsoSource qsos({qso});
  ListColumns columns;
  ASSERT_TRUE(ComputeListColumns(context, qsos, &columns).ok());
  const ListTotals totals;
  const StfHeaderData header;
  std::ostringstream out;
  EXPECT_EQ(StfWriter(context, columns, totals, header, out).QsoLine(qso), listener.line);
}

TEST(StfFile, ClaimedLinesByContestType) {
  // The Nordsee contest captions no extra column: extra column 1 counts nothing, and the claim
  // is the multiplier total the score multiplies by (3).
  ExportContext nordsee = NordseeContext();
  nordsee.evaluation.Set(evaluation::kEvalColumnMulti1, 1, 0);
  const std::string file = WriteStf(nordsee, {});
  EXPECT_TRUE(HasLineStarting(file, "ClaimedMult  3"));
  EXPECT_TRUE(HasLineStarting(file, "ClaimedScore 15"));
  EXPECT_FALSE(HasLineStarting(file, "ClaimedMult2"));
  EXPECT_FALSE(HasLineStarting(file, "ClaimedMult3"));
  EXPECT_TRUE(HasLineStarting(file, "ClaimedQSO   0"));
  // With a captioned extra column 1 the claim is what that column counts.
  ExportContext captioned = nordsee;
  captioned.definition.MultiplierNames[0] = "DOK";
  EXPECT_TRUE(HasLineStarting(WriteStf(captioned, {}), "ClaimedMult  0"));

  // Once extra column 2 holds a count of 4, a ClaimedMult2 line appears; it was absent in the
  // first file.
  nordsee.evaluation.Set(evaluation::kEvalColumnMulti2, 1, 4);
  EXPECT_TRUE(HasLineStarting(WriteStf(nordsee, {}), "ClaimedMult2 4"));

  const std::string agcw = WriteStf(AgcwContext(), {});
  // The AGCW context writes no ClaimedMult line at all, yet it still claims a score.
  EXPECT_FALSE(HasLineStarting(agcw, "ClaimedMult"));
  EXPECT_TRUE(HasLineStarting(agcw, "ClaimedScore 605"));

  // Type '5' writes a ClaimedPts line in place of ClaimedScore.
  const std::string type5 = WriteStf(Context('5', 1, "DL1NOR", "I01"), {});
  EXPECT_FALSE(HasLineStarting(type5, "ClaimedScore"));
  EXPECT_TRUE(HasLineStarting(type5, "ClaimedPts"));
}

TEST(StfFile, ClaimedQsosIsTheHighestQsoNumberOfAContact) {
  std::vector<QsoRecord> log = NordseeLog();
  log.push_back(Marker('b', 9));  // a marker with a higher number does not count
  EXPECT_TRUE(HasLineStarting(WriteStf(NordseeContext(), log), "ClaimedQSO   4"));
}

// Each test gets a fresh directory from mkdtemp, which fills in the XXXXXX inside pattern itself;
// TearDown removes the directory with everything in it.
class StfStationFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvstf.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

TEST_F(StfStationFile, EquipmentLineOfTypesBAndJ) {
  // The file name depends on the contest type and the number passed; type 'I' has no station file
  // and gets an empty path.
  EXPECT_EQ(std::filesystem::path(StfStationFilePath(dir_, 'b', 7)).filename(), "OQRP     7.STN");
  EXPECT_EQ(std::filesystem::path(StfStationFilePath(dir_, 'j', 7)).filename(),
            "mssprint     7.STN");
  EXPECT_EQ(StfStationFilePath(dir_, 'I', 7), "");

  ExportContext oqrp = Context('b', 1, "DL1NOR", "I01");
  oqrp.contest.Set(contest::kExtraNumber, 3);
  // Without a station file the line is empty.
  std::vector<std::string> lines = CrLfLines(WriteStf(oqrp, {}, dir_));
  // Index 20 of the CR LF lines is the equipment line and index 21 is the "Power" line.
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], "Power");

  // The station file's CR LF lines are joined with single blanks; for type 'b' they follow a fixed
  // sentence.
  std::ofstream(StfStationFilePath(dir_, 'b', 7), std::ios::binary) << "TRX 2 W\r\nDipol\r\n";
  lines = CrLfLines(WriteStf(oqrp, {}, dir_));
  EXPECT_EQ(lines[20],
            "Equipment    Im OQRPC habe ich auf dem 80/40/20m-Band mit einem individuellen Unikat "
            "teilgenommen.  TRX 2 W Dipol");

  ExportContext sprint = Context('j', 1, "DL1NOR", "I01");
  std::ofstream(StfStationFilePath(dir_, 'j', 7), std::ios::binary) << "TRX 2 W\r\nDipol\r\n";
  lines = CrLfLines(WriteStf(sprint, {}, dir_));
  // For type 'j' the equipment line is found as the line before "Power" rather than at a fixed
  // index; the ASSERT_NE keeps power - 1 inside the vector.
  const auto power = std::find(lines.begin(), lines.end(), "Power");
  ASSERT_NE(power, lines.begin());
  EXPECT_EQ(*(power - 1), "Equipment    TRX 2 W Dipol");
}

}  // namespace
}  // namespace korvelant::formats
