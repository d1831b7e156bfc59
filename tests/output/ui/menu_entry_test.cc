// The output menu's entries on a contest stored in a data folder: each entry runs the output of
// its code whatever its caption reads, the total file of contest types '5' and 'P' is the STF
// file, and the two further exports run for every contest.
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

TEST_F(MenuEntryTest, EachEntryRunsTheOutputOfItsCode) {
  StoreSettings(StationSpec{});
  const int32_t nordsee = StoreContest(MakeContest('I', 1, "DL1NOR", "I01"), EvaluationRecord());
  const int32_t type_p = StoreContest(MakeContest('P', 1, "DL1NOR", "I01"), EvaluationRecord());
  struct Case {
    int32_t contest;
    OutputKind output;
    const char* extension;  // of the save dialog; "" for a printer kind
  };
  const Case cases[] = {
      {nordsee, OutputKind::kStf, "STF"},
      {nordsee, OutputKind::kEdi, "EDI"},
      {nordsee, OutputKind::kTotalFile, "TXT"},
      {type_p, OutputKind::kTotalFile, "STF"},
      {nordsee, OutputKind::kCoverFile, "SUM"},
      {nordsee, OutputKind::kQsoListFile, "ALL"},
      {nordsee, OutputKind::kBandListFile, "BND"},
      {nordsee, OutputKind::kMultiListFile, "txt"},
      {nordsee, OutputKind::kCabrillo, "CAB"},
      {nordsee, OutputKind::kAdif, "ADI"},
      {nordsee, OutputKind::kCsv, "CSV"},
      {nordsee, OutputKind::kCabrillo3, "log"},
      {nordsee, OutputKind::kAdif3, "adi"},
      {nordsee, OutputKind::kPaperCover, ""},
      {nordsee, OutputKind::kPaperQsoList, ""},
      {nordsee, OutputKind::kPaperBandList, ""},
      {nordsee, OutputKind::kPaperMultiList, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Number(c.output));
    windows_.requests.clear();
    windows_.print_dialogs = 0;
    // The caption plays no part: the English menu shows other words, and a caption that names
    // another output does not change what the code runs.
    const OutputMenuItem entry{"E-Log Deckblatt", true, c.output};
    ASSERT_TRUE(RunOutputMenuEntry(entry, dir_, c.contest, windows_));
    if (*c.extension) {
      ASSERT_EQ(windows_.requests.size(), 1u);
      EXPECT_EQ(windows_.requests[0].default_extension, c.extension);
      EXPECT_EQ(windows_.requests[0].directory, dir_);
    } else {
      EXPECT_EQ(windows_.print_dialogs, 1);
      EXPECT_TRUE(windows_.requests.empty());
    }
  }
}

TEST_F(MenuEntryTest, TheExtraExportsAreTheTwoModernFiles) {
  const std::vector<OutputMenuItem> extra = ExtraExportEntries();
  ASSERT_EQ(extra.size(), 2u);
  EXPECT_EQ(extra[0].caption, "Cabrillo-3.0-Datei");
  EXPECT_EQ(extra[0].output, OutputKind::kCabrillo3);
  EXPECT_EQ(extra[1].caption, "ADIF-3-Datei");
  EXPECT_EQ(extra[1].output, OutputKind::kAdif3);
  EXPECT_TRUE(extra[0].enabled && extra[1].enabled);
}

TEST_F(MenuEntryTest, DisabledEntriesUnknownCodesAndMissingContestsRunNothing) {
  StoreSettings(StationSpec{});
  const int32_t number = StoreContest(MakeContest('I', 1, "DL1NOR", "I01"), EvaluationRecord());
  EXPECT_FALSE(RunOutputMenuEntry({"STF-Datei", false, OutputKind::kStf}, dir_, number, windows_));
  EXPECT_FALSE(RunOutputMenuEntry({"?", true, static_cast<OutputKind>(2)}, dir_, number, windows_));
  EXPECT_FALSE(
      RunOutputMenuEntry({"?", true, static_cast<OutputKind>(17)}, dir_, number, windows_));
  EXPECT_FALSE(RunOutputMenuEntry({"E-Log Deckblatt", true, OutputKind::kCoverFile}, dir_,
                                  number + 100, windows_));
  EXPECT_TRUE(windows_.requests.empty());
  EXPECT_EQ(windows_.print_dialogs, 0);
  EXPECT_TRUE(dialogs_.Texts().empty());
}

}  // namespace
}  // namespace korvelant::testing
