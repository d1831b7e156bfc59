// The ADIF reader over awkward files: headers, comments, records over several lines and many on
// one line, values with "<", lengths missing or wrong, both character sets, a large file.
#include "output/adif_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace korvelant {
namespace {

// The records of a file as "TAG=value;TAG=value" lines.
std::vector<std::string> Flat(const AdifFile& file) {
  // Fields are joined in record order with ';' and nothing before the first, so an empty record
  // gives an empty line.
  std::vector<std::string> out;
  for (const AdifRecord& r : file.records) {
    std::string line;
    for (const AdifField& f : r.fields) line += (line.empty() ? "" : ";") + f.tag + "=" + f.value;
    out.push_back(line);
  }
  return out;
}

struct SplitCase {
  // Becomes the name of the generated test, so it may hold only letters, digits and underscores.
  const char* name;
  std::string file;
  std::vector<std::string> records;
};

class AdifRecords : public testing::TestWithParam<SplitCase> {};

TEST_P(AdifRecords, AreReadAsTheFileMeansThem) {
  EXPECT_EQ(Flat(ReadAdif(GetParam().file)), GetParam().records);
}

// The cases show the reader's rules. Text before <EOH> is dropped. Tags are upper-cased while
// values keep their case. Blanks around values go. A record ends only at a complete <EOR>, even
// one split by a line break. Lines starting with # are skipped, and an unfinished last record is
// lost. A length is kept only when the value it gives ends at the next tag; otherwise the value
// runs up to the next '<'.
INSTANTIATE_TEST_SUITE_P(
    Files, AdifRecords,
    testing::Values(
        SplitCase{"HeaderDropped",
                  "ADIF export\r\n<ADIF_VER:5>3.1.0\r\n<EOH>\r\n<CALL:6>DL1ABC<BAND:3>20m<EOR>\r\n",
                  {"CALL=DL1ABC;BAND=20m"}},
        SplitCase{"NoHeaderImportsEveryRecord",
                  "<CALL:4>DL1A<EOR>\n<CALL:4>DL2B<EOR>\n",
                  {"CALL=DL1A", "CALL=DL2B"}},
        SplitCase{"LowerCaseTagsAndMarkers",
                  "head<eoh>\n<call:6>dl1abc<Qso_Date:8>20261003<eor>\n",
                  {"CALL=dl1abc;QSO_DATE=20261003"}},
        SplitCase{"RecordOverSeveralLines",
                  "<EOH>\n<CALL:6>DL1ABC\n\n  <BAND:3>40M  \n<EOR>\n",
                  {"CALL=DL1ABC;BAND=40M"}},
        SplitCase{"ManyRecordsOnOneLine",
                  "<EOH><CALL:4>DL1A<EOR><CALL:4>DL2B<EOR><CALL:4>DL3C<EOR>",
                  {"CALL=DL1A", "CALL=DL2B", "CALL=DL3C"}},
        SplitCase{"WholeFileOnOneLineWithHeader",
                  "Log <ADIF_VER:1>3 <EOH> <CALL:4>DL1A <EOR> <CALL:4>DL2B <EOR>",
                  {"CALL=DL1A", "CALL=DL2B"}},
        SplitCase{"MarkerSplitOverTwoLines", "<CALL:4>DL1A<EO\nR>\n", {"CALL=DL1A"}},
        SplitCase{"CommentLinesSkipped",
                  "# written by hand\n<CALL:4>DL1A\n# <EOR> in a comment\n<BAND:3>80M<EOR>\n",
                  {"CALL=DL1A;BAND=80M"}},
        SplitCase{"UnfinishedLastRecordDropped", "<CALL:4>DL1A<EOR><CALL:4>DL2B", {"CALL=DL1A"}},
        SplitCase{"ValueWithLessThanAndRightLength",
                  "<COMMENT:9>5 < 6 ok!<CALL:4>DL1A<EOR>",
                  {"COMMENT=5 < 6 ok!;CALL=DL1A"}},
        SplitCase{"ValueWithLessThanAndNoLength",
                  "<COMMENT>5 < 6<CALL:4>DL1A<EOR>",
                  {"COMMENT=5;CALL=DL1A"}},
        SplitCase{"LengthTooLongFallsBackToNextTag",
                  "<CALL:10>DL1ABC<BAND:3>20M<EOR>",
                  {"CALL=DL1ABC;BAND=20M"}},
        SplitCase{"LengthTooShortFallsBackToNextTag",
                  "<RST_RCVD:3>59912<CALL:4>DL1A<EOR>",
                  {"RST_RCVD=59912;CALL=DL1A"}},
        SplitCase{"LengthWithTypeAndGarbageLength",
                  "<QSO_DATE:8:D>20261003<TIME_ON:x>0815<EOR>",
                  {"QSO_DATE=20261003;TIME_ON=0815"}},
        SplitCase{"SameNamePrefixIsAnotherTag",
                  "<CALL_WKD:4>DL9Z<FREQ_RX:5>7.010<CALL:4>DL1A<FREQ:5>7.020<EOR>",
                  {"CALL_WKD=DL9Z;FREQ_RX=7.010;CALL=DL1A;FREQ=7.020"}},
        SplitCase{"StrayLessThanBeforeATag", "<junk<CALL:4>DL1A<EOR>", {"CALL=DL1A"}},
        SplitCase{"EmptyFile", "", {}}, SplitCase{"OnlyAHeader", "ADIF\n<EOH>\n", {}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

TEST(AdifReader, TagsInFirstSeenOrderOnce) {
  const AdifFile file = ReadAdif(
      "<EOH><CALL:4>DL1A<MODE:2>CW<EOR><APP_N1MM_EXCH:3>I05<CALL:4>DL2B<SUBMODE:3>USB<EOR>");
  // Each tag appears once, in the order first met, application tags included.
  EXPECT_EQ(file.tags, (std::vector<std::string>{"CALL", "MODE", "APP_N1MM_EXCH", "SUBMODE"}));
}

TEST(AdifReader, FirstValueOfATagCounts) {
  const AdifRecord r = ParseAdifRecord("<NAME:4>Hans<NAME:5>Peter");
  ASSERT_NE(r.Find("NAME"), nullptr);
  // Of two NAME fields the first value is the one Find returns; an absent tag gives nullptr.
  EXPECT_EQ(*r.Find("NAME"), "Hans");
  EXPECT_EQ(r.Find("QTH"), nullptr);
}

TEST(AdifReader, Utf8FileGivesWindows1252Values) {
  // "Jürgen" and "Müller" in UTF-8; the length counts characters.
  const AdifFile file = ReadAdif("\xEF\xBB\xBF<NAME:6>J\xC3\xBCrgen<QTH:6>M\xC3\xBCller<EOR>");
  EXPECT_EQ(file.charset, AdifCharset::kUtf8);
  ASSERT_EQ(file.records.size(), 1u);
  // The expected values are single-byte Windows-1252 text, so the reader converted the UTF-8
  // values.
  EXPECT_EQ(*file.records[0].Find("NAME"), "J\xFCrgen");
  EXPECT_EQ(*file.records[0].Find("QTH"), "M\xFCller");
}

TEST(AdifReader, Windows1252FileIsReadUnchanged) {
  const AdifFile file = ReadAdif("<NAME:6>J\xFCrgen<QTH:5>K\xF6ln<EOR>");
  // Bytes that are not valid UTF-8 give the Windows-1252 character set, and the values keep their
  // bytes.
  EXPECT_EQ(file.charset, AdifCharset::kWindows1252);
  EXPECT_EQ(*file.records[0].Find("NAME"), "J\xFCrgen");
  EXPECT_EQ(*file.records[0].Find("QTH"), "K\xF6ln");
}

TEST(AdifReader, Utf8Validity) {
  EXPECT_TRUE(IsValidUtf8("plain"));
  EXPECT_TRUE(IsValidUtf8("\xE2\x82\xAC"));       // euro sign
  EXPECT_TRUE(IsValidUtf8("\xF0\x9F\x93\xA1"));   // a four-byte character
  EXPECT_FALSE(IsValidUtf8("\xFC"));              // Windows-1252 ü
  EXPECT_FALSE(IsValidUtf8("\xC3"));              // cut off
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

TEST(AdifReader, TenMegabyteFileOnOneLine) {
  const std::string record =
      "<CALL:6>DL1ABC<QSO_DATE:8>20261003<TIME_ON:4>0815<BAND:3>80M<MODE:2>CW<RST_SENT:3>599"
      "<RST_RCVD:3>599<DOK:3>I05<NAME:4>Hans<EOR> ";
  std::string file = "header <EOH>";
  // Dividing and adding one makes the file pass ten million bytes. Each record ends with a blank,
  // so one record follows the next on the same line.
  const size_t count = 10'000'000 / record.size() + 1;
  // Reserving the final size up front keeps the build of the string from growing it again and
  // again.
  file.reserve(count * record.size() + 16);
  for (size_t i = 0; i < count; ++i) file += record;
  const AdifFile read = ReadAdif(file);
  ASSERT_EQ(read.records.size(), count);
  EXPECT_EQ(*read.records.back().Find("NAME"), "Hans");
}

TEST(AdifReader, TenMegabyteFileOfShortLinesWithoutAnyRecordEnd) {
  std::string file;
  while (file.size() < 10'000'000) file += "<CALL:6>DL1ABC\n";
  // Without an <EOR> no record is finished, however many fields the file holds.
  EXPECT_TRUE(ReadAdif(file).records.empty());
}

TEST(AdifReader, MissingFileIsNoFile) {
  // A file that cannot be read gives no value rather than an empty AdifFile.
  EXPECT_FALSE(ReadAdifFile("/nonexistent/korvelant/file.adi").has_value());
}

}  // namespace
}  // namespace korvelant
