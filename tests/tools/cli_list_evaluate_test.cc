// korvelant-cli enter: the QSO list orders ("list") and the age evaluation ("evaluate") of a
// Februar-QSO-Party log, run as a process on a fresh data directory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/cli_runner.h"

namespace korvelant {
namespace {

namespace fs = std::filesystem;
using cli_test::CliOptions;
using cli_test::CliRun;
using cli_test::RunCli;

// Each test starts from a new temporary data directory that already holds contest 1 of type "P".
// The directory is made in SetUp and removed in TearDown.
class CliListEvaluate : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kvclilist.XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place. This works because pattern.data() is writable. A null
    // result is a fatal failure in SetUp, so the test body is skipped.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The "--extra number=45" value shows up later as the 45 in the sent report of every listed
    // QSO ("599 45").
    CliRun run = Run({"new-contest", "P", "1", "--title", "Party", "--call", "DL1QQQ", "--start",
                      "01.02.2026", "--end", "01.02.2026", "--postcode", "26121", "--place",
                      "Oldenburg", "--computer-time", "utc", "--extra", "number=45"});
    ASSERT_EQ(run.status, 0) << run.out;
    // The last output line names the new contest's number, which every later "enter 1" relies on.
    ASSERT_EQ(run.OutLines().back(), "created 1");
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload makes a failed removal stay silent instead of throwing out of
    // TearDown.
    fs::remove_all(dir_, ec);
  }

  // Each call is a separate process run in dir_, with `input` fed on standard input.
  CliRun Run(const std::vector<std::string>& args, const std::string& input = "") {
    CliOptions options;
    options.input = input;
    options.directory = dir_.string();
    return RunCli(args, options);
  }

  // The output lines of input line `number` ("5 ..." without the "5 ").
  static std::vector<std::string> LinesOf(const CliRun& run, int number) {
    const std::string prefix = std::to_string(number) + " ";
    std::vector<std::string> lines;
    for (const std::string& l : run.OutLines()) {
      if (l.rfind(prefix, 0) == 0) lines.push_back(l.substr(prefix.size()));
    }
    return lines;
  }

  fs::path dir_;
};

TEST_F(CliListEvaluate, ListOrdersAndAgeBucketsOfALoggedParty) {
  const std::string script =
      "call=DL1ABC r2=33\n"    // 1
      "call=DK2XY r2=35\n"     // 2
      "call=OK1AB r2=95\n"     // 3
      "call=DL3ZZ r2=XX\n"     // 4
      "band=40\n"              // 5
      "call=DL1ABC/P r2=33\n"  // 6
      "list all\n"             // 7
      "list call dl1abc\n"     // 8
      "list band 40m\n"        // 9
      "list band-call b\n"     // 10
      "evaluate 1\n"           // 11
      "evaluate 5\n"           // 12
      "evaluate 10\n"          // 13
      "list sideways\n"        // 14
      "evaluate 7\n";          // 15
  // The fixed clock makes every QSO show "01.02.26 10:00" in the list.
  CliRun run = Run({"enter", "1", "--clock", "01.02.2026 10:00:00"}, script);
  EXPECT_EQ(run.status, 1);  // the two bad lines

  using Lines = std::vector<std::string>;
  const std::string heading =
      "No ;  Date UTC; Call;Band Mod;RSTsent RSTrcvd;Prefix;Pkt sQr;Name QTH Freq.";
  const Lines all = LinesOf(run, 7);
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[0], heading);
  EXPECT_EQ(all[1], "     1;01.02.26 10:00;DL1ABC;80 m CW;599 45 599 33;DL1;33    ;      0,000");
  EXPECT_EQ(all[4].substr(0, 29), "     4;01.02.26 10:00;DL3ZZ;8");
  EXPECT_EQ(all[5].substr(0, 39), "     5;01.02.26 10:00;DL1ABC/P;40 m CW;");
  EXPECT_EQ(all[6], "ok");

  const Lines call = LinesOf(run, 8);  // both QSOs of the base call DL1ABC
  ASSERT_EQ(call.size(), 4u);
  EXPECT_EQ(call[1].substr(0, 6), "     1");
  EXPECT_EQ(call[2].substr(0, 6), "     5");

  const Lines band = LinesOf(run, 9);
  ASSERT_EQ(band.size(), 3u);
  EXPECT_EQ(band[1].substr(0, 6), "     5");

  // Band "b" lists the four 80 m QSOs sorted by call, DK2XY, DL1ABC, DL3ZZ and OK1AB, which are
  // QSOs 2, 1, 4 and 3. Only the number and the date start are compared.
  Lines calls;  // 80 m by call
  for (const std::string& l : LinesOf(run, 10)) calls.push_back(l.substr(0, 12));
  EXPECT_EQ(calls, (Lines{heading.substr(0, 12), "     2;01.02", "     1;01.02", "     4;01.02",
                          "     3;01.02", "ok"}));

  // The ages are 33, 35, 95, XX and 33. With step 1, the two 33s share a bucket, 95 is counted at
  // 90 and XX at 1. With step 5, 33, 33 and 35 fall together at 35. With step 10, they fall
  // together at 40.
  EXPECT_EQ(LinesOf(run, 11), (Lines{"evaluate title=Anzahl QSO pro Lebensalter", "evaluate top=10",
                                     "evaluate buckets=1:1,33:2,35:1,90:1", "ok"}));
  EXPECT_EQ(LinesOf(run, 12),
            (Lines{"evaluate title=Anzahl QSO pro Lebensalter (5-Jahres-Schritte)",
                   "evaluate top=10", "evaluate buckets=1:1,35:3,90:1", "ok"}));
  EXPECT_EQ(LinesOf(run, 13),
            (Lines{"evaluate title=Anzahl QSO pro Lebensalter (10-Jahresschritte)",
                   "evaluate top=10", "evaluate buckets=1:1,40:3,90:1", "ok"}));
  // An unknown order prints only the error, with no "ok" after it.
  EXPECT_EQ(LinesOf(run, 14), (Lines{"error unknown order: sideways"}));
  EXPECT_EQ(LinesOf(run, 15).at(0).rfind("error ", 0), 0u);
}

TEST_F(CliListEvaluate, EmptyLogListsTheHeadingAndHasNoValidQsos) {
  CliRun run = Run({"enter", "1", "--clock", "01.02.2026 10:00:00"}, "list all\nevaluate 5\n");
  EXPECT_EQ(run.status, 0);
  using Lines = std::vector<std::string>;
  // An empty log still prints the heading, then "ok".
  EXPECT_EQ(LinesOf(run, 1).size(), 2u);
  // The command line writes UTF-8.
  EXPECT_EQ(LinesOf(run, 2), (Lines{"message keine g\xC3\xBCltigen QSO im Log", "ok"}));
}

}  // namespace
}  // namespace korvelant
