// korvelant-cli import-adif run as a process on a fresh data directory: the listing of tags and
// fields, the drops, the final message and the messages on the way, the exit statuses; and
// kill -9 during a long import: the log opens and every QSO reported durable is in it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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

#include "test_paths.h"
#include "tools/cli_runner.h"

namespace korvelant {
namespace {

namespace fs = std::filesystem;

struct CliRun {
  int status = -1;
  std::vector<std::string> out;
  std::vector<std::string> err;
};

class CliImportAdif : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kvcliadif.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  CliRun Run(const std::vector<std::string>& args) {
    const cli_test::CliRun run = cli_test::RunCli(args, {"", dir_.string()});
    std::vector<std::string> err;
    std::istringstream lines(run.err);
    for (std::string l; std::getline(lines, l);) err.push_back(l);
    return CliRun{run.status, run.OutLines(), err};
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  void CreateNordsee() {
    CliRun run =
        Run({"new-contest", "I", "1", "--title", "KW Nordsee", "--call", "DL1XYZ", "--dok", "I01",
             "--postcode", "26121", "--place", "Oldenburg", "--computer-time", "utc"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.out.back(), "created 1");
  }

  fs::path dir_;
};

constexpr char kFile[] =
    "Exported by hand\r\n<ADIF_VER:5>3.1.0\r\n<EOH>\r\n"
    "<CALL:6>DL1ABC<QSO_DATE:8>20261003<TIME_ON:4>0815<BAND:3>80M<MODE:2>CW"
    "<SRX_STRING:3>I05<NAME:6>J\xC3\xBCrgen<EOR>"
    "<CALL:6>DL1ABC<QSO_DATE:8>20261003<TIME_ON:4>0816<BAND:3>80M<MODE:2>CW<SRX_STRING:3>I05<EOR>"
    "\r\n"
    "<CALL:6>DL2ABC<QSO_DATE:8>20261003<TIME_ON:4>0817<BAND:3>20M<MODE:2>CW<EOR>\r\n"
    "<CALL:6>DL3ABC<QSO_DATE:8>20261003<TIME_ON:4>0818<FREQ:5>3.555<MODE:2>FM<EOR>\r\n"
    "<CALL:6>DL4ABC<QSO_DATE:8>20261003<TIME_ON:4>0819<FREQ:5>3.555<MODE:3>SSB"
    "<SRX_STRING:3>I07<EOR>\r\n";

TEST_F(CliImportAdif, TagsAndFieldsAreListedAndNothingIsImported) {
  CreateNordsee();
  Write("log.adi", kFile);
  CliRun run = Run({"import-adif", "1", "log.adi", "--map", "SRX_STRING=DOK", "--tags"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out, (std::vector<std::string>{
                         "tag CALL", "tag QSO_DATE", "tag TIME_ON", "tag BAND", "tag MODE",
                         "tag NAME", "tag FREQ", "field CALL", "field QSO_DATE", "field TIME_ON",
                         "field RST_SENT", "field RST_RCVD", "field BAND", "field FREQ",
                         "field MODE", "field DOK (SRX_STRING)"}));
  EXPECT_TRUE(Run({"log", "1"}).out.empty());
}

TEST_F(CliImportAdif, ImportsWithTheFinalMessageAndTheMessagesInFileOrder) {
  CreateNordsee();
  Write("log.adi", kFile);
  CliRun run = Run({"import-adif", "1", "log.adi", "--map", "SRX_STRING=DOK"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            (std::vector<std::string>{"2 Datens\xC3\xA4tze importiert", "1 Calls doppelt",
                                      "1 fehlende oder falsche Bandangaben",
                                      "1 fehlende oder falsche Modeangaben", "durable 2"}));
  // The duplicate's message belongs to the second record; every message names its record, in
  // file order.
  size_t last_record = 0;
  bool duplicate_told = false;
  for (const std::string& line : run.err) {
    if (line.rfind("record ", 0) != 0) continue;
    const size_t record = std::stoul(line.substr(7));
    EXPECT_GE(record, last_record) << line;
    last_record = record;
    if (record == 2 && line.find("Call") != std::string::npos) duplicate_told = true;
  }
  EXPECT_TRUE(duplicate_told);
  EXPECT_EQ(run.err.back(), "durable 2");

  CliRun log = Run({"log", "1"});
  ASSERT_EQ(log.out.size(), 2u);
  EXPECT_NE(log.out[0].find("call=DL1ABC band=b mode=CW"), std::string::npos) << log.out[0];
  EXPECT_NE(log.out[0].find("dok=I05"), std::string::npos) << log.out[0];
  EXPECT_NE(log.out[1].find("call=DL4ABC band=b mode=SSB"), std::string::npos) << log.out[1];

  // Without the checks the band and mode errors are imported as the file gives them; the first
  // two are duplicates now.
  run = Run({"import-adif", "1", "log.adi", "--no-check"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out.front(), "2 Datens\xC3\xA4tze importiert");
  EXPECT_EQ(run.out[1], "3 Calls doppelt");
}

TEST_F(CliImportAdif, ClosingAfterTheImportNumbersAndMarksTheLogInTimeOrder) {
  // Type 'U' shows a new DOK in its first extra column.
  ASSERT_EQ(Run({"new-contest", "U", "1", "--title", "Test U", "--call", "DL1XYZ", "--dok", "U01",
                 "--postcode", "26121", "--place", "Oldenburg", "--computer-time", "utc", "--extra",
                 "party=no"})
                .status,
            0);
  // A logbook that wrote its QSOs out of time order; the same DOK twice.
  Write("late.adi",
        "<EOH>"
        "<CALL:6>DL1AAA<QSO_DATE:8>20261003<TIME_ON:4>0830<BAND:3>80M<MODE:2>CW"
        "<SRX_STRING:3>I05<EOR>"
        "<CALL:6>DL2BBB<QSO_DATE:8>20261003<TIME_ON:4>0810<BAND:3>80M<MODE:2>CW"
        "<SRX_STRING:3>I05<EOR>"
        "<CALL:6>DL3CCC<QSO_DATE:8>20261003<TIME_ON:4>0820<BAND:3>80M<MODE:2>CW"
        "<SRX_STRING:3>I07<EOR>");
  ASSERT_EQ(Run({"import-adif", "1", "late.adi", "--map", "SRX_STRING=DOK"}).status, 0);
  const CliRun log = Run({"log", "1"});
  ASSERT_EQ(log.out.size(), 3u);
  // Numbered by time, and the DOK marked new at its first QSO in time, as if typed in that order.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"qsono=1 date=03.10.2026 time=08:10:00 call=DL2BBB", " mark1=I05 "},
      {"qsono=2 date=03.10.2026 time=08:20:00 call=DL3CCC", " mark1=I07 "},
      {"qsono=3 date=03.10.2026 time=08:30:00 call=DL1AAA", " mark1= "}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(log.out[i].rfind(expected[i].first, 0), 0u) << log.out[i];
    EXPECT_NE(log.out[i].find(expected[i].second), std::string::npos) << log.out[i];
  }
}

TEST_F(CliImportAdif, ExitStatusesOfMissingFilesAndBadArguments) {
  CreateNordsee();
  Write("log.adi", kFile);
  EXPECT_EQ(Run({"import-adif", "1", "missing.adi"}).status, 1);
  EXPECT_EQ(Run({"import-adif", "1", "missing.adi"}).err.front(), "Datei existiert nicht");
  EXPECT_EQ(Run({"import-adif", "9", "log.adi"}).status, 1);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"import-adif"},
           {"import-adif", "1"},
           {"import-adif", "x", "log.adi"},
           {"import-adif", "1", "log.adi", "--map"},
           {"import-adif", "1", "log.adi", "--map", "SRX_STRING"},
           {"import-adif", "1", "log.adi", "--map", "STX_STRING=DOK"},  // no such tag
           {"import-adif", "1", "log.adi", "--map", "SRX_STRING=LOC"},  // no such field
           {"import-adif", "1", "log.adi", "--map", "SRX_STRING=DOK", "--map", "NAME=DOK"},
           {"import-adif", "1", "log.adi", "--verbose"}}) {
    CliRun run = Run(args);
    EXPECT_EQ(run.status, 64) << args.size();
  }
  EXPECT_TRUE(Run({"log", "1"}).out.empty());  // nothing was imported by any of them
}

// The "durable N" figures a killed process wrote (only whole lines).
int64_t LastDurable(const std::string& output) {
  int64_t durable = 0;
  std::istringstream lines(output);
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind("durable ", 0) == 0 && !lines.eof()) durable = std::stoll(l.substr(8));
  }
  return durable;
}

TEST_F(CliImportAdif, KillDuringALongImportLosesNothingReportedDurable) {
  CreateNordsee();
  std::mt19937 random(17);
  std::set<std::string> durable_calls;
  constexpr int kPerRound = 20000;
  int killed_while_importing = 0;
  for (int round = 0; round < 4; ++round) {
    // 20,000 distinct calls per round, all importable.
    std::vector<std::string> calls;
    std::string file = "<EOH>\n";
    for (int i = 0; i < kPerRound; ++i) {
      std::string call = "DL" + std::to_string(round);
      for (int div = 17576; div >= 1; div /= 26) call += static_cast<char>('A' + (i / div) % 26);
      calls.push_back(call);
      file += "<CALL:" + std::to_string(call.size()) + ">" + call +
              "<QSO_DATE:8>20261003<TIME_ON:4>0900<BAND:3>80M<MODE:2>CW<DOK:3>I05<EOR>\n";
    }
    const std::string name = "round" + std::to_string(round) + ".adi";
    Write(name, file);

    int from_child[2];
    ASSERT_EQ(pipe(from_child), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dup2(from_child[1], 2);
      close(from_child[0]);
      if (freopen("/dev/null", "w", stdout) == nullptr) _exit(122);
      if (chdir(dir_.c_str()) != 0) _exit(120);
      execl(KORVELANT_CLI, KORVELANT_CLI, "import-adif", "1", name.c_str(),
            static_cast<char*>(nullptr));
      _exit(121);
    }
    close(from_child[1]);
    std::string output;
    std::thread reader([&] {
      char buf[4096];
      for (ssize_t n; (n = read(from_child[0], buf, sizeof buf)) > 0;) output.append(buf, n);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200 + random() % 1500));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) ++killed_while_importing;
    reader.join();
    close(from_child[0]);
    const int64_t durable = LastDurable(output);
    // Records are imported in file order and every one of them is new: the first `durable`
    // calls are on the disk.
    for (int64_t i = 0; i < durable && i < kPerRound; ++i) durable_calls.insert(calls[i]);
  }
  EXPECT_GT(killed_while_importing, 0);  // else the test proves nothing

  CliRun log = Run({"log", "1"});
  ASSERT_EQ(log.status, 0);  // the log opens, rebuilt where a kill left it changed
  std::set<std::string> stored;
  for (const std::string& line : log.out) {
    const size_t at = line.find(" call=");
    if (at != std::string::npos)
      stored.insert(line.substr(at + 6, line.find(' ', at + 6) - at - 6));
  }
  for (const std::string& call : durable_calls) EXPECT_TRUE(stored.count(call)) << call;
  std::printf("durable before the kills: %zu QSOs, in the log: %zu\n", durable_calls.size(),
              stored.size());
}

}  // namespace
}  // namespace korvelant
