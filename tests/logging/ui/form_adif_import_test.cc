// The ADIF import window on a real contest in a fresh data folder: opened by the logging window's
// button, the file chosen in the open dialog, a tag mapped from the keyboard and one by a scripted
// drop, the import through the window's session with its counts and message, "Abbruch" during an
// import, the screen reader's view and a picture.
#include "logging/ui/form_adif_import.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/contest_config.h"
#include "base/clock.h"
#include "base/date_time.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "controls/qt_services.h"
#include "config/contest_record.h"
#include "config/ui/eing_contest_std.h"
#include "controls/text_convert.h"
#include "logging/qso_record.h"
#include "logging/ui/contest_log_std.h"
#include "modal_window.h"
#include "module_window_test.h"
#include "module/contest_module.h"
#include "screenshot.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// A new contest of the edition, stored without starting it.
void FillConfig(TEingContestStd* d) {
  Type(d->Edit(ConfigField::kName), QStringLiteral("KW Nordsee"));
  Type(d->Edit(ConfigField::kCall), QStringLiteral("DL0ABC"));
  Type(d->Edit(ConfigField::kPostcode), QStringLiteral("26123"));
  Type(d->Edit(ConfigField::kDok), QStringLiteral("I01"));
  Type(d->Edit(ConfigField::kLocator), QStringLiteral("JO43AB"));
  if (d->ClassButton(0) && d->ClassGroup()->isEnabled()) d->ClassButton(0)->click();
  d->UtcTimeButton()->click();
  d->btnBeendenClick();
  if (d->isVisible()) {
    ADD_FAILURE() << "the dialog refused the save";
    d->btnAbbrechenClick();
  }
}

std::vector<std::string> GridLines(TContestLogStd* w) {
  std::vector<std::string> lines;
  for (const BrowseRow& row : w->Grid()->Browser()->Rows()) lines.push_back(row.text);
  return lines;
}

std::vector<QsoRecord> StoredQsos(TContestLogStd* w) {
  std::vector<QsoRecord> out;
  FileObject* log = w->session().log();
  for (FileStatus s = log->ReadFirst(kQsoKeyRecordNumber); s.ok();
       s = log->ReadNext(kQsoKeyRecordNumber)) {
    out.push_back(*QsoRecord::FromBytes(log->image().first(kQsoRecordSize)));
  }
  return out;
}

QStringList Items(QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// Moves the current row of `list` with the arrow keys until it shows `text`.
void KeyTo(QListWidget* list, const QString& text) {
  list->setFocus(Qt::TabFocusReason);
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0;
       i < list->count() && (!list->currentItem() || list->currentItem()->text() != text); ++i) {
    QTest::keyClick(list, Qt::Key_Down);
  }
  ASSERT_TRUE(list->currentItem());
  ASSERT_EQ(list->currentItem()->text(), text);
}

// A drag of the tag `tag` from the tag list, moved over and dropped on row `row` of the field list
// as the mouse would; true when the field list took it.
bool DragTag(TFormadifimport* f, const QString& tag, int row) {
  QListWidget* tags = f->TagList();
  const QList<QListWidgetItem*> found = tags->findItems(tag, Qt::MatchExactly);
  if (found.isEmpty()) return false;
  std::unique_ptr<QMimeData> data(tags->model()->mimeData({tags->indexFromItem(found.first())}));
  if (!data) return false;
  QListWidget* fields = f->FieldList();
  const QPoint at = fields->visualItemRect(fields->item(row)).center();
  QWidget* target = fields->viewport();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                      Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  // A copy, so that the tag list does not remove a row on its own after the drag.
  return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// Lower-case tags, a comment and a header as another logbook writes them; the DOK under a tag of
// its own. Three good QSOs (two with the same DOK), a duplicate, a band on which the contest is not
// held and a mode it does not allow.
constexpr char kOtherLogbook[] =
    "# written by another logbook\n"
    "<adif_ver:5>3.1.4 <programid:7>OtherLg\n<eoh>\n"
    "<call:5>DK2XY <qso_date:8>20260901 <time_on:4>1217 <freq:5>3.650 <mode:3>SSB "
    "<rst_sent:2>59 <rst_rcvd:2>57 <srx_string:3>I12 <eor>\n"
    "<call:6>DL1ABC <qso_date:8>20260901 <time_on:6>121500 <band:3>80m <mode:2>CW "
    "<rst_sent:3>599 <rst_rcvd:3>579 <srx_string:3>I05 <name:4>Hans <eor>\n"
    "<call:6>DL1ABC <qso_date:8>20260901 <time_on:4>1219 <band:3>80m <mode:2>CW "
    "<srx_string:3>I05 <eor>\n"
    "<call:6>DL5EEE <qso_date:8>20260901 <time_on:4>1220 <band:3>80m <mode:2>CW "
    "<srx_string:3>I05 <eor>\n"
    "<call:6>DL3CCC <qso_date:8>20260901 <time_on:4>1221 <band:3>20m <mode:2>CW "
    "<srx_string:3>I07 <eor>\n"
    "<call:6>DL4DDD <qso_date:8>20260901 <time_on:4>1223 <band:3>80m <mode:2>FM "
    "<srx_string:3>I08 <eor>\n";

class FormAdifImportTest : public ModuleWindowTest {
 protected:
  FormAdifImportTest() : ModuleWindowTest(FixedClock::At(2026, 9, 1, 12, 30)) {}

  void SetUp() override {
    ModuleWindowTest::SetUp();
    adif_ = dir_ + "other.adi";
    std::ofstream(adif_, std::ios::binary) << kOtherLogbook;
  }

  // The logging window of a new contest with `handle` running inside.
  void RunLogging(const std::function<void(TContestLogStd*)>& handle) {
    OnModal<TEingContestStd>([](TEingContestStd* d) { FillConfig(d); });
    ASSERT_FALSE(ShowContestConfig(*module_, ConfigMode::kNew));
    auto c = ContestRecord::FromBytes(module_->contests()->work_buffer());
    contest_number_ = c->Get(contest::kContestNumber);
    Reopen(handle);
  }
  // The logging window of the same contest once more.
  void Reopen(const std::function<void(TContestLogStd*)>& handle) {
    bool ran = false;
    OnModal<TContestLogStd>([&](TContestLogStd* w) {
      handle(w);
      ran = true;
      w->close();
    });
    EXPECT_TRUE(ShowContestLog(*module_, contest_number_));
    EXPECT_TRUE(ran);
  }

  std::string adif_;
  int32_t contest_number_ = 0;
};

TEST_F(FormAdifImportTest, ButtonOpensTheDialogAKeyboardMappingImportsThroughTheEntryCycle) {
  QString score_after;
  QStringList band_after;
  RunLogging([&](TContestLogStd* w) {
    ASSERT_NE(w->AdifImportButton(), nullptr);
    EXPECT_EQ(w->AdifImportButton()->accessibleName(), QStringLiteral("Import von ADIF-Dateien"));
    const QString score_before = w->ScoreLabel()->text();
    // Something typed before the import does not end up in it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("DF9ZZ"));

    QLabel* clock = nullptr;
    for (QLabel* l : w->findChildren<QLabel*>()) {
      if (l->accessibleName() == QStringLiteral("Uhrzeit UTC")) clock = l;
    }
    ASSERT_NE(clock, nullptr);
    bool shown = false;
    OnModal<TFormadifimport>([&](TFormadifimport* f) {
      shown = true;
      EXPECT_EQ(f->windowTitle(), QStringLiteral("ADIF-Import"));
      // The logging window's clock rests while the dialog is open.
      const QString time_shown = clock->text();
      clock_.Advance(std::chrono::seconds(60));
      QTest::qWait(1200);
      EXPECT_EQ(clock->text(), time_shown);
      EXPECT_FALSE(f->StartButton()->isEnabled());
      EXPECT_EQ(f->TagList()->count(), 0);

      // The open dialog lists ADIF files in either case; the chosen file's name stands beside
      // the button.
      // With Qt's German texts, as the program installs them for a German interface.
      ASSERT_TRUE(UseQtTranslation(true));
      OnModal<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->nameFilters(),
                  QStringList{QStringLiteral("ADIF-Datei (*.adi *.ADI *.adif *.ADIF)")});
        QStringList buttons;
        for (QPushButton* b : d->findChildren<QPushButton*>()) buttons << b->text();
        EXPECT_TRUE(buttons.contains(QStringLiteral("Abbrechen"))) << buttons.join(',').toStdString();
        d->selectFile(QString::fromStdString(adif_));
        EXPECT_FALSE(SaveScreenshot(d, QStringLiteral("adif_file_dialog_de")).isEmpty());
        QMetaObject::invokeMethod(d, "accept");
      });
      f->FileButton()->click();
      UseQtTranslation(false);
      EXPECT_TRUE(f->FileLabel()->text().endsWith(QStringLiteral("other.adi")));
      EXPECT_EQ(Items(f->TagList()),
                (QStringList{"CALL", "QSO_DATE", "TIME_ON", "FREQ", "MODE", "RST_SENT", "RST_RCVD",
                             "SRX_STRING", "BAND", "NAME"}));
      EXPECT_EQ(Items(f->FieldList()).last(), QStringLiteral("DOK"));

      // Without the mouse: the tag, the field, Enter in the field list.
      KeyTo(f->TagList(), QStringLiteral("SRX_STRING"));
      KeyTo(f->FieldList(), QStringLiteral("DOK"));
      EXPECT_TRUE(f->AssignButton()->isEnabled());
      QTest::keyClick(f->FieldList(), Qt::Key_Return);
      EXPECT_EQ(Items(f->FieldList()).last(), QStringLiteral("DOK (SRX_STRING)"));
      EXPECT_FALSE(Items(f->TagList()).contains(QStringLiteral("SRX_STRING")));
      EXPECT_TRUE(f->StartButton()->isEnabled());
      // A mapped field takes nothing more, by keys either.
      KeyTo(f->TagList(), QStringLiteral("NAME"));
      KeyTo(f->FieldList(), QStringLiteral("DOK (SRX_STRING)"));
      EXPECT_FALSE(f->AssignButton()->isEnabled());
      QTest::keyClick(f->FieldList(), Qt::Key_Return);
      EXPECT_TRUE(Items(f->TagList()).contains(QStringLiteral("NAME")));

      dialogs_.Clear();
      f->StartButton()->click();
      EXPECT_FALSE(f->isVisible());
      ASSERT_TRUE(f->result().has_value());
      EXPECT_EQ(f->Progress()->value(), 6);
    });
    // Alt+I from the entry row, as the button's underlined letter says.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(5);
    ASSERT_TRUE(shown);

    // The duplicate said so as it does while typing; the counts come last.
    ASSERT_FALSE(dialogs_.Texts().empty());
    EXPECT_EQ(dialogs_.Texts().back(),
              "3 Datens\xE4tze importiert\r\n1 Calls doppelt\r\n"
              "1 fehlende oder falsche Bandangaben\r\n1 fehlende oder falsche Modeangaben");

    const std::vector<QsoRecord> q = StoredQsos(w);
    ASSERT_EQ(q.size(), 3u);
    // In file order, numbered as they were entered.
    EXPECT_EQ(q[0].Get(qso::kCall), "DK2XY");
    EXPECT_EQ(q[0].Get(qso::kMode), "SSB");
    EXPECT_EQ(q[0].ReadDok(), "I12");
    EXPECT_EQ(q[1].Get(qso::kCall), "DL1ABC");
    EXPECT_EQ(q[1].Get(qso::kQsoDate), *DayNumberOf(2026, 9, 1));
    EXPECT_EQ(q[1].Get(qso::kQsoTime), 12 * 3600 + 15 * 60);
    EXPECT_EQ(q[1].Get(qso::kMode), "CW");
    EXPECT_EQ(q[1].ReadDok(), "I05");
    EXPECT_EQ(q[1].ReadReport(QsoReport::kReceived), "579I05");
    EXPECT_EQ(q[1].Get(qso::kQsoNo), 2);
    EXPECT_EQ(q[2].Get(qso::kCall), "DL5EEE");

    EXPECT_EQ(clock->text(), QStringLiteral("12:31:00 UTC"));
    // The grid and the score show them; the entry is a fresh one for the next QSO.
    const std::vector<std::string> lines = GridLines(w);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("DK2XY"), std::string::npos);
    EXPECT_NE(w->ScoreLabel()->text(), score_before);
    score_after = w->ScoreLabel()->text();
    for (int c = 0; c < kLogBandColumns; ++c) band_after.push_back(w->BandCell(1, c)->text());
    EXPECT_TRUE(w->Field(EntryField::kCall)->text().isEmpty());
    EXPECT_EQ(w->NumberLabel()->text(), QStringLiteral("QSO 4"));
    EXPECT_EQ(w->focusWidget(), w->Field(EntryField::kCall));
  });
  // The score counted along the import is the one a fresh count of the log gives; closing put
  // the log in time order and numbered it so.
  Reopen([&](TContestLogStd* w) {
    EXPECT_EQ(w->ScoreLabel()->text(), score_after);
    for (int c = 0; c < kLogBandColumns; ++c) EXPECT_EQ(w->BandCell(1, c)->text(), band_after[c]);
    const std::vector<QsoRecord> q = StoredQsos(w);
    ASSERT_EQ(q.size(), 3u);
    const char* calls[] = {"DL1ABC", "DK2XY", "DL5EEE"};
    for (size_t i = 0; i < q.size(); ++i) {
      EXPECT_EQ(q[i].Get(qso::kCall), calls[i]);
      EXPECT_EQ(q[i].Get(qso::kQsoNo), static_cast<int32_t>(i + 1));
    }
  });
}

TEST_F(FormAdifImportTest, ADroppedTagMapsItsFieldOnceAndAMissingFileSaysSo) {
  RunLogging([this](TContestLogStd* w) {
    TFormadifimport f(w->session(), w);
    f.show();
    ASSERT_TRUE(f.ReadFile(QString::fromStdString(adif_)));
    const int dok = f.FieldList()->count() - 1;
    ASSERT_TRUE(DragTag(&f, QStringLiteral("SRX_STRING"), dok));
    EXPECT_EQ(f.FieldList()->item(dok)->text(), QStringLiteral("DOK (SRX_STRING)"));
    EXPECT_TRUE(f.StartButton()->isEnabled());
    // Nothing is dropped on a mapped field.
    EXPECT_FALSE(DragTag(&f, QStringLiteral("NAME"), dok));
    EXPECT_TRUE(Items(f.TagList()).contains(QStringLiteral("NAME")));
    EXPECT_TRUE(DragTag(&f, QStringLiteral("NAME"), 0));
    EXPECT_EQ(f.FieldList()->item(0)->text(), QStringLiteral("CALL (NAME)"));
    EXPECT_FALSE(Items(f.TagList()).contains(QStringLiteral("NAME")));

    // Every control is named for a screen reader; then the picture.
    f.resize(f.sizeHint().expandedTo(QSize(620, 520)));
    std::vector<QString> unnamed;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
      if (!node) return;
      const QAccessible::Role role = node->role();
      const bool control = role == QAccessible::PushButton || role == QAccessible::CheckBox ||
                           role == QAccessible::List || role == QAccessible::ProgressBar ||
                           role == QAccessible::PageTab || role == QAccessible::StaticText;
      if (control && !node->state().invisible && node->text(QAccessible::Name).isEmpty()) {
        unnamed.push_back(node->text(QAccessible::Value));
      }
      for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&f));
    for (const QString& u : unnamed) ADD_FAILURE() << "without a name: " << u.toStdString();
    EXPECT_FALSE(f.AssignButton()->accessibleDescription().isEmpty());
    EXPECT_FALSE(SaveScreenshot(&f, QStringLiteral("adif_import_de")).isEmpty());

    // Another file: the lists start again; a file that is not there leaves them empty.
    dialogs_.Clear();
    EXPECT_FALSE(f.ReadFile(QString::fromStdString(dir_ + "none.adi")));
    ASSERT_FALSE(dialogs_.Texts().empty());
    EXPECT_EQ(dialogs_.Texts().back(), "Datei existiert nicht");
    EXPECT_EQ(f.TagList()->count(), 0);
    EXPECT_EQ(f.FieldList()->item(dok)->text(), QStringLiteral("DOK"));
    EXPECT_FALSE(f.StartButton()->isEnabled());
    f.close();
    EXPECT_TRUE(StoredQsos(w).empty());
  });
}

TEST_F(FormAdifImportTest, TheCheckBoxTurnsTheModeAndBandChecksOff) {
  RunLogging([this](TContestLogStd* w) {
    TFormadifimport f(w->session(), w);
    f.show();
    ASSERT_TRUE(f.ReadFile(QString::fromStdString(adif_)));
    ASSERT_TRUE(DragTag(&f, QStringLiteral("SRX_STRING"), f.FieldList()->count() - 1));
    EXPECT_EQ(f.NoCheckBox()->text(), QString::fromUtf8("keine Mode/Band-Überprüfung"));
    f.NoCheckBox()->click();
    dialogs_.Clear();
    f.StartButton()->click();
    ASSERT_TRUE(f.result().has_value());
    EXPECT_EQ(dialogs_.Texts().back(), "5 Datens\xE4tze importiert\r\n1 Calls doppelt");
    const std::vector<QsoRecord> q = StoredQsos(w);
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[3].Get(qso::kCall), "DL3CCC");
    EXPECT_EQ(q[4].Get(qso::kMode), "FM");
  });
}

TEST_F(FormAdifImportTest, AbbruchDuringTheImportStopsItAndTheCountsSayWhatWasSaved) {
  RunLogging([this](TContestLogStd* w) {
    TFormadifimport f(w->session(), w);
    f.show();
    ASSERT_TRUE(f.ReadFile(QString::fromStdString(adif_)));
    ASSERT_TRUE(DragTag(&f, QStringLiteral("SRX_STRING"), f.FieldList()->count() - 1));
    // "Abbruch" is pressed while the import shows its first progress.
    QTimer::singleShot(0, &f, [&f] {
      EXPECT_FALSE(f.StartButton()->isEnabled());
      EXPECT_FALSE(f.TagList()->isEnabled());
      f.CancelButton()->click();
    });
    dialogs_.Clear();
    f.StartButton()->click();
    ASSERT_TRUE(f.result().has_value());
    EXPECT_TRUE(f.result()->stopped);
    EXPECT_EQ(f.result()->counts.imported, 0);
    EXPECT_EQ(f.result()->records_done, 0u);
    ASSERT_FALSE(dialogs_.Texts().empty());
    EXPECT_EQ(dialogs_.Texts().back(), "0 Datens\xE4tze importiert");
    EXPECT_TRUE(StoredQsos(w).empty());
  });
}

}  // namespace
}  // namespace korvelant
