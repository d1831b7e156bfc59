// The writers on a log made through the entry cycle (see session_log.h): a small log of the
// short-wave activity day of district Nordsee (type 'I', class "A: 80 m") typed at a fixed clock,
// then each file checked line by line against lines written by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "output/export_writer.h"
#include "session_log.h"

namespace korvelant::testing {
namespace {

// Splits the output into lines that must each end in CR LF. A final CR LF adds no empty line. A
// tail without one fails the test but is still kept as the last line, so the comparison still
// shows it.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// SetUp types one fixed log through the entry cycle, so every test exports the same stored
// contest.
class SessionExports : public SessionLogFixture {
 protected:
  void SetUp() override {
    SessionLogFixture::SetUp();
    // The contest is of type 'I' with class 1 and the default station, and the clock starts at
    // 03.10.2008 08:00:00.
    BeginContest('I', 1, StationSpec{}, FixedClock::At(2008, 10, 3, 8, 0, 0));
    // At sets the clock to the minute shown in each contact's UTC column, such as 08:02 giving
    // "0802".
    At(8, 2);
    Mode("SSB");
    Qso({{EntryField::kCall, "dl1abc"},
         {EntryField::kRSTr2, "i05"},
         {EntryField::kName, "Hans"},
         {EntryField::kQTH, "Hamburg"}});
    At(8, 15);
    Mode("CW");
    Qso({{EntryField::kCall, "df0nor"}, {EntryField::kRSTr2, "i55"}, {EntryField::kName, "Eva"}});
    At(8, 20);
    // No Mode call comes before this contact, so it keeps the CW set for the previous one; with
    // only the call typed, it has no received DOK and no name.
    Qso({{EntryField::kCall, "pa3xyz"}});
    At(8, 31);
    Mode("SSB");
    Qso({{EntryField::kCall, "dj9zz"},
         {EntryField::kRSTr2, "i05"},
         {EntryField::kName, "J\xF6rg"},
         {EntryField::kQTH, "Aurich"}});
    // The log is closed before any test opens it for export.
    CloseContest();
  }

  // Each call reopens the stored contest through Open, whose export time of 04.10.2008 12:00 is
  // what the STF and EDI headers print. The writer must report success and set the written flag.
  std::vector<std::string> Write(ExportKind kind) {
    ExportSource& source = Open(number_);
    std::ostringstream out;
    bool written = false;
    const FileStatus s = WriteExportFile(kind, source.context(), source.qsos(), {}, out, &written);
    EXPECT_TRUE(s.ok()) << s.error();
    EXPECT_TRUE(written);
    return Lines(out.str());
  }
};

// Compares line by line, so that a difference names its line.
void ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  // Lines are compared up to the shorter list, and the sizes are checked afterwards, so a missing
  // or extra line still lets the earlier lines be checked one by one.
  for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
    EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  }
  EXPECT_EQ(got.size(), want.size());
}

// Five blanks stand before each line of the list, before each Cabrillo and STF contact line and
// before each ADIF record.
const std::string kIndent = "     ";

// The four contacts as typed: the reports come from the fixed sent report, the own DOK and the
// typed DOK (CW "599", SSB "59"); the special station with a district-I DOK scores 2; the station
// abroad sends no DOK.
TEST_F(SessionExports, QsoListAndCsv) {
  // The points are 1 + 2 + 1 + 1 = 5, times the two DOKs I05 and I55, which gives the 10 on the
  // last line.
  ExpectLines(
      Write(ExportKind::kQsoListFile),
      {
          kIndent + "Kurzwellenaktivit\xE4tstag des Distriktes Nordsee  -  QSO-Liste     "
                    "CALL: DL1NOR",
          kIndent + " ",
          kIndent + "Nr   DATE   UTC  CALL     BAND MODE   SENT      RCVD      P Name/QTH",
          kIndent + "   1 031008 0802 DL1ABC   80   SSB    59  I01   59  I05   1 Hans/Hamburg",
          kIndent + "   2 031008 0815 DF0NOR   80   CW     599 I01   599 I55   2 Eva",
          kIndent + "   3 031008 0820 PA3XYZ   80   CW     599 I01   599       1 ",
          kIndent + "   4 031008 0831 DJ9ZZ    80   SSB    59  I01   59  I05   1 J\xF6rg/Aurich",
          kIndent + " ",
          // No extra column is captioned, so no kind total stands in parentheses; the
          // score is 5 points times the 2 DOKs I05 and I55.
          kIndent + std::string(62, ' ') + " x       5",
          kIndent + " ",
          kIndent + std::string(58, ' ') + "     10 Punkte",
      });
  // The CSV keeps the list's captions, but its data rows carry no number column and write the time
  // with a colon; a missing received DOK leaves just "599".
  ExpectLines(Write(ExportKind::kCsv),
              {
                  "Nr   DATE  ;UTC ;CALL    ;BAND;MODE  ;SENT     ;RCVD     ;P Name/QTH",
                  "031008;08:02;DL1ABC;80;SSB;59 I01;59 I05;1;Hans/Hamburg",
                  "031008;08:15;DF0NOR;80;CW;599 I01;599 I55;2;Eva",
                  "031008;08:20;PA3XYZ;80;CW;599 I01;599;1;",
                  "031008;08:31;DJ9ZZ;80;SSB;59 I01;59 I05;1;J\xF6rg/Aurich",
              });
}

TEST_F(SessionExports, CabrilloAndStf) {
  // The category is the class name in quotes. The address lines come from the station's street,
  // town and country, and the claimed score matches the list's 10 points.
  ExpectLines(
      Write(ExportKind::kCabrillo),
      {
          "CATEGORY: \"A: 80 m\"",
          "CLAIMED-SCORE:10",
          "OPERATORS: \"DL1NOR\"",
          "NAME: \"Jan Jansen\"",
          "ADDRESS: \"Deichstr. 5\"",
          "ADDRESS: \"26506 Norden\"",
          "ADDRESS: \"Deutschland\"",
          "CREATED-BY: Korvelant KW Nordsee Version 2008-1.0",
          "START-OF-LOG:",
          kIndent + "031008 08:02 DL1ABC   80   SSB    59  I01   59  I05   1 Hans/Hamburg",
          kIndent + "031008 08:15 DF0NOR   80   CW     599 I01   599 I55   2 Eva",
          kIndent + "031008 08:20 PA3XYZ   80   CW     599 I01   599       1 ",
          kIndent + "031008 08:31 DJ9ZZ    80   SSB    59  I01   59  I05   1 J\xF6rg/Aurich",
          "END-OF-LOG:",
      });
  // STF puts the town before its postcode in two separate MailAddress lines. ClaimedPts is the
  // point sum 5 rather than the score, and a missing received DOK is written as " -".
  ExpectLines(Write(ExportKind::kStf),
              {
                  "STF1",
                  "#Data written \"04.10.2008  12:00\"",
                  "#STF-Export generated with Tavrix Korvelant KW Nordsee Version 2008-1.0",
                  "Header",
                  "Contest      Test",
                  "MyCall       DL1NOR",
                  "Operator     DL1NOR",
                  "Category     A: 80 m",
                  "MailAddress  Jan Jansen",
                  "MailAddress  Deichstr. 5",
                  "MailAddress  Norden",
                  "MailAddress  26506",
                  "MailAddress  Deutschland",
                  "EMail",
                  "ClaimedQSO   4",
                  "ClaimedPts   5",
                  // The factor of the claimed score, though no extra column counts it.
                  "ClaimedMult  2",
                  "ClaimedScore 10",
                  "Club",
                  "Specific     I01",
                  "Power",
                  "Soapbox",
                  "Soapbox",
                  "QsoOrder     Date Time Band Mode Call SRst Sent RRst Rcvd",
                  "EndHeader",
                  "",
                  "QsoList",
                  kIndent + "20081003 0802 80   SSB    DL1ABC   59  I01               59  I05"
                            "              ",
                  kIndent + "20081003 0815 80   CW     DF0NOR   599 I01               599 I55"
                            "              ",
                  kIndent + "20081003 0820 80   CW     PA3XYZ   599 I01               599  -"
                            "               ",
                  kIndent + "20081003 0831 80   SSB    DJ9ZZ    59  I01               59  I05"
                            "              ",
                  "EndQSOList",
              });
}

TEST_F(SessionExports, AdifAndEdi) {
  // Each tag's length counts the bytes of its value. The CW reports join report and DOK, as in
  // "599I01", while the two-digit SSB report is padded, as in "59 I01", so both come to 6. The
  // contact from abroad has an empty DOK tag and other country values.
  ExpectLines(
      Write(ExportKind::kAdif),
      {
          "ADIF-Export generated with Tavrix Korvelant KW Nordsee Version 2008-1.0",
          "<EOH>",
          kIndent + "<QSO_DATE:8>20081003<TIME_ON:4>0802<CALL:6>DL1ABC<RST_SENT:6>59 I01"
                    "<RST_RCVD:6>59 I05<BAND:3>80m<MODE:3>SSB<PTS:1>1<DOK:3>I05<GRIDSQUARE:0>"
                    "<DXCC:3>230<DXCC_PFX:2>DL<NAME:4>Hans<QTH:7>Hamburg<EOR>",
          kIndent + "<QSO_DATE:8>20081003<TIME_ON:4>0815<CALL:6>DF0NOR<RST_SENT:6>599I01"
                    "<RST_RCVD:6>599I55<BAND:3>80m<MODE:2>CW<PTS:1>2<DOK:3>I55<GRIDSQUARE:0>"
                    "<DXCC:3>230<DXCC_PFX:2>DL<NAME:3>Eva<EOR>",
          kIndent + "<QSO_DATE:8>20081003<TIME_ON:4>0820<CALL:6>PA3XYZ<RST_SENT:6>599I01"
                    "<RST_RCVD:3>599<BAND:3>80m<MODE:2>CW<PTS:1>1<DOK:0><GRIDSQUARE:0>"
                    "<DXCC:3>263<DXCC_PFX:2>PA<EOR>",
          kIndent + "<QSO_DATE:8>20081003<TIME_ON:4>0831<CALL:5>DJ9ZZ<RST_SENT:6>59 I01"
                    "<RST_RCVD:6>59 I05<BAND:3>80m<MODE:3>SSB<PTS:1>1<DOK:3>I05<GRIDSQUARE:0>"
                    "<DXCC:3>230<DXCC_PFX:2>DL<NAME:4>J\xF6rg<QTH:6>Aurich<EOR>",
      });
  const std::vector<std::string> edi = Write(ExportKind::kEdi);
  // At least seven lines are needed so that slicing from index 7 stays within the vector.
  ASSERT_GE(edi.size(), 7u);
  // The maker's lines 5 to 7 are comments of their own; the rest is the format's.
  std::vector<std::string> header(edi.begin(), edi.begin() + 4);
  header.insert(header.end(), edi.begin() + 7, edi.end());
  ExpectLines(header,
              {
                  "[Korvelant KW Nordsee Version 2008-1.0]",
                  "This data was exported using TAVRIX Korvelant KW Nordsee Version 2008-1.0",
                  "Call:DL1NOR",
                  "Logs generated on 04.10.2008 12:00:00",
                  "[REG1TEST;1]",
                  "TName=Kurzwellenaktivit\xE4tstag des Distriktes Nordsee",
                  "TDate=20081003;20081003",
                  "PCall=DL1NOR",
                  "PWWLo=JO33PO",
                  "PExch=",
                  "PAdr1=Deichstr. 5",
                  "PAdr2=26506 Norden",
                  "PSect=A",
                  "PBand=",
                  "PClub=DARC;I01",
                  "RName=Jan Jansen",
                  "RCall=DL1NOR",
                  "RAdr1=",
                  "RAdr2=Deichstr. 5",
                  "RPoCo=26506",
                  "RCity=Norden",
                  "RCoun=Deutschland",
                  "RPhon=",
                  "RHBBS=",
                  "MOpe1=",
                  "MOpe2=",
                  "STXEq=",
                  "SPowe=",
                  "SRXEq=",
                  "SAnte=",
                  "SAntH=0;0",
                  "CQSOs=4;1",
                  "CQSOP=5",
                  "CWWLs=1;0;1",  // no contact has a locator: the empty one is one value
                  "CWWLB=0",
                  "CExcs=0;0;1",
                  "CExcB=",
                  "CDXCs=2;0;1",
                  "CDXCB=0",
                  "CToSc=5",
                  "CODXC=DF0NOR;;2",
                  "[Remarks]",
                  "[QSORecords;4]",
                  "081003;0802;DL1ABC;1;59 ;I01;59 ;I05;;      ;1;;;;",
                  "081003;0815;DF0NOR;2;599;I01;599;I55;;      ;2;;;;",
                  "081003;0820;PA3XYZ;2;599;I01;599;;;      ;1;;;;",
                  "081003;0831;DJ9ZZ;1;59 ;I01;59 ;I05;;      ;1;;;;",
              });
}

// The caption row of the summary table is searched for, since the sheet's earlier lines are not
// checked. Enough lines must follow it to compare the whole block, and the final result of 5
// points times 2 multipliers matches the 10 of the other files.
TEST_F(SessionExports, CoverSheetTakesTheStoredSummary) {
  const std::vector<std::string> cover = Write(ExportKind::kCoverFile);
  const std::string table = kIndent + std::string(10, ' ');
  const std::vector<std::string> want = {
      table + "    BandQSO   Punkte  ",
      table + "    80 m  4        5  ",
      table + "   Summe  4        5  ",
      kIndent + " ",
      table + "Endergebnis: 5 Punkte x 2 Multi = 10 Punkte",
  };
  auto at = std::find(cover.begin(), cover.end(), want[0]);
  ASSERT_NE(at, cover.end());
  ASSERT_GE(cover.end() - at, static_cast<std::ptrdiff_t>(want.size()));
  ExpectLines(std::vector<std::string>(at, at + static_cast<std::ptrdiff_t>(want.size())), want);
  // The sheet always ends with the line naming the program that made it.
  EXPECT_EQ(
      cover.back(),
      kIndent + "Dieses ContestLog wurde mit Korvelant KW Nordsee Version 2008-1.0 erstellt.");
}

}  // namespace
}  // namespace korvelant::testing
