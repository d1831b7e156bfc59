#include "base/shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace korvelant {
namespace {

namespace fs = std::filesystem;

TEST(OpenWithShell, GoesToTheInstalledShell) {
  RecordedShell recorded;
  {
    ScopedShell installed(&recorded);
    EXPECT_TRUE(OpenWithShell("korvelantcont.chm"));
    EXPECT_TRUE(OpenWithShell("mailto:dl1abc@example.org"));
  }
  EXPECT_EQ(recorded.opened(),
            (std::vector<std::string>{"korvelantcont.chm", "mailto:dl1abc@example.org"}));
  RecordedShell failing(false);
  ScopedShell installed(&failing);
  EXPECT_FALSE(OpenWithShell("x"));
}

// Runs XdgOpenShell against a stand-in xdg-open that writes its arguments to a file, with PATH
// pointing at it for the length of the test.
class XdgOpenShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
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

  void InstallFakeXdgOpen() {
    fs::path script = dir_ / "bin" / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                          << "printf '%s|' \"$#\" \"$@\" > \"" << (dir_ / "args.tmp").string()
                          << "\"\n/bin/mv \"" << (dir_ / "args.tmp").string() << "\" \""
                          << (dir_ / "args").string() << "\"\n";
    ::chmod(script.c_str(), 0755);
  }

  // The arguments the stand-in received ("count|arg|"), waiting for the background process.
  std::string ReceivedArguments() {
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
  EXPECT_TRUE(shell.Open(target));
  EXPECT_EQ(ReceivedArguments(),
            "1|Regeln \"KW\" $(touch pwned); `id` N\xC3\xBC"
            "rnberg.rtf|");
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(XdgOpenShellTest, AFileNameBeginningWithADashIsNoOption) {
  InstallFakeXdgOpen();
  XdgOpenShell shell;
  EXPECT_TRUE(shell.Open("--help"));
  EXPECT_EQ(ReceivedArguments(), "1|./--help|");
}

TEST_F(XdgOpenShellTest, FailsWithoutXdgOpenOrTarget) {
  XdgOpenShell shell;
  EXPECT_FALSE(shell.Open("korvelantcont.chm"));  // PATH holds no xdg-open
  InstallFakeXdgOpen();
  EXPECT_FALSE(shell.Open(""));
  EXPECT_FALSE(shell.Open(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace korvelant
