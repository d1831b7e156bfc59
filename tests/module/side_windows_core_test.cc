/*
 * Checks the side windows' helpers. They cover note file names, the note header line and its caret
 * column, putting a new first line into a note file, and the rule documents, web pages and link
 * targets chosen for each contest type.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "module/contest_note.h"
#include "module/contest_rules.h"

namespace korvelant {
namespace {

TEST(ContestNote, FileNameKeepsLettersDigitsBlanksPlusMinusUnderscore) {
  // Every other character, here the '/' and in the next case ':', '\', '*', '?' and the high byte,
  // is dropped before ".TXT" is added; an empty title leaves only ".TXT".
  EXPECT_EQ(NoteFileName("KW-Test 2008/1"), "KW-Test 20081.TXT");
  EXPECT_EQ(NoteFileName("A+B_C:\\D*?\xC4"), "A+B_CD.TXT");  // umlauts are dropped as well
  EXPECT_EQ(NoteFileName(""), ".TXT");
}

TEST(ContestNote, HeaderLineAndCaretColumn) {
  std::string line = NoteHeaderLine("12.12.2026", "13:05", "DL1ABC");
  // The call field is padded or cut to ten characters and followed by " > ".
  EXPECT_EQ(line, "12.12.2026 13:05 DL1ABC     > ");
  // The column comes from the picture lengths: 10 + 1 + 5 + 1 + 10 + 3 = 30, the size of the line.
  EXPECT_EQ(NoteCaretColumn("dd.mm.yyyy", "hh:mm"), static_cast<int>(line.size()));
  EXPECT_EQ(NoteHeaderLine("1", "2", "DL1ABCDEFGHIJ"), "1 2 DL1ABCDEFG > ");
}

TEST(ContestNote, EveryOpeningAddsOneFirstLineAndSavesAtOnce) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kvnote-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  std::string path = tmpl + "/Test.TXT";
  bool ok = false;
  // Each call writes the file at once, newest line first, with CRLF endings and no ".new" file
  // left behind.
  auto lines = PrependNote(path, "first > ", ok);
  ASSERT_TRUE(ok);  // a missing note file is created
  lines = PrependNote(path, "second > ", ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(lines, (std::vector<std::string>{"second > ", "first > "}));
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, "second > \r\nfirst > \r\n");
  EXPECT_FALSE(std::filesystem::exists(path + ".new"));
  std::filesystem::remove_all(tmpl);
}

TEST(ContestRules, DocumentsWebPagesAndTheDefault) {
  EXPECT_EQ(RulesFor('I').document, "kwnordseeR.RTF");
  EXPECT_FALSE(RulesFor('I').web);
  EXPECT_EQ(RulesFor('9').document, "KorvelantFIELDDAYR.RTF");
  EXPECT_TRUE(RulesFor('6').web);
  EXPECT_TRUE(RulesFor('V').web);
  // A type without an entry of its own gets the default document.
  EXPECT_EQ(RulesFor('?').document, "MVPR.RTF");
  EXPECT_TRUE(RulesAskLanguage('j'));
  // Types for which RulesAskLanguage is true pick a different address for each language.
  EXPECT_NE(RulesFor('j', true).address, RulesFor('j', false).address);
}

TEST(ContestRules, WebTargetRules) {
  // An address without a scheme gets a "mailto:" prefix, a scheme already present keeps its case,
  // and in both cases the high byte becomes '0'.
  EXPECT_EQ(WebTarget("dl\xD8xyz@darc.de"), "mailto:dl0xyz@darc.de");
  EXPECT_EQ(WebTarget("MailTo:dl0xyz@darc.de"), "MailTo:dl0xyz@darc.de");
  EXPECT_EQ(WebTarget("https://www.dl\xD8"
                      "abc.de"),
            "https://www.dl0abc.de");
}

}  // namespace
}  // namespace korvelant
