// The text lists and the CSV file of a stored contest, byte for byte against hand-written files,
// and the same lists drawn on paper with their page rules.
#include "output/text_lists.h"

#include <gtest/gtest.h>

#include <sstream>

#include "output/csv_writer.h"
#include "output/export_writer.h"
#include "output_fixture.h"

namespace korvelant {
namespace {

using testing::Expected;
using testing::MakeContest;
using testing::MakeMarker;
using testing::MakeQso;
using testing::OutputFixture;

// The short-wave activity day of district Nordsee (type 'I', class "A: 80 m"): DOKs, a special
// station, a call from abroad, names and places, a 12-character call, a band-change marker and a
// contact without date on another band.
class NordseeLog : public OutputFixture {
 protected:
  // The score lines of these lists come from the stored evaluation values, not from counting
  // contacts. They agree with the contacts anyway: five contacts around one band-change marker,
  // and points 2+2+1+1+2 = 8. The paper list shows the product of 3 multipliers and 8 points as
  // "24 Punkte".
  void SetUp() override {
    OutputFixture::SetUp();
    StoreSettings({});
    EvaluationRecord evaluation;
    evaluation.Set(evaluation::kEvalQso, 1, 5);
    evaluation.Set(evaluation::kEvalPoints, 1, 8);
    evaluation.Set(evaluation::kEvalMulti, 1, 3);
    evaluation.Set(evaluation::kEvalColumnMulti1, 1, 3);
    // DL1NOR is the call in every list title, and I01 is the DOK in every sent report ("59 I01").
    ContestRecord contest = MakeContest('I', 1, "DL1NOR", "I01");
    // With this flag set, the stored evaluation record is taken along with the contest; the
    // expected files carry its totals.
    contest.Set(contest::kUsesEvaluationRecord, true);
    number_ = StoreContest(contest, evaluation);
    std::vector<QsoRecord> qsos = {
        MakeQso({"DL1ABC", "03.10.2008", "08:01", 'b', "SSB", "59 I01", "59 I05", 2, "I05",
                 "Hans;Bremen"}),
        MakeMarker('b'),
        MakeQso({"DF0NOR", "03.10.2008", "08:05", 'b', "CW", "599I01", "599Z02", 2, "Z02", "Club"}),
        MakeQso({"OE3XYZ", "03.10.2008", "08:07", 'b', "SSB", "59 I01", "59 ", 1, "", ";Wien"}),
        MakeQso({"DL2AAAAAA/MM", "03.10.2008", "08:10", 'b', "SSB", "59 I01", "59 L12", 1, "L12",
                 "Eva;Kiel"}),
        MakeQso({"DL3ZZ", "", "08:12", 'c', "CW", "599I01", "599I12", 2, "I12", ""}),
    };
    // The band sequence counts only band 'b' contacts, in stored order: DL1ABC 1, DF0NOR 2, OE3XYZ
    // 3, DL2AAAAAA/MM 4. The marker is skipped, and DL3ZZ on band 'c' gets 1. This is separate
    // from the list's Nr column. That column counts stored positions, marker included, so the
    // paper list numbers the contacts 1, 3, 4, 5, 6.
    int seq_b = 0;
    for (QsoRecord& q : qsos) {
      if (!q.IsQsyMarker()) q.Set(qso::kBandSeqB, q.Get(qso::kBand) == 'b' ? ++seq_b : 1);
    }
    StoreQsos(number_, qsos);
  }

  // Writes one export kind of the stored contest into a string with default options. The test
  // fails if the status is not ok or nothing was written. The returned bytes are compared
  // unchanged, CR and single-byte umlauts included.
  std::string Write(ExportKind kind) {
    ExportSource& source = Open(number_);
    std::ostringstream out;
    bool written = false;
    FileStatus s = WriteExportFile(kind, source.context(), source.qsos(), {}, out, &written);
    EXPECT_TRUE(s.ok()) << s.error();
    EXPECT_TRUE(written);
    return out.str();
  }

  // The contest number StoreContest handed out; each Write and Open finds the contest by it.
  int32_t number_ = 0;
};

TEST_F(NordseeLog, QsoListFileMatchesByteForByte) {
  EXPECT_EQ(Write(ExportKind::kQsoListFile), Expected("nordsee_qso_list.ALL"));
}

TEST_F(NordseeLog, CsvFileMatchesByteForByte) {
  EXPECT_EQ(Write(ExportKind::kCsv), Expected("nordsee.CSV"));
}

TEST_F(NordseeLog, BandListTakesTheDefinitionsBandsOnly) {
  EXPECT_EQ(Write(ExportKind::kBandListFile), Expected("nordsee.BND"));
}

TEST_F(NordseeLog, CoverSheetFileMatchesByteForByte) {
  EXPECT_EQ(Write(ExportKind::kCoverFile), Expected("nordsee_cover.SUM"));
}

// The total file is the cover sheet and the QSO list back to back, with no byte between them.
TEST_F(NordseeLog, TotalFileIsCoverSheetThenQsoList) {
  EXPECT_EQ(Write(ExportKind::kTotalFile),
            Expected("nordsee_cover.SUM") + Expected("nordsee_qso_list.ALL"));
}

// Every file kind must end in CRLF and hold no LF without a CR before it. The ASSERT_GT keeps an
// LF at position 0 from reading before the string.
TEST_F(NordseeLog, FilesAreWindows1252WithCrLfOnly) {
  for (ExportKind kind : {ExportKind::kQsoListFile, ExportKind::kCsv, ExportKind::kCoverFile,
                          ExportKind::kBandListFile, ExportKind::kMultiListFile}) {
    const std::string bytes = Write(kind);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n') {
        ASSERT_GT(i, 0u);
        EXPECT_EQ(bytes[i - 1], '\r') << "bare LF at " << i;
      }
    }
    // "ä" of the contest name is the single byte E4, never UTF-8.
    EXPECT_EQ(bytes.find("\xC3\xA4"), std::string::npos);
  }
}

// Each multiplier value appears once, sorted, with one column per band of the definition. Here
// band 'b' is 80 m. I05, L12 and Z02 were worked on 80 m and get "x". I12 came only from DL3ZZ on
// band 'c' (40 m), so its 80 m cell is ".". OE3XYZ sent no DOK and adds no line.
TEST_F(NordseeLog, MultiplierCheckListListsEachDistrictValueOnce) {
  const std::string text = Write(ExportKind::kMultiListFile);
  EXPECT_EQ(text,
            "      Multiplier Check List   DL1NOR\r\n"
            "      \r\n"
            "     Multi   80m  \r\n"
            "     I05       x  \r\n"
            "     I12       .  \r\n"
            "     L12       x  \r\n"
            "     Z02       x  \r\n");
}

// The Bayern-Ost-Contest on 2 m (type 'U', class "C - VHF"): two named extra columns (DOK and
// locator), reports with several exchange parts, kind totals in the score, an English cover sheet.
class BayernOstVhfLog : public OutputFixture {
 protected:
  // The station is not German, so the cover sheet comes out in English.
  void SetUp() override {
    OutputFixture::SetUp();
    testing::StationSpec station;
    station.german = false;
    StoreSettings(station);
    EvaluationRecord evaluation;
    // The totals agree with the contacts: 10+30+12 = 52 points. The multiplier total 3 is the two
    // column counts added, 1+2.
    evaluation.Set(evaluation::kEvalQso, 1, 3);
    evaluation.Set(evaluation::kEvalPoints, 1, 52);
    evaluation.Set(evaluation::kEvalMulti, 1, 3);
    evaluation.Set(evaluation::kEvalColumnMulti1, 1, 1);
    evaluation.Set(evaluation::kEvalColumnMulti2, 1, 2);
    ContestRecord contest = MakeContest('U', 3, "DK2UUU", "U15");
    contest.Set(contest::kUsesEvaluationRecord, true);
    number_ = StoreContest(contest, evaluation);
    QsoRecord first = MakeQso({"DL1AAA", "18.10.2009", "07:05", 'k', "FM", "59 U15/JO50",
                               "59 B12/JN59", 10, "B12", "", "", "B12"});
    // Only the first two contacts carry a new-multiplier mark for the second extra column (the
    // locator); the third carries none.
    first.Set(qso::kNewMultiMark2, "JN59");
    QsoRecord second = MakeQso(
        {"OK1XYZ", "18.10.2009", "07:10", 'k', "SSB", "59 U15/JO50", "59 /JO60", 30, "", ""});
    second.Set(qso::kNewMultiMark2, "JO60");
    QsoRecord third = MakeQso(
        {"DL5ZZZ", "18.10.2009", "07:20", 'k', "CW", "599U15/JO50", "599U07/JN69", 12, "U07", ""});
    StoreQsos(number_, {first, second, third});
  }

  // Same as the Nordsee Write, but without streaming the error text on failure.
  std::string Write(ExportKind kind) {
    ExportSource& source = Open(number_);
    std::ostringstream out;
    bool written = false;
    EXPECT_TRUE(WriteExportFile(kind, source.context(), source.qsos(), {}, out, &written).ok());
    EXPECT_TRUE(written);
    return out.str();
  }

  int32_t number_ = 0;
};

TEST_F(BayernOstVhfLog, QsoListWithExtraColumnsAndKindTotals) {
  EXPECT_EQ(Write(ExportKind::kQsoListFile), Expected("bayern_ost_vhf.ALL"));
}

TEST_F(BayernOstVhfLog, CsvWithExtraColumns) {
  EXPECT_EQ(Write(ExportKind::kCsv), Expected("bayern_ost_vhf.CSV"));
}

TEST_F(BayernOstVhfLog, EnglishCoverSheetWithMultiplierColumns) {
  EXPECT_EQ(Write(ExportKind::kCoverFile), Expected("bayern_ost_vhf_english.SUM"));
}

// ---- Paper ------------------------------------------------------------------------------------

// The recording surface: 600 pixels per inch; Courier New 9 point is 90 pixels high and 45 wide,
// a line 99 pixels; margin 330 pixels, first line at 236. The title fills all 77 characters of
// its width, so the page number stands two characters after it (330 + 79 x 45).
TEST_F(NordseeLog, PaperQsoListRepeatsTitleAndHeaderOnEveryPage) {
  // Each page opens with the bold title and page number, a blank line and the header. That leaves
  // three body lines below 830 pixels. Page 1 holds Nr 1, 3 and 4; the marker at Nr 2 prints
  // nothing. Page 2 holds 5 and 6. The score needs four lines and only one is left, so it moves to
  // page 3. Its last line, 3 x 8 = 24, reaches page 4.
  ExportSource& source = Open(number_);
  // Room for the first line at 236 and five more: lines at 236, 335, ..., 731.
  RecordingPrintSurface surface(236 + 6 * 99);
  bool written = false;
  ASSERT_TRUE(
      PrintExport(ExportKind::kPaperQsoList, source.context(), source.qsos(), surface, &written)
          .ok());
  ASSERT_TRUE(written);
  // Each drawing call of the surface is recorded as one string in call order: begin, font, text
  // with x and y, page, end.
  const std::vector<std::string>& calls = surface.calls();
  const std::string title =
      "Kurzwellenaktivit\xE4tstag des Distriktes Nordsee  -  QSO-Liste     CALL: DL1NOR";
  const std::vector<std::string> expected = {
      "begin Kurzwellenaktivit\xE4tstag des Distriktes Nordsee",
      "font Courier New 9",
      "font Courier New 9 bold",
      "text 330 236 " + title,
      "text 3885 236 Page :   1",
      "font Courier New 9",
      "text 330 335  ",
      "text 330 434 Nr   DATE   UTC  CALL           BAND MODE   SENT      RCVD      P Name/QTH",
      "text 330 533    1 031008 0801 DL1ABC         80   SSB    59  I01   59  I05   2 Hans/Bremen",
      "text 330 632    3 031008 0805 DF0NOR         80   CW     599 I01   599 Z02   2 Club",
      "text 330 731    4 031008 0807 OE3XYZ         80   SSB    59  I01   59        1 ",
      "page",
      "font Courier New 9 bold",
      "text 330 236 " + title,
      "text 3885 236 Page :   2",
      "font Courier New 9",
      "text 330 335  ",
      "text 330 434 Nr   DATE   UTC  CALL           BAND MODE   SENT      RCVD      P Name/QTH",
      "text 330 533    5 031008 0810 DL2AAAAAA/MM   80   SSB    59  I01   59  L12   1 Eva/Kiel",
      "text 330 632    6        0812 DL3ZZ          40   CW     599 I01   599 I12   2 ",
      // Fewer than four lines left: the score lines begin a new page (with its header).
      "page",
      "font Courier New 9 bold",
      "text 330 236 " + title,
      "text 3885 236 Page :   3",
      "font Courier New 9",
      "text 330 335  ",
      "text 330 434 Nr   DATE   UTC  CALL           BAND MODE   SENT      RCVD      P Name/QTH",
      "text 330 533  ",
      "text 330 632 " + std::string(60, ' ') + "(    3) x       8",
      "text 330 731  ",
      "page",
      "font Courier New 9 bold",
      "text 330 236 " + title,
      "text 3885 236 Page :   4",
      "font Courier New 9",
      "text 330 335  ",
      "text 330 434 Nr   DATE   UTC  CALL           BAND MODE   SENT      RCVD      P Name/QTH",
      "text 330 533 " + std::string(63, ' ') + "     24 Punkte",
      "end",
  };
  EXPECT_EQ(calls, expected);
}

// Entry 0 is "begin", so entry 1 is the first font the kind selects. The cover and band lists use
// 9 points, the multiplier list 10. Each kind must close with "end".
TEST_F(NordseeLog, PaperFontsFollowTheKind) {
  struct Case {
    ExportKind kind;
    std::string font;
  };
  for (const Case& c : {Case{ExportKind::kPaperCover, "font Courier New 9"},
                        Case{ExportKind::kPaperMultiList, "font Courier New 10"},
                        Case{ExportKind::kPaperBandList, "font Courier New 9"}}) {
    // The source is opened again for each case, so every kind reads the contest from its start.
    ExportSource& source = Open(number_);
    RecordingPrintSurface surface;
    bool written = false;
    ASSERT_TRUE(PrintExport(c.kind, source.context(), source.qsos(), surface, &written).ok());
    ASSERT_TRUE(written);
    ASSERT_GE(surface.calls().size(), 2u);
    EXPECT_EQ(surface.calls()[1], c.font) << static_cast<int>(c.kind);
    EXPECT_EQ(surface.calls().back(), "end");
  }
}

// `written` starts true, so the first check proves WriteExportFile reset it for a printer kind
// while still returning ok. The reverse holds for PrintExport with a file kind: ok, written false,
// not a single call on the surface.
TEST_F(NordseeLog, PrinterKindWritesNoFileAndFileKindDrawsNothing) {
  ExportSource& source = Open(number_);
  std::ostringstream out;
  bool written = true;
  ASSERT_TRUE(
      WriteExportFile(ExportKind::kPaperQsoList, source.context(), source.qsos(), {}, out, &written)
          .ok());
  EXPECT_FALSE(written);
  RecordingPrintSurface surface;
  ASSERT_TRUE(
      PrintExport(ExportKind::kCsv, source.context(), source.qsos(), surface, &written).ok());
  EXPECT_FALSE(written);
  EXPECT_TRUE(surface.calls().empty());
}

}  // namespace
}  // namespace korvelant
