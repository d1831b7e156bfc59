// The help request: the viewer is started through the shell service, and a viewer that cannot
// be started is reported instead of failing silently.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/contest_brow.h"
#include "base/dialogs.h"
#include "base/shell.h"

namespace korvelant {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh temporary directory with bin and data subdirectories, and makes bin the
// only PATH entry, so a viewer is found only after InstallViewer has put one there. TearDown
// restores the saved PATH and deletes the directory.
class HelpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "kvhelp-XXXXXX").string();
    // mkdtemp fills in the XXXXXX inside the buffer itself, so tmpl holds the created path
    // afterwards. A null result ends SetUp before dir_ is used.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::create_directories(dir_ / "bin");
    fs::create_directories(dir_ / "data");
    const char* path = std::getenv("PATH");
    // An unset PATH is saved as an empty string so that TearDown still has something to restore.
    old_path_ = path != nullptr ? path : "";
    setenv("PATH", (dir_ / "bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    fs::remove_all(dir_);
  }

  void InstallViewer() {
    fs::path viewer = dir_ / "bin" / "xchm";
    // A shell script that exits with 0. It is found by name through PATH, and the chmod below
    // makes it executable.
    std::ofstream(viewer) << "#!/bin/sh\nexit 0\n";
    ::chmod(viewer.c_str(), 0755);
  }
  void InstallHelpFile() { std::ofstream(dir_ / "data" / "korvelantcont.chm") << "ITSF"; }
  // The trailing slash matters: the expected command line joins this text directly to the help
  // file name.
  std::string DataDirectory() const { return (dir_ / "data").string() + "/"; }

  fs::path dir_;
  std::string old_path_;
  ScriptedDialogs dialogs_;
  // Declared after dialogs_, so it is destroyed first and uninstalls the scripted dialogs before
  // they are destroyed.
  ScopedDialogs dialogs_scope_{&dialogs_};
};

TEST_F(HelpRequestTest, AViewerThatCannotStartIsReportedWithItsCommandLine) {
  InstallViewer();
  InstallHelpFile();
  // This shell gives back the reason "Permission denied" from Execute. HelpRequest must then
  // return false, run the viewer once with its full PATH location, the context id and the help
  // file, and show one dialog quoting that command line and the reason.
  RecordedShell shell(true, "Permission denied");
  ScopedShell installed(&shell);
  EXPECT_FALSE(HelpRequest(310110018, DataDirectory()));
  const std::string command = (dir_ / "bin" / "xchm").string() + " --contextid=310110018 " +
                              DataDirectory() + "korvelantcont.chm";
  EXPECT_EQ(shell.executed(), std::vector<std::string>{command});
  EXPECT_EQ(dialogs_.Texts(), std::vector<std::string>{"Function ShellExecute(" + command +
                                                       ")\rReturned: Permission denied"});
}

TEST_F(HelpRequestTest, AStartedViewerShowsNothing) {
  InstallViewer();
  InstallHelpFile();
  RecordedShell shell;
  ScopedShell installed(&shell);
  EXPECT_TRUE(HelpRequest(1, DataDirectory()));
  ASSERT_EQ(shell.executed().size(), 1u);
  EXPECT_NE(shell.executed()[0].find(" --contextid=1 "), std::string::npos);
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(HelpRequestTest, WithoutViewerOrHelpFileNothingHappens) {
  // Had either call reached the shell, it would have been recorded, so the empty executed list at
  // the end proves that both the missing viewer and the missing help file stop HelpRequest before
  // it runs anything.
  RecordedShell shell(true, "never asked");
  ScopedShell installed(&shell);
  InstallHelpFile();
  EXPECT_FALSE(HelpRequest(1, DataDirectory()));  // no viewer on the PATH
  fs::remove(dir_ / "data" / "korvelantcont.chm");
  InstallViewer();
  EXPECT_FALSE(HelpRequest(1, DataDirectory()));  // no help file
  EXPECT_TRUE(shell.executed().empty());
  EXPECT_TRUE(dialogs_.shown().empty());
}

}  // namespace
}  // namespace korvelant
