/*
 * Checks the shell service. OpenWithShell and ExecuteWithShell go to the installed service, which
 * RecordedShell replaces in tests. XdgOpenShell finds xdg-open, or a named program, through PATH
 * and passes each argument as it is, without a shell reading it. The fixture points PATH at a
 * private bin directory holding a script that writes its argument count and arguments to a file,
 * and ReceivedArguments waits for that file. ExecuteWithShell shows a dialog with the command line
 * when a program cannot start.
 */
#include "base/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "base/dialogs.h"

namespace korvelant {
namespace {

namespace fs = std::filesystem;

TEST(OpenWithShell, GoesToTheInstalledShell) {
  RecordedShell recorded;
  {
    // The recording shell is installed only inside this block.
    ScopedShell installed(&recorded);
    EXPECT_TRUE(OpenWithShell("korvelantcont.chm"));
    EXPECT_TRUE(OpenWithShell("mailto:dl1abc@example.org"));
  }
  EXPECT_EQ(recorded.opened(),
            (std::vector<std::string>{"korvelantcont.chm", "mailto:dl1abc@example.org"}));
  // Built with false, this shell makes OpenWithShell report failure.
  RecordedShell failing(false);
  ScopedShell installed(&failing);
  EXPECT_FALSE(OpenWithShell("x"));
}

// Runs XdgOpenShell against a stand-in xdg-open that writes its arguments to a file, with PATH
// pointing at it for the length of the test.
class XdgOpenShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the directories of concurrent runs and of separate
    // tests apart. remove_all clears anything left over from earlier runs.
    dir_ = fs::temp_directory_path() /
           ("korvelant_shell_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    const char* path = std::getenv("PATH");
    old_path_ = path != nullptr ? path : "";
    setenv("PATH", (dir_ / "bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    fs::remove_all(dir_);
  }

  void InstallFakeXdgOpen(const std::string& name = "xdg-open") {
    fs::path script = dir_ / "bin" / name;
    // The script prints "$#" and then each argument, every one followed by "|". It writes to
    // args.tmp and then moves that to args, so a reader that finds args never sees it half
    // written.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s|' \"$#\" \"$@\" > \"" << (dir_ / "args.tmp").string()
                          << "\"\n/bin/mv \"" << (dir_ / "args.tmp").string() << "\" \""
                          << (dir_ / "args").string() << "\"\n";
    ::chmod(script.c_str(), 0755);
  }

  // The arguments the stand-in received ("count|arg|"), waiting for the background process.
  std::string ReceivedArguments() {
    // Up to 500 tries 10 ms apart, about five seconds, because the program is started in the
    // background and may not have run when Open returns.
    for (int i = 0; i < 500; ++i) {
      if (fs::exists(dir_ / "args")) {
        std::stringstream s;
        s << std::ifstream(dir_ / "args").rdbuf();
        return s.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(xdg-open was not run)";
  }

  fs::path dir_;
  std::string old_path_;
};

TEST_F(XdgOpenShellTest, PassesTheTargetAsOneUninterpretedArgument) {
  InstallFakeXdgOpen();
  XdgOpenShell shell;
  // Quotes, a command substitution and a semicolon must reach xdg-open as they are.
  std::string target =
      "Regeln \"KW\" $(touch pwned); `id` N\xFC"
      "rnberg.rtf";
  // The non-ASCII byte in the target arrives as UTF-8, so Open converts the target before passing
  // it on.
  EXPECT_TRUE(shell.Open(target));
  EXPECT_EQ(ReceivedArguments(),
            "1|Regeln \"KW\" $(touch pwned); `id` N\xC3\xBC"
            "rnberg.rtf|");
  // A file named pwned would exist only if the command substitution had been run by a shell.
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(XdgOpenShellTest, AFileNameBeginningWithADashIsNoOption) {
  InstallFakeXdgOpen();
  XdgOpenShell shell;
  EXPECT_TRUE(shell.Open("--help"));
  // A leading "./" keeps a name that starts with "-" from being read as an option.
  EXPECT_EQ(ReceivedArguments(), "1|./--help|");
}

TEST_F(XdgOpenShellTest, FailsWithoutXdgOpenOrTarget) {
  XdgOpenShell shell;
  EXPECT_FALSE(shell.Open("korvelantcont.chm"));  // PATH holds no xdg-open
  InstallFakeXdgOpen();
  // An empty target and a target with an embedded NUL both fail.
  EXPECT_FALSE(shell.Open(""));
  EXPECT_FALSE(shell.Open(std::string("a\0b", 3)));
}

TEST_F(XdgOpenShellTest, ExecuteStartsTheProgramWithUninterpretedArguments) {
  InstallFakeXdgOpen("xchm");
  XdgOpenShell shell;
  // Execute returns an empty string on success. The empty last argument is still passed, which is
  // why the count is 3 and the text ends in "||".
  EXPECT_EQ(shell.Execute("xchm", {"--contextid=310110018", "Hilfe $(id).chm", ""}), "");
  EXPECT_EQ(ReceivedArguments(), "3|--contextid=310110018|Hilfe $(id).chm||");
  // A failure returns the strerror text, here the one for ENOENT. An empty program name gives the
  // same text.
  EXPECT_EQ(shell.Execute("no-such-viewer", {"x"}), std::strerror(ENOENT));
  EXPECT_EQ(shell.Execute("", {}), std::strerror(ENOENT));
}

// A program that cannot be started is reported with its command line and the reason; one that
// starts shows nothing.
TEST(ExecuteWithShell, ShowsTheCommandAndTheReasonWhenTheProgramCannotStart) {
  ScriptedDialogs dialogs;
  ScopedDialogs dialogs_scope(&dialogs);
  {
    RecordedShell starts;
    ScopedShell installed(&starts);
    EXPECT_TRUE(ExecuteWithShell("/usr/bin/xchm", {"--contextid=1", "korvelantcont.chm"}));
    // On success, the program and its arguments are recorded joined by spaces, and no dialog is
    // shown.
    EXPECT_EQ(starts.executed(),
              std::vector<std::string>{"/usr/bin/xchm --contextid=1 korvelantcont.chm"});
    EXPECT_TRUE(dialogs.shown().empty());
  }
  RecordedShell refuses(true, "Permission denied");
  ScopedShell installed(&refuses);
  EXPECT_FALSE(ExecuteWithShell("/usr/bin/xchm", {"--contextid=310110018", "korvelantcont.chm"}));
  // On failure, the dialog holds "Function ShellExecute(", the command line, ")", a CR, and
  // "Returned: " followed by the reason the shell gave.
  EXPECT_EQ(dialogs.Texts(),
            std::vector<std::string>{"Function ShellExecute(/usr/bin/xchm --contextid=310110018 "
                                     "korvelantcont.chm)\rReturned: Permission denied"});
}

}  // namespace
}  // namespace korvelant
