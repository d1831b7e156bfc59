// The logging window on real files in a fresh data folder: a contest created through the
// configuration dialog, the window started as the contest list starts it, modal windows handled
// as they open, and keys typed as an operator types them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "app/contest_brow.h"
#include "app/contest_config.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "config/contest_record.h"
#include "config/ui/eing_contest_std.h"
#include "controls/text_convert.h"
#include "logging/ui/contest_log_std.h"
#include "module/contest_list.h"
#include "modal_window.h"
#include "module_window_test.h"
#include "module/contest_module.h"
#include "storage/files/module_files.h"
#include "suite/settings_store.h"

namespace korvelant {

// Fills what a new contest of the edition needs; `start` closes with "Contest starten".
inline void FillConfig(TEingContestStd* d, bool start) {
  Type(d->Edit(ConfigField::kName), QStringLiteral("KW Nordsee"));
  Type(d->Edit(ConfigField::kCall), QStringLiteral("DL0ABC"));
  Type(d->Edit(ConfigField::kPostcode), QStringLiteral("26123"));
  Type(d->Edit(ConfigField::kDok), QStringLiteral("I01"));
  Type(d->Edit(ConfigField::kLocator), QStringLiteral("JO43AB"));
  if (d->ClassButton(0) && d->ClassGroup()->isEnabled()) d->ClassButton(0)->click();
  d->UtcTimeButton()->click();
  if (start) {
    d->btnStartClick();
  } else {
    d->btnBeendenClick();
  }
  if (d->isVisible()) {
    ADD_FAILURE() << "the dialog refused the save";
    d->btnAbbrechenClick();
  }
}

inline QWidget* Focused() { return QApplication::focusWidget(); }

// The texts of the grid's rows.
inline std::vector<std::string> GridLines(TContestLogStd* w) {
  std::vector<std::string> lines;
  for (const BrowseRow& row : w->Grid()->Browser()->Rows()) lines.push_back(row.text);
  return lines;
}

// Types a QSO the way an operator does: the call into the call field, then Enter from field to
// field, the DOK into the DOK field, until the entry is saved (the QSO number moves on).
inline void LogQso(TContestLogStd* w, const QString& call, const QString& dok) {
  const QString number = w->NumberLabel()->text();
  QTest::keyClicks(Focused(), call);
  for (int i = 0; i < 20 && w->NumberLabel()->text() == number; ++i) {
    QWidget* at = Focused();
    ASSERT_NE(at, nullptr);
    if (at == w->Field(EntryField::kRSTr2)) QTest::keyClicks(at, dok);
    QTest::keyClick(Focused(), Qt::Key_Return);
  }
  ASSERT_NE(w->NumberLabel()->text(), number) << "the QSO was not saved";
}

class ContestLogStdTest : public ModuleWindowTest {
 protected:
  ContestLogStdTest() : ModuleWindowTest(FixedClock::At(2026, 9, 1, 12, 30)) {}

  // A new contest of the edition's type, stored through the configuration dialog, then the
  // logging window for it with `handle` running inside.
  void RunLogging(const std::function<void(TContestLogStd*)>& handle) {
    OnModal<TEingContestStd>([](TEingContestStd* d) { FillConfig(d, false); });
    ASSERT_FALSE(ShowContestConfig(*module_, ConfigMode::kNew));
    auto c = ContestRecord::FromBytes(module_->contests()->work_buffer());
    bool ran = false;
    OnModal<TContestLogStd>([&](TContestLogStd* w) {
      handle(w);
      ran = true;
      w->close();
    });
    EXPECT_TRUE(ShowContestLog(*module_, c->Get(contest::kContestNumber)));
    EXPECT_TRUE(ran);
  }
};

}  // namespace korvelant
