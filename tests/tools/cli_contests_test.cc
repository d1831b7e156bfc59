// korvelant-cli contests, run as a process on a contest file written through the file objects.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "config/contest_record.h"
#include "base/date_time.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/retry_decision.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"

#include "tools/cli_runner.h"

namespace korvelant {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh directory under the system temp path; it is removed afterwards, and the
// contest file is written into it only when a test calls WriteContests.
class CliContests : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the pattern string itself becomes the directory
    // name.
    std::string pattern = (fs::temp_directory_path() / "kvcontests.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps TearDown from throwing when removal fails.
    fs::remove_all(dir_, ec);
  }

  // Adds the records to the contest file of the test directory as the program does.
  void WriteContests(const std::vector<ContestRecord>& contests) {
    // The calls have to stay in this order: point storage at the directory, start it, take the
    // contests file, insert, release, then stop storage so the records are on disk before the
    // program's own process reads them. Resetting the directory and the sleep at the end keeps
    // these globals from reaching other tests.
    SetTrailDirectory(dir_.string());
    // A no-op sleep so any retry in the storage code does not make the test wait.
    SetRetrySleep([](std::chrono::milliseconds) {});
    ASSERT_TRUE(StartStorage().ok());
    EndStorageStartup();
    FileObject* file = nullptr;
    ASSERT_TRUE(AcquireFile(dir_.string(), ModuleFile::kContests, &file).ok());
    for (const ContestRecord& c : contests) {
      // The buffer is cleared for every record so that each one starts empty.
      file->ClearBuffer();
      ASSERT_TRUE(c.CopyTo(file->work_buffer()));
      ASSERT_TRUE(file->InsertCurrent().ok());
    }
    ASSERT_TRUE(ReleaseFile(file).ok());
    StopStorage();
    SetRetrySleep(nullptr);
    SetTrailDirectory("");
  }

  int RunContests(std::string* out, const std::string& args = "") {
    // Runs "contests" with any extra words, passing the test directory along with the command; the
    // error text is kept in err_ for failure messages.
    cli_test::CliRun run = cli_test::RunCliWords("contests " + args, {"", dir_.string()});
    *out = run.out;
    err_ = run.err;
    return run.status;
  }

  std::string err_;
  fs::path dir_;
};

// Builds a record with only the five fields the listing shows; a class number of 0 stands for a
// contest whose class is not picked yet.
ContestRecord Contest(char type, const std::string& title, int32_t start, int32_t end,
                      uint8_t class_number) {
  ContestRecord r;
  r.Set(contest::kContestType, type);
  r.Set(contest::kContestTitle, title);
  r.Set(contest::kStartDate, start);
  r.Set(contest::kEndDate, end);
  r.Set(contest::kParticipationType, class_number);
  return r;
}

// Every row follows these columns: number right-aligned in six places, then type, a 25-character
// title, the two dates and the class.
const char kHeader[] = "Number  Type  Title                      Start       End         Class\n";

TEST_F(CliContests, ListsEveryContestInNumberOrder) {
  // DayNumberOf gives a value that is dereferenced; a start and end of 0 instead make both date
  // columns blank, as row 3 expects.
  const int32_t day = *DayNumberOf(2008, 10, 3);
  WriteContests({
      Contest('I', "KW Nordsee 2008", day, day, 1),
      Contest('V', "MVP \xC4rger", *DayNumberOf(2009, 3, 21), *DayNumberOf(2009, 3, 21), 8),
      Contest('I', "Noch ohne Klasse", 0, 0, 0),
      Contest('I', "Kurzwellenaktivitaetstag Nordsee", day, day, 2),
      Contest('I', "KW Nordsee 2008", day, day, 1),  // same type and title: a contest of its own
  });
  std::string out;
  ASSERT_EQ(RunContests(&out), 0) << out << err_;
  // Titles longer than 25 characters are cut, so "Kurzwellenaktivitaetstag Nordsee" shows only its
  // first word. Row 3's padding adds up as 9 to finish its 16-character title to 25, then 2 + 10 +
  // 2 + 10 + 2 for the empty dates and the gaps. The one-byte Windows-1252 letter stored in row 2
  // is printed as two UTF-8 bytes.
  EXPECT_EQ(out,
            std::string(kHeader) +
                "     1  I     KW Nordsee 2008            03.10.2008  03.10.2008  1 A: 80 m\n"
                "     2  V     MVP \xC3\x84rger                  21.03.2009  21.03.2009  "
                "8 G:G\xC3\xA4ste\n"
                "     3  I     Noch ohne Klasse" +
                std::string(9 + 2 + 10 + 2 + 10 + 2, ' ') +
                "0\n"
                "     4  I     Kurzwellenaktivitaetstag   03.10.2008  03.10.2008  2 B: 40 m\n"
                "     5  I     KW Nordsee 2008            03.10.2008  03.10.2008  1 A: 80 m\n");
}

TEST_F(CliContests, EmptyContestFileListsNothing) {
  WriteContests({});
  std::string out;
  ASSERT_EQ(RunContests(&out), 0);
  EXPECT_EQ(out, kHeader);
}

// With no contest file the listing is only the header, and listing must not create the file's data
// or index file.
TEST_F(CliContests, WithoutAContestFileNothingIsCreated) {
  std::string out;
  ASSERT_EQ(RunContests(&out), 0);
  EXPECT_EQ(out, kHeader);
  EXPECT_FALSE(fs::exists(dir_ / "KVKK.DAT"));
  EXPECT_FALSE(fs::exists(dir_ / "KVKK.IX"));
}

// The contests command takes no words of its own; any extra word is a usage error with exit status
// 64.
TEST_F(CliContests, ArgumentsAreRefused) {
  std::string out;
  EXPECT_EQ(RunContests(&out, "KVKK"), 64);
}

}  // namespace
}  // namespace korvelant
