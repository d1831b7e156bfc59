/*
 * Feeds RTF text to ReadRtf and checks the paragraphs and formatted runs it returns. The header
 * groups stay hidden, brace groups scope character formatting, escapes become UTF-8, and
 * alignment, line breaks and table rows come out as plain paragraphs. Broken input still yields
 * text instead of failing. Doc puts each body after one fixed header that holds font, colour,
 * generator and info groups and a font size of 20 half-points.
 */
#include "module/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>


namespace korvelant {
namespace {

constexpr const char* kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Riched20 10.0;}"
    "{\\info{\\title Regeln}{\\author DL0XX}}\\viewkind4\\uc1\\pard\\f0\\fs20 ";

std::string Doc(const std::string& body) {
  return std::string(kHeader) + body + "}";
}

TEST(RtfReader, TablesAndInfoGroupsAreNotShown) {
  // The body's own brace closes the document early, so Doc's final brace is one too many and must
  // be ignored; none of the header's font names or title may reach a paragraph.
  RtfDocument d = ReadRtf(Doc("Hallo\\par}"));
  ASSERT_EQ(d.paragraphs.size(), 1u);
  EXPECT_EQ(d.paragraphs[0].PlainText(), "Hallo");
}

TEST(RtfReader, CharacterFormattingFollowsGroups) {
  RtfDocument d =
      ReadRtf(Doc("normal {\\b fett {\\i kursiv}} \\ul unter\\ulnone  \\fs32 gross\\par"));
  ASSERT_EQ(d.paragraphs.size(), 1u);
  const auto& runs = d.paragraphs[0].runs;
  // A new run starts at each change of format, giving seven runs from "normal " to "gross".
  ASSERT_EQ(runs.size(), 7u);
  EXPECT_EQ(runs[0].text, "normal ");
  EXPECT_FALSE(runs[0].bold);
  // The 20 comes from the header's \fs20.
  EXPECT_EQ(runs[0].half_points, 20);
  EXPECT_EQ(runs[1].text, "fett ");
  EXPECT_TRUE(runs[1].bold);
  EXPECT_EQ(runs[2].text, "kursiv");
  EXPECT_TRUE(runs[2].bold);
  EXPECT_TRUE(runs[2].italic);
  EXPECT_EQ(runs[3].text, " ");  // after both groups: plain again
  EXPECT_FALSE(runs[3].bold);
  EXPECT_EQ(runs[4].text, "unter");
  EXPECT_TRUE(runs[4].underline);
  EXPECT_EQ(runs[5].text, " ");  // "\ulnone" takes one blank as its delimiter
  EXPECT_FALSE(runs[5].underline);
  EXPECT_EQ(runs[6].text, "gross");
  EXPECT_EQ(runs[6].half_points, 32);
}

TEST(RtfReader, EscapesBecomeUtf8) {
  struct Case {
    const char* body;
    const char* text;
  } cases[] = {
      {"Stra\\'dfe \\'c4nderung",
       "Stra\xC3\x9F"
       "e \xC3\x84nderung"},
      {"\\u8364?uro", "\xE2\x82\xACuro"},            // the stand-in '?' is dropped
      {"\\uc2\\u8364\\'80\\'80x", "\xE2\x82\xACx"},  // two stand-in characters
      {"\\u-3913?", "\xEF\x82\xB7"},                 // negative: a 16-bit number
      {"\\u55357?\\u56832?", "\xF0\x9F\x98\x80"},    // surrogate pair
      {"a\\~b\\-c\\_d",
       "a\xC2\xA0"
       "bc-d"},
      {"\\{x\\}\\\\", "{x}\\"},
      {"{\\*\\unknowndest hidden}shown", "shown"},
      {"x\\bin5 {}}}}y", "xy"},
  };
  // Each body gets a \par so that a first paragraph exists; the ASSERT ends a case whose paragraph
  // is missing.
  for (const auto& c : cases) {
    RtfDocument d = ReadRtf(Doc(std::string(c.body) + "\\par"));
    ASSERT_FALSE(d.paragraphs.empty()) << c.body;
    EXPECT_EQ(d.paragraphs[0].PlainText(), c.text) << c.body;
  }
}

TEST(RtfReader, ParagraphsAlignmentAndLineBreaks) {
  // \pard resets the centring of the first paragraph. The second \par yields an empty paragraph,
  // and "Ende" without a \par still becomes the fourth.
  RtfDocument d = ReadRtf(Doc("\\qc Titel\\par\\pard Zeile 1\\line Zeile 2\\tab X\\par\\par Ende"));
  ASSERT_EQ(d.paragraphs.size(), 4u);
  EXPECT_EQ(d.paragraphs[0].alignment, RtfAlignment::kCenter);
  EXPECT_EQ(d.paragraphs[1].alignment, RtfAlignment::kLeft);
  EXPECT_EQ(d.paragraphs[1].PlainText(), "Zeile 1\nZeile 2\tX");
  EXPECT_EQ(d.paragraphs[2].PlainText(), "");
  EXPECT_EQ(d.paragraphs[3].PlainText(), "Ende");
}

TEST(RtfReader, TableRowsReadAsTabSeparatedText) {
  // \cell ends a cell with a tab and \row closes the paragraph as a table row; a \par inside a
  // cell turns into a blank ("1 2"). The \pard after the last row clears the table state for
  // "Nach".
  RtfDocument d = ReadRtf(Doc(
      "\\trowd\\cellx1000\\cellx2000\\pard\\intbl Band\\cell Punkte\\cell\\row"
      "\\trowd\\cellx1000\\cellx2000\\pard\\intbl 80 m\\cell 1\\par 2\\cell\\row\\pard Nach\\par"));
  ASSERT_EQ(d.paragraphs.size(), 3u);
  EXPECT_TRUE(d.paragraphs[0].table_row);
  EXPECT_EQ(d.paragraphs[0].PlainText(), "Band\tPunkte");
  EXPECT_EQ(d.paragraphs[1].PlainText(), "80 m\t1 2");
  EXPECT_FALSE(d.paragraphs[2].table_row);
  EXPECT_EQ(d.paragraphs[2].PlainText(), "Nach");
}

TEST(RtfReader, DamagedInputNeverFails) {
  // 100000 unclosed groups must neither exhaust the reader nor hide the text.
  std::string deep(100000, '{');
  deep += "tief";
  EXPECT_EQ(ReadRtf(deep).PlainText(), "tief");
  EXPECT_EQ(ReadRtf("}}}}abc{{").PlainText(), "abc");
  EXPECT_EQ(ReadRtf("x\\").PlainText(), "x");
  EXPECT_EQ(ReadRtf("x\\'4").PlainText(), "x4");
  EXPECT_EQ(ReadRtf("\\u99999999999999999?z").PlainText(), "\xEF\xBF\xBDz");
  EXPECT_EQ(ReadRtf("x\\bin999999999 y").PlainText(), "x");
  EXPECT_EQ(ReadRtf(std::string("a\0b", 3)).PlainText(), "ab");
}

}  // namespace
}  // namespace korvelant
