/*
 * Checks the ADIF export at two levels. A fixture log is written whole through WriteAdifFile and
 * must equal the golden file byte for byte. Single QSO lines from an AdifWriter are checked for
 * reports, field rules, district tags and the DXCC number. Whether the reports question is asked
 * and whether reports are split depend on the contest type and the answer passed in. One test
 * installs fake prefix data and puts the earlier data back before leaving.
 */
#include "output/adif_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "memory_log.h"
#include "radio/dxcc_entity.h"

namespace korvelant::formats {
namespace {

// yes becomes the answer to the reports question, which decides splitting for type 'I'. Every call
// also expects the writer to succeed.
std::string WriteAdif(const ExportContext& context, std::vector<QsoRecord> log, bool yes) {
  MemoryQsoSource qsos(std::move(log));
  ExportOptions options;
  options.adif_answer_yes = yes;
  std::ostringstream out;
  EXPECT_TRUE(WriteAdifFile(context, qsos, options, out).ok());
  return out.str();
}

// The stream only serves the constructor; the line itself comes back from QsoLine.
std::string Line(const ExportContext& context, const QsoRecord& qso, bool split) {
  std::ostringstream out;
  AdifWriter writer(context, split, out);
  return writer.QsoLine(qso);
}

TEST(AdifFile, NordseeLogByteForByte) {
  EXPECT_EQ(WriteAdif(NordseeContext(), NordseeLog(), false), ExpectedFile("nordsee_I.ADI"));
}

TEST(AdifFile, QuestionAndSplitByContestType) {
  // Type 'I' asks the question and splits only when it is answered yes. Type 'A' splits without
  // asking.
  EXPECT_TRUE(AdifAsksReportsQuestion('I'));
  EXPECT_FALSE(AdifAsksReportsQuestion('A'));
  EXPECT_TRUE(AdifReportsSplit('A', false));
  EXPECT_FALSE(AdifReportsSplit('I', false));
  EXPECT_TRUE(AdifReportsSplit('I', true));
}

TEST(AdifQsoLine, Reports) {
  const ExportContext normal = NordseeContext();
  ExportContext listener = NordseeContext();
  listener.definition.ListenerLog = true;
  QsoRecord qso = Make({1, "DL1ABC", "03.10.2008", "08:02", 'b', "CW", "599001", "579I05"});
  qso.Set(qso::kCall2, "DK2XX");
  QsoRecord bare = Make({1, "DL1ABC", "03.10.2008", "08:02", 'b', "CW", "599", "599"});
  struct Case {
    const char* name;
    const ExportContext& context;
    const QsoRecord& qso;
    bool split;
    const char* reports;
  };
  // Splitting here cuts after the three-digit report. 599001 gives RST_SENT 599 with STX 001, and
  // 579I05 gives RST_RCVD 579 with SRX I05. A bare report adds no STX or SRX. In a listener log
  // the received report is written as RST_SENT, and the sent report goes with the second call as
  // RST_WKD after CALL_WKD.
  const Case cases[] = {
      {"split", normal, qso, true, "<RST_SENT:3>599<RST_RCVD:3>579<STX:3>001<SRX:3>I05"},
      {"split, nothing behind the report", normal, bare, true, "<RST_SENT:3>599<RST_RCVD:3>599"},
      {"whole", normal, qso, false, "<RST_SENT:6>599001<RST_RCVD:6>579I05"},
      {"listener split", listener, qso, true, "<RST_SENT:3>579<CALL_WKD:5>DK2XX<RST_WKD:3>599"},
      {"listener whole", listener, qso, false,
       "<RST_SENT:6>579I05<CALL_WKD:5>DK2XX<RST_WKD:6>599001"},
  };
  for (const Case& c : cases) {
    const std::string line = Line(c.context, c.qso, c.split);
    const std::string expected = std::string("<QSO_DATE:8>20081003<TIME_ON:4>0802<CALL:6>DL1ABC") +
                                 c.reports + "<BAND:3>80m";
    // Only the line's start, up to the BAND field, is compared.
    EXPECT_EQ(line.substr(0, expected.size()), expected) << c.name;
  }
}

// Contest type 'A' splits the reports without asking and carries the received exchange as LDK.
TEST(AdifFile, TypeASplitsAndWritesTheLdk) {
  ExportContext context = Context('A', 1, "DL1NOR", "I01");
  context.definition.ListenerLog = false;
  const QsoRecord qso = Make({1, "DL1ABC", "03.10.2008", "08:02", 'b', "CW", "599WST", "579HRO"});
  const std::vector<std::string> lines = CrLfLines(WriteAdif(context, {qso}, false));
  // Three CR LF lines: the header text, the <EOH> line and the QSO line.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(
      lines[2].find("<RST_SENT:3>599<RST_RCVD:3>579<STX:3>WST<SRX:3>HRO<LDK:3>HRO<BAND:3>80m"),
      std::string::npos)
      << lines[2];
}

TEST(AdifQsoLine, FieldRules) {
  const ExportContext context = NordseeContext();
  struct Case {
    const char* name;
    QsoRecord qso;
    const char* part;
  };
  // The cases below show that band 'r' is written as 2189m, mode PR as PKT, QSL mark 'j' as Y and
  // 'Q' unchanged.
  QsoRecord qsl = Make({1, "DL1ABC", "", "08:02", 'r', "PR", "599", "599"});
  qsl.Set(qso::kQslSend, 'j');
  qsl.Set(qso::kQslRcvd, 'Q');
  const Case cases[] = {
      {"no date, 2189 m, packet", qsl, "<TIME_ON:4>0802<CALL:6>DL1ABC"},
      {"2189 m band", qsl, "<BAND:5>2189m"},
      {"packet", qsl, "<MODE:3>PKT"},
      {"empty DOK and locator", qsl, "<DOK:0><GRIDSQUARE:0>"},
      {"QSL marks", qsl, "<QSL_SENT:1>Y<QSL_RCVD:1>Q<EOR>"},
      {"frequency with four decimals",
       Make({1, "DL1ABC", "", "08:02", 'e', "CW", "599", "599", 0, "", "", "", "", 14.025f}),
       "<FREQ:7>14.0250"},
      {"unknown prefix gives no DXCC",
       Make({1, "DL1ABC", "", "08:02", 'e', "CW", "599", "599", 0, "", "", "", "QQ"}),
       "<GRIDSQUARE:0><EOR>"},
  };
  for (const Case& c : cases) {
    const std::string line = Line(context, c.qso, false);
    EXPECT_NE(line.find(c.part), std::string::npos) << c.name << ": " << line;
  }
  // An empty date leaves the QSO_DATE field out entirely.
  EXPECT_EQ(Line(context, qsl, false).find("<QSO_DATE"), std::string::npos);
}

TEST(AdifQsoLine, DistrictTagByMultiplierKinds) {
  const QsoRecord qso = Make({1, "DL1ABC", "", "", 'b', "CW", "599", "599", 0, "Z 12"});
  ExportContext context = NordseeContext();
  // With no district kind set the district is written as DOK.
  EXPECT_NE(Line(context, qso, false).find("<DOK:4>Z 12"), std::string::npos);
  context.definition.MultiplierKinds.Insert(Element(MultiplierKind::kLdk));
  EXPECT_NE(Line(context, qso, false).find("<LDK:4>Z 12"), std::string::npos);
  context.definition.MultiplierKinds.Insert(Element(MultiplierKind::kArea));
  // With both LDK and area kinds present, AREA wins.
  EXPECT_NE(Line(context, qso, false).find("<AREA:4>Z 12"), std::string::npos);
}

// The prefix data give the entity number right-aligned in three places; the field carries the
// number alone and counts only its digits.
class FixedPrefixData : public DxccPrefixData {
 public:
  std::optional<int> EntityNumberOf(std::string_view prefix) override {
    if (prefix == "IS") return 25;
    return std::nullopt;
  }
};

TEST(AdifQsoLine, DxccNumberWithoutLeadingBlanks) {
  FixedPrefixData data;
  // The earlier data are restored right after the line is built, before data goes out of scope.
  DxccPrefixData* previous = InstallDxccPrefixData(&data);
  const QsoRecord qso = Make({1, "IS0ABC", "", "", 'e', "CW", "599", "599", 0, "", "", "", "IS"});
  const std::string line = Line(NordseeContext(), qso, false);
  InstallDxccPrefixData(previous);
  // The length 2 counts only the digits of 25.
  EXPECT_NE(line.find("<DXCC:2>25<DXCC_PFX:2>IS"), std::string::npos) << line;
}

}  // namespace
}  // namespace korvelant::formats
