/*
 * Checks the contest list: the fixed-width line text of each sort order, the headings, the sort
 * menu mapping and the shortened delete question. It then uses a real temporary data folder to
 * check that an evaluation record is added only once. It also checks that deleting a contest
 * removes its log files and evaluation record while contest numbers keep counting up. The fixture
 * starts storage before acquiring the contests and evaluation files and stops it before removing
 * the folder.
 */
#include "module/contest_list.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "config/evaluation_record.h"
#include "base/date_time.h"
#include "base/dialogs.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"

namespace korvelant {
namespace {

// Builds a record from the four fields the list lines read; the contest number stays unset unless
// a test sets it.
ContestRecord Contest(const std::string& title, char type, int32_t start, int32_t end) {
  ContestRecord c;
  c.Set(contest::kContestTitle, title);
  c.Set(contest::kContestType, type);
  c.Set(contest::kStartDate, start);
  c.Set(contest::kEndDate, end);
  return c;
}

TEST(ContestListLines, ColumnsOfEachSortOrder) {
  int32_t d1 = *DayNumberOf(2026, 12, 12);
  // The stored title holds 25 characters; the name column adds a blank.
  ContestRecord c = Contest("KW-Test 2026/1 mit einem langen Namen", 'I', d1, 0);
  c.Set(contest::kContestNumber, 7);
  // An end date of 0 gives an all-blank date column, as the last field of every line shows.
  EXPECT_EQ(ContestListLine(1, c, kDefaultDatePicture),
            " KW-Test 2026/1 mit einem  ;12.12.2026   ;             ");
  EXPECT_EQ(ContestListLine(2, c, kDefaultDatePicture),
            " 12.12.2026   ;KW-Test 2026/1 mit einem  ;             ");
  // Sort order 3 leads with the contest number, right-aligned in seven characters.
  EXPECT_EQ(ContestListLine(3, c, kDefaultDatePicture),
            "      7;12.12.2026   ;KW-Test 2026/1 mit einem  ;             ");
  // Sort order 4 has no layout, so both the line and, below, the footer come back empty.
  EXPECT_EQ(ContestListLine(4, c, kDefaultDatePicture), "");
  auto h = ContestListHeadings(2, false);
  EXPECT_EQ(h.header, "Date (from); Name; Date (to) ");
  // The footer is padded to 200 characters and starts with the first column's heading.
  EXPECT_EQ(h.footer.size(), 200u);
  EXPECT_EQ(h.footer.rfind("Date ", 0), 0u);
  EXPECT_EQ(ContestListHeadings(4, true).footer, "");
  EXPECT_EQ(ContestSortEntryText(1), "Datum");
  EXPECT_EQ(ContestSortIndex(1), 2);
  EXPECT_EQ(ContestSortIndex(2), 0);
}

TEST(ContestListLines, DeleteQuestionIsCut) {
  EXPECT_EQ(DeleteContestQuestion("Nordsee"), "Eintrag Nordsee l\xF6schen?");
  // "Eintrag " takes 8 of the 33 characters, so 25 of the title remain; they end in the title's
  // own blank, which sits before the blank that starts the suffix.
  EXPECT_EQ(DeleteContestQuestion("Kurzwellenaktivitaetstag Nordsee 2026"),
            "Eintrag Kurzwellenaktivitaetstag  l\xF6schen?");  // cut after 33 characters
}

class ContestListFiles : public ::testing::Test {
 protected:
  // mkdtemp rewrites the XXXXXX in place, hence the writable data(); storage must be started and
  // its startup ended before any file is acquired.
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kvlist-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl + "/";
    ASSERT_TRUE(StartStorage().ok());
    EndStorageStartup();
    ASSERT_TRUE(AcquireFile(dir_, ModuleFile::kContests, &contests_).ok());
    ASSERT_TRUE(AcquireFile(dir_, ModuleFile::kEvaluation, &evaluations_).ok());
  }
  // Storage is stopped before the folder is removed, the reverse of SetUp.
  void TearDown() override {
    StopStorage();
    std::filesystem::remove_all(dir_);
  }
  // Inserts through the work buffer and reads the contest number back from it, because the insert
  // assigns the number (the next test expects consecutive numbers).
  int32_t Insert(const ContestRecord& c) {
    contests_->ClearBuffer();
    EXPECT_TRUE(c.CopyTo(contests_->work_buffer()));
    EXPECT_TRUE(contests_->InsertCurrent().ok());
    return ContestRecord::FromBytes(contests_->work_buffer())->Get(contest::kContestNumber);
  }
  std::string dir_;
  FileObject* contests_ = nullptr;
  FileObject* evaluations_ = nullptr;
  // scope_ is declared after dialogs_, so the dialogs exist before the scope installs them.
  ScriptedDialogs dialogs_;
  ScopedDialogs scope_{&dialogs_};
};

TEST_F(ContestListFiles, EvaluationRecordIsAddedOnce) {
  ASSERT_TRUE(EnsureEvaluationRecord(*evaluations_, 3).ok());
  // The second call must find the existing record and add nothing.
  ASSERT_TRUE(EnsureEvaluationRecord(*evaluations_, 3).ok());
  int64_t count = 0;
  ASSERT_TRUE(evaluations_->CountRecords(&count).ok());
  EXPECT_EQ(count, 1);
  EXPECT_EQ(
      EvaluationRecord::FromBytes(evaluations_->work_buffer())->Get(evaluation::kContestNumber), 3);
}

TEST_F(ContestListFiles, DeletingRemovesLogAndEvaluationAndNumbersGoOn) {
  int32_t first = Insert(Contest("Erster", 'I', 1, 1));
  int32_t second = Insert(Contest("Zweiter", 'I', 1, 1));
  ASSERT_EQ(second, first + 1);
  ASSERT_TRUE(EnsureEvaluationRecord(*evaluations_, first).ok());
  FileObject* log = nullptr;
  ASSERT_TRUE(AcquireQsoLog(dir_, first, &log).ok());
  ASSERT_TRUE(ReleaseFile(log).ok());
  char name[16];
  // A buffer of 16 holds the eight-character name plus its terminator; number 1, for example,
  // gives KVLK0001.
  std::snprintf(name, sizeof name, "KVLK%04d", first);
  ASSERT_TRUE(std::filesystem::exists(dir_ + name + ".DAT"));

  // DeleteContest takes no number, so it acts on the contest this read has made current.
  ASSERT_TRUE(contests_->ReadExact(3, NumberToKey(first)).ok());
  ASSERT_TRUE(DeleteContest(dir_, *contests_, *evaluations_).ok());
  EXPECT_FALSE(std::filesystem::exists(dir_ + name + ".DAT"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + name + ".IX"));
  EXPECT_TRUE(evaluations_->ReadExact(1, NumberToKey(first)).not_found());
  EXPECT_TRUE(contests_->ReadExact(3, NumberToKey(first)).not_found());
  EXPECT_TRUE(contests_->ReadExact(3, NumberToKey(second)).ok());
  // The next contest gets the next number, not the deleted one's.
  EXPECT_EQ(Insert(Contest("Dritter", 'I', 1, 1)), second + 1);
}

}  // namespace
}  // namespace korvelant
