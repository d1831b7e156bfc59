// The plumbing of korvelant-cli: dispatch, exit statuses, hex and numbers.
#include "tools/cli_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/cli_runner.h"

namespace korvelant::cli {
namespace {

// Each case expects exit kExitUsage, its message on the error stream and nothing at all on
// standard output. With "--yes" in front, the next word is still checked as the command.
TEST(CliCommandLine, UnknownCommandsAndUsageErrorsExit64) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  const std::vector<Case> cases = {
      {{"frobnicate"}, "korvelant-cli: unknown command \"frobnicate\""},
      {{"--yes", "frobnicate", "x"}, "unknown command \"frobnicate\""},
      {{"contests", "KVKK"}, "takes no arguments"},
      {{"catalogue"}, "usage:"},
      {{"radio"}, "usage:"},
      {{"isam"}, "a subcommand is missing"},
      {{"file", "records"}, "a subcommand and NAME are needed"},
  };
  for (const Case& c : cases) {
    cli_test::CliRun run = cli_test::RunCli(c.args);
    EXPECT_EQ(run.status, kExitUsage) << c.args[0];
    EXPECT_NE(run.err.find(c.err), std::string::npos) << c.args[0] << ": " << run.err;
    EXPECT_EQ(run.out, "") << c.args[0];
  }
}

TEST(CliCommandLine, HelpListsEveryCommandOnTheOutputStream) {
  // help, --help and -h each print the command list on the output stream and exit with kExitOk; no
  // arguments at all also exits with kExitOk.
  for (const char* word : {"help", "--help", "-h"}) {
    cli_test::CliRun run = cli_test::RunCli({word});
    EXPECT_EQ(run.status, kExitOk);
    for (const char* name : {"  isam create", "  contests", "  radio band", "  catalogue"}) {
      EXPECT_NE(run.out.find(name), std::string::npos) << word << ": " << name;
    }
  }
  EXPECT_EQ(cli_test::RunCli({}).status, kExitOk);
}

TEST(CliHex, RoundTripsAndRefusesWhatIsNoHex) {
  const std::string bytes("\x00\x7F\x80\xFF", 4);
  // Hex writes uppercase digits, and ParseHex also accepts lowercase and mixed case. "" and "-"
  // both give the empty text. An odd number of digits, a non-hex character, a trailing blank or a
  // sign is refused.
  EXPECT_EQ(Hex(bytes), "007F80FF");
  EXPECT_EQ(ParseHex("007f80Ff"), bytes);
  EXPECT_EQ(ParseHex(""), "");
  EXPECT_EQ(ParseHex("-"), "");
  for (const char* bad : {"0", "0G", "00 ", "-1", "x0"}) EXPECT_FALSE(ParseHex(bad)) << bad;
}

TEST(CliNumbers, TakesOnlyWholeNumbersInRange) {
  // Both bounds are inclusive. An empty text, an inner blank, trailing letters, a value out of
  // range and a leading '+' are all refused.
  EXPECT_EQ(ParseNumber("42", 0, 100), 42);
  EXPECT_EQ(ParseNumber("-5", -5, 5), -5);
  for (const char* bad : {"", "4 2", "1a", "101", "-6", "+1"}) {
    EXPECT_FALSE(ParseNumber(bad, -5, 100)) << bad;
  }
  // SplitWords splits at blanks and tabs and drops the empty pieces.
  EXPECT_EQ(SplitWords(" a\tbc  d "), (std::vector<std::string_view>{"a", "bc", "d"}));
}

}  // namespace
}  // namespace korvelant::cli
