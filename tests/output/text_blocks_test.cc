// The building blocks shared by all writers: column texts, band column, pictures, dates and
// times, the QSO field texts, list totals and score rules, and the QSO list's parts.
#include "output/text_blocks.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/date_time.h"
#include "output/csv_writer.h"
#include "output/export_writer.h"
#include "output/list_context.h"
#include "output/text_lists.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

TEST(ColumnText, TrimsForAdifAndCsvAndPadsOrCutsElsewhere) {
  // The leading blank is kept and only the right side is padded, giving 10 characters.
  EXPECT_EQ(ColumnText(ListFormat::kText, " DL1ABC ", 10), " DL1ABC   ");
  EXPECT_EQ(ColumnText(ListFormat::kCabrillo, "DL1ABCDEF", 6), "DL1ABC");
  EXPECT_EQ(ColumnText(ListFormat::kPrinted, "", 3), "   ");
  // CSV trims both sides and pays no attention to the width; ADIF keeps all 14 characters even
  // though the width is 6.
  EXPECT_EQ(ColumnText(ListFormat::kCsv, "  SSB   ", 6), "SSB");
  EXPECT_EQ(ColumnText(ListFormat::kAdif, "DL1ABCDEFGHIJK", 6), "DL1ABCDEFGHIJK");
}

TEST(BandColumn, Table) {
  struct Case {
    BandCode band;
    const char* text;  // text, STF, Cabrillo, EDI, printed
    const char* csv;   // CSV and ADIF
  };
  for (const Case& c : {
           Case{'a', "160 ", "160"},
           Case{'b', "80  ", "80"},
           Case{'e', "20  ", "20"},
           Case{'j', "6   ", "6"},
           Case{'k', "2   ", "2"},
           Case{'l', "70  ", "70  "},
           Case{'m', "23  ", "23  "},
           Case{'r', "2189", "2189"},
           Case{'s', "1.2 ", "1.2 "},
       }) {
    // Text and STF always give the 4-character padded form. CSV and ADIF drop the padding for 160,
    // 80, 20, 6 and 2, but keep it for bands 'l', 'm' and 's'.
    EXPECT_EQ(BandColumn(ListFormat::kText, c.band), c.text) << c.band;
    EXPECT_EQ(BandColumn(ListFormat::kStf, c.band), c.text) << c.band;
    EXPECT_EQ(BandColumn(ListFormat::kCsv, c.band), c.csv) << c.band;
    EXPECT_EQ(BandColumn(ListFormat::kAdif, c.band), c.csv) << c.band;
  }
}

TEST(Pictures, DigitsAndTrimmed) {
  // DigitsText right-aligns the number in the width. A number that does not fit, such as 123456 in
  // 5, turns into all stars, while 7 digits fill a width of 7 exactly.
  EXPECT_EQ(DigitsText(7, 5), "    7");
  EXPECT_EQ(DigitsText(123456, 5), "*****");
  EXPECT_EQ(DigitsText(1234567, 7), "1234567");
  EXPECT_EQ(DigitsTrimmed(42, 5), "42");
  // PadLeft never cuts, so "Punkte" stays whole in a width of 3.
  EXPECT_EQ(PadLeft("Pkt", 5), "  Pkt");
  EXPECT_EQ(PadLeft("Punkte", 3), "Punkte");
}

TEST(DatesAndTimes, PicturesAndPlaceholders) {
  const int32_t day = *ParseDateText("03.10.2008", "dd.mm.yyyy");
  EXPECT_EQ(DateOrPlaceholder(day, "ddmmyy", "      "), "031008");
  EXPECT_EQ(DateOrPlaceholder(day, "yymmdd", "      "), "081003");
  EXPECT_EQ(DateOrPlaceholder(day, "yyyymmdd", "--------"), "20081003");
  EXPECT_EQ(DateOrPlaceholder(day, "dd.mm.yyyy", ""), "03.10.2008");
  // A day of 0 or -1 gives the placeholder instead of a date.
  EXPECT_EQ(DateOrPlaceholder(0, "ddmmyy", "      "), "      ");
  EXPECT_EQ(DateOrPlaceholder(-1, "yyyymmdd", "--------"), "--------");
  // Times are seconds since midnight: 8*3600 + 5*60 + 9 = 29109 is 08:05:09, and "hhmm" drops the
  // seconds without rounding.
  EXPECT_EQ(TimeOrPlaceholder(8 * 3600 + 5 * 60 + 9, "hhmm", "    "), "0805");
  EXPECT_EQ(TimeOrPlaceholder(8 * 3600 + 5 * 60 + 9, "hh:mm", ""), "08:05");
  EXPECT_EQ(TimeOrPlaceholder(8 * 3600 + 5 * 60 + 9, "hh:mm:ss", ""), "08:05:09");
  EXPECT_EQ(TimeOrPlaceholder(-1, "hhmm", "    "), "    ");
}

TEST(QsoFieldTexts, ReportSplitAfterTheSignalReport) {
  struct Case {
    const char* report;
    int width;
    const char* padded;
    const char* trimmed;
  };
  for (const Case& c : {
           Case{"59 I01", 9, "59  I01  ", "59 I01"},
           Case{"599I01", 9, "599 I01  ", "599 I01"},
           Case{"59 ", 9, "59       ", "59"},
           Case{"", 9, "         ", ""},
           Case{"5990012/JO33PO/ABC", 20, "599 0012/JO33PO/ABC ", "599 0012/JO33PO/ABC"},
           Case{"5990012/JO33PO/ABC", 9, "599 0012/", "599 0012/JO33PO/ABC"},
       }) {
    // The 2- or 3-digit signal report is padded to 3 characters plus a blank, so "59 I01" becomes
    // "59  I01" and "599I01" becomes "599 I01". Text then pads or cuts the whole to the width: at
    // width 9 the long report stops at "599 0012/". CSV ignores the width and trims.
    EXPECT_EQ(QsoFieldTexts::Report(c.report, c.width, ListFormat::kText), c.padded) << c.report;
    EXPECT_EQ(QsoFieldTexts::Report(c.report, c.width, ListFormat::kCsv), c.trimmed) << c.report;
  }
}

TEST(QsoFieldTexts, PointsModeAndCall) {
  QsoRecord q;
  q.Set(qso::kPoints, 12);
  q.Set(qso::kMode, "SSB");
  q.Set(qso::kCall, "DL1ABC");
  ListColumns columns;
  columns.points = 3;
  // Points are right-aligned to columns.points, which is 3 here; CSV trims them.
  EXPECT_EQ(QsoFieldTexts::Points(q, columns, ListFormat::kText), " 12");
  EXPECT_EQ(QsoFieldTexts::Points(q, columns, ListFormat::kCsv), "12");
  EXPECT_EQ(QsoFieldTexts::Mode(q, ListFormat::kText), "SSB   ");
  // With default ListColumns the call column is 8 wide, and a date or time of -1 gives blanks 6 or
  // 4 wide.
  EXPECT_EQ(QsoFieldTexts::Call(q, columns, ListFormat::kText), "DL1ABC  ");
  q.Set(qso::kQsoDate, -1);
  q.Set(qso::kQsoTime, -1);
  EXPECT_EQ(QsoFieldTexts::Date(q), "      ");
  EXPECT_EQ(QsoFieldTexts::TimeCompact(q), "    ");
}

// ---- Totals and score rules -------------------------------------------------------------------

struct TotalsCase {
  const char* name;
  // The evaluation flag picks where band points and multipliers are read from: the evaluation
  // record or the contest's slots.
  bool evaluation;
  bool point_sum;
  bool per_band;
  bool multipliers;
  int64_t points, multi, score, rule_score;
};

TEST(ListTotals, ScoreRules) {
  // Two bands: 80 m with 10 points and 3 multipliers, 40 m with 5 points and none.
  for (const TotalsCase& c : {
           // For the product case the score is 15 x 3 = 45. With no multiplier kinds the score is
           // the 15 points alone. With a point sum the score stays 45, but rule_score follows the
           // rule and gives 15.
           TotalsCase{"product", true, false, false, true, 15, 3, 45, 45},
           TotalsCase{"slots", false, false, false, true, 15, 3, 45, 45},
           TotalsCase{"no multiplier kinds", true, false, false, false, 15, 3, 15, 15},
           TotalsCase{"point sum", true, true, false, true, 15, 3, 45, 15},
           // Per band: 10 x 3 + 5 (a band without multipliers adds its points) = 35, not the
           // 30 of the plain sum of multipliers x points.
           TotalsCase{"per band", true, false, true, true, 15, 3, 35, 35},
       }) {
    ExportContext context;
    context.contest.Set(contest::kUsesEvaluationRecord, c.evaluation);
    if (c.evaluation) {
      context.evaluation.Set(evaluation::kEvalPoints, 1, 10);
      context.evaluation.Set(evaluation::kEvalMulti, 1, 3);
      context.evaluation.Set(evaluation::kEvalPoints, 2, 5);
      // Extra columns 1 and 2 are set to 2 and 1, which the kind_totals checks expect as 2, 1 and
      // 0. The contest slots below are set the same way.
      context.evaluation.Set(evaluation::kEvalColumnMulti1, 1, 2);
      context.evaluation.Set(evaluation::kEvalColumnMulti2, 1, 1);
    } else {
      context.contest.Set(contest::kSlotPoints, 1, 10);
      context.contest.Set(contest::kSlotMulti, 1, 3);
      context.contest.Set(contest::kSlotPoints, 2, 5);
      context.contest.Set(contest::kSlotMulti2, 1, 2);
      context.contest.Set(contest::kSlotMulti3, 1, 1);
    }
    // The per-band score always reads the evaluation record.
    context.evaluation.Set(evaluation::kEvalPoints, 1, 10);
    context.evaluation.Set(evaluation::kEvalMulti, 1, 3);
    context.evaluation.Set(evaluation::kEvalPoints, 2, 5);
    // Any non-empty list of kinds makes the score multiply by the multipliers.
    if (c.multipliers) context.definition.MultiplierKinds = {4};
    context.definition.ScoreIsPointSum = c.point_sum;
    context.definition.ScorePerBand = c.per_band;
    const ListTotals t = ComputeListTotals(context);
    EXPECT_EQ(t.points, c.points) << c.name;
    EXPECT_EQ(t.multipliers, c.multi) << c.name;
    EXPECT_EQ(t.kind_totals[0], 2) << c.name;
    EXPECT_EQ(t.kind_totals[1], 1) << c.name;
    EXPECT_EQ(t.kind_totals[2], 0) << c.name;
    EXPECT_EQ(t.score, c.score) << c.name;
    EXPECT_EQ(t.rule_score, c.rule_score) << c.name;
  }
}

// ---- QSO list parts on an in-memory log --------------------------------------------------------

// A log held in memory, every index in entry order (enough for these checks).
class VectorSource : public QsoSource {
 public:
  explicit VectorSource(std::vector<QsoRecord> qsos) : qsos_(std::move(qsos)) {}
  // The index number and the start key are ignored, so WalkFrom starts again from the first
  // record. The walk stops as soon as visit returns false.
  FileStatus Walk(int, const Visit& visit) override {
    for (const QsoRecord& q : qsos_) {
      if (!visit(q)) break;
    }
    return FileStatus::Ok();
  }
  FileStatus WalkFrom(int, std::string_view, const Visit& visit) override { return Walk(0, visit); }

 private:
  std::vector<QsoRecord> qsos_;
};

QsoRecord Contact(const std::string& call, const std::string& sent, const std::string& rcvd,
                  uint16_t points) {
  QsoRecord q;
  q.Set(qso::kCall, call);
  // Each contact gets the same date and 08:00, band 'l' (shown as 70) and FM.
  q.Set(qso::kQsoDate, *ParseDateText("03.10.2008", "dd.mm.yyyy"));
  q.Set(qso::kQsoTime, 8 * 3600);
  q.Set(qso::kBand, 'l');
  q.Set(qso::kMode, "FM");
  q.WriteReport(QsoReport::kSent, sent);
  q.WriteReport(QsoReport::kReceived, rcvd);
  q.Set(qso::kPoints, points);
  return q;
}

TEST(ListColumns, WidestTextPlusTwoWithMinimums) {
  ExportContext context;
  context.definition.MultiplierNames = {"DOK", "Locator", ""};
  QsoRecord wide = Contact("DL1ABCDEFGHI", "59 001/JO33PO", "59 1", 1234);
  wide.Set(qso::kNewMultiMark1, "I05");
  QsoRecord marker;
  marker.Set(qso::kQsyBand, 'l');
  marker.Set(qso::kCall, "MARKERMARKERMARKER");  // markers write no line and do not widen
  VectorSource source({Contact("DL1A", "59", "59", 1), wide, marker});
  ListColumns w;
  ASSERT_TRUE(ComputeListColumns(context, source, &w).ok());
  // Call is 12 + 2 = 14 and sent is 13 + 2 = 15. Received is 9 although "59 1" is short, which
  // suggests a minimum width. Points take the 4 digits of 1234 with no extra 2.
  EXPECT_EQ(w.call, 14);
  EXPECT_EQ(w.sent, 15);
  EXPECT_EQ(w.received, 9);
  EXPECT_EQ(w.points, 4);
  EXPECT_EQ(w.extra[0], 5);  // "I05" + 2 beats "DOK"
  // Without any values, the column is as wide as its name; an empty name gives width 0.
  EXPECT_EQ(w.extra[1], 7);  // the name "Locator"; no values
  EXPECT_EQ(w.extra[2], 0);
}

TEST(QsoList, ListenerLogPutsReceivedBeforeSecondCallAndSentLast) {
  ExportContext context;
  context.contest.Set(contest::kContestType, 'U');
  context.definition.ListenerLog = true;
  context.definition.ContestName = "Test";
  context.listener_id = "DE-1234";
  QsoRecord q = Contact("DL1ABC", "59 001", "57 002", 1);
  q.Set(qso::kCall2, "DL2XYZ");
  VectorSource source({q});
  std::ostringstream out;
  ListLineWriter lines(out, ListFormat::kText);
  ASSERT_TRUE(WriteQsoList(context, source, lines).ok());
  const std::string text = out.str();
  // The title carries the listener id after "SWL :". In the QSO line the received "57 002" comes
  // before the second call and the sent "59 001" comes last.
  EXPECT_NE(text.find("Test  -  QSO-Liste     SWL : DE-1234"), std::string::npos);
  EXPECT_NE(text.find("Nr   DATE   UTC  CALL     BAND MODE   SENT      CALL2     SENT2     P"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("   1 031008 0800 DL1ABC   70   FM     57  002   DL2XYZ    59  001   1"),
            std::string::npos)
      << text;
}

TEST(QsoList, WithoutKindTotalsTheMultiplierLineIsTimesPoints) {
  ExportContext context;
  context.contest.Set(contest::kContestType, 'U');
  context.definition.MultiplierKinds = {4};
  context.contest.Set(contest::kSlotPoints, 1, 15);
  context.contest.Set(contest::kSlotMulti, 1, 4);
  const ListColumns columns;
  const ListTotals totals = ComputeListTotals(context);
  std::ostringstream out;
  ListLineWriter lines(out, ListFormat::kText);
  QsoListWriter writer(context, columns, totals, lines);
  // Without kind totals the multiplier line shows " x" and the points, and the score is 15 x 4 =
  // 60. For type '5' with a point sum, the 4 multipliers appear as their own "PLZ-Bereiche" line
  // under the points.
  EXPECT_EQ(writer.ScoreLines(), (std::vector<std::string>{" x      15", " ", "     60 Punkte"}));
  context.contest.Set(contest::kContestType, '5');
  context.definition.ScoreIsPointSum = true;
  const ListTotals sum = ComputeListTotals(context);
  QsoListWriter plz(context, columns, sum, lines);
  EXPECT_EQ(plz.ScoreLines(), (std::vector<std::string>{"     15 Punkte", "      4 PLZ-Bereiche"}));
}

TEST(QsoList, ScoreIsRightAlignedToTheLongestLineAndLeftAsItIsWithoutLines) {
  ExportContext context;
  context.contest.Set(contest::kContestType, 'U');
  context.contest.Set(contest::kSlotPoints, 1, 3);
  {
    VectorSource source({Contact("K1A", "", "", 3)});
    std::ostringstream out;
    ListLineWriter lines(out, ListFormat::kText);
    ASSERT_TRUE(WriteQsoList(context, source, lines).ok());
    // The QSO line is 59 characters; the score text is right-aligned to it.
    EXPECT_NE(out.str().find("\r\n     " + std::string(45, ' ') + "      3 Punkte\r\n"),
              std::string::npos)
        << out.str();
  }
  {
    VectorSource empty({});
    std::ostringstream out;
    ListLineWriter lines(out, ListFormat::kText);
    ASSERT_TRUE(WriteQsoList(context, empty, lines).ok());
    // With no QSO line to align to, the score text keeps its own width after a line of six blanks.
    EXPECT_NE(out.str().find("\r\n      \r\n           3 Punkte\r\n"), std::string::npos)
        << out.str();
  }
}

// A participation type of 4 prints the paper QSO list and band list in Courier New 8, while the
// cover uses 9. The second recorded call on the surface is the font choice.
TEST(PaperLists, EightPointForBandAndQsoListsOfClassFour) {
  ExportContext context;
  context.contest.Set(contest::kContestType, 'U');
  context.contest.Set(contest::kParticipationType, 4);
  context.definition.Bands[0] = 'l';
  VectorSource source({Contact("DL1A", "59", "59", 1)});
  for (ExportKind kind : {ExportKind::kPaperQsoList, ExportKind::kPaperBandList}) {
    RecordingPrintSurface surface;
    bool written = false;
    ASSERT_TRUE(PrintExport(kind, context, source, surface, &written).ok());
    ASSERT_TRUE(written);
    EXPECT_EQ(surface.calls()[1], "font Courier New 8") << static_cast<int>(kind);
  }
  RecordingPrintSurface surface;
  bool written = false;
  ASSERT_TRUE(PrintExport(ExportKind::kPaperCover, context, source, surface, &written).ok());
  EXPECT_EQ(surface.calls()[1], "font Courier New 9");
}

TEST(CsvWriter, ListenerLogOrderAndNoLineForMarkers) {
  ExportContext context;
  context.contest.Set(contest::kContestType, 'U');
  context.definition.ListenerLog = true;
  QsoRecord q = Contact("DL1ABC", "59 001", "57 002", 1);
  q.Set(qso::kCall2, "DL2XYZ");
  QsoRecord marker;
  marker.Set(qso::kQsyBand, 'l');
  VectorSource source({marker, q});
  std::ostringstream out;
  ASSERT_TRUE(WriteCsvFile(context, source, {}, out).ok());
  // The header keeps the fixed list columns. The marker, which comes first, writes no line, and
  // the QSO fields are trimmed and joined with ';'.
  EXPECT_EQ(out.str(),
            "Nr   DATE  ;UTC ;CALL    ;BAND;MODE  ;SENT     ;CALL2    ;SENT2    ;P\r\n"
            "031008;08:00;DL1ABC;70  ;FM;57 002;DL2XYZ;59 001;1\r\n");
}

TEST(MultiCheckList, PrefixesCountDlOnlyWhereTheContestDoesAndEuropeOnlyWhereAsked) {
  auto prefixed = [](const char* prefix, char band, const char* continent) {
    QsoRecord q = Contact("X", "", "", 1);
    q.Set(qso::kMultiPrefix, prefix);
    q.Set(qso::kBand, band);
    q.Set(qso::kContinent, continent);
    return q;
  };
  // In prefix order, as index 5 gives them.
  VectorSource source({prefixed("DL", 'b', "EU"), prefixed("OE", 'b', "EU"),
                       prefixed("OE", 'c', "EU"), prefixed("W", 'c', "NA")});
  ExportContext context;
  context.contest.Set(contest::kOwnCall, "DL1NOR");
  context.definition.Bands[0] = 'b';
  context.definition.Bands[1] = 'c';
  struct Case {
    std::vector<int> kinds;
    std::vector<std::string> rows;
  };
  // With kind 2 alone, DL is left out. Adding kind 3 brings in the DL row, and adding kind 9 keeps
  // only the European prefixes, so W disappears.
  for (const Case& c : {
           Case{{2}, {"OE        x    x  ", "W         .    x  "}},
           Case{{2, 3}, {"DL        x    .  ", "OE        x    x  ", "W         .    x  "}},
           Case{{2, 9}, {"OE        x    x  "}},
       }) {
    // The context is reused from case to case, so the kinds are cleared before each case's list is
    // inserted.
    context.definition.MultiplierKinds.Clear();
    for (int k : c.kinds) context.definition.MultiplierKinds.Insert(k);
    std::ostringstream out;
    ListLineWriter lines(out, ListFormat::kCsv);  // no indent
    ASSERT_TRUE(WriteMultiCheckList(context, source, lines).ok());
    // The title line carries the own call set on the contest.
    std::string expected = " Multiplier Check List   DL1NOR\r\n \r\nMulti   80m  40m  \r\n";
    for (const std::string& row : c.rows) expected += row + "\r\n";
    EXPECT_EQ(out.str(), expected) << c.kinds.size();
  }
}

}  // namespace
}  // namespace korvelant
