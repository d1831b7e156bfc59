// The suite's message boxes on Qt: a question answers in the language it asks in, and Qt's own
// texts follow the interface language.
#include "controls/qt_services.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

#include "base/language.h"
#include "modal_window.h"

namespace korvelant {
namespace {

TEST(QtDialogs, AQuestionsButtonsSpeakTheInterfaceLanguage) {
  struct Case {
    int language;
    const char* question;
    const char* yes;
    const char* no;
  } cases[] = {
      {kLanguageGerman, "Eintrag DL1ABC l\xF6schen?", "&Ja", "&Nein"},
      {kLanguageEnglish, "Delete entry DL1ABC?", "&Yes", "&No"},
  };
  for (const Case& c : cases) {
    ScopedInterfaceLanguage language(c.language);
    QString text, yes, no;
    OnModal<QMessageBox>([&](QMessageBox* box) {
      text = box->text();
      yes = box->button(QMessageBox::Yes)->text();
      no = box->button(QMessageBox::No)->text();
      // Answered No.
      box->button(QMessageBox::No)->click();
    });
    QtDialogs dialogs;
    EXPECT_FALSE(dialogs.AskYesNo(c.question, ""));
    EXPECT_EQ(text, QString::fromLatin1(c.question));
    EXPECT_EQ(yes, QString::fromLatin1(c.yes));
    EXPECT_EQ(no, QString::fromLatin1(c.no));
  }
}

// The standard buttons of Qt's file, print and message dialogs take their texts from here.
TEST(QtTranslation, QtsOwnTextsFollowTheInterfaceLanguage) {
  ASSERT_TRUE(UseQtTranslation(true)) << "Qt's German texts (qt6-translations-l10n) are missing";
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Speichern"));
  // Asked twice, it is still installed once.
  ASSERT_TRUE(UseQtTranslation(true));
  EXPECT_TRUE(UseQtTranslation(false));
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace korvelant
