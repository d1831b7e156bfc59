// The contest list and the configuration dialog on real files in a fresh data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/contest_brow.h"
#include "app/contest_config.h"
#include "modal_window.h"
#include "module_window_test.h"
#include "module/contest_list.h"
#include "config/contest_config_storage.h"
#include "module/contest_module.h"
#include "config/contest_record.h"
#include "config/ui/eing_contest_std.h"
#include "controls/text_convert.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "suite/settings_store.h"
#include "accessibility_walk.h"
#include "screenshot.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"

namespace korvelant {
namespace {

// Fills what a new contest of the edition needs and closes with "Beenden".
void FillAndClose(TEingContestStd* d, const QString& screenshot = QString()) {
  // These values fit the field lengths checked further down: name 25, call 12, postcode 5, DOK 8
  // and locator 6.
  Type(d->Edit(ConfigField::kName), QStringLiteral("KW Nordsee"));
  Type(d->Edit(ConfigField::kCall), QStringLiteral("DL1ABC"));
  Type(d->Edit(ConfigField::kPostcode), QStringLiteral("26123"));
  Type(d->Edit(ConfigField::kDok), QStringLiteral("I01"));
  Type(d->Edit(ConfigField::kLocator), QStringLiteral("JO43AB"));
  // A class is clicked only where the dialog offers one. For a contest that is being changed, the
  // group is disabled.
  if (d->ClassButton(0) && d->ClassGroup()->isEnabled()) d->ClassButton(0)->click();
  // The UTC choice is what the first test checks through ProgramLocalTimeOffset() being 0.
  d->UtcTimeButton()->click();
  if (!screenshot.isEmpty()) SaveScreenshot(d, screenshot);
  d->btnBeendenClick();
  // A successful save closes the dialog, so a dialog that is still visible means the checks
  // refused it. Abbrechen then closes it so that the modal run ends.
  if (d->isVisible()) {
    ADD_FAILURE() << "the dialog refused the save";
    d->btnAbbrechenClick();
  }
}

// The tests run on the fixture's module_, its data folder dir_ and the dialogs_ recorder, which
// queues answers and keeps the texts shown.
class ContestWindowsTest : public ModuleWindowTest {
 protected:
  std::vector<std::string> ListLines(TContestBrow& window) {
    std::vector<std::string> lines;
    // The texts of the browse rows, in the order they are listed.
    for (const BrowseRow& row : window.Brow()->Browser()->Rows()) lines.push_back(row.text);
    return lines;
  }

  int64_t Count(FileObject* file) {
    // The result is -1 when counting fails, alongside the failed expectation.
    int64_t n = -1;
    EXPECT_TRUE(file->CountRecords(&n).ok());
    return n;
  }
};

TEST_F(ContestWindowsTest, FirstStartCreatesAContestThroughTheDialogAndListsIt) {
  bool handled = false;
  QString caption;
  // The handler is installed before the window shows. With no contest in the file, the list opens
  // the configuration dialog by itself.
  OnModal<TEingContestStd>([&](TEingContestStd* d) {
    caption = d->windowTitle();
    EXPECT_EQ(d->DokLabel()->text(), QStringLiteral("DOK"));
    EXPECT_TRUE(d->ClassGroup()->isEnabled());
    FillAndClose(d, QStringLiteral("config_new_de"));
    handled = true;
  });
  TContestBrow window(*module_);
  window.show();
  // This waits until the handler has run, which means the dialog has been closed.
  WaitFor([&] { return handled; });
  ASSERT_TRUE(handled);
  QTest::qWait(20);
  EXPECT_TRUE(caption.endsWith(QStringLiteral("\"  Contest-Konfiguration")));

  // The contest and its statistics record are stored, the own station data too.
  EXPECT_EQ(Count(module_->contests()), 1);
  // A new contest also stores one statistics record in the evaluations file.
  EXPECT_EQ(Count(module_->evaluations()), 1);
  std::vector<std::string> lines = ListLines(window);
  ASSERT_EQ(lines.size(), 1u);
  // The contests file's work buffer is decoded as the stored contest and compared with the single
  // list line.
  auto stored = ContestRecord::FromBytes(module_->contests()->work_buffer());
  ASSERT_TRUE(stored);
  EXPECT_EQ(lines[0], ContestListLine(1, *stored, kDefaultDatePicture));
  EXPECT_EQ(stored->Get(contest::kOwnCall), "DL1ABC");
  EXPECT_EQ(stored->Get(contest::kOwnDok), "I01");
  EXPECT_EQ(stored->Get(contest::kParticipationType), 1);
  EXPECT_EQ(stored->Get(contest::kOwnPostcode), "26123");
  EXPECT_EQ(WorkingSettings().own_call, "DL1ABC");
  EXPECT_EQ(ProgramLocalTimeOffset(), 0);  // "UTC" was chosen
  EXPECT_TRUE(IsGermanInterface());         // saving the station keeps the language
  OwnStationSettings station;
  ASSERT_TRUE(ReadOwnStationSettings(dir_, &station).ok());
  EXPECT_EQ(station.station.locator, "JO43AB");
  // Only the postcode was typed, so the stored town is the postcode followed by a space.
  EXPECT_EQ(station.station.town, "26123 ");
  SaveScreenshot(&window, QStringLiteral("contest_list_de"));
}

TEST_F(ContestWindowsTest, ContestsOfOtherTypesInTheFileAreNotListed) {
  FileObject* contests = module_->contests();
  contests->ClearBuffer();
  auto other = ContestRecord::FromBytes(contests->work_buffer());
  // A record of another contest type ('V') is inserted straight into the file, without going
  // through the dialog.
  other->Set(contest::kContestType, 'V');
  other->Set(contest::kContestTitle, "Fremder Contest");
  ASSERT_TRUE(other->CopyTo(contests->work_buffer()));
  ASSERT_TRUE(contests->InsertCurrent().ok());

  TContestBrow window(*module_);
  window.show();
  QTest::qWait(20);
  EXPECT_TRUE(ListLines(window).empty());  // and no automatic "Neu": the file is not empty
  OnModal<TEingContestStd>([](TEingContestStd* d) { FillAndClose(d); });
  // Neu, clicked by hand, opens the dialog, and the handler fills it and saves.
  window.btnNeukv3Click();
  std::vector<std::string> lines = ListLines(window);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].find("Fremder"), std::string::npos);
  EXPECT_NE(lines[0].find("KW Nordsee"), std::string::npos);
  // The foreign record stays in the file and is only left out of the list.
  EXPECT_EQ(Count(contests), 2);
}

TEST_F(ContestWindowsTest, ChangingAContestKeepsItsClassAndUpdatesInPlace) {
  // A first contest through "Neu".
  OnModal<TEingContestStd>([](TEingContestStd* d) { FillAndClose(d); });
  // Closing with Beenden gives false here. Starting with Starten, further down, gives true.
  ASSERT_FALSE(ShowContestConfig(*module_, ConfigMode::kNew));
  // The record number of the new contest is used to read it back and to check that the change
  // updates it in place.
  int32_t recno = module_->contests()->current_record();
  ASSERT_GT(recno, 0);

  // "Starten" on it: the class can no longer be changed and nothing is asked for it.
  ASSERT_TRUE(module_->contests()->ReadRecordNumber(recno).ok());
  bool handled = false;
  OnModal<TEingContestStd>([&](TEingContestStd* d) {
    EXPECT_FALSE(d->ClassGroup()->isEnabled());
    EXPECT_TRUE(d->UtcTimeButton()->isChecked());
    Type(d->Edit(ConfigField::kName), QStringLiteral("Nordsee Herbst"));
    SaveScreenshot(d, QStringLiteral("config_change_de"));
    d->btnStartClick();
    handled = true;
  });
  EXPECT_TRUE(ShowContestConfig(*module_, ConfigMode::kChange));
  EXPECT_TRUE(handled);
  EXPECT_EQ(Count(module_->contests()), 1);
  // The same record number with a count of 1 means the change updated the record instead of
  // inserting a new one.
  EXPECT_EQ(module_->contests()->current_record(), recno);
  auto stored = ContestRecord::FromBytes(module_->contests()->work_buffer());
  EXPECT_EQ(stored->Get(contest::kContestTitle), "Nordsee Herbst");
}

TEST_F(ContestWindowsTest, FailedCheckColoursTheFieldAndEditingClearsIt) {
  module_->contests()->ClearBuffer();
  auto c = ContestRecord::FromBytes(module_->contests()->work_buffer());
  c->Set(contest::kContestType, kEditionCode);
  ASSERT_TRUE(c->CopyTo(module_->contests()->work_buffer()));
  // The buffer holds nothing but the edition's contest type when BuildDefinition runs.
  module_->BuildDefinition();
  struct Step {
    ConfigField field;
    QString value;  // what the field gets before the save (empty: cleared)
    std::string message;
  };
  const Step steps[] = {
      {ConfigField::kName, QString(), "Eingabe eines Contest-Namens notwendig."},
      {ConfigField::kPostcode, QString(), "Angabe der Postleitzahl und des Ortes notwendig."},
      {ConfigField::kDateFrom, QStringLiteral("x"), "Eingabe eines Contest-Datums notwendig."},
  };
  bool handled = false;
  OnModal<TEingContestStd>([&](TEingContestStd* d) {
    FillAndClose(d);  // complete, so that each step below fails on its own field only
    handled = true;
  });
  ASSERT_FALSE(ShowContestConfig(*module_, ConfigMode::kNew));
  ASSERT_TRUE(handled);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.message);
    // Each step reopens the saved contest by its record number, so every step starts from the
    // complete record.
    ASSERT_TRUE(module_->contests()->ReadRecordNumber(module_->contests()->current_record()).ok());
    // The recorder is cleared so that the last recorded text belongs to this step.
    dialogs_.Clear();
    handled = false;
    OnModal<TEingContestStd>([&](TEingContestStd* d) {
      QLineEdit* edit = d->Edit(step.field);
      edit->setFocus();
      // An empty value clears the field. The "x" given to the start date is no date.
      edit->setText(step.value);
      // The refused save keeps the dialog open, colours the failing field and puts the focus back
      // into it.
      d->btnBeendenClick();
      EXPECT_TRUE(d->isVisible());
      EXPECT_TRUE(TEingContestStd::IsWarningColoured(edit));
      EXPECT_TRUE(edit->hasFocus());
      if (step.field == ConfigField::kName) SaveScreenshot(d, QStringLiteral("config_refused_de"));
      // Typing any character takes the warning colour away.
      QTest::keyClicks(edit, QStringLiteral("1"));
      EXPECT_FALSE(TEingContestStd::IsWarningColoured(edit));
      d->btnAbbrechenClick();
      handled = true;
    });
    // Abbrechen after the refusal makes the call return false.
    EXPECT_FALSE(ShowContestConfig(*module_, ConfigMode::kChange));
    ASSERT_TRUE(handled);
    ASSERT_FALSE(dialogs_.Texts().empty());
    // The message shown for the refusal is the last text recorded.
    EXPECT_EQ(dialogs_.Texts().back(), step.message);
  }
}

TEST_F(ContestWindowsTest, DateTypedShortIsCompletedOnLeavingAndEscapeAsks) {
  module_->contests()->ClearBuffer();
  bool handled = false;
  OnModal<TEingContestStd>([&](TEingContestStd* d) {
    QLineEdit* from = d->Edit(ConfigField::kDateFrom);
    // A day and month typed without a year are completed with two-digit parts when the focus
    // leaves the field.
    Type(from, QStringLiteral("3.10"));
    d->Edit(ConfigField::kTimeFrom)->setFocus();  // leaves the date field
    EXPECT_EQ(from->text(), QStringLiteral("03.10.2026"));
    QLineEdit* time = d->Edit(ConfigField::kTimeFrom);
    // "930" becomes "09:30" when the focus moves on.
    Type(time, QStringLiteral("930"));
    d->Edit(ConfigField::kName)->setFocus();
    EXPECT_EQ(time->text(), QStringLiteral("09:30"));
    // Escape answered No closes without saving.
    dialogs_.QueueAnswer(false);
    QTest::keyClick(d, Qt::Key_Escape);
    handled = true;
  });
  EXPECT_FALSE(ShowContestConfig(*module_, ConfigMode::kNew));
  ASSERT_TRUE(handled);
  // The expected text is the question in the suite's single-byte encoding. The literal is split so
  // that the \xFC escape ends before the "b", which would otherwise be read as one more hex digit.
  EXPECT_EQ(dialogs_.Texts().back(), "\xC4nderungen \xFC"
                                     "bernehmen?");
  // Nothing was inserted, because the answer was No.
  EXPECT_EQ(Count(module_->contests()), 0);
}

// Takes every save without storing anything.
class AcceptingStorage : public ContestConfigStorage {
 public:
  // Every save succeeds without files, so the form can be tested on its own. MemberNumberOf
  // answers with an empty number.
  bool InsertContest(ContestRecord&) override { return true; }
  bool UpdateContest(const ContestRecord&) override { return true; }
  bool InsertEvaluation(const EvaluationRecord&) override { return true; }
  bool UpdateEvaluation(const EvaluationRecord&) override { return true; }
  bool WriteOwnStation(const ConfigStationData&) override { return true; }
  std::string MemberNumberOf(std::string_view, char) override { return {}; }
};

TEST_F(ContestWindowsTest, ConfigFieldsTakeTheFormsLengthsAndRegelnFollowsTheName) {
  ContestRecord contest;
  EvaluationRecord evaluation;
  // The definition built for the edition code alone is what the form is given.
  ContestDefinition definition = BuildContestDefinition(kEditionCode, 0, {}).Definition;
  AcceptingStorage storage;
  ContestConfigForm form(contest, evaluation, definition, storage, dir_);
  form.Open(false, kEditionCode, false, ConfigStationData{}, 0, "");
  TEingContestStd d(form);
  // The maximum length each edit must carry.
  const std::pair<ConfigField, int> lengths[] = {
      {ConfigField::kName, 25},    {ConfigField::kDateFrom, 10}, {ConfigField::kDateTo, 10},
      {ConfigField::kTimeFrom, 5}, {ConfigField::kTimeTo, 5},    {ConfigField::kCall, 12},
      {ConfigField::kSwl, 14},     {ConfigField::kDok, 8},       {ConfigField::kLocator, 6},
      {ConfigField::kPostcode, 5}, {ConfigField::kExtra, 6},
  };
  for (const auto& [field, length] : lengths) {
    // The field's number is streamed with the failure so that the message names the field.
    ASSERT_NE(d.Edit(field), nullptr) << static_cast<int>(field);
    EXPECT_EQ(d.Edit(field)->maxLength(), length) << static_cast<int>(field);
  }

  d.show();
  // Focus and Tab only behave as in use inside an active window, hence the wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.Edit(ConfigField::kName)->setFocus();
  // The tab order runs from the name to the Regeln button and from there on to the start date.
  QTest::keyClick(d.Edit(ConfigField::kName), Qt::Key_Tab);
  auto* regeln = qobject_cast<QPushButton*>(QApplication::focusWidget());
  ASSERT_NE(regeln, nullptr);
  EXPECT_EQ(regeln->text(), QStringLiteral("Regeln"));
  QTest::keyClick(regeln, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), d.Edit(ConfigField::kDateFrom));
  d.btnAbbrechenClick();
}

TEST_F(ContestWindowsTest, DeletingAContestRemovesItsLogAndStatistics) {
  OnModal<TEingContestStd>([](TEingContestStd* d) { FillAndClose(d); });
  TContestBrow window(*module_);
  window.show();
  // This waits until the contest created through the automatic first dialog is stored.
  WaitFor([&] { return Count(module_->contests()) == 1; });
  QTest::qWait(20);
  ASSERT_EQ(ListLines(window).size(), 1u);
  auto c = ContestRecord::FromBytes(module_->contests()->work_buffer());
  // The contest number selects the QSO log that AcquireQsoLog opens.
  int32_t number = c->Get(contest::kContestNumber);
  // The QSO log exists once the contest has been opened.
  FileObject* log = nullptr;
  ASSERT_TRUE(AcquireQsoLog(dir_, number, &log).ok());
  // The path has no extension. The data file is path plus ".DAT" and the index is path plus ".IX".
  std::string log_path = log->path();
  ASSERT_TRUE(ReleaseFile(log).ok());
  ASSERT_TRUE(std::filesystem::exists(log_path + ".DAT"));

  dialogs_.QueueAnswer(false);  // "Eintrag ... löschen?" No
  window.btnLoeschenKv3Click();
  // The answer No keeps the contest.
  EXPECT_EQ(Count(module_->contests()), 1);
  dialogs_.QueueAnswer(true);
  window.btnLoeschenKv3Click();
  // The answer Yes removes the contest, its statistics record and both files of its QSO log.
  EXPECT_EQ(Count(module_->contests()), 0);
  EXPECT_EQ(Count(module_->evaluations()), 0);
  EXPECT_FALSE(std::filesystem::exists(log_path + ".DAT"));
  EXPECT_FALSE(std::filesystem::exists(log_path + ".IX"));
  EXPECT_TRUE(ListLines(window).empty());

  // Escape in the list, answered No, keeps the window.
  dialogs_.QueueAnswer(false);
  // Escape asks before closing, and the queued No keeps the list open.
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());
}

TEST_F(ContestWindowsTest, EnglishScreenshots) {
  // The interface is English for the rest of this test's scope.
  ScopedInterfaceLanguage english(kLanguageEnglish);
  bool handled = false;
  OnModal<TEingContestStd>([&](TEingContestStd* d) {
    FillAndClose(d, QStringLiteral("config_new_en"));
    handled = true;
  });
  TContestBrow window(*module_);
  window.show();
  WaitFor([&] { return handled; });
  QTest::qWait(20);
  // An empty result from SaveScreenshot fails the test.
  EXPECT_FALSE(SaveScreenshot(&window, QStringLiteral("contest_list_en")).isEmpty());
}

// A screen reader names every control of the configuration dialog and of the contest list.
TEST_F(ContestWindowsTest, EveryControlOfTheListAndTheDialogHasAName) {
  // There is one pass per interface language, and each pass ends by rebuilding a fresh data folder
  // and module.
  for (const int language : {kLanguageGerman, kLanguageEnglish}) {
    ScopedInterfaceLanguage scope(language);
    AccessibleWalk dialog;
    QLineEdit* dok = nullptr;
    bool handled = false;
    OnModal<TEingContestStd>([&](TEingContestStd* d) {
      // The walk runs while the dialog is shown, before FillAndClose closes it.
      dialog = WalkAccessibility(d);
      dok = d->Edit(ConfigField::kDok);
      // Each field is named after its caption, and the caption leads to the field.
      EXPECT_EQ(dok->accessibleName(), d->DokLabel()->text());
      EXPECT_EQ(d->DokLabel()->buddy(), dok);
      // These two names are expected in German in both language passes.
      EXPECT_EQ(d->Edit(ConfigField::kDateTo)->accessibleName(), QStringLiteral("Datum bis"));
      EXPECT_EQ(d->Edit(ConfigField::kTimeTo)->accessibleName(), QStringLiteral("UTC bis"));
      FillAndClose(d);
      handled = true;
    });
    TContestBrow window(*module_);
    window.show();
    WaitFor([&] { return handled; });
    ASSERT_TRUE(handled);
    QTest::qWait(20);
    for (const QString& u : dialog.unnamed) ADD_FAILURE() << "dialog: " << u.toStdString();
    // At least 40 controls must be met, named or unnamed, so a walk that stops early fails.
    EXPECT_GE(dialog.controls, 40);
    // The dialog's names are checked against the German texts in both passes.
    for (const char* name : {"Contestname", "Datum von", "Datum bis", "UTC von", "UTC bis", "Call",
                             "SWL-Nr.", "DOK", "LOC", "Name", "Stra\u00DFe", "PLZ", "Ort", "Land",
                             "QSL s", "QSL r", "Contest starten", "Abbrechen"}) {
      EXPECT_TRUE(dialog.names.count(QString::fromUtf8(name))) << name;
    }

    const AccessibleWalk list = WalkAccessibility(&window);
    for (const QString& u : list.unnamed) ADD_FAILURE() << "list: " << u.toStdString();
    const bool german = language == kLanguageGerman;
    // The list's own-call entry carries the call that was saved from the dialog.
    for (const QString& name :
         {QStringLiteral("Liste der Conteste"), QStringLiteral("Neu"), QStringLiteral("Starten"),
          german ? QStringLiteral("Schnellsuche") : QStringLiteral("Quick search"),
          german ? QStringLiteral("Sortierung") : QStringLiteral("Sort order"),
          german ? QStringLiteral("Dateianfang") : QStringLiteral("First record"),
          german ? QStringLiteral("Dateiende") : QStringLiteral("Last record"),
          german ? QStringLiteral("Eigenes Rufzeichen DL1ABC")
                 : QStringLiteral("Own call DL1ABC")}) {
      EXPECT_TRUE(list.names.count(name)) << name.toStdString();
    }
    EXPECT_EQ(window.Brow()->SearchField()->accessibleName(),
              german ? QStringLiteral("Schnellsuche") : QStringLiteral("Quick search"));
    // The module is destroyed before its folder is removed. A new module is then started on the
    // empty folder, so the next pass meets a first start again.
    module_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    module_ = std::make_unique<ContestModule>(dir_);
    ASSERT_EQ(module_->Start(), StartOutcome::kRunning);
  }
}

}  // namespace
}  // namespace korvelant
