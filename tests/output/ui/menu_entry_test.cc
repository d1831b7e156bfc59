// The output menu's entries on a contest stored in a data folder: each caption runs its kind, the
// total file of contest types '5' and 'P' is the STF file, and the two further exports run for
// every contest.
#include <gtest/gtest.h>

#include "base/dialogs.h"
#include "output/output_fixture.h"
#include "output/ui/output_menu.h"

namespace korvelant::testing {
namespace {

// Cancels every save dialog and remembers what it was asked.
class CancellingWindows : public OutputWindows {
 public:
  std::optional<std::string> ChooseSaveFile(const SaveRequest& request) override {
    requests.push_back(request);
    return std::nullopt;
  }
  bool ChoosePrinter(QPrinter&) override {
    ++print_dialogs;
    return false;
  }
  void EditParticipant(EdiParticipant&, const std::string&) override {}
  void ShowFile(const std::string&) override {}
  std::vector<SaveRequest> requests;
  int print_dialogs = 0;
};

class MenuEntryTest : public OutputFixture {
 protected:
  ScriptedDialogs dialogs_;
  ScopedDialogs scope_{&dialogs_};
  CancellingWindows windows_;
};

TEST_F(MenuEntryTest, EachCaptionRunsItsKind) {
  StoreSettings(StationSpec{});
  const int32_t nordsee = StoreContest(MakeContest('I', 1, "DL1NOR", "I01"), EvaluationRecord());
  const int32_t type_p = StoreContest(MakeContest('P', 1, "DL1NOR", "I01"), EvaluationRecord());
  struct Case {
    int32_t contest;
    const char* caption;
    const char* extension;  // of the save dialog; "" for a printer kind
  };
  const Case cases[] = {
      {nordsee, "STF-Datei (empfohlen)", "STF"},
      {nordsee, "EDI-Datei (empfohlen)", "EDI"},
      {nordsee, "E-Log Gesamtdatei", "TXT"},
      {type_p, "E-Log Gesamtdatei", "STF"},
      {nordsee, "E-Log Deckblatt", "SUM"},
      {nordsee, "E-Log QSO-Liste", "ALL"},
      {nordsee, "E-Log Band-Liste", "BND"},
      {nordsee, "E-Log Multi-Checkliste", "txt"},
      {nordsee, "Cabrillo-Datei", "CAB"},
      {nordsee, "ADIF- Exportdatei der QSO-Liste", "ADI"},
      {nordsee, "CSV- Exportdatei der QSO-Liste", "CSV"},
      {nordsee, "Cabrillo-3.0-Datei", "log"},
      {nordsee, "ADIF-3-Datei", "adi"},
      {nordsee, "Papierlog - Deckblatt", ""},
      {nordsee, "Papierlog - QSO-Liste", ""},
      {nordsee, "Papierlog - Band-Liste", ""},
      {nordsee, "Papierlog - Multi-Checkliste", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    windows_.requests.clear();
    windows_.print_dialogs = 0;
    ASSERT_TRUE(RunOutputMenuEntry(c.caption, dir_, c.contest, windows_));
    if (*c.extension) {
      ASSERT_EQ(windows_.requests.size(), 1u);
      EXPECT_EQ(windows_.requests[0].default_extension, c.extension);
      EXPECT_EQ(windows_.requests[0].directory, dir_);
    } else {
      EXPECT_EQ(windows_.print_dialogs, 1);
      EXPECT_TRUE(windows_.requests.empty());
    }
  }
  // The extra exports are the ones the menu adds after its separator.
  EXPECT_EQ(ExtraExportCaptions(), (std::vector<std::string>{"Cabrillo-3.0-Datei", "ADIF-3-Datei"}));
}

TEST_F(MenuEntryTest, UnknownCaptionsAndMissingContestsRunNothing) {
  StoreSettings(StationSpec{});
  const int32_t number = StoreContest(MakeContest('I', 1, "DL1NOR", "I01"), EvaluationRecord());
  // A disabled entry's caption ("STF-Datei") is no output.
  EXPECT_FALSE(RunOutputMenuEntry("STF-Datei", dir_, number, windows_));
  EXPECT_FALSE(RunOutputMenuEntry("E-Log Deckblatt", dir_, number + 100, windows_));
  EXPECT_TRUE(windows_.requests.empty());
  EXPECT_TRUE(dialogs_.Texts().empty());
}

}  // namespace
}  // namespace korvelant::testing
