// The logging window on real files in a fresh data folder, driven by key events: started from the
// contest list, a QSO typed and saved, the score following, Esc, the keys of the entry row, the
// screen reader's view of every control, and pictures in both languages.
#include <gtest/gtest.h>

#include <QTest>
#include <fstream>
#include <set>

#include "accessibility_walk.h"
#include "app/side_windows.h"
#include "logging_window_fixture.h"
#include "screenshot.h"

namespace korvelant {
namespace {

// Runs the whole path from the contest list: the list opens the configuration dialog and then the
// logging window, and each is handled by the callback given to OnModal for its type. What is seen
// inside the window is copied into locals, because the window is closed before the checks after
// the list returns.
TEST_F(ContestLogStdTest, StartFromTheListLogsAQsoFromTheKeyboardAndClosesBackToTheList) {
  bool configured = false;
  OnModal<TEingContestStd>([&](TEingContestStd* d) {
    // Fills the configuration dialog with FillConfig and records that it ran, so the test can tell
    // a skipped dialog from a failed check.
    FillConfig(d, true);
    configured = true;
  });
  bool logged = false;
  std::vector<std::string> lines;
  QString score_before, score_after, caption;
  OnModal<TContestLogStd>([&](TContestLogStd* w) {
    // The caption and score are kept here, since the window no longer exists once its close button
    // has been clicked.
    caption = w->windowTitle();
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
    EXPECT_TRUE(w->Field(EntryField::kRSTr2)->isVisible());
    score_before = w->ScoreLabel()->text();

    // Typed character by character: the field upper-cases as it goes.
    QTest::keyClicks(Focused(), QStringLiteral("dl1x"));
    EXPECT_EQ(w->Field(EntryField::kCall)->text(), QStringLiteral("DL1X"));
    QTest::keyClicks(Focused(), QStringLiteral("yz"));
    EXPECT_EQ(w->Field(EntryField::kCall)->text(), QStringLiteral("DL1XYZ"));
    // Six Backspaces in all, five here and one below, remove the six characters of "DL1XYZ", so
    // the field must end up empty.
    for (int i = 0; i < 5; ++i) QTest::keyClick(Focused(), Qt::Key_Backspace);
    QTest::keyClick(Focused(), Qt::Key_Backspace);
    ASSERT_TRUE(w->Field(EntryField::kCall)->text().isEmpty());

    // A DOK of the contest's district: a new multiplier, so the score moves.
    LogQso(w, QStringLiteral("DL1XYZ"), QStringLiteral("I05"));
    // Captured before closing: after LogQso the grid should hold exactly one line, with the call
    // and the DOK.
    lines = GridLines(w);
    score_after = w->ScoreLabel()->text();
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
    EXPECT_TRUE(w->Field(EntryField::kCall)->text().isEmpty());
    // One QSO has been saved, so the number shown for the next entry is 2.
    EXPECT_EQ(w->NumberLabel()->text(), QStringLiteral("QSO 2"));

    // Esc discards what is typed.
    QTest::keyClicks(Focused(), QStringLiteral("DK2AB"));
    QTest::keyClick(Focused(), Qt::Key_Escape);
    EXPECT_TRUE(w->Field(EntryField::kCall)->text().isEmpty());
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
    // Esc only clears the entry: nothing is saved, so the number stays at 2.
    EXPECT_EQ(w->NumberLabel()->text(), QStringLiteral("QSO 2"));
    // Set before the click, because clicking Close ends the window and returns control to the
    // list.
    logged = true;
    // Closing with its button.
    EXPECT_TRUE(w->CloseButton()->text().startsWith(QString::fromUtf8("Schließen")));
    w->CloseButton()->click();
  });

  // Showing the list starts the chain of modal windows; WaitFor polls until the window callback
  // has finished and the list is visible again.
  TContestBrow list(*module_);
  list.show();
  WaitFor([&] { return logged && list.isVisible(); });
  // Gives the event loop a short extra run after the list reappears, before its state is read.
  QTest::qWait(20);
  ASSERT_TRUE(configured);
  ASSERT_TRUE(logged);
  EXPECT_TRUE(caption.startsWith(QStringLiteral("Logbuch (Contest : ")));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("DL1XYZ"), std::string::npos);
  EXPECT_NE(lines[0].find("I05"), std::string::npos);
  EXPECT_NE(score_before, score_after);
  EXPECT_TRUE(score_after.endsWith(QStringLiteral(" Pkt.")));
  // Back at the list, which shows itself again; the totals are stored with the contest.
  EXPECT_TRUE(list.isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The contests file's work buffer is read as the stored contest record after the window has
  // closed.
  auto stored = ContestRecord::FromBytes(module_->contests()->work_buffer());
  ASSERT_TRUE(stored);
  int64_t qsos = 0;
  // The QSO total is kept in one of two places: in an evaluation record when the contest says it
  // uses one, or else in seven slot counters on the contest record, which are summed. One QSO in
  // slot 1 and zeros elsewhere gives 1.
  if (stored->Get(contest::kUsesEvaluationRecord)) {
    ASSERT_TRUE(
        EnsureEvaluationRecord(*module_->evaluations(), stored->Get(contest::kContestNumber)).ok());
    // Only the first kEvaluationRecordLength bytes of the work buffer are parsed as the evaluation
    // record.
    auto evaluation = EvaluationRecord::FromBytes(
        module_->evaluations()->work_buffer().first(kEvaluationRecordLength));
    qsos = evaluation->Get(evaluation::kEvalQso, 1);
  } else {
    for (int slot = 1; slot <= 7; ++slot) qsos += stored->Get(contest::kSlotQso, slot);
  }
  EXPECT_EQ(qsos, 1);
}

// The matrix cell that shows `value`, or null.
QLabel* MatrixCellOf(TContestLogStd* w, const QString& value) {
  // Scans every row and column and returns the first cell whose text matches. A null result lets a
  // test show that a value is absent from the matrix.
  for (int r = 0; r < kLogMatrixRows; ++r) {
    for (int c = 0; c < kLogMatrixColumns; ++c) {
      if (w->MatrixCell(r, c)->text() == value) return w->MatrixCell(r, c);
    }
  }
  return nullptr;
}

TEST_F(ContestLogStdTest, ATypedDokShowsAsNewInTheMatrixAndADuplicateCallIsCleared) {
  RunLogging([this](TContestLogStd* w) {
    QTest::keyClicks(Focused(), QStringLiteral("DL1XYZ"));
    // Return moves from field to field. The bound of 10 presses stops the loop if kRSTr2 is never
    // reached, so the ASSERT below reports the failure.
    for (int i = 0; i < 10 && Focused() != w->Field(EntryField::kRSTr2); ++i) {
      QTest::keyClick(Focused(), Qt::Key_Return);
    }
    ASSERT_EQ(Focused(), w->Field(EntryField::kRSTr2));
    // Typed in lower case; the matrix is then searched for "I07", so the value is upper-cased.
    QTest::keyClicks(Focused(), QStringLiteral("i07"));
    // New in the entry being typed: red and bold, and said so to a screen reader.
    QLabel* cell = MatrixCellOf(w, QStringLiteral("I07"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(cell->font().bold());
    EXPECT_TRUE(cell->accessibleName().endsWith(QStringLiteral("I07 neu")));
    // Esc takes it out again.
    QTest::keyClick(Focused(), Qt::Key_Escape);
    // After Esc the typed DOK is no longer in the matrix.
    EXPECT_EQ(MatrixCellOf(w, QStringLiteral("I07")), nullptr);

    LogQso(w, QStringLiteral("DL1XYZ"), QStringLiteral("I07"));
    cell = MatrixCellOf(w, QStringLiteral("I07"));
    ASSERT_NE(cell, nullptr);
    // Once the QSO is saved, the same DOK shows grey instead of red.
    EXPECT_TRUE(cell->styleSheet().contains(QStringLiteral("grey")));

    // The same call again on the same band: the message, and the entry is cleared.
    dialogs_.Clear();
    QTest::keyClicks(Focused(), QStringLiteral("DL1XYZ"));
    QTest::keyClick(Focused(), Qt::Key_Return);
    ASSERT_FALSE(dialogs_.Texts().empty());
    EXPECT_NE(dialogs_.Texts().back().find("DL1XYZ"), std::string::npos);
    EXPECT_TRUE(w->Field(EntryField::kCall)->text().isEmpty());
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
    // The duplicate is not saved: the grid still has one line and the next number is still 2.
    EXPECT_EQ(GridLines(w).size(), 1u);
    EXPECT_EQ(w->NumberLabel()->text(), QStringLiteral("QSO 2"));
  });
}

TEST_F(ContestLogStdTest, TabWalksTheFieldsInLayoutOrderWithoutSaving) {
  RunLogging([](TContestLogStd* w) {
    // The expected focus order comes from the session's layout, not from a fixed list.
    const std::vector<EntryField> order = w->session().layout().TabOrder();
    ASSERT_GE(order.size(), 3u);
    QTest::keyClicks(Focused(), QStringLiteral("DL1XYZ"));
    const QString number = w->NumberLabel()->text();
    // Tab i should land on order[i % n], which wraps after n presses. With n = 3: order[1],
    // order[2], order[0]. This assumes focus starts on order[0].
    for (size_t i = 1; i <= order.size(); ++i) {
      QTest::keyClick(Focused(), Qt::Key_Tab);
      EXPECT_EQ(Focused(), w->Field(order[i % order.size()])) << "after " << i << " tabs";
    }
    // Backtab retraces the same fields: for n = 3, i = 3, 2, 1 gives order[2], order[1], order[0].
    for (size_t i = order.size(); i > 0; --i) {
      QTest::keyClick(Focused(), Qt::Key_Backtab);
      EXPECT_EQ(Focused(), w->Field(order[(i - 1) % order.size()]));
    }
    // Moving through the fields saves nothing: the number, the typed call and the empty grid are
    // unchanged.
    EXPECT_EQ(w->NumberLabel()->text(), number);
    EXPECT_EQ(w->Field(EntryField::kCall)->text(), QStringLiteral("DL1XYZ"));
    EXPECT_TRUE(GridLines(w).empty());
  });
}

TEST_F(ContestLogStdTest, HashAddsPortableAltQTogglesTheQslMarkF9NameAndQthAltNumpadTheDok) {
  RunLogging([](TContestLogStd* w) {
    const std::vector<EntryField> order = w->session().layout().TabOrder();
    // '#' appends "/P" to the call and moves focus off the call field.
    QTest::keyClicks(Focused(), QStringLiteral("dl1abc#"));
    EXPECT_EQ(w->Field(EntryField::kCall)->text(), QStringLiteral("DL1ABC/P"));
    EXPECT_NE(Focused(), w->Field(EntryField::kCall));
    // A call that has "/P" already gets no second one.
    QTest::keyClick(Focused(), Qt::Key_Escape);
    QTest::keyClicks(Focused(), QStringLiteral("DL1ABC/P#"));
    EXPECT_EQ(w->Field(EntryField::kCall)->text(), QStringLiteral("DL1ABC/P"));
    QTest::keyClick(Focused(), Qt::Key_Escape);

    EXPECT_EQ(w->QslLabel()->text(), QStringLiteral("QSL senden: nein"));
    // Alt+Q toggles the QSL label between "nein" and "ja", and focus stays on the call field.
    QTest::keyClick(Focused(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(w->QslLabel()->text(), QStringLiteral("QSL senden: ja"));
    QTest::keyClick(Focused(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(w->QslLabel()->text(), QStringLiteral("QSL senden: nein"));
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));

    // F9 hides frequency, name and QTH, which this contest type shows from the start, and
    // shows them again.
    ASSERT_TRUE(w->Field(EntryField::kName)->isVisible());
    QTest::keyClick(Focused(), Qt::Key_F9);
    EXPECT_FALSE(w->Field(EntryField::kName)->isVisible());
    EXPECT_FALSE(w->Field(EntryField::kQTH)->isVisible());
    EXPECT_FALSE(w->Field(EntryField::kFreq)->isVisible());
    QTest::keyClick(Focused(), Qt::Key_F9);
    EXPECT_TRUE(w->Field(EntryField::kName)->isVisible());

    // Alt+Numpad 1 goes to received part 2 (the DOK).
    QTest::keyClick(Focused(), Qt::Key_1, Qt::AltModifier | Qt::KeypadModifier);
    EXPECT_EQ(Focused(), w->Field(EntryField::kRSTr2));
  });
}

TEST_F(ContestLogStdTest, F5GoesToTheGridAndEscBackToTheEntry) {
  RunLogging([](TContestLogStd* w) {
    LogQso(w, QStringLiteral("DL1XYZ"), QStringLiteral("I05"));
    // Returns the text of the first grid label starting with "Contest-Logbuch", or an empty string
    // if there is none.
    auto footer = [w] {
      for (QLabel* l : w->Grid()->findChildren<QLabel*>()) {
        if (l->text().startsWith(QStringLiteral("Contest-Logbuch"))) return l->text();
      }
      return QString();
    };
    EXPECT_EQ(footer(), QStringLiteral("Contest-Logbuch"));
    QTest::keyClick(Focused(), Qt::Key_F5);
    // F5 moves focus to the inner grid widget, and the footer adds the hint for returning.
    EXPECT_EQ(Focused(), w->Grid()->Grid());
    EXPECT_EQ(footer(), QString::fromUtf8("Contest-Logbuch (ESC: zurück zur Eingabe)"));
    QPushButton* clear = nullptr;
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
      if (b->text() == QStringLiteral("Eingabe leeren [Esc]")) clear = b;
    }
    ASSERT_NE(clear, nullptr);
    // The clear-entry button is disabled while the grid has focus and is enabled again once Esc
    // returns to the entry.
    EXPECT_FALSE(clear->isEnabled());
    QTest::keyClick(Focused(), Qt::Key_Escape);
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
    EXPECT_EQ(footer(), QStringLiteral("Contest-Logbuch"));
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(GridLines(w).size(), 1u);
  });
}

TEST_F(ContestLogStdTest, F6WritesTheNoteForTheQsoAtHandAndTheNoteWindowKeepsItsPlace) {
  std::vector<QString> first_lines;
  // Registers a handler for the next note form. It records the form's first line, resizes the form
  // to 420 by 260 and closes it with Esc. It is called again before each F6, once per note.
  auto note = [&] {
    OnModal<TNoteForm>([&](TNoteForm* form) {
      first_lines.push_back(form->eNotiz()->toPlainText().section(QLatin1Char('\n'), 0, 0));
      form->resize(420, 260);
      QTest::keyClick(form->eNotiz(), Qt::Key_Escape);
    });
  };
  RunLogging([&](TContestLogStd* w) {
    LogQso(w, QStringLiteral("DL1XYZ"), QStringLiteral("I05"));
    // An empty entry: the note is about the last QSO, and the entry is cleared afterwards.
    note();
    QTest::keyClick(Focused(), Qt::Key_F6);
    // Waits until the logging window is active again after the note form closes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
    // A call being typed: the note is about it, and the entry stays as it was.
    QTest::keyClicks(Focused(), QStringLiteral("DK2AB"));
    note();
    QTest::keyClick(Focused(), Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->Field(EntryField::kCall)->text(), QStringLiteral("DK2AB"));
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
    EXPECT_EQ(GridLines(w).size(), 1u);
    EXPECT_TRUE(w->NoteButton()->text().contains(QStringLiteral("[F6]")));
  });
  ASSERT_EQ(first_lines.size(), 2u);
  // The call is padded to 11 characters in the first line: "DL1XYZ" plus 5 spaces, "DK2AB" plus 6.
  EXPECT_EQ(first_lines[0], QStringLiteral("01.09.2026 12:30 DL1XYZ     > "));
  EXPECT_EQ(first_lines[1], QStringLiteral("01.09.2026 12:30 DK2AB      > "));
  // The note file of the contest, newest first.
  std::ifstream in(dir_ + "KW Nordsee.TXT", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // Newest first: the DK2AB note comes before the DL1XYZ note, and each line ends with CR LF.
  EXPECT_EQ(text, "01.09.2026 12:30 DK2AB      > \r\n01.09.2026 12:30 DL1XYZ     > \r\n");
  // Where the note window stood is stored with the contest.
  auto stored = ContestRecord::FromBytes(module_->contests()->work_buffer());
  ASSERT_TRUE(stored);
  // The size given to the form before it closed is stored in the contest record.
  EXPECT_EQ(stored->Get(contest::kNoteWidth), 420);
  EXPECT_EQ(stored->Get(contest::kNoteHeight), 260);
}

TEST_F(ContestLogStdTest, F8AndF7SwitchBandAndMode) {
  RunLogging([](TContestLogStd* w) {
    const std::string bands = w->session().definition().BandList();
    const std::vector<std::string> modes = w->session().definition().ModeList();
    const BandCode first = w->session().current_band();
    // The branches depend on the size of the band list. Below 2, F8 changes nothing and opens no
    // dialog. At exactly 2, F8 switches without a list, so no timer is set. Above 2, a list opens.
    if (bands.size() < 2) {
      // A single band: F8 has nothing to choose and opens nothing.
      QTest::keyClick(Focused(), Qt::Key_F8);
      EXPECT_EQ(w->session().current_band(), first);
      EXPECT_EQ(QApplication::activeModalWidget(), w);
    }
    // With more than two bands the list opens: Down, Enter chooses the next one.
    if (bands.size() > 2) {
      // Set before pressing F8, because the band list runs as a modal dialog and keyClick does not
      // return until it closes. The timer fires inside that dialog and chooses the next entry.
      QTimer::singleShot(50, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      });
    }
    if (bands.size() >= 2) {
      QTest::keyClick(Focused(), Qt::Key_F8);
      EXPECT_NE(w->session().current_band(), first);
    }
    // Whichever branch ran, the band label must name the current band, converted from
    // Windows-1252.
    EXPECT_EQ(w->BandLabel()->text(),
              QStringLiteral("Band: ") + FromWindows1252(BandName(w->session().current_band())));
    EXPECT_EQ(Focused(), w->Field(EntryField::kCall));
    ASSERT_GE(modes.size(), 2u);
    if (modes.size() >= 2) {
      const std::string mode = w->session().current_mode();
      if (modes.size() > 2) {
        // For the mode list, the same timer pattern as for bands, used only when there are more
        // than two modes.
        QTimer::singleShot(50, [] {
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
      }
      QTest::keyClick(Focused(), Qt::Key_F7);
      EXPECT_NE(w->session().current_mode(), mode);
      // The mode label shows the session view's lMode after the switch.
      EXPECT_EQ(w->ModeLabel()->text(),
                QStringLiteral("Mode: ") + FromWindows1252(w->session().View().lMode));
    }
  });
}

TEST_F(ContestLogStdTest, EveryControlHasANameInTheAccessibilityTree) {
  RunLogging([](TContestLogStd* w) {
    QTest::keyClicks(Focused(), QStringLiteral("DL1XYZ"));
    // The walk collects the names it finds and describes every control that has none; each one
    // without a name is reported as its own failure.
    const AccessibleWalk walk = WalkAccessibility(w);
    const std::set<QString>& names = walk.names;
    for (const QString& u : walk.unnamed) ADD_FAILURE() << "without a name: " << u.toStdString();
    // Every shown entry field by its caption.
    for (size_t i = 0; i < kEntryFieldCount; ++i) {
      TqvEdit* edit = w->Field(static_cast<EntryField>(i));
      if (!edit->isVisible()) continue;
      EXPECT_FALSE(edit->accessibleName().isEmpty()) << i;
      EXPECT_TRUE(names.count(edit->accessibleName())) << edit->accessibleName().toStdString();
    }
    for (const QString& name :
         {QStringLiteral("Call"), QStringLiteral("1 : DOK"), QString::fromUtf8("Schließen [Alt+F4]"),
          QStringLiteral("Eingabe leeren [Esc]"), QStringLiteral("Contest-Logbuch"),
          QStringLiteral("Ergebnis: ") + w->ScoreLabel()->text(),
          QStringLiteral("Multi 1.1: .")}) {
      EXPECT_TRUE(names.count(name)) << name.toStdString();
    }
    // The figures carry their values, the band table its cells.
    EXPECT_TRUE(w->ScoreLabel()->accessibleName().endsWith(w->ScoreLabel()->text()));
    EXPECT_TRUE(w->BandCell(1, 0)->accessibleName().startsWith(QStringLiteral("QSO ")));
    // A label leads to its field.
    EXPECT_EQ(w->Caption(EntryField::kCall)->buddy(), w->Field(EntryField::kCall));
  });
}

TEST_F(ContestLogStdTest, PictureWithAFullerMatrix) {
  RunLogging([](TContestLogStd* w) {
    w->resize(1280, 800);
    // Calls are built from i: i = 1 gives "DL1ABA", i = 10 gives "DL0ABB", i = 40 gives "DL0ABE".
    // The DOKs run from I01 to I40, zero-padded to two digits, so all 40 are different.
    for (int i = 1; i <= 40; ++i) {
      LogQso(w, QStringLiteral("DL%1AB").arg(i % 10) + QChar('A' + i / 10),
             QStringLiteral("I%1").arg(i, 2, 10, QLatin1Char('0')));
    }
    // The next one repeats a DOK: it shows green in the matrix while it is typed.
    QTest::keyClicks(Focused(), QStringLiteral("DK9ZZ"));
    for (int i = 0; i < 10 && Focused() != w->Field(EntryField::kRSTr2); ++i) {
      QTest::keyClick(Focused(), Qt::Key_Return);
    }
    // I17 was saved at i = 17, so typing it now marks it as a repeat: green and underlined rather
    // than red.
    QTest::keyClicks(Focused(), QStringLiteral("I17"));
    QLabel* repeated = MatrixCellOf(w, QStringLiteral("I17"));
    ASSERT_NE(repeated, nullptr);
    EXPECT_TRUE(repeated->styleSheet().contains(QStringLiteral("green")));
    EXPECT_TRUE(repeated->font().underline());
    // Asks only for at least 20 grid lines, not for all 40.
    EXPECT_EQ(GridLines(w).size() >= 20u, true);
    EXPECT_FALSE(SaveScreenshot(w, QStringLiteral("logging_I_matrix_de")).isEmpty());
  });
}

TEST_F(ContestLogStdTest, PicturesInGermanAndEnglish) {
  for (const int language : {kLanguageGerman, kLanguageEnglish}) {
    SetInterfaceLanguage(language);
    // The suffix keeps the two languages' pictures in separate files.
    const QString suffix = language == kLanguageGerman ? QStringLiteral("de") : QStringLiteral("en");
    RunLogging([&](TContestLogStd* w) {
      w->resize(1280, 800);
      LogQso(w, QStringLiteral("DL1XYZ"), QStringLiteral("B01"));
      LogQso(w, QStringLiteral("DK2AB"), QStringLiteral("I12"));
      QTest::keyClicks(Focused(), QStringLiteral("DF3CD"));
      EXPECT_EQ(GridLines(w).size(), 2u);
      EXPECT_FALSE(SaveScreenshot(w, QStringLiteral("logging_I_") + suffix).isEmpty());
      if (language == kLanguageEnglish) {
        EXPECT_TRUE(w->CloseButton()->text().startsWith(QStringLiteral("Close")));
        EXPECT_TRUE(w->windowTitle().startsWith(QStringLiteral("Logbook")));
        // No German word under the English captions.
        for (QLabel* label : w->findChildren<QLabel*>()) {
          // Only visible labels are searched for the German words.
          if (!label->isVisible()) continue;
          for (const char* german : {"Punkte", "Pkt.", "Sortierung", "QSO-Partner", "speichern"}) {
            EXPECT_FALSE(label->text().contains(QLatin1String(german)))
                << label->text().toStdString();
          }
        }
        EXPECT_TRUE(w->ScoreLabel()->text().endsWith(QStringLiteral(" Pts.")));
      }
    });
    // The module is rebuilt on an emptied data folder, so the English run begins with an empty log
    // as the German one did. The ASSERT checks that the new module started.
    module_.reset();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    module_ = std::make_unique<ContestModule>(dir_);
    ASSERT_EQ(module_->Start(), StartOutcome::kRunning);
  }
}

}  // namespace
}  // namespace korvelant
