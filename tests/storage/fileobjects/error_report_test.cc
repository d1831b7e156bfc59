// The texts and files by which storage failures reach the user: the error trail, the trail file,
// the fatal error message, the retry question.
#include "storage/fileobjects/error_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/clock.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "storage/fileobjects/error_trail.h"
#include "storage/fileobjects/file_status.h"
#include "storage/fileobjects/fixture.h"

namespace korvelant {
namespace {

// Reads the whole file in binary mode, so the \r\n line ends come back exactly as they were
// written.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Builds a trail entry from an error number, with an optional file object and path.
TrailEntry Entry(int error, const FileObject* file = nullptr, std::string path = "") {
  TrailEntry e;
  e.error = error;
  e.file = file;
  e.file_path = std::move(path);
  return e;
}

// Four entries are kept. A fifth replaces the whole trail with one overflow entry of class 5.
TEST(ErrorTrail, FifthEntryReplacesTrailWithOverflow) {
  ErrorTrail trail;
  trail.Begin(nullptr, "");
  for (int i = 0; i < 4; ++i) trail.Record(Entry(10200 + i));
  ASSERT_EQ(trail.entries().size(), 4u);
  EXPECT_EQ(trail.worst_class(), 1);
  trail.Record(Entry(10230));
  ASSERT_EQ(trail.entries().size(), 1u);
  EXPECT_EQ(trail.entries()[0].error, kErrTrailOverflow);
  EXPECT_EQ(trail.worst_class(), 5);
}

// 10070 and 10075 are both class 4, so the earlier one is the worst entry. Begin empties the trail
// and resets the class to 0.
TEST(ErrorTrail, WorstEntryIsFirstWithHighestClass) {
  ErrorTrail trail;
  trail.Begin(nullptr, "");
  trail.Record(Entry(10200));  // class 1
  trail.Record(Entry(10070));  // class 4
  trail.Record(Entry(10075));  // class 4
  trail.Record(Entry(9900));   // class 2
  ASSERT_NE(trail.WorstEntry(), nullptr);
  EXPECT_EQ(trail.WorstEntry()->error, 10070);
  trail.Begin(nullptr, "");
  EXPECT_EQ(trail.WorstEntry(), nullptr);
  EXPECT_EQ(trail.worst_class(), 0);
}

TEST(ErrorTrail, FileTextNamesInitialObjectOnlyWhenAnotherIsInvolved) {
  // Two distinct pointer values let the trail tell which file object each entry came from.
  const FileObject* kvkk = reinterpret_cast<const FileObject*>(0x1000);
  const FileObject* log = reinterpret_cast<const FileObject*>(0x2000);
  ErrorTrail trail;
  trail.Begin(kvkk, "./KVKK");
  trail.Record(Entry(10075, kvkk, "./KVKK"));
  trail.Record(Entry(kErrInsertMarkedDeleted));  // no object
  // The arguments are day, month, year, hour and minute, each zero-padded. An entry with no object
  // prints only its error line, under the last file heading.
  EXPECT_EQ(trail.FileText(3, 7, 2024, 9, 5),
            "\r\n*->  03/07/2024  09:05\r\n"
            "     Fileblock  ./KVKK\r\n     - Err: 10075\r\n"
            "     - Err: 17\r\n");
  // Once an entry from another object appears, the text starts with an InitialFileblock line for
  // the object passed to Begin. 0x604D is shown as 77.
  trail.Record(Entry(0x604D, log, "./KVLK0007"));
  EXPECT_EQ(trail.FileText(31, 12, 1999, 23, 59),
            "\r\n*->  31/12/1999  23:59\r\n"
            "     InitialFileblock  ./KVKK\r\n"
            "     Fileblock  ./KVKK\r\n     - Err: 10075\r\n"
            "     - Err: 17\r\n"
            "     Fileblock  ./KVLK0007\r\n     - Err: 77\r\n");
}

// Maps error numbers to classes case by case, with 0x8001 in class 99. The displayed number drops
// the leading hex digit of 0x7038, while the decimal 10465 stays as it is.
TEST(ErrorClass, GroupsNumbers) {
  struct Case {
    int error;
    int cls;
  } cases[] = {{0, 0},      {9900, 2},   {10065, 2},   {10399, 2},  {9903, 1},
               {10200, 1},  {10299, 1},  {10410, 1},   {10001, 3},  {10009, 3},
               {10070, 4},  {10140, 4},  {91, 4},      {0x3001, 1}, {0x405E, 2},
               {0x604D, 4}, {0x7011, 5}, {0x8001, 99}, {0x2FFF, 4}};
  for (const auto& c : cases) EXPECT_EQ(ErrorClassOf(c.error), c.cls) << c.error;
  EXPECT_EQ(DisplayedErrorNumber(0x7038), 0x038);
  EXPECT_EQ(DisplayedErrorNumber(10465), 10465);
}

struct MessageCase {
  int error;
  int language;
  std::vector<std::string> lines;
};

// Each message has six lines joined by "\r" with no ending. The number is right-aligned, so
// "errorcode:" plus padding and digits comes to 19 characters. Where a number has no known text,
// the last four lines stay empty.
TEST(FatalErrorMessage, SixLinesJoinedByCarriageReturn) {
  const MessageCase cases[] = {
      {10140,
       kLanguageEnglish,
       {"No data access!", "The program will be cancled. ",
        "Possible error cause: QELNO always activ.", "Possible error correction: Cancel QELNO", "",
        ""}},
      {10141,
       kLanguageEnglish,
       {"errorcode:    10141", "The program will be cancled. ",
        "Possible error cause: QELNO always activ.", "Possible error correction: Cancel QELNO", "",
        ""}},
      {10070,
       kLanguageGerman,
       {"Fehlercode:    10070", "Das Programm wird abgebrochen. ",
        "M\xF6gliche Fehlerursache: Indexdatei defekt.",
        "M\xF6gliche Fehlerbehebung: Tritt dieser Fehler nach",
        "Neustart wieder auf: Informieren Sie die Hotline.", ""}},
      {10465,
       kLanguageEnglish,
       {"errorcode:    10465", "The program will be cancled. ",
        "Possible error cause: Reorganisation failure.",
        "Possible error correction: Restart the program.", "If error continues: Rename .SAV-files",
        "to .DAT-files."}},
      {10075,
       kLanguageGerman,
       {"Fehlercode:    10075", "Das Programm wird abgebrochen. ",
        "M\xF6gliche Fehlerursache: Zu wenig Plattenspeicher.",
        "M\xF6gliche Fehlerbehebung: Erh\xF6hen Sie den freien", "Festplattenspeicher.", ""}},
      {91,
       kLanguageEnglish,
       {"errorcode:       91", "The program will be cancled. ",
        "Possible error cause: not enough filehandle",
        "Possible error correction:Increase FILES in ", "the file CONFIG.SYS to 100.", ""}},
      {0x7011,
       kLanguageEnglish,
       {"errorcode:       17", "The program will be cancled. ", "", "", "", ""}},
      {10140,
       kLanguageGerman,
       {"Datenbankzugriff verweigert!", "Das Programm wird abgebrochen. ",
        "M\xF6gl.Ursachen: Programmpfad zu lang (>50) o.Schreibschutz auf Datei "
        "o.and.Korvelant-Progr.aktiv.",
        "M\xF6gl.Behebung: Progr.in Ordner \"Programme\" install. o.Schreibschutz auf Dateien des "
        "Programms entfernen o.and.Korvelant-Progr.beenden!",
        "", ""}},
  };
  for (const auto& c : cases) {
    // Sets the interface language for one case only, undoing it when the loop body ends.
    ScopedInterfaceLanguage language(c.language);
    std::string want = c.lines[0];
    for (size_t i = 1; i < c.lines.size(); ++i) want += "\r" + c.lines[i];
    EXPECT_EQ(FatalErrorMessage(c.error), want) << c.error;
  }
}

// An alias of 45 characters is cut to 40 and followed by ":  " and the text for the prompt kind. A
// rebuild prompt has no text.
TEST(RetryPrompt, AliasCutToFortyCharactersThenText) {
  std::string alias(45, 'A');
  {
    ScopedInterfaceLanguage language(kLanguageEnglish);
    EXPECT_EQ(RetryPromptText(alias, kPromptLocked),
              std::string(40, 'A') + ":  Record or file locked. Retry ? ");
    EXPECT_EQ(RetryPromptText("KVKK", kPromptPathNotFound), "KVKK:  undefined Error. Retry ? ");
  }
  ScopedInterfaceLanguage language(kLanguageGerman);
  EXPECT_EQ(RetryPromptText("KVKK", kPromptLocked),
            "KVKK:  Record oder Datei gelockt. Noch einmal versuchen? ");
  EXPECT_EQ(RetryPromptText("KVKK", kPromptPathNotFound),
            "KVKK:  undefinierter Fehler. Noch einmal versuchen? ");
  EXPECT_EQ(RetryPromptText("KVKK", kPromptRebuild), "");
}

TEST(RetryPrompt, RebuildAndCreateAreAnsweredWithoutAsking) {
  // With no answer queued, the scripted dialogs answer false. Rebuild and create return true
  // without showing anything, and each locked question shows one dialog.
  ScriptedDialogs dialogs(false);
  ScopedDialogs scope(&dialogs);
  EXPECT_TRUE(AskRetry("KVKK", kPromptRebuild));
  EXPECT_TRUE(AskRetry("KVKK", kPromptCreate));
  EXPECT_TRUE(dialogs.shown().empty());
  dialogs.QueueAnswer(true);
  EXPECT_TRUE(AskRetry("KVKK", kPromptLocked));
  EXPECT_FALSE(AskRetry("KVKK", kPromptLocked));
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].kind, ScriptedDialogs::Kind::kQuestion);
}

TEST(StartupFailure, MessageInBothLanguages) {
  ScopedInterfaceLanguage english(kLanguageEnglish);
  EXPECT_EQ(StartupFailureMessage(), "Error initializising file manager");
  ScopedInterfaceLanguage german(kLanguageGerman);
  EXPECT_EQ(StartupFailureMessage(), "Dateiverwaltung konnte nicht initialisiert werden");
}

class TrailFileTest : public ::testing::Test {
 protected:
  // Points the trail file at the temporary directory under a fixed name. TearDown clears the
  // directory again.
  void SetUp() override {
    SetTrailDirectory(dir_.path());
    SetTrailFileName("IFD.ERR");
  }
  void TearDown() override { SetTrailDirectory(""); }
  TempDir dir_;
  // The fixed clock makes the timestamp in the trail text known in advance.
  FixedClock clock_ = FixedClock::At(2024, 3, 9, 14, 7);
  ScopedClock scoped_clock_{&clock_};
};

// The first append creates the file, and the second appends the same block after it.
TEST_F(TrailFileTest, AppendCreatesMissingFileAndAppendsLater) {
  ErrorTrail trail;
  trail.Begin(nullptr, "");
  trail.Record(Entry(10075));
  ASSERT_FALSE(std::filesystem::exists(dir_.path() + "/IFD.ERR"));
  ASSERT_TRUE(AppendErrorTrail(trail));
  const std::string once = "\r\n*->  09/03/2024  14:07\r\n     - Err: 10075\r\n";
  EXPECT_EQ(Slurp(dir_.path() + "/IFD.ERR"), once);
  ASSERT_TRUE(AppendErrorTrail(trail));
  EXPECT_EQ(Slurp(dir_.path() + "/IFD.ERR"), once + once);
}

TEST_F(TrailFileTest, StartupWritesQvErr) {
  // Switching the name sends the next append to QV.ERR only, and the name is set back afterwards.
  SetTrailFileName("QV.ERR");
  ErrorTrail trail;
  trail.Begin(nullptr, "");
  trail.Record(Entry(10140));
  ASSERT_TRUE(AppendErrorTrail(trail));
  EXPECT_TRUE(std::filesystem::exists(dir_.path() + "/QV.ERR"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() + "/IFD.ERR"));
  SetTrailFileName("IFD.ERR");
}

TEST_F(TrailFileTest, UnwritableDirectoryReportsFailure) {
  // The subdirectory does not exist and is not created, so the append reports failure.
  SetTrailDirectory(dir_.path() + "/missing");
  ErrorTrail trail;
  trail.Begin(nullptr, "");
  trail.Record(Entry(10075));
  EXPECT_FALSE(AppendErrorTrail(trail));
}

}  // namespace
}  // namespace korvelant
