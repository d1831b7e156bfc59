// korvelant-cli radio, run as a process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tools/cli_runner.h"

namespace korvelant {
namespace {

struct CliOutput {
  int status = -1;
  std::string out;
};

// Runs the tool with the arguments ('...' quotes a word) and collects standard output.
CliOutput RunRadio(const std::string& args) {
  cli_test::CliRun run = cli_test::RunCliWords("radio " + args);
  return CliOutput{run.status, run.out};
}

TEST(CliRadio, AnswersForBandsLocatorsCallsDatesAndTimes) {
  struct Case {
    const char* args;
    int status;
    const char* out;
  };
  // "band 3550" is read as kHz, so it gives 3.55 MHz. A frequency outside every band and an
  // impossible date completed to 31.02.2009 still print their lines; the first exits with 0, the
  // second with 1. The quoted '' passes one empty word and "band 80 40" has an extra word; both
  // exit with 64 and print nothing. The bytes \xC2\xB0 are the UTF-8 degree sign.
  const Case cases[] = {
      {"band 80", 0,
       "band text: b \"80 m\", nominal 3.5 MHz\nfrequency: 3.5 MHz, band b \"80 m\"\n"},
      {"band 3550", 0, "frequency: 3.55 MHz, band b \"80 m\"\n"},
      {"band 5", 0, "frequency: 5 MHz, outside every band\n"},
      {"band 70cm", 0, "band text: l \"70 cm\", nominal 430 MHz\n"},
      {"band x", 1, "no band and no frequency: \"x\"\n"},
      {"locator JO31MM JO62QM", 0,
       "JO31MM: 51\xC2\xB0 31' 15\" N, 7\xC2\xB0 02' 30\" E\n"
       "distance 446.9 km (QSO: 447 km), bearing 73.1\xC2\xB0\n"},
      {"locator aa00aa", 0, "AA00AA: 89\xC2\xB0 58' 45\" S, 179\xC2\xB0 57' 30\" W\n"},
      {"locator JS", 1, "not a locator: \"JS\"\n"},
      {"call pa/dl1abc/p", 0, "base call: DL1ABC\nother part: PA\n"},
      {"call DL1ABC/P", 0, "base call: DL1ABC\nother part: DL1ABC\nsuffix flag: on\n"},
      {"date 1.3.09", 0, "completed: 01.03.2009\nday number: 149444\n"},
      {"date 31.2.09", 1, "completed: 31.02.2009\nnot a date\n"},
      {"time 930", 0, "completed: 09:30\nseconds: 34200\n"},
      {"time 25:00", 1, "completed: 25:00\nnot a time\n"},
      {"'' ", 64, ""},
      {"band 80 40", 64, ""},
  };
  // Each case runs in its own child process.
  for (const auto& c : cases) {
    CliOutput r = RunRadio(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.out, c.out) << c.args;
  }
}

}  // namespace
}  // namespace korvelant
