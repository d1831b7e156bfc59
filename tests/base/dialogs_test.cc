/*
 * Checks the interface language and the dialog service. ScopedInterfaceLanguage sets the flag that
 * LanguageText and IsGermanInterface read, and restores it afterwards. ShowInfo and AskYesNo go to
 * whichever service ScopedDialogs installed. ScriptedDialogs records every text and answers from a
 * queue. ConsoleDialogs prints to a FILE and gives a fixed answer. With nothing installed, every
 * question is answered No.
 */
#include "base/dialogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/language.h"

namespace korvelant {
namespace {

TEST(LanguageText, FollowsTheInterfaceLanguageFlag) {
  {
    ScopedInterfaceLanguage german(kLanguageGerman);
    EXPECT_EQ(LanguageText("Logbuch", "Logbook"), "Logbuch");
    EXPECT_TRUE(IsGermanInterface());
  }
  {
    ScopedInterfaceLanguage english(kLanguageEnglish);
    EXPECT_EQ(LanguageText("Logbuch", "Logbook"), "Logbook");
  }
  {
    ScopedInterfaceLanguage other(-3);  // anything but 1 is English
    EXPECT_EQ(LanguageText("Logbuch", "Logbook"), "Logbook");
  }
  {
    ScopedInterfaceLanguage above(7);  // read as 1, as when the settings are loaded
    EXPECT_EQ(InterfaceLanguage(), kLanguageGerman);
    EXPECT_EQ(LanguageText("Gr\xFC\xDF"
                           "e",
                           "Greetings"),
              "Gr\xFC\xDF"
              "e");
  }
}

TEST(Dialogs, ShowInfoAndAskYesNoGoToTheInstalledService) {
  ScriptedDialogs scripted;
  // Answers are used in the order they were queued. Once the queue is empty, a question gets false
  // and is counted as unexpected.
  scripted.QueueAnswer(true);
  scripted.QueueAnswer(false);
  {
    ScopedDialogs installed(&scripted);
    ShowInfo("Datei fehlt");
    EXPECT_TRUE(AskYesNo("L\xF6schen?"));
    EXPECT_FALSE(AskYesNo("Wirklich?"));
    EXPECT_FALSE(AskYesNo("Noch einmal?"));  // not scripted: the default answer
  }
  ASSERT_EQ(scripted.shown().size(), 4u);
  EXPECT_EQ(scripted.shown()[0].kind, ScriptedDialogs::Kind::kInfo);
  EXPECT_EQ(scripted.shown()[1].kind, ScriptedDialogs::Kind::kQuestion);
  EXPECT_TRUE(scripted.shown()[1].answer);
  EXPECT_EQ(scripted.Texts(),
            (std::vector<std::string>{"Datei fehlt", "L\xF6schen?", "Wirklich?", "Noch einmal?"}));
  // Exactly one question came after the queued answers ran out.
  EXPECT_EQ(scripted.unexpected_questions(), 1);
  EXPECT_EQ(scripted.pending_answers(), 0u);
  // Uninstalled: the texts no longer reach it.
  ShowInfo("elsewhere");
  EXPECT_EQ(scripted.shown().size(), 4u);
}

std::string Captured(std::FILE* f) {
  // The earlier writes left the file position at the end, so the file is rewound before the whole
  // of it is read back.
  std::rewind(f);
  std::string out;
  char buf[256];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  return out;
}

TEST(ConsoleDialogs, PrintsUtf8AndAnswersAsConfigured) {
  ScopedInterfaceLanguage english(kLanguageEnglish);
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // Both services write to the same file, so their output appears in call order.
  ConsoleDialogs no(f, false);
  ConsoleDialogs yes(f, true);
  no.ShowInfo("Datei \"KVKK\" fehlt\r\nzweite Zeile");
  EXPECT_FALSE(no.AskYesNo("L\xF6schen?", ""));
  EXPECT_TRUE(yes.AskYesNo("Reparieren?", ""));
  EXPECT_FALSE(no.AskYesNo(" L\xF6schen \"DL1ABC\"", "Sicherheitsabfrage"));
  // CR LF becomes LF, Windows-1252 bytes are printed as UTF-8, each question ends with its
  // configured answer in English, and a non-empty title is printed on its own line before the
  // question.
  EXPECT_EQ(Captured(f),
            "Datei \"KVKK\" fehlt\nzweite Zeile\n"
            "L\xC3\xB6schen? [No]\n"
            "Reparieren? [Yes]\n"
            "Sicherheitsabfrage\n L\xC3\xB6schen \"DL1ABC\" [No]\n");
  std::fclose(f);
}

TEST(ConsoleDialogs, TheDefaultServiceNeverAnswersYes) {
  // Nothing installed: questions nobody can see are answered No.
  EXPECT_FALSE(AskYesNo("Alle QSOs l\xF6schen?"));
}

}  // namespace
}  // namespace korvelant
