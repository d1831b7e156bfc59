// The windows that correct logged QSOs, driven by keys from the logging window: the QSO list
// (F12), the edit dialog, the deletion with its question, the call search (F4), the band log
// (F3), and the age overview (F11).
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <set>

#include "accessibility_walk.h"
#include "logging/qso_correction.h"
#include "logging/ui/age_chart_window.h"
#include "logging/ui/qso_edit_dialog.h"
#include "logging/ui/qso_list_dialogs.h"
#include "logging/ui/qso_list_window.h"
#include "logging_window_fixture.h"
#include "screenshot.h"

namespace korvelant {
namespace {

// Collects the text of each row the list's grid browser holds, in row order, so that a test can
// compare the list before and after an action.
std::vector<std::string> ListLines(TKorrekturstd* list) {
  std::vector<std::string> lines;
  for (const BrowseRow& row : list->Grid()->Browser()->Rows()) lines.push_back(row.text);
  return lines;
}

// True as soon as one line contains `text` as a substring. An empty vector gives false.
bool AnyContains(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Walks the accessibility tree of `window` and adds one failure for each control without a name.
// The failure is prefixed with `what`, so that failures from several windows in one test can be
// told apart.
void ExpectAllNamed(QWidget* window, const char* what) {
  const AccessibleWalk walk = WalkAccessibility(window);
  for (const QString& u : walk.unnamed) ADD_FAILURE() << what << ": " << u.toStdString();
}

// Built on the fixture's RunLogging, so each test runs inside the logging window of a new contest
// in a fresh data folder.
class QsoCorrectionWindowsTest : public ContestLogStdTest {
 protected:
  // Two QSOs with two different DOKs: two multipliers.
  void LogTwo(TContestLogStd* w) {
    // LogQso types the second argument into the DOK field, so each of these QSOs is saved with its
    // own DOK.
    LogQso(w, QStringLiteral("DL1XYZ"), QStringLiteral("I05"));
    LogQso(w, QStringLiteral("DK2AB"), QStringLiteral("I12"));
  }
};

// The list's handler is registered before F12 is pressed, because the list opens modally. The
// checks on the logging window run after the key click returns.
TEST_F(QsoCorrectionWindowsTest, F12ListEnterEditsAQsoAndTheScoreFollows) {
  RunLogging([this](TContestLogStd* w) {
    LogTwo(w);
    const QString score_before = w->ScoreLabel()->text();
    bool edited = false;
    std::vector<std::string> before, after;
    // The list opens on the first QSO. Down moves to the second one, DK2AB, and Return opens the
    // edit dialog for it.
    OnModal<TKorrekturstd>([&](TKorrekturstd* list) {
      EXPECT_TRUE(list->windowTitle().startsWith(QStringLiteral("QSO - Liste")));
      before = ListLines(list);
      ExpectAllNamed(list, "list");
      // The second QSO: its DOK becomes the first one's, which takes a multiplier away.
      QTest::keyClick(list->Grid()->Grid(), Qt::Key_Down);
      OnModal<Teingabecontstd2>([&](Teingabecontstd2* d) {
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("QSO ändern"));
        EXPECT_EQ(d->Field(EntryField::kCall)->text(), QStringLiteral("DK2AB"));
        EXPECT_TRUE(d->NumberLabel()->text().startsWith(QStringLiteral("Nummer:")));
        EXPECT_EQ(d->Field(EntryField::kRSTr2)->text(), QStringLiteral("I12"));
        ExpectAllNamed(d, "edit dialog");
        EXPECT_FALSE(SaveScreenshot(d, QStringLiteral("qso_edit_de")).isEmpty());
        // Enter walks on from field to field.
        d->Field(EntryField::kCall)->setFocus();
        // Return in the call field moves the focus on, as it does in the logging window's entry
        // row.
        QTest::keyClick(d->Field(EntryField::kCall), Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), d->Field(EntryField::kCall));
        Type(d->Field(EntryField::kRSTr2), QStringLiteral("I05"));
        Type(d->Field(EntryField::kName), QStringLiteral("Hans"));
        // Esc closes and keeps what was typed.
        QTest::keyClick(d->Field(EntryField::kName), Qt::Key_Escape);
        edited = true;
      });
      // Return on the current row opens the edit dialog. Once its handler has closed it, the rows
      // are read again, so `after` shows the stored edit.
      QTest::keyClick(list->Grid()->Grid(), Qt::Key_Return);
      after = ListLines(list);
      list->resize(1100, 400);
      EXPECT_FALSE(SaveScreenshot(list, QStringLiteral("qso_list_de")).isEmpty());
      QTest::keyClick(list->Grid()->Grid(), Qt::Key_Escape);
    });
    // F12 from the logging window's focused entry field opens the QSO list.
    QTest::keyClick(Focused(), Qt::Key_F12);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(edited);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_TRUE(AnyContains(before, "I12"));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_FALSE(AnyContains(after, "I12"));
    EXPECT_TRUE(AnyContains(after, "Hans"));
    // One multiplier fewer: the score follows, and the logging window's grid shows the change.
    EXPECT_NE(w->ScoreLabel()->text(), score_before);
    // The logging window's grid is refreshed as well: the old DOK is gone there too.
    EXPECT_FALSE(AnyContains(GridLines(w), "I12"));
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
  });
}

// Widths dragged in the grid or in a QSO list hold for both, across F5/Esc and the next list,
// and are stored with the contest as the window closes; the next opening starts with them.
TEST_F(QsoCorrectionWindowsTest, ColumnWidthsOfTheGridAndTheListsAreStoredWithTheContest) {
  // Widths are captured inside the windows but checked after the logging window has closed. They
  // therefore live outside the lambdas.
  int own_call_width = 0;
  int list_number_width = 0;
  int list_call_width = 0;
  RunLogging([&](TContestLogStd* w) {
    LogQso(w, QStringLiteral("DL1XYZ"), QStringLiteral("I05"));
    QTableWidget* grid = w->Grid()->Grid();
    // The width of grid column 2 before any drag. The list must later open with this same width,
    // so undragged widths pass from the grid to the list as well.
    own_call_width = grid->columnWidth(2);
    // Drags column 0 to 37 pixels through the header, as a mouse drag on its edge would.
    grid->horizontalHeader()->resizeSection(0, 37);
    // Into the grid and back redraws its heading; the dragged width stays.
    QTest::keyClick(Focused(), Qt::Key_F5);
    QTest::keyClick(Focused(), Qt::Key_Escape);
    EXPECT_EQ(grid->columnWidth(0), 37);
    OnModal<TKorrekturstd>([&](TKorrekturstd* list) {
      QTableWidget* g = list->Grid()->Grid();
      // Read as the list opens. The list's column 0 must show the 37 dragged in the grid, and its
      // column 2 the grid's own width.
      list_number_width = g->columnWidth(0);
      list_call_width = g->columnWidth(2);
      // A width dragged in the list goes back to the logging window's grid once the list closes.
      g->horizontalHeader()->resizeSection(2, 211);
      QTest::keyClick(g, Qt::Key_Escape);
    });
    QTest::keyClick(Focused(), Qt::Key_F12);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(grid->columnWidth(2), 211);
    EXPECT_EQ(grid->columnWidth(0), 37);
    // The next list opens with them.
    OnModal<TKorrekturstd>([&](TKorrekturstd* list) {
      EXPECT_EQ(list->Grid()->Grid()->columnWidth(2), 211);
      QTest::keyClick(list->Grid()->Grid(), Qt::Key_Escape);
    });
    QTest::keyClick(Focused(), Qt::Key_F12);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  });
  EXPECT_EQ(list_number_width, 37);
  EXPECT_EQ(list_call_width, own_call_width);
  // In the contest file, not only in the window's copy.
  FileObject* contests = module_->contests();
  // Rereads the current contest record from the file. This proves the widths were stored when the
  // window closed and not only held in memory.
  ASSERT_TRUE(contests->ReadRecordNumber(contests->current_record()).ok());
  auto stored = ContestRecord::FromBytes(contests->work_buffer());
  ASSERT_TRUE(stored);
  // The stored widths are indexed from 1: index 1 holds grid column 0 (37) and index 3 holds grid
  // column 2 (211).
  EXPECT_EQ(stored->Get(contest::kGridColumnWidth, 1), 37);
  EXPECT_EQ(stored->Get(contest::kGridColumnWidth, 3), 211);
  // 'I' names no extra column: seven cells, the last three columns are not the contest's.
  for (int c = 8; c <= 10; ++c) EXPECT_EQ(stored->Get(contest::kGridColumnWidth, c), 0) << c;

  // The window opened again must start with the stored widths. Column 1 gets whatever index 2
  // holds, and column 8, which this contest does not use, stays hidden.
  bool reopened = false;
  OnModal<TContestLogStd>([&](TContestLogStd* w) {
    QTableWidget* grid = w->Grid()->Grid();
    EXPECT_EQ(grid->columnWidth(0), 37);
    EXPECT_EQ(grid->columnWidth(2), 211);
    EXPECT_EQ(grid->columnWidth(1), stored->Get(contest::kGridColumnWidth, 2));
    EXPECT_TRUE(grid->isColumnHidden(8));
    reopened = true;
    w->close();
  });
  EXPECT_TRUE(ShowContestLog(*module_, stored->Get(contest::kContestNumber)));
  EXPECT_TRUE(reopened);
}

// Down selects DK2AB and Del deletes it. dialogs_ records an information text first, then the
// question that names the call. With no answer queued, the QSO is deleted, and the list keeps only
// DL1XYZ.
TEST_F(QsoCorrectionWindowsTest, DelInTheListAsksAndDeletes) {
  RunLogging([this](TContestLogStd* w) {
    LogTwo(w);
    std::vector<std::string> after;
    dialogs_.Clear();
    OnModal<TKorrekturstd>([&](TKorrekturstd* list) {
      QTest::keyClick(list->Grid()->Grid(), Qt::Key_Down);
      QTest::keyClick(list->Grid()->Grid(), Qt::Key_Delete);
      after = ListLines(list);
      QTest::keyClick(list->Grid()->Grid(), Qt::Key_Escape);
    });
    QTest::keyClick(Focused(), Qt::Key_F12);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(AnyContains(after, "DL1XYZ"));
    const std::vector<std::string> texts = dialogs_.Texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], kDeleteInformation);
    EXPECT_EQ(texts[1], DeleteQuestion("DK2AB"));
    EXPECT_EQ(GridLines(w).size(), 1u);
    // After two saved QSOs the entry would be "QSO 3". With one deleted, the next number drops
    // back to 2.
    EXPECT_EQ(w->NumberLabel()->text(), QStringLiteral("QSO 2"));
  });
}

// F5 puts the focus into the grid. Each Delete consumes one queued answer: false keeps both rows,
// and true removes the current row.
TEST_F(QsoCorrectionWindowsTest, DelInTheGridAnsweredNoKeepsTheQsoYesDeletesIt) {
  RunLogging([this](TContestLogStd* w) {
    LogTwo(w);
    QTest::keyClick(Focused(), Qt::Key_F5);
    ASSERT_EQ(Focused(), w->Grid()->Grid());
    dialogs_.QueueAnswer(false);
    QTest::keyClick(Focused(), Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(GridLines(w).size(), 2u);
    dialogs_.QueueAnswer(true);
    QTest::keyClick(w->Grid()->Grid(), Qt::Key_Delete);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(GridLines(w).size(), 1u);
    // After a deletion from the grid, the focus goes back to the call field, ready for the next
    // QSO.
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
  });
}

TEST_F(QsoCorrectionWindowsTest, EnterInTheGridEditsTheCurrentQso) {
  RunLogging([this](TContestLogStd* w) {
    LogTwo(w);
    // Finds a button of the logging window by its caption, or nullptr when no caption matches.
    auto button = [w](const QString& caption) -> QPushButton* {
      for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (b->text() == caption) return b;
      }
      return nullptr;
    };
    QPushButton* edit = button(QString::fromUtf8("Ändern [ET]"));
    QPushButton* list = button(QStringLiteral("QSO-Liste [F12]"));
    ASSERT_TRUE(edit && list);
    // Editing belongs to the grid: its button works only while the grid has the focus.
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(list->isEnabled());
    QTest::keyClick(Focused(), Qt::Key_F5);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_FALSE(list->isEnabled());
    // After F5 the grid's current row is the last QSO, DK2AB, so Return edits that one. Closing
    // with the button keeps the typed QTH, and the grid then shows it.
    OnModal<Teingabecontstd2>([](Teingabecontstd2* d) {
      EXPECT_EQ(d->Field(EntryField::kCall)->text(), QStringLiteral("DK2AB"));
      Type(d->Field(EntryField::kQTH), QStringLiteral("Emden"));
      d->CloseButton()->click();
    });
    QTest::keyClick(w->Grid()->Grid(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_TRUE(AnyContains(GridLines(w), "Emden"));
  });
}

TEST_F(QsoCorrectionWindowsTest, F4SearchesACallAndF3ListsABand) {
  RunLogging([this](TContestLogStd* w) {
    LogTwo(w);
    std::vector<std::string> found, band;
    // The search dialog opens the list modally from inside its own modal loop. The list's handler
    // is therefore registered inside the search handler, before Return is pressed.
    OnModal<TSucheQE>([&](TSucheQE* search) {
      ExpectAllNamed(search, "search");
      EXPECT_FALSE(SaveScreenshot(search, QStringLiteral("qso_search_de")).isEmpty());
      OnModal<TKorrekturstd>([&](TKorrekturstd* list) {
        found = ListLines(list);
        QTest::keyClick(list->Grid()->Grid(), Qt::Key_Escape);
      });
      // Typed in lower case and with a portable suffix.
      QTest::keyClicks(search->CallField(), QStringLiteral("dk2ab/p"));
      QTest::keyClick(search->CallField(), Qt::Key_Return);
    });
    QTest::keyClick(Focused(), Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The search goes by the base call: "DK2AB/P" finds DK2AB, and DL1XYZ is not listed.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(AnyContains(found, "DK2AB"));

    // The band picker starts on the session's current band. Its name is compared after conversion
    // from Windows-1252, in which BandName gives it.
    OnModal<Tstdband>([&](Tstdband* picker) {
      ExpectAllNamed(picker, "band picker");
      EXPECT_FALSE(SaveScreenshot(picker, QStringLiteral("band_picker_de")).isEmpty());
      EXPECT_EQ(picker->List()->currentItem()->text(),
                FromWindows1252(BandName(w->session().current_band())));
      OnModal<TKorrekturstd>([&](TKorrekturstd* list) {
        EXPECT_TRUE(list->windowTitle().startsWith(QStringLiteral("Band - Log")));
        band = ListLines(list);
        QTest::keyClick(list->Grid()->Grid(), Qt::Key_Escape);
      });
      // Return takes the highlighted band, which is the current one, and opens that band's log.
      QTest::keyClick(picker->List(), Qt::Key_Return);
    });
    QTest::keyClick(Focused(), Qt::Key_F3);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Both QSOs were logged on the current band, so the band log lists both.
    EXPECT_EQ(band.size(), 2u);

    // Esc in the search opens no list.
    bool listed = false;
    // Escape in the search must open nothing. The list handler only records whether it ran, and
    // the short wait gives a wrongly opened list time to show.
    OnModal<TSucheQE>(
        [](TSucheQE* search) { QTest::keyClick(search->CallField(), Qt::Key_Escape); });
    OnModal<TKorrekturstd>([&](TKorrekturstd* list) {
      listed = true;
      list->close();
    });
    QTest::keyClick(Focused(), Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::qWait(50);
    EXPECT_FALSE(listed);
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
  });
}

TEST_F(QsoCorrectionWindowsTest, PicturesOfTheListAndTheEditDialogInEnglish) {
  SetInterfaceLanguage(kLanguageEnglish);
  RunLogging([this](TContestLogStd* w) {
    LogTwo(w);
    OnModal<TKorrekturstd>([](TKorrekturstd* list) {
      OnModal<Teingabecontstd2>([](Teingabecontstd2* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit QSO"));
        EXPECT_EQ(d->CloseButton()->text(), QStringLiteral("Close [ESC]"));
        EXPECT_FALSE(SaveScreenshot(d, QStringLiteral("qso_edit_en")).isEmpty());
        d->CloseButton()->click();
      });
      QTest::keyClick(list->Grid()->Grid(), Qt::Key_Return);
      list->resize(1100, 400);
      EXPECT_FALSE(SaveScreenshot(list, QStringLiteral("qso_list_en")).isEmpty());
      QTest::keyClick(list->Grid()->Grid(), Qt::Key_Escape);
    });
    // Alt+W opens the same list as F12.
    QTest::keyClick(Focused(), Qt::Key_W, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  });
}

// A contest of another type than the edition's, stored straight into the contest file (the
// edition's dialog creates only its own type).
int32_t AddContest(FileObject* contests, char type, int participation, int32_t start_date) {
  // Clears the contests' work buffer before the new record is copied into it and inserted.
  contests->ClearBuffer();
  ContestRecord c;
  c.Set(contest::kContestType, type);
  c.Set(contest::kContestTitle, "Test");
  c.Set(contest::kOwnCall, "DL0ABC");
  c.Set(contest::kOwnDok, "A01");
  c.Set(contest::kStartDate, start_date);
  c.Set(contest::kEndDate, start_date);
  c.Set(contest::kParticipationType, participation);
  c.Set(contest::kDateAuto, true);
  c.Set(contest::kTimeAuto, true);
  // Returns 0 when the record does not fit the work buffer or the insert fails. Otherwise it
  // returns the contest number read back from the work buffer after the insert, and the tests
  // require that number to be above 0.
  if (!c.CopyTo(contests->work_buffer()) || !contests->InsertCurrent().ok()) return 0;
  auto stored = ContestRecord::FromBytes(contests->work_buffer());
  return stored ? stored->Get(contest::kContestNumber) : 0;
}

// Three QSOs with ages 33, 35 and 95. Buckets are (age, count) pairs, read first in one-year steps
// and then after StepButton(1) switches to five-year steps.
TEST_F(QsoCorrectionWindowsTest, F11ShowsTheAgeChartOfAPartyContest) {
  // The Februar-QSO-Party: its received exchange is the operator's age.
  const int32_t number = AddContest(module_->contests(), 'P', 1, CurrentClock().Today());
  ASSERT_GT(number, 0);
  std::vector<std::pair<int, int32_t>> one_year, five_years;
  QString title;
  OnModal<TContestLogStd>([&](TContestLogStd* w) {
    EXPECT_TRUE(w->EvaluationButton()->isVisible());
    LogQso(w, QStringLiteral("DL1ABC"), QStringLiteral("33"));
    LogQso(w, QStringLiteral("DL2ABC"), QStringLiteral("35"));
    LogQso(w, QStringLiteral("DL3ABC"), QStringLiteral("95"));
    OnModal<Tpartyauswertungform>([&](Tpartyauswertungform* chart) {
      one_year = chart->Chart()->evaluation().Buckets();
      chart->StepButton(1)->click();
      five_years = chart->Chart()->evaluation().Buckets();
      title = chart->Chart()->accessibleName();
      ExpectAllNamed(chart, "overview");
      EXPECT_FALSE(SaveScreenshot(chart, QStringLiteral("age_chart_de")).isEmpty());
      QTest::keyClick(chart, Qt::Key_Escape);
    });
    QTest::keyClick(Focused(), Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
    // The logging window is closed from inside its own handler. ShowContestLog returns once it has
    // closed, and only then are the captured buckets compared.
    w->close();
  });
  ASSERT_TRUE(ShowContestLog(*module_, number));
  using Buckets = std::vector<std::pair<int, int32_t>>;
  // In one-year steps, 33 and 35 keep their own buckets, and 95 is counted under 90, the last
  // bucket.
  EXPECT_EQ(one_year, (Buckets{{33, 1}, {35, 1}, {90, 1}}));
  // With 5-year steps 33 and 35 share a bucket; 95 stays in "90 und mehr".
  EXPECT_EQ(five_years, (Buckets{{35, 2}, {90, 1}}));
  EXPECT_EQ(title, QStringLiteral("Anzahl QSO pro Lebensalter (5-Jahres-Schritte)"));
}

// F8 in a contest of more than two bands opens the band list right under the band label; Down
// and Enter take the next band, and the focus goes back to the call.
TEST_F(QsoCorrectionWindowsTest, BandListOpensAtItsLabel) {
  // A 'Z' contest, whose definition has more than two bands, as checked first inside the window.
  const int32_t number = AddContest(module_->contests(), 'Z', 1, CurrentClock().Today());
  ASSERT_GT(number, 0);
  OnModal<TContestLogStd>([&](TContestLogStd* w) {
    ASSERT_GT(w->session().definition().BandList().size(), 2u);
    const BandCode first = w->session().current_band();
    // The global position of the band label's bottom-left corner. The band list must open exactly
    // at that point.
    const QPoint under = w->BandLabel()->mapToGlobal(QPoint(0, w->BandLabel()->height()));
    QPoint opened;
    // F8 shows the band list modally and does not return until it closes. The timer runs inside
    // that modal loop: it records the list's position and takes the next band with Down and
    // Return.
    QTimer::singleShot(50, [&] {
      QWidget* list = QApplication::activeModalWidget();
      ASSERT_NE(list, nullptr);
      ASSERT_NE(list, w);
      opened = list->pos();
      EXPECT_FALSE(SaveScreenshot(list, QStringLiteral("band_list_de")).isEmpty());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QTest::keyClick(Focused(), Qt::Key_F8);
    EXPECT_NE(w->session().current_band(), first);
    EXPECT_EQ(opened, under);
    // The window's own focus (the platform may not give the window back its activation).
    EXPECT_EQ(w->focusWidget(), w->Field(EntryField::kCall));
    w->close();
  });
  ASSERT_TRUE(ShowContestLog(*module_, number));
}

// The logging window of a DXCC contest (IPARC: DOK and DXCC columns), a locator contest (Nordic
// Activity) and a listener log (Februar-QSO-Party, SWL class), in both languages.
TEST_F(QsoCorrectionWindowsTest, PicturesOfDxccLocatorAndListenerContests) {
  struct Case {
    char type;
    int participation;
    const char* name;
    const char* call;
    const char* exchange;
  };
  // Type and participation select the contest kind. Only the 'P' case with participation 3 is a
  // listener log, with a second call field.
  const Case cases[] = {{'Z', 1, "dxcc", "OH1AB", "A05"},
                        {'N', 1, "locator", "OH1AB", "KP20AB"},
                        {'P', 3, "swl", "DL1ABC", "33"}};
  // Each case gets a contest of its own in each language, so six contests are added, each opened
  // and closed once.
  for (const int language : {kLanguageGerman, kLanguageEnglish}) {
    SetInterfaceLanguage(language);
    for (const Case& c : cases) {
      const int32_t number =
          AddContest(module_->contests(), c.type, c.participation, CurrentClock().Today());
      ASSERT_GT(number, 0) << c.name;
      OnModal<TContestLogStd>([&](TContestLogStd* w) {
        w->resize(1280, 800);
        // In a listener log the second call field is shown. In the other two kinds it stays
        // hidden.
        const bool listener = w->session().definition().ListenerLog;
        EXPECT_EQ(listener, c.type == 'P') << c.name;
        EXPECT_EQ(w->Field(EntryField::kCall2)->isVisible(), listener) << c.name;
        if (listener) {
          // Two station rows: the second station stands under the first, its report beside it.
          QWidget* call = w->Field(EntryField::kCall);
          QWidget* call2 = w->Field(EntryField::kCall2);
          EXPECT_EQ(call2->x(), call->x());
          EXPECT_GT(call2->y(), call->y());
          EXPECT_EQ(w->Field(EntryField::kRSTr2)->y(), call2->y());
          EXPECT_EQ(w->Field(EntryField::kRSTs2)->y(), call->y());
        }
        QTest::keyClicks(Focused(), QString::fromLatin1(c.call));
        // Enter walks on until the exchange field or the listener log's second call field has the
        // focus, at most ten steps.
        for (int i = 0; i < 10 && Focused() != w->Field(EntryField::kRSTr2) &&
                        Focused() != w->Field(EntryField::kCall2);
             ++i) {
          QTest::keyClick(Focused(), Qt::Key_Return);
        }
        // The exchange is typed only where the exchange field was reached. A listener log stops in
        // the second call field with nothing typed there.
        if (Focused() == w->Field(EntryField::kRSTr2)) {
          QTest::keyClicks(Focused(), QString::fromLatin1(c.exchange));
        }
        ExpectAllNamed(w, c.name);
        const QString suffix = language == kLanguageGerman ? QStringLiteral("_de")
                                                           : QStringLiteral("_en");
        EXPECT_FALSE(
            SaveScreenshot(w, QStringLiteral("logging_") + QLatin1String(c.name) + suffix)
                .isEmpty());
        w->close();
      });
      ASSERT_TRUE(ShowContestLog(*module_, number)) << c.name;
    }
  }
}

// A party record with only its type set and never stored, so it has no start date. The overview
// must refuse with kAgeNoStartDate instead of opening.
TEST_F(QsoCorrectionWindowsTest, TheOverviewWithoutStartDateSaysSoAndDoesNotOpen) {
  ContestRecord c;
  c.Set(contest::kContestType, 'P');
  std::optional<QRect> geometry;
  bool opened = false;
  OnModal<Tpartyauswertungform>([&](Tpartyauswertungform* chart) {
    opened = true;
    chart->close();
  });
  // Called with no stored geometry and no parent widget. The short wait gives a chart that opens
  // wrongly time to show.
  ShowAgeEvaluation(c, module_->contests(), geometry, nullptr);
  QTest::qWait(30);
  EXPECT_FALSE(opened);
  ASSERT_FALSE(dialogs_.Texts().empty());
  EXPECT_EQ(dialogs_.Texts().back(), kAgeNoStartDate);
}

}  // namespace
}  // namespace korvelant
