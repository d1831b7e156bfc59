// The output menu of the configuration dialog run end to end on a contest stored in a fresh data
// folder, with the real save dialog.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QFileDialog>
#include <QMenu>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/contest_config.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "config/ui/eing_contest_std.h"
#include "module/contest_module.h"
#include "module_window_test.h"
#include "screenshot.h"
#include "stored_output.h"
#include "window_helpers.h"

namespace korvelant {
namespace {

using testing::CollectControls;
using testing::OnModal;
using testing::Type;
using testing::WaitFor;

// Reads the whole file in binary mode, so CR bytes and single-byte umlauts reach the comparison
// unchanged.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class OutputMenuWindowTest : public ModuleWindowTest {};

// Everything runs inside the modal configuration dialog. The fields are filled, the menu is opened
// and its entries read, and the CSV entry is triggered. The test waits for the file and the
// created message, then leaves the dialog. The checks follow once the dialog has returned.
TEST_F(OutputMenuWindowTest, TheMenuOffersTheContestsOutputsAndWritesTheChosenFile) {
  const std::string target = dir_ + "nordsee.csv";
  std::vector<std::pair<QString, bool>> entries;
  int separators = 0;
  std::vector<QString> accessible;
  OnModal<TEingContestStd>([&](TEingContestStd* d) {
    Type(d->Edit(ConfigField::kName), QStringLiteral("KW Nordsee"));
    Type(d->Edit(ConfigField::kCall), QStringLiteral("DL1ABC"));
    Type(d->Edit(ConfigField::kPostcode), QStringLiteral("26123"));
    Type(d->Edit(ConfigField::kDok), QStringLiteral("I01"));
    Type(d->Edit(ConfigField::kLocator), QStringLiteral("JO43AB"));
    // The class button is clicked only where one exists and its group is enabled; otherwise the
    // contest keeps its class.
    if (d->ClassButton(0) && d->ClassGroup()->isEnabled()) d->ClassButton(0)->click();
    d->UtcTimeButton()->click();
    d->btnDruckenClick();
    QMenu* menu = d->OutputMenuWidget();
    if (!menu) {
      ADD_FAILURE() << "no output menu";
      d->btnAbbrechenClick();
      return;
    }
    // Gives the menu time to paint before the screenshot is taken.
    QTest::qWait(20);
    SaveScreenshot(menu, QStringLiteral("output_menu"));
    QAction* csv = nullptr;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) {
        ++separators;
        continue;
      }
      entries.emplace_back(a->text(), a->isEnabled());
      if (a->text() == QStringLiteral("CSV- Exportdatei der QSO-Liste")) csv = a;
    }
    int unnamed = 0;
    // Collects the accessible names below the menu; any control without a name raises `unnamed`.
    CollectControls(QAccessible::queryAccessibleInterface(menu), &accessible, &unnamed);
    EXPECT_EQ(unnamed, 0);

    // The file dialog handler must be registered before the trigger, because the modal dialog
    // blocks inside trigger() until accepted.
    OnModal<QFileDialog>([&](QFileDialog* f) {
      EXPECT_EQ(f->defaultSuffix(), QStringLiteral("CSV"));
      f->selectFile(QString::fromStdString(target));
      QMetaObject::invokeMethod(f, "accept");
    });
    csv->trigger();
    menu->close();
    // The file showing up is not enough. The last message must be the created message, which comes
    // after the write has finished.
    WaitFor([&] { return std::filesystem::exists(target) && !dialogs_.Texts().empty() &&
                         dialogs_.Texts().back().find("wurde erstellt") != std::string::npos; });
    d->btnBeendenClick();
  });
  // The dialog was left through its Beenden button, and the call is expected to return false for
  // that.
  EXPECT_FALSE(ShowContestConfig(*module_, ConfigMode::kNew));

  // The contest's entries in their order, the two further exports after a separator.
  ASSERT_EQ(entries.size(), 16u);
  EXPECT_EQ(separators, 1);
  EXPECT_EQ(entries[2], std::make_pair(QStringLiteral("E-Log Gesamtdatei"), true));
  EXPECT_EQ(entries[9], std::make_pair(QStringLiteral("CSV- Exportdatei der QSO-Liste"), true));
  EXPECT_EQ(entries[14], std::make_pair(QStringLiteral("Cabrillo-3.0-Datei"), true));
  EXPECT_EQ(entries[15], std::make_pair(QStringLiteral("ADIF-3-Datei"), true));
  // Each visible caption must also be reachable by name through accessibility.
  for (const auto& [caption, enabled] : entries) {
    EXPECT_NE(std::find(accessible.begin(), accessible.end(), caption), accessible.end())
        << caption.toStdString();
  }

  // The address was incomplete (no street): said before the file output's messages.
  const std::vector<std::string> texts = dialogs_.Texts();
  const auto address =
      std::find(texts.begin(), texts.end(), "Die Adress-Angaben sind nicht vollst\xE4ndig.");
  const auto hint = std::find(texts.begin(), texts.end(),
                              "Geben Sie im folgenden Dialog an, wohin die CSV - Listendatei "
                              "DL1ABC.CSV gespeichert werden soll.");
  EXPECT_NE(address, texts.end());
  ASSERT_NE(hint, texts.end());
  // Both are iterators into the same message list, so LT means the address warning came earlier
  // than the save hint.
  EXPECT_LT(address, hint);
  EXPECT_EQ(texts.back(), "Datei " + target + " wurde erstellt.");

  // The file holds the CSV writer's bytes of the stored contest.
  auto stored = ContestRecord::FromBytes(module_->contests()->work_buffer());
  ASSERT_TRUE(stored);
  EXPECT_EQ(FileBytes(target),
            testing::StoredCsvBytes(dir_, stored->Get(contest::kContestNumber)));
}

}  // namespace
}  // namespace korvelant
