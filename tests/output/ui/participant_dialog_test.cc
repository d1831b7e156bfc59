// The participant dialog offscreen: its opening values, the accessible names of its controls,
// and the texts it closes with.
#include <gtest/gtest.h>

#include <algorithm>

#include <QMessageBox>

#include "controls/qt_services.h"
#include "controls/text_convert.h"
#include "output/memory_log.h"
#include "output/ui/output_windows.h"
#include "output/ui/uhf_teilnehmer.h"
#include "screenshot.h"
#include "window_helpers.h"

namespace korvelant {
namespace {

using testing::CollectControls;
using testing::OnModal;
using testing::Type;

// Shows the dialog for real and waits until it is exposed before reading its controls, walking its
// accessibility tree and taking a screenshot.
TEST(ParticipantDialog, EveryControlIsNamedForScreenReadersAndTheOpeningValuesComeBack) {
  const ExportContext context = formats::AgcwContext();
  const EdiParticipant opening =
      OpenEdiParticipant(context.contest, context.definition, context.station);
  Tuhfteilnehmer dialog(opening, context.definition.ContestName);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.windowTitle(), FromWindows1252(context.definition.ContestName));
  // Nothing is edited here, so Values must hand back exactly the participant the dialog was opened
  // with.
  EXPECT_EQ(dialog.Values(), opening);
  EXPECT_EQ(dialog.Edit("pcall")->text(), QStringLiteral("DL1NOR"));
  EXPECT_EQ(dialog.BandBox()->currentText(), QStringLiteral("144 MHz"));
  EXPECT_EQ(dialog.BandBox()->count(), 15);

  std::vector<QString> names;
  int unnamed = 0;
  // CollectControls counts each edit, combo box, button and menu item; a combo box takes its name
  // from the label linked to it, and each control whose name comes out empty adds one to unnamed.
  CollectControls(QAccessible::queryAccessibleInterface(&dialog), &names, &unnamed);
  EXPECT_EQ(unnamed, 0);
  // Each name is paired with how often it must occur, so each of the two address lines names two
  // controls and every other name exactly one.
  const std::pair<const char*, int> expected[] = {
      {"Call", 1},  {"Locator", 1},       {"Adresszeile 1", 2}, {"Adresszeile 2", 2},
      {"Teilnahmeklasse", 1}, {"Band", 1}, {"Club", 1},         {"DOK", 1},
      {"EMail", 1}, {"Name", 1},          {"PLZ", 1},           {"Stadt", 1},
      {"Land", 1},  {"Teilnehmer 1", 1},  {"Teilnehmer 2", 1},  {"TRX", 1},
      {"Ant.", 1},  {"Power", 1},         {"Bemerkungen, Ausr\xC3\xBCstung", 1}, {"OK", 1},
  };
  for (const auto& [name, count] : expected) {
    EXPECT_EQ(std::count(names.begin(), names.end(), QString::fromUtf8(name)), count) << name;
  }
  EXPECT_FALSE(SaveScreenshot(&dialog, QStringLiteral("participant_dialog")).isEmpty());
}

TEST(ParticipantDialog, TheTextsItClosesWithAreTheParticipantData) {
  const ExportContext context = formats::AgcwContext();
  EdiParticipant participant =
      OpenEdiParticipant(context.contest, context.definition, context.station);
  // Armed before EditParticipant opens the dialog: the handler edits four fields, one of them by
  // typing, and clicks OK, after which the participant passed by reference is checked.
  OnModal<Tuhfteilnehmer>([](Tuhfteilnehmer* d) {
    d->Edit("rname")->setText(QString::fromUtf8("Erika M\xC3\xBCller"));
    Type(d->Edit("mope1"), QStringLiteral("DL1NOR;DL2ABC"));
    d->BandBox()->setCurrentIndex(3);  // "432 MHz"
    d->Remarks()->setPlainText(QStringLiteral("IC-9700\n10 Element Yagi"));
    d->OkButton()->click();
  });
  QtOutputWindows windows;
  windows.EditParticipant(participant, context.definition.ContestName);
  EXPECT_EQ(participant.rname, "Erika M\xFCller");
  EXPECT_EQ(participant.mope1, "DL1NOR;DL2ABC");
  EXPECT_EQ(participant.pband, "432 MHz");
  EXPECT_EQ(participant.rremarks, "IC-9700\n10 Element Yagi");
  EXPECT_EQ(participant.pcall, "DL1NOR");  // untouched fields keep their opening values
}

// SaveDialogFilter keeps the part before the bar; WithDefaultExtension adds the extension only
// when the last path component has none, so a dot in a directory name does not count.
TEST(SaveDialogTexts, FilterAndDefaultExtension) {
  EXPECT_EQ(SaveDialogFilter("E-Log Deckblatt (*.SUM)|DL1ABC.SUM"),
            QStringLiteral("E-Log Deckblatt (*.SUM)"));
  EXPECT_EQ(WithDefaultExtension("/tmp/log", "ALL"), "/tmp/log.ALL");
  EXPECT_EQ(WithDefaultExtension("/tmp/log.txt", "ALL"), "/tmp/log.txt");
  EXPECT_EQ(WithDefaultExtension("/tmp/a.b/log", "ALL"), "/tmp/a.b/log.ALL");
}


TEST(FileOutputMessages, CarryTheirOwnTitle) {
  QString title, text;
  // The handler records the box's title and text, then accepts the box to close it.
  OnModal<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    text = box->text();
    box->accept();
  });
  QtDialogs dialogs;
  dialogs.ShowTitledInfo("Dateiausgabe:", "Datei /tmp/DL1NOR.ALL wurde erstellt.");
  EXPECT_EQ(title, QStringLiteral("Dateiausgabe:"));
  EXPECT_EQ(text, QStringLiteral("Datei /tmp/DL1NOR.ALL wurde erstellt."));
}

}  // namespace
}  // namespace korvelant
