// The DXCC choice dialog: the rows of the choice, Enter, a double click, "Übernehmen" and
// Escape, and the chooser the logging window hands to its session.
#include "logging/ui/prefix_choice_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "accessibility_walk.h"
#include "screenshot.h"

namespace korvelant {
namespace {

// Builds one entity of a choice from its DXCC number, prefix, name and CQ and ITU zones; every
// other field of the record keeps its default.
PrefixRecord Entity(int dxcc, const char* prefix, const char* name, int cq, int itu) {
  PrefixRecord r;
  r.dxcc = dxcc;
  r.dxcc_prefix = prefix;
  r.name = name;
  r.cq_zone = cq;
  r.itu_zone = itu;
  return r;
}

// Three entities of one QSO, in this row order: row 0 is Germany (230), row 1 Austria (206), row 2
// Switzerland (287). The tests below give expected choices as these row indexes. The text names
// the QSO, and the dialog carries it in the accessible name "QSO: DL1ABC/OE 12.09.2026 14:05".
PrefixChoice Choice() {
  return PrefixChoice(PrefixChoice::Kind::kQso,
                      {Entity(230, "DL", "Germany", 14, 28), Entity(206, "OE", "Austria", 15, 28),
                       Entity(287, "HB", "Switzerland", 14, 28)},
                      "DL1ABC/OE 12.09.2026 14:05");
}

// Row 1 is the second entity, Austria. Column 0 holds the DXCC number and column 4 the name, which
// is compared after trimming. The header of column 5 is the remark column.
TEST(PrefixChoiceDialog, ShowsTheRowsOfTheChoice) {
  TPrefAuswahl dialog(Choice());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Auswahl DXCC"));
  ASSERT_EQ(dialog.List()->rowCount(), 3);
  EXPECT_EQ(dialog.List()->item(1, 0)->text(), QStringLiteral("206"));
  EXPECT_EQ(dialog.List()->item(1, 4)->text().trimmed(), QStringLiteral("Austria"));
  EXPECT_EQ(dialog.List()->horizontalHeaderItem(5)->text(), QStringLiteral("Bemerkung"));
  EXPECT_EQ(dialog.AcceptButton()->text(), QString::fromUtf8("Übernehmen"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // Every column is in sight, and a screen reader names every control.
  int columns = 0;
  // Adds up the widths of all six columns. If the sum fits the viewport's width, no column is cut
  // off or needs scrolling.
  for (int c = 0; c < 6; ++c) columns += dialog.List()->columnWidth(c);
  EXPECT_LE(columns, dialog.List()->viewport()->width());
  const AccessibleWalk walk = WalkAccessibility(&dialog);
  for (const QString& u : walk.unnamed) ADD_FAILURE() << "without a name: " << u.toStdString();
  EXPECT_TRUE(walk.names.count(QStringLiteral("QSO: DL1ABC/OE 12.09.2026 14:05")));
  EXPECT_FALSE(SaveScreenshot(&dialog, QStringLiteral("prefix_choice")).isEmpty());
}

// Each case gets a fresh dialog on the same choice. It acts on the dialog, then expects the dialog
// closed and its chosen() to be the row taken, or nullopt when the choice was refused.
TEST(PrefixChoiceDialog, KeysAndButtonsTakeOrRefuseARow) {
  struct Case {
    const char* name;
    std::function<void(TPrefAuswahl&)> act;
    std::optional<int> chosen;
  };
  // The current row starts at 0. So one Down and Enter take row 1, and two Downs and the button
  // take row 2. Escape and "Abbrechen" refuse even with a row selected.
  const Case cases[] = {
      {"Down, Enter",
       [](TPrefAuswahl& d) {
         QTest::keyClick(d.List(), Qt::Key_Down);
         QTest::keyClick(d.List(), Qt::Key_Return);
       },
       1},
      {"Down, Down, Uebernehmen",
       [](TPrefAuswahl& d) {
         QTest::keyClick(d.List(), Qt::Key_Down);
         QTest::keyClick(d.List(), Qt::Key_Down);
         d.AcceptButton()->click();
       },
       2},
      {"double click",
       [](TPrefAuswahl& d) {
         // The single click makes row 1 current before the double click takes it.
         const QRect cell = d.List()->visualItemRect(d.List()->item(1, 1));
         QTest::mouseClick(d.List()->viewport(), Qt::LeftButton, {}, cell.center());
         QTest::mouseDClick(d.List()->viewport(), Qt::LeftButton, {}, cell.center());
       },
       1},
      {"Down, Escape",
       [](TPrefAuswahl& d) {
         QTest::keyClick(d.List(), Qt::Key_Down);
         QTest::keyClick(d.List(), Qt::Key_Escape);
       },
       std::nullopt},
      {"Abbrechen", [](TPrefAuswahl& d) { d.CancelButton()->click(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    TPrefAuswahl dialog(Choice());
    dialog.show();
    // The dialog must be the active window, or the key clicks would not reach its list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    c.act(dialog);
    EXPECT_FALSE(dialog.isVisible()) << c.name;
    EXPECT_EQ(dialog.chosen(), c.chosen) << c.name;
  }
}

// Choose shows the dialog modally over its owner and does not return until the dialog closes. The
// dialog is therefore driven from a timer that fires inside the modal event loop.
TEST(PrefixChoiceDialog, TheChooserAsksModallyAndGivesTheFocusBack) {
  QWidget owner;
  auto* field = new QLineEdit(&owner);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  field->setFocus();
  QtPrefixChooser chooser(&owner);
  // After 50 ms the dialog is the active modal widget. Two Downs from row 0 and the keypad Enter
  // take row 2, which Choose then returns.
  QTimer::singleShot(50, [] {
    auto* dialog = qobject_cast<TPrefAuswahl*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog->List(), Qt::Key_Down);
    QTest::keyClick(dialog->List(), Qt::Key_Down);
    QTest::keyClick(dialog->List(), Qt::Key_Enter);
  });
  EXPECT_EQ(chooser.Choose(Choice()), 2);
  // Once the dialog is gone, the owner is active again and the line edit that had the focus before
  // holds it again.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  EXPECT_EQ(QApplication::focusWidget(), field);
  // Nothing to choose from: no dialog.
  EXPECT_EQ(chooser.Choose(PrefixChoice(PrefixChoice::Kind::kPrefix, {})), std::nullopt);
}

}  // namespace
}  // namespace korvelant
