// korvelant-cli new-contest, enter and log, run as processes on a fresh data directory; and
// kill -9 of `enter` while it saves QSOs: every QSO it reported as saved is in the log.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/contest_catalogue.h"
#include "tools/cli_runner.h"
#include "test_paths.h"

namespace korvelant {
namespace {

namespace fs = std::filesystem;

// This holds the exit status (-1 until a run sets it) and the output already split into lines, so
// tests compare vectors directly.
struct CliRun {
  int status = -1;
  std::vector<std::string> out;
};

// Unlike the list fixture, SetUp creates no contest. Tests that need one call CreateNordsee first.
class CliLogging : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kvclilog.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the tool in the data directory with `input` on standard input; its output lines.
  CliRun Run(const std::vector<std::string>& args, const std::string& input = "") {
    // The braces fill CliOptions in declaration order: standard input first, then the data
    // directory.
    const cli_test::CliRun run = cli_test::RunCli(args, {input, dir_.string()});
    return CliRun{run.status, run.OutLines()};
  }

  // Creates contest 1 of the edition's type; returns its number line.
  void CreateNordsee() {
    // This creates contest 1 of type "I" with own DOK I01. The logged sent report "599I01" shows
    // that DOK.
    CliRun run = Run({"new-contest", "I", "1", "--title", "KW Nordsee", "--call", "DL1XYZ",
                      "--dok", "I01", "--postcode", "26121", "--place", "Oldenburg",
                      "--computer-time", "utc"});
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.out.empty());
    ASSERT_EQ(run.out.back(), "created 1");
  }

  fs::path dir_;
};

TEST_F(CliLogging, NewContestPrintsItsMessagesAndRefusesWhatTheDialogRefuses) {
  // Leaving out --computer-time makes the dialog refuse with status 1, after its messages. This
  // differs from the usage errors below.
  CliRun run = Run({"new-contest", "I", "1", "--title", "KW Nordsee", "--call", "DL1XYZ",
                    "--dok", "I01", "--postcode", "26121"});
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.out.size(), 3u);
  EXPECT_EQ(run.out[0].rfind("message ", 0), 0u);  // the reminder of "Neu"
  EXPECT_EQ(run.out[1], "message You have not said whether the computer runs on local time.");
  EXPECT_EQ(run.out[2], "refused");

  // Each argument list is malformed, or names a contest or value the tool does not accept. Every
  // one must end with status 64, not with the 1 of a refused dialog.
  const std::vector<std::string> bad[] = {
      {"new-contest"},
      {"new-contest", "%", "1", "--title", "T", "--call", "C"},
      {"new-contest", "I", "9", "--title", "T", "--call", "C", "--computer-time", "utc"},
      {"new-contest", "I", "1", "--title", "T"},
      {"new-contest", "I", "1", "--title", "T", "--call", "C", "--rst-sent", "maybe"},
      {"new-contest", "I", "1", "--title", "T", "--call", "C", "--extra", "colour=red"},
      {"enter", "x"},
      {"enter", "99"},
      {"enter", "1", "--clock", "3.10.2026"},
      {"log"},
  };
  for (const auto& args : bad) {
    // The trace labels a failure with the command's first argument, or with the command alone when
    // there is none.
    SCOPED_TRACE(args.size() > 1 ? args[1] : args[0]);
    EXPECT_EQ(Run(args).status, 64);
  }
}

TEST_F(CliLogging, EnterRunsTheEntryCycleLineByLineAndLogListsIt) {
  CreateNordsee();
  const std::string script =
      "# a comment\n"
      "call=DL1ABC r2=I05 name=Hans qth=\"Bad Zwischenahn\"\n"
      "call=DL1ABC\n"
      "\n"
      "call=dl2def# r2=I07\n"
      "call=DL0\n"
      "+ call=DL0AB\n"
      "time=1200 call=DA1AA\n"
      "mode=SSB\n"
      "band=40\n"
      "qsl\n"
      "clock 03.10.2026 09:00:00\n"
      "call=ON4XX r3=X\n"
      "call=W1AW bogus\n"
      "close\n"
      "call=DL3AB\n";
  CliRun run = Run({"enter", "1", "--clock", "03.10.2026 08:15:00"}, script);
  EXPECT_EQ(run.status, 1);  // lines 10, 14 and 16 have errors
  const std::vector<std::string> expected = {
      "2 beep",
      "2 message prefix not found",
      "2 saved 1 call=DL1ABC band=b mode=CW points=1",
      "3 beep",
      "3 message Call already exists on band/mode",
      "3 cleared",
      "5 beep",
      "5 message prefix not found",
      "5 saved 2 call=DL2DEF/P band=b mode=CW points=1",
      "6 beep",
      "6 message prefix not found",
      "6 kept",
      "7 beep",
      "7 message prefix not found",
      "7 saved 3 call=DL0AB band=b mode=CW points=1",
      "8 ignored time",
      "8 beep",
      "8 message prefix not found",
      "8 saved 4 call=DA1AA band=b mode=CW points=1",
      "9 ok",
      "10 error band \"40\" is not a band of the contest",
      "11 ok",
      "12 ok",
      "13 beep",
      "13 message prefix not found",
      "13 ignored r3",
      "13 saved 5 call=ON4XX band=b mode=SSB points=1",
      "14 beep",
      "14 message prefix not found",
      "14 error unknown token \"bogus\"",
      "14 saved 6 call=W1AW band=b mode=SSB points=1",
      // Closing stores the totals: six QSOs, the DOKs I05 and I07 of the district.
      "15 stored band=b qso=6 multi=2 points=6",
      "15 stored score=12",
      "15 ok",
      "16 error the contest is closed",
  };
  // The whole output is compared, so any extra or reordered line fails the test.
  EXPECT_EQ(run.out, expected);

  CliRun log = Run({"log", "1"});
  ASSERT_EQ(log.status, 0);
  ASSERT_EQ(log.out.size(), 6u);
  EXPECT_EQ(log.out[0],
            "qsono=1 date=03.10.2026 time=08:15:00 call=DL1ABC band=b mode=CW rsts=599I01 "
            "rstr=599I05 points=1 prefix= continent= dok=I05 locator= km=0 mark1= mark2= call2=");
  // QSO 5 was entered after "mode=SSB" and the clock line, so it carries a two-digit report and
  // the time 09:00:00.
  EXPECT_EQ(log.out[4],
            "qsono=5 date=03.10.2026 time=09:00:00 call=ON4XX band=b mode=SSB rsts=\"59 I01\" "
            "rstr=\"59 \" points=1 prefix= continent= dok= locator= km=0 mark1= mark2= call2=");

  // A second run goes on with the numbers of the log; the time is set by the clock line.
  run = Run({"enter", "1", "--clock", "03.10.2026 10:00:00"}, "call=DL9AA\n");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> tail(run.out.end() - 3, run.out.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"1 saved 7 call=DL9AA band=b mode=CW points=1",
                                            "end stored band=b qso=7 multi=2 points=7",
                                            "end stored score=14"}));
}

TEST_F(CliLogging, DeleteContestAsksThenRemovesTheContestWithItsLog) {
  CreateNordsee();
  ASSERT_EQ(Run({"enter", "1", "--clock", "03.10.2026 08:15:00"}, "call=DL1ABC r2=I05\n").status,
            0);
  // The log of contest 1 is the file KVLK0001.DAT. Its existence proves the enter run saved data.
  ASSERT_TRUE(fs::exists(dir_ / "KVLK0001.DAT"));

  // Without --yes the question is answered "no" and nothing is removed.
  CliRun kept = Run({"delete-contest", "1"});
  EXPECT_EQ(kept.status, 0);
  ASSERT_EQ(kept.out.size(), 2u);
  EXPECT_EQ(kept.out[0], "question Eintrag KW Nordsee l\xC3\xB6schen? -> no");
  EXPECT_EQ(kept.out[1], "kept");
  EXPECT_TRUE(fs::exists(dir_ / "KVLK0001.DAT"));

  CliRun deleted = Run({"delete-contest", "1", "--yes"});
  EXPECT_EQ(deleted.status, 0);
  ASSERT_FALSE(deleted.out.empty());
  EXPECT_EQ(deleted.out.back(), "deleted 1");
  // Both the data file and its .IX companion must be gone.
  EXPECT_FALSE(fs::exists(dir_ / "KVLK0001.DAT"));
  EXPECT_FALSE(fs::exists(dir_ / "KVLK0001.IX"));
  EXPECT_EQ(Run({"contests"}).out.size(), 1u);  // the heading alone

  // Deleting a contest that no longer exists is a plain failure (1). A missing or non-numeric
  // number is a usage error (64).
  EXPECT_EQ(Run({"delete-contest", "1", "--yes"}).status, 1);
  EXPECT_EQ(Run({"delete-contest"}).status, 64);
  EXPECT_EQ(Run({"delete-contest", "x"}).status, 64);
}

TEST_F(CliLogging, EveryContestTypeCanBeCreatedAndLogged) {
  int number = 0;
  // Contests are created as 1, 2, 3 and so on, one per catalogue type, so `number` tracks the
  // newest contest.
  for (char type : CatalogueCodes()) {
    const std::string code(1, type);
    SCOPED_TRACE(code);
    // The global --yes goes before the command. The extra options supply every field that any type
    // may ask for.
    CliRun created = Run({"--yes", "new-contest", code, "1", "--title", "Test " + code, "--call",
                          "DL1XYZ", "--dok", "I01", "--locator", "JO43AA", "--postcode", "26121",
                          "--place", "Oldenburg", "--computer-time", "utc", "--start",
                          "03.10.2026", "--end", "03.10.2026", "--extra", "number=12",
                          "club=MF123", "party=yes", "group=S", "station=Rig", "station-kind=kit"});
    ASSERT_EQ(created.status, 0);
    ASSERT_EQ(created.out.back(), "created " + std::to_string(++number));
    CliRun entered = Run({"enter", std::to_string(number), "--clock", "03.10.2026 08:15:00"},
                         "call=DL2ABC r2=I05 r3=I05 r4=I05 rstr=599\n");
    EXPECT_EQ(entered.status, 0);
    // Only the start of the line is matched, because the band code depends on the type.
    const auto saved = std::find_if(entered.out.begin(), entered.out.end(), [](const auto& l) {
      return l.rfind("1 saved 1 call=DL2ABC band=", 0) == 0;
    });
    EXPECT_NE(saved, entered.out.end());
    // The end of input closes the log and prints the stored totals, the score last.
    ASSERT_FALSE(entered.out.empty());
    EXPECT_EQ(entered.out.back().rfind("end stored score=", 0), 0u) << entered.out.back();
  }
  // This pins the catalogue at 44 types.
  EXPECT_EQ(number, 44);
}

// The "stored" lines that the end of input printed, without their prefix.
std::vector<std::string> LinesOfEnd(const CliRun& run) {
  std::vector<std::string> lines;
  for (const std::string& l : run.out) {
    if (l.rfind("end stored ", 0) == 0) lines.push_back(l.substr(4));
  }
  return lines;
}

// For every contest type, a log over its bands and modes with repeated and new exchanges: what
// closing stores from the running score is what counting the log again stores.
TEST_F(CliLogging, EveryContestTypeStoresAtClosingWhatARecountGives) {
  // The script holds 5 bands × 2 modes × 6 calls, or 60 QSO lines. The same calls come back on
  // every band and mode. I05 and B12 each appear twice, so both repeated and new exchange values
  // occur.
  std::string script;
  const char* calls[] = {"DL2ABC", "OE1AA", "DK3XY/P", "DL5QQ", "F5AB", "DA0XX"};
  const char* parts[][3] = {{"I05", "JO31AB", "12"}, {"B12", "JN48AA", "34"},
                            {"I05", "JO40XX", "I07"}, {"Z99", "JO31AC", "12"},
                            {"I07", "JN18AA", "56"},  {"B12", "JO62QM", "34"}};
  for (const char* band : {"80", "40", "20", "2m", "70cm"}) {
    script += std::string("band=") + band + "\n";
    for (const char* mode : {"CW", "SSB"}) {
      script += std::string("mode=") + mode + "\n";
      for (int i = 0; i < 6; ++i) {
        script += std::string("call=") + calls[i] + " rstr=599 r2=" + parts[i][0] +
                  " r3=" + parts[i][1] + " r4=" + parts[i][2] + "\n";
      }
    }
  }
  int number = 0;
  for (char type : CatalogueCodes()) {
    const std::string code(1, type);
    SCOPED_TRACE(code);
    CliRun created = Run({"--yes", "new-contest", code, "1", "--title", "Test " + code, "--call",
                          "DL1XYZ", "--dok", "I01", "--locator", "JO43AA", "--postcode", "26121",
                          "--place", "Oldenburg", "--computer-time", "utc", "--start",
                          "03.10.2026", "--end", "03.10.2026", "--extra", "number=12",
                          "club=MF123", "party=yes", "group=S", "station=Rig", "station-kind=kit"});
    ASSERT_EQ(created.status, 0);
    ASSERT_EQ(created.out.back(), "created " + std::to_string(++number));
    const CliRun entered =
        Run({"enter", std::to_string(number), "--clock", "03.10.2026 08:15:00"}, script);
    // Only status 2 fails here. Status 1, which the earlier tests show for lines with errors, is
    // accepted because not every type takes every band or mode.
    ASSERT_NE(entered.status, 2);
    const std::vector<std::string> closed = LinesOfEnd(entered);
    ASSERT_FALSE(closed.empty());
    EXPECT_NE(std::count_if(entered.out.begin(), entered.out.end(),
                            [](const std::string& l) { return l.find(" saved ") != l.npos; }),
              0);
    // Recounting must give exactly the totals that closing stored from the running score.
    const CliRun recounted = Run({"recalc", std::to_string(number)});
    ASSERT_EQ(recounted.status, 0);
    EXPECT_EQ(closed, recounted.out);
  }
}

// The output lines of input line `line` (without their prefix).
std::vector<std::string> LinesOf(const CliRun& run, const std::string& line) {
  std::vector<std::string> lines;
  const std::string prefix = line + " ";
  for (const std::string& l : run.out) {
    if (l.rfind(prefix, 0) == 0) lines.push_back(l.substr(prefix.size()));
  }
  return lines;
}

TEST_F(CliLogging, ScoreCloseAndRecalcPrintTheRunningAndTheStoredTotals) {
  CreateNordsee();
  const std::string script =
      "call=DL1ABC r2=I05\n"
      "call=DL2ABC r2=I07\n"
      "call=DL3ABC r2=I05\n"
      "score\n"
      "call=DL4ABC\n"
      "r2=I09\n"
      "score\n"
      "esc\n"
      "score\n"
      "close\n"
      "score x\n";
  CliRun run = Run({"enter", "1", "--clock", "03.10.2026 08:15:00"}, script);
  EXPECT_EQ(run.status, 1);  // line 11: the contest is closed
  using Lines = std::vector<std::string>;
  // Three QSOs with DOKs I05, I07 and I05 give 2 multipliers, for a score of 3×2=6.
  EXPECT_EQ(LinesOf(run, "4"), (Lines{"score band=b qso=3 multi=2 points=3",
                                      "score total qso=3 multi=2 points=3 score=6",
                                      "score matrix=I05:worked,I07:worked", "ok"}));
  EXPECT_EQ(LinesOf(run, "6"), Lines{"kept"});
  // The kept entry's DOK is new while it stands in the entry.
  EXPECT_EQ(LinesOf(run, "7"), (Lines{"score band=b qso=4 multi=3 points=4",
                                      "score total qso=4 multi=3 points=4 score=12",
                                      "score matrix=I05:worked,I07:worked,I09:new", "ok"}));
  EXPECT_EQ(LinesOf(run, "9"), (Lines{"score band=b qso=4 multi=2 points=4",
                                      "score total qso=4 multi=2 points=4 score=8",
                                      "score matrix=I05:worked,I07:worked", "ok"}));
  EXPECT_EQ(LinesOf(run, "10"),
            (Lines{"stored band=b qso=4 multi=2 points=4", "stored score=8", "ok"}));
  // "score x" after the close yields a single line. No "ok" follows an error.
  EXPECT_EQ(LinesOf(run, "11").size(), 1u);
  // Closing by script stops the end of input from storing the totals a second time.
  EXPECT_TRUE(LinesOf(run, "end").empty());  // closed by the script: nothing more at the end

  // recalc counts the log again and prints what it stored, without line numbers.
  CliRun recalc = Run({"recalc", "1"});
  EXPECT_EQ(recalc.status, 0);
  EXPECT_EQ(recalc.out, (Lines{"stored band=b qso=4 multi=2 points=4", "stored score=8"}));
  // The exports read the stored totals.
  CliRun cabrillo = Run({"export", "1", "cabrillo3", "-"});
  EXPECT_EQ(cabrillo.status, 0);
  EXPECT_NE(std::find(cabrillo.out.begin(), cabrillo.out.end(), "CLAIMED-SCORE: 8\r"),
            cabrillo.out.end());

  EXPECT_EQ(Run({"recalc"}).status, 64);
  EXPECT_EQ(Run({"recalc", "9"}).status, 64);
  EXPECT_EQ(Run({"recalc", "1", "2"}).status, 64);
}

// The score output has five lines: band b, band c, the total, the matrix and "ok".
TEST_F(CliLogging, SavedQsosCarryTheirNewMultiplierMarks) {
  // Type 'U' counts DOKs on 80 m and 40 m and shows a new DOK in its first extra column.
  CliRun created = Run({"new-contest", "U", "1", "--title", "Test U", "--call", "DL1XYZ", "--dok",
                        "U01", "--postcode", "26121", "--place", "Oldenburg", "--computer-time",
                        "utc", "--extra", "party=no"});
  ASSERT_EQ(created.status, 0);
  ASSERT_EQ(created.out.back(), "created 1");
  CliRun run = Run({"enter", "1", "--clock", "03.10.2026 08:15:00"},
                   "call=DL1ABC r2=I05\ncall=DL2ABC r2=I05\ncall=DL3ABC r2=I07\nscore\n");
  EXPECT_EQ(run.status, 0);
  using Lines = std::vector<std::string>;
  const Lines score = LinesOf(run, "4");
  ASSERT_EQ(score.size(), 5u);
  EXPECT_EQ(score[0].rfind("score band=b qso=3 multi=", 0), 0u) << score[0];
  // A band with no QSOs still gets its own line of zeros.
  EXPECT_EQ(score[1], "score band=c qso=0 multi=0 points=0");  // every column of the band table
  EXPECT_EQ(score[3], "score matrix=I05:worked,I07:worked");

  CliRun log = Run({"log", "1"});
  ASSERT_EQ(log.out.size(), 3u);
  const Lines marks = {"mark1=I05", "mark1=", "mark1=I07"};
  for (size_t i = 0; i < marks.size(); ++i) {
    // The surrounding spaces keep "mark1=" from matching inside "mark1=I05". Only the first QSO
    // with a DOK carries that DOK as its mark.
    EXPECT_NE(log.out[i].find(" " + marks[i] + " "), std::string::npos) << log.out[i];
  }
}

TEST_F(CliLogging, EditDeleteListAndEvaluateWorkOnTheStoredQsos) {
  CreateNordsee();
  const std::string script =
      "call=DL1ABC r2=I05\n"
      "call=DL2ABC r2=I07\n"
      "edit 2 r2=I05 name=Hans\n"
      "edit 9 r2=I05\n"
      "delete 1\n"
      "delete 1 --yes\n"
      "list all\n"
      "evaluate 5\n"
      "score\n"
      "edit 1 colour=red\n"
      "evaluate 3\n"
      "list nowhere\n";
  CliRun run = Run({"enter", "1", "--clock", "03.10.2026 08:15:00"}, script);
  EXPECT_EQ(run.status, 1);
  using Lines = std::vector<std::string>;
  EXPECT_EQ(LinesOf(run, "3"), (Lines{"edited 2 points=1", "ok"}));
  // Editing a QSO that does not exist prints only the error.
  EXPECT_EQ(LinesOf(run, "4"), Lines{"error no QSO 9"});
  const std::string information =
      "message Durch das L\xC3\xB6schen eines Eintrages werden die Nummern aller nachfolgenden "
      "Eintr\xC3\xA4ge um 1 verringert.";
  // Both delete forms first print the renumbering notice. Only "--yes" answers the question with
  // yes.
  EXPECT_EQ(LinesOf(run, "5"),
            (Lines{information, "question Eintrag DL1ABC l\xC3\xB6schen? -> no", "kept", "ok"}));
  EXPECT_EQ(LinesOf(run, "6"), (Lines{information, "question Eintrag DL1ABC l\xC3\xB6schen? -> yes",
                                      "deleted 1", "ok"}));
  // The heading and the one QSO left, renumbered to 1.
  const Lines list = LinesOf(run, "7");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_NE(list[1].find("DL2ABC"), std::string::npos);
  // After QSO 1 is deleted, DL2ABC moves up to number 1.
  EXPECT_EQ(list[1].find("     1;"), 0u);
  EXPECT_EQ(list[2], "ok");
  const Lines evaluation = LinesOf(run, "8");
  ASSERT_EQ(evaluation.size(), 4u);
  EXPECT_EQ(evaluation[0].rfind("evaluate title=", 0), 0u);
  EXPECT_EQ(evaluation[1].rfind("evaluate top=", 0), 0u);
  EXPECT_EQ(evaluation[2].rfind("evaluate buckets=", 0), 0u);
  EXPECT_EQ(evaluation[3], "ok");
  // The edited DOK was worked already: one multiplier for the one QSO.
  EXPECT_EQ(LinesOf(run, "9")[1], "score total qso=1 multi=1 points=1 score=1");
  for (const char* bad : {"10", "11", "12"}) {
    const Lines lines = LinesOf(run, bad);
    ASSERT_EQ(lines.size(), 1u) << bad;
    EXPECT_EQ(lines[0].rfind("error ", 0), 0u) << lines[0];
  }
  // The script never closes, so the end of input stores the totals of the one remaining QSO.
  EXPECT_EQ(LinesOf(run, "end"), (Lines{"stored band=b qso=1 multi=1 points=1", "stored score=1"}));

  CliRun log = Run({"log", "1"});
  ASSERT_EQ(log.out.size(), 1u);
  EXPECT_NE(log.out[0].find("qsono=1 "), std::string::npos);
  EXPECT_NE(log.out[0].find("call=DL2ABC"), std::string::npos);
  EXPECT_NE(log.out[0].find("dok=I05"), std::string::npos);
}

// The QSO numbers of the "saved" lines a process printed before it was killed.
std::set<int> SavedNumbers(const std::string& output) {
  std::set<int> numbers;
  std::istringstream lines(output);
  for (std::string l; std::getline(lines, l);) {
    const size_t at = l.find(" saved ");
    // Only whole lines count: a line cut by the kill has no newline and is not read here.
    if (at != std::string::npos) numbers.insert(std::stoi(l.substr(at + 7)));
  }
  return numbers;
}

TEST_F(CliLogging, KillDuringEnterLosesNoSavedQso) {
  CreateNordsee();
  // The fixed seed makes the kill delays the same on every run.
  std::mt19937 random(12);
  std::set<int> acknowledged;
  // The counter runs on across all rounds, so no call is sent twice. For example, 27 becomes
  // DL7ACA: 27%10=7, 27/10=2 gives 'C' and 27/260=0 gives 'A'.
  int next_call = 0;
  for (int round = 0; round < 8; ++round) {
    int to_child[2], from_child[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(from_child), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // In the child, the pipes replace standard input and output before the tool is started in the
    // data directory. Exit codes 120 and 121 mark a failed chdir or exec.
    if (pid == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      close(to_child[1]);
      close(from_child[0]);
      if (chdir(dir_.c_str()) != 0) _exit(120);
      execl(KORVELANT_CLI, KORVELANT_CLI, "enter", "1", "--clock", "03.10.2026 08:15:00",
            static_cast<char*>(nullptr));
      _exit(121);
    }
    // The parent closes the ends it does not use, so the later read sees end of file once the
    // child is gone.
    close(to_child[0]);
    close(from_child[1]);
    // Feed distinct calls; kill the process after a random delay, without waiting for answers.
    std::string input;
    for (int i = 0; i < 200; ++i) {
      ++next_call;
      input += "call=DL" + std::to_string(next_call % 10) + "A" +
               std::string(1, 'A' + (next_call / 10) % 26) +
               std::string(1, 'A' + (next_call / 260) % 26) + "\n";
    }
    // The write runs on its own thread so that the main thread can time the kill even while the
    // pipe is full.
    std::thread writer([&] {
      (void)!write(to_child[1], input.data(), input.size());
      close(to_child[1]);
    });
    // The delay is between 50 and 399 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 350));
    kill(pid, SIGKILL);
    int status = 0;
    // The child is reaped before its output is read, so the read ends at end of file instead of
    // waiting.
    waitpid(pid, &status, 0);
    writer.join();
    std::string output;
    char buf[4096];
    for (ssize_t n; (n = read(from_child[0], buf, sizeof buf)) > 0;) output.append(buf, n);
    close(from_child[0]);
    for (int n : SavedNumbers(output)) acknowledged.insert(n);
  }
  ASSERT_FALSE(acknowledged.empty());

  CliRun log = Run({"log", "1"});
  ASSERT_EQ(log.status, 0);  // the log opens (rebuilt where a kill left it changed)
  std::set<int> stored;
  // substr(6) skips "qsono=" and leaves the QSO number.
  for (const std::string& line : log.out) stored.insert(std::stoi(line.substr(6)));
  // Every QSO the tool reported as saved, in any round, must be in the log.
  for (int n : acknowledged) EXPECT_TRUE(stored.count(n)) << "QSO " << n << " was saved";
}

// Runs korvelant-cli with `args` in `dir`, writes `input` and kills the process with SIGKILL
// after `delay_ms`; returns what it printed until then.
std::string KilledRun(const fs::path& dir, const std::vector<std::string>& args,
                      const std::string& input, int delay_ms) {
  int to_child[2], from_child[2];
  // An empty output is returned when the pipes or the fork fail.
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    dup2(to_child[0], 0);
    dup2(from_child[1], 1);
    close(to_child[1]);
    close(from_child[0]);
    if (chdir(dir.c_str()) != 0) _exit(120);
    // The argument vector is the program path, then `args`, then a terminating null pointer. The
    // strings stay alive until execv replaces the child.
    std::vector<char*> argv = {const_cast<char*>(KORVELANT_CLI)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(KORVELANT_CLI, argv.data());
    _exit(121);
  }
  close(to_child[0]);
  close(from_child[1]);
  (void)!write(to_child[1], input.data(), input.size());
  close(to_child[1]);
  std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  std::string output;
  char buf[4096];
  for (ssize_t n; (n = read(from_child[0], buf, sizeof buf)) > 0;) output.append(buf, n);
  close(from_child[0]);
  return output;
}

// The calls of `log` lines.
std::set<std::string> LoggedCalls(const std::vector<std::string>& lines) {
  std::set<std::string> calls;
  for (const std::string& line : lines) {
    // Adding 6 skips " call=", and the call ends at the next space.
    const size_t at = line.find(" call=") + 6;
    calls.insert(line.substr(at, line.find(' ', at) - at));
  }
  return calls;
}

TEST_F(CliLogging, KillDuringARenumberingCloseLeavesTheOldOrTheNewLogWhole) {
  CliRun created = Run({"new-contest", "I", "1", "--title", "KW Nordsee", "--call", "DL1XYZ",
                        "--dok", "I01", "--postcode", "26121", "--computer-time", "utc",
                        "--time-auto", "no"});
  ASSERT_EQ(created.status, 0);
  std::string input;
  for (int i = 0; i < 120; ++i) {
    char time[8];
    // For i from 0 to 119 this gives 1200 to 1259, then 1300 to 1359. For example, i=61 gives
    // "1301". Four digits and the terminator fit in 8 bytes.
    std::snprintf(time, sizeof time, "%02d%02d", 12 + i / 60, i % 60);
    // i/10 runs from 0 to 11 (A to L) and i%10 supplies the digit, so all 120 calls differ.
    input += "call=DL" + std::to_string(i % 10) + "A" + std::string(1, 'A' + i / 10) +
             " time=" + time + "\n";
  }
  CliRun entered = Run({"enter", "1", "--clock", "03.10.2026 08:15:00"}, input);
  ASSERT_EQ(entered.status, 0);
  // Without a DOK there is no multiplier: the configuration dialog's summary shows the points.
  EXPECT_EQ(entered.out.back(), "end stored score=120");

  // Every round logs a QSO earlier than all others, so that closing renumbers the whole log,
  // and is killed somewhere between the start and the end of that close.
  std::mt19937 random(7);
  std::set<std::string> calls = LoggedCalls(Run({"log", "1"}).out);
  ASSERT_EQ(calls.size(), 120u);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    // Round r logs DK<r>KIL at 11(50−r), for example "1147" in round 3. That is earlier than every
    // QSO so far, so closing has to renumber the whole log.
    const std::string call = "DK" + std::to_string(round) + "KIL";
    const std::string time = "11" + std::to_string(50 - round);
    const std::string output =
        KilledRun(dir_, {"enter", "1", "--clock", "03.10.2026 08:15:00"},
                  "call=" + call + " time=" + time + "\nclose\n", 5 + random() % 140);

    CliRun log = Run({"log", "1"});
    ASSERT_EQ(log.status, 0);  // the log opens, rebuilt where the kill left it changed
    const std::set<std::string> now = LoggedCalls(log.out);
    // A QSO reported as saved must survive. One that reached the log without a report is also
    // accepted, and it joins the expected set.
    if (output.find(" saved ") != std::string::npos) {
      EXPECT_TRUE(now.count(call));
    }
    if (now.count(call)) calls.insert(call);
    // No QSO lost or doubled, and the numbers are 1..N: the old log or the renumbered one.
    EXPECT_EQ(now, calls);
    std::set<int> numbers;
    for (const std::string& line : log.out) numbers.insert(std::stoi(line.substr(6)));
    // Distinct numbers with minimum 1 and maximum N can only be exactly 1 to N.
    ASSERT_EQ(numbers.size(), log.out.size());
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), static_cast<int>(log.out.size()));
  }
}

}  // namespace
}  // namespace korvelant
