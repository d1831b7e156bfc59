/*
 * Drives the side windows: the contest note editor, the rules document window, the web rules that
 * go to the shell, and the plain text viewer. Each test gets its own temporary directory from
 * SetUp. ReadAll reads files back as raw bytes, so line endings and single-byte characters are
 * compared exactly as they were written. SaveScreenshot captures each form in its checked state.
 */
#include "app/side_windows.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <QTextBlock>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "module/contest_note.h"
#include "base/dialogs.h"
#include "base/shell.h"
#include "screenshot.h"

namespace korvelant {
namespace {

class SideWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvside-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Opened in binary mode so that CR LF pairs reach the comparison unchanged.
  std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  std::string dir_;
};

TEST_F(SideWindowsTest, NoteEditorStartsAfterTheMarkAndEscSaves) {
  NoteRequest r;
  r.file_name = dir_ + "/KW-Test 20081.TXT";
  r.header_line = NoteHeaderLine("12.12.2026", "13:05", "DL1ABC");
  r.caret_column = NoteCaretColumn("dd.mm.yyyy", "hh:mm");
  r.geometry = NoteGeometry{40, 30, 500, 300};
  bool ok = false;
  // PrependNote puts the header line into the note file and returns the lines that the form opens
  // with. ok reports whether that write worked.
  auto lines = PrependNote(r.file_name, r.header_line, ok);
  ASSERT_TRUE(ok);
  TNoteForm form(r, lines);
  // The expected rectangle shows that the first two NoteGeometry values land as y and x: {40, 30,
  // 500, 300} gives x 30 and y 40.
  EXPECT_EQ(form.geometry(), QRect(30, 40, 500, 300));
  // The caret starts right after the header line, so typing continues the mark rather than going
  // in front of it.
  EXPECT_EQ(form.eNotiz()->textCursor().position(), static_cast<int>(r.header_line.size()));
  SaveScreenshot(&form, QStringLiteral("contest_note"));
  QTest::keyClicks(form.eNotiz(), QStringLiteral("gute Verbindung "));
  form.eNotiz()->insertPlainText(QString::fromUtf8("\xC3\xBC"));
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Escape both accepts and saves. The inserted UTF-8 character is stored as a single byte, and
  // the line ends in CR LF.
  EXPECT_EQ(ReadAll(r.file_name), r.header_line + "gute Verbindung \xFC\r\n");
}

TEST_F(SideWindowsTest, RulesWindowShowsTheDocumentOrStaysEmpty) {
  std::string doc = dir_ + "/kwnordseeR.RTF";
  // Bold markup and an escaped byte: only the plain text, with that byte shown as its letter,
  // should reach the window.
  std::ofstream(doc) << "{\\rtf1\\ansi{\\b Regeln} des Kurzwellenaktivit\\'e4tstages\\par}";
  TRegelnForm form(doc);
  EXPECT_EQ(form.reRegeln()->toPlainText(),
            QString::fromUtf8("Regeln des Kurzwellenaktivit\xC3\xA4tstages"));
  EXPECT_TRUE(form.reRegeln()->isReadOnly());
  SaveScreenshot(&form, QStringLiteral("contest_rules"));
  // A missing file leaves the window empty and raises no error.
  TRegelnForm missing(dir_ + "/fehlt.RTF");
  EXPECT_TRUE(missing.reRegeln()->document()->isEmpty());
}

TEST_F(SideWindowsTest, WebRulesGoToTheShellWithoutAWindow) {
  RecordedShell shell;
  ScopedShell scope(&shell);
  ScriptedDialogs dialogs;
  ScopedDialogs dscope(&dialogs);
  // 'V' opens one https address directly, with no dialog.
  ShowContestRules('V');
  ASSERT_EQ(shell.opened().size(), 1u);
  EXPECT_EQ(shell.opened()[0].rfind("https://", 0), 0u);
  // 'j' first asks "English?". The queued yes answers it, and only then is the second address
  // opened.
  dialogs.QueueAnswer(true);
  ShowContestRules('j');
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "English?");
  EXPECT_EQ(shell.opened().size(), 2u);
}

TEST_F(SideWindowsTest, TextViewerSavesWhatWasEdited) {
  std::string file = dir_ + "/DL0ABC.SUM";
  std::ofstream(file, std::ios::binary) << "     Zeile 1\r\n     Zeile 2\r\n";
  TTextViewForm form(file);
  // CR LF line ends are shown as single line breaks, and the final line end adds no empty line.
  EXPECT_EQ(form.eText()->toPlainText(), QStringLiteral("     Zeile 1\n     Zeile 2"));
  form.eText()->appendPlainText(QStringLiteral("     Zeile 3"));
  SaveScreenshot(&form, QStringLiteral("text_viewer"));
  ASSERT_TRUE(form.Save());
  // Save writes every line with CR LF, including the last one.
  EXPECT_EQ(ReadAll(file), "     Zeile 1\r\n     Zeile 2\r\n     Zeile 3\r\n");
}

TEST_F(SideWindowsTest, TextViewerTitleShowsTheUmlautsOfItsPath) {
  // The save dialog gives paths in UTF-8: "Jänsen".
  const std::string file = dir_ + "/J\xC3\xA4nsen.SUM";
  std::ofstream(file, std::ios::binary) << "     Zeile\r\n";
  TTextViewForm form(file);
  // The title is the path read as UTF-8, so the umlaut is shown intact.
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8(file));
  EXPECT_EQ(form.eText()->toPlainText(), QStringLiteral("     Zeile"));
}

}  // namespace
}  // namespace korvelant
