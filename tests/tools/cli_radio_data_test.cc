// korvelant-cli import-prefixes, import-dok-history, prefix and settings, run as processes in a
// data directory of their own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/cli_runner.h"

namespace korvelant {
namespace {

// Keeps only the exit status and the output text of cli_test::CliRun; with with_stderr the error
// text is already merged into out.
struct CliRun {
  int status = -1;
  std::string out;
};

class CliRadioDataTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvcli.XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, which is why the pattern is a writable string; each
    // test starts in a new, empty directory, so the checks for "nothing known before the import"
    // hold.
    dir_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload does not throw, so a cleanup that fails cannot fail a test that
    // passed.
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs the tool in the data directory with the arguments (already quoted for the shell).
  CliRun Cli(const std::string& args, bool with_stderr = false) {
    // The child changes into dir_ before the command runs, so every file the tool reads or writes
    // is in the test's own directory.
    cli_test::CliOptions options;
    options.directory = dir_;
    options.merge_err = with_stderr;
    cli_test::CliRun run = cli_test::RunCliWords(args, options);
    return CliRun{run.status, run.out};
  }

  std::string dir_;
};

bool PackageInstalled() {
  // Tests that need these system files are skipped when either one is missing.
  return std::filesystem::exists("/usr/share/hamradio-files/cty.csv") &&
         std::filesystem::exists("/usr/share/hamradio-files/WAG_call_history.txt");
}

TEST_F(CliRadioDataTest, FreshInstallResolvesRealCalls) {
  if (!PackageInstalled()) GTEST_SKIP() << "hamradio-files is not installed";
  // Before the import nothing is known.
  CliRun r = Cli("prefix DL1ABC");
  // A call that cannot be resolved exits with 1 and prints "unknown".
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "unknown\n");

  // With --if-empty the import runs only when nothing has been imported yet; the later "nothing
  // imported" run still exits with 0.
  r = Cli("import-prefixes --if-empty");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("KVPREFIX: "), std::string::npos) << r.out;
  // A second run with --if-empty leaves the files alone.
  r = Cli("import-prefixes --if-empty");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("nothing imported"), std::string::npos) << r.out;

  struct Case {
    const char* args;
    int status;
    const char* out;
  };
  // Expected statuses: 0 resolved, 1 unknown, 64 usage error. A lowercase call with a portable
  // prefix (ea8/dl1abc) resolves to EA8, and a valid date is accepted as a second word. A missing
  // call and the impossible date 31.02.2009 both exit with 64.
  const Case cases[] = {
      {"prefix DL1ABC", 0,
       "prefix=DL\ndxcc=230\ncontinent=EU\ncq=14\nitu=28\nname=Fed. Rep. of Germany\n"},
      {"prefix ea8/dl1abc", 0,
       "prefix=EA8\ndxcc=29\ncontinent=AF\ncq=33\nitu=36\nname=Canary Islands\n"},
      {"prefix UA9ABC 01.03.2009", 0,
       "prefix=UA9\ndxcc=15\ncontinent=AS\ncq=17\nitu=30\nname=Asiatic Russia\n"},
      {"prefix IT9ABC", 0, "prefix=I\ndxcc=248\ncontinent=EU\ncq=15\nitu=28\nname=Sicily\n"},
      {"prefix 4U1ITU", 0, "prefix=4U1I\ndxcc=117\ncontinent=EU\ncq=14\nitu=28\nname=ITU HQ\n"},
      {"prefix QQ1ABC", 1, "unknown\n"},
      {"prefix", 64, ""},
      {"prefix DL1ABC 31.02.2009", 64, ""},
  };
  // All cases run one after the other against the one import made above.
  for (const Case& c : cases) {
    CliRun run = Cli(c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_EQ(run.out, c.out) << c.args;
  }
}

TEST_F(CliRadioDataTest, ImportOfAMalformedCountryFileReportsTheLine) {
  // The temporary ofstream is closed at the end of this statement, so the file is complete before
  // the tool reads it.
  std::ofstream(dir_ + "/my.csv") << "DL,Germany,230,EU,14,28,51.00,-10.00,-1.0,DL DA;\n"
                                  << "broken line\n";
  // The error stream is merged, so the report about the bad second line can be found in out; the
  // test expects the import to succeed all the same and to report 2 records.
  CliRun r = Cli("import-prefixes my.csv", true);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("cty.csv line 2"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("KVPREFIX: 2 records"), std::string::npos) << r.out;
  // DA1AA resolves through the DA alias in the line's prefix list to dxcc 230.
  r = Cli("prefix DA1AA");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("dxcc=230\n"), std::string::npos);

  // A missing file exits with 1 and "cannot read", and the data from the earlier import stays
  // usable.
  r = Cli("import-prefixes no-such-file.csv", true);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("cannot read"), std::string::npos);
  // The earlier import stands.
  EXPECT_EQ(Cli("prefix DA1AA").status, 0);
  // An unknown option is a usage error, 64.
  EXPECT_EQ(Cli("import-prefixes --bogus").status, 64);
}

TEST_F(CliRadioDataTest, DokHistoryImport) {
  if (!PackageInstalled()) GTEST_SKIP() << "hamradio-files is not installed";
  // ASSERT ends the test here because every later check depends on this first import.
  CliRun r = Cli("import-dok-history --if-empty");
  ASSERT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("added: "), std::string::npos) << r.out;
  // The text "added: 0\n" must not appear, so at least one entry was added.
  EXPECT_EQ(r.out.find("added: 0\n"), std::string::npos) << r.out;
  r = Cli("import-dok-history --if-empty");
  EXPECT_NE(r.out.find("nothing imported"), std::string::npos) << r.out;
  // Without --if-empty the import runs again; the data are unchanged, so nothing is added or
  // updated.
  r = Cli("import-dok-history");
  EXPECT_NE(r.out.find("added: 0\nupdated: 0\n"), std::string::npos) << r.out;
}

TEST_F(CliRadioDataTest, SettingsAreSetAndShown) {
  CliRun r = Cli("settings");
  ASSERT_EQ(r.status, 0);
  // A new directory shows every field empty and the language en.
  EXPECT_EQ(r.out, "call=\nname=\nstreet=\ntown=\ncountry=\ndok=\nlocator=\nlanguage=en\n");
  // Call, DOK and locator are given in lowercase; the expected output has them in uppercase, while
  // names and addresses keep their UTF-8 text as given.
  r =
      Cli("settings --call dl1abc --name 'Jürgen Müller' --street 'Hauptstraße 1' "
          "--town '26121 Oldenburg' --country Deutschland --dok i01 --locator jo43ad "
          "--language de");
  ASSERT_EQ(r.status, 0);
  const std::string expected =
      "call=DL1ABC\nname=Jürgen Müller\nstreet=Hauptstraße 1\ntown=26121 Oldenburg\n"
      "country=Deutschland\ndok=I01\nlocator=JO43AD\nlanguage=de\n";
  EXPECT_EQ(r.out, expected);
  // A second process shows the same values, so they were stored in the directory and not only kept
  // in memory.
  EXPECT_EQ(Cli("settings").out, expected);

  // The record holds the texts in Windows-1252 at their offsets.
  std::ifstream data(dir_ + "/KVSETUP.DAT", std::ios::binary);
  std::stringstream bytes;
  bytes << data.rdbuf();
  // In Windows-1252 each ü is one byte (0xFC), so the name has 13 bytes, and the byte 0x0D that
  // comes right before it is that count.
  EXPECT_NE(bytes.str().find(std::string("\x0DJ\xFCrgen M\xFCller")), std::string::npos);

  // Bad values change nothing.
  for (const char* bad : {"settings --language fr", "settings --locator ZZ99", "settings --dok",
                          "settings --foo x", "settings --call DL1ABCDEFGHIJKL"}) {
    // Each of these exits with 64: an unknown language, an invalid locator, an option with no
    // value, an unknown option, and a call that is too long.
    EXPECT_EQ(Cli(bad).status, 64) << bad;
  }
  // The stored settings are still the ones expected above.
  EXPECT_EQ(Cli("settings").out, expected);
  // Setting only the language leaves every other field as it was.
  r = Cli("settings --language en");
  EXPECT_NE(r.out.find("call=DL1ABC\n"), std::string::npos);
  EXPECT_NE(r.out.find("language=en\n"), std::string::npos);
}

}  // namespace
}  // namespace korvelant
