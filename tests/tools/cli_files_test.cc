// korvelant-cli check, rebuild and file, run as a process in a temporary data directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli_runner.h"

namespace korvelant {
namespace {

namespace fs = std::filesystem;

using cli_test::CliRun;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A contest record of 379 bytes: contest number 0 (the file numbers it), a title, type 'I'.
std::string ContestRecord(const std::string& title) {
  std::string r(379, '\0');
  r[24] = static_cast<char>(title.size());
  r.replace(25, title.size(), title);
  r[191] = 'I';
  return r;
}

// A QSO record of 216 bytes.
std::string QsoRecord(const std::string& call, int32_t date, int32_t time) {
  std::string r(216, '\0');
  r[8] = static_cast<char>(call.size());
  r.replace(9, call.size(), call);
  for (int i = 0; i < 4; ++i) {
    r[28 + i] = static_cast<char>(static_cast<uint32_t>(date) >> (8 * i));
    r[32 + i] = static_cast<char>(static_cast<uint32_t>(time) >> (8 * i));
  }
  r[36] = 2;
  r.replace(37, 2, "CW");
  r[132] = 'b';
  return r;
}

class CliFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "cli_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    data_ = root_ / "data";
    fs::create_directory(data_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Runs korvelant-cli with `args` in the data directory, `input` on standard input.
  CliRun Cli(const std::vector<std::string>& args, const std::string& input = "") {
    return cli_test::RunCli(args, cli_test::CliOptions{input, data_.string()});
  }

  fs::path File(const std::string& name) const { return data_ / name; }

  // Sets byte `offset` of a file.
  void Poke(const std::string& name, size_t offset, char value) {
    std::string bytes = ReadFile(File(name));
    ASSERT_LT(offset, bytes.size());
    bytes[offset] = value;
    WriteFile(File(name), bytes);
  }

  fs::path root_;
  fs::path data_;
};

TEST_F(CliFiles, InsertListAndDeleteThroughTheFileObject) {
  const std::string a = ContestRecord("Nordsee A");
  const std::string b = ContestRecord("Nordsee B");
  CliRun r = Cli({"file", "insert", "KVKK"}, Hex(a) + "\n\n" + Hex(b) + "\r\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n2\n");

  // The file filled in the contest numbers 1 and 2.
  std::string a1 = a, b2 = b;
  a1[4] = 1;
  b2[4] = 2;
  r = Cli({"file", "records", "KVKK"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1 " + Hex(a1) + "\n2 " + Hex(b2) + "\n");

  r = Cli({"file", "delete", "KVKK", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  r = Cli({"file", "records", "kvkk"});
  EXPECT_EQ(r.out, "2 " + Hex(b2) + "\n");

  // The next contest takes the freed slot and the next number.
  r = Cli({"file", "insert", "KVKK"}, Hex(std::string(8, '\0')) + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1\n");
  r = Cli({"file", "records", "KVKK"});
  std::string short_record(379, '\0');
  short_record[4] = 3;
  EXPECT_EQ(Lines(r.out).at(0), "1 " + Hex(short_record));

  r = Cli({"check"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "KVKK ok\n");
}

TEST_F(CliFiles, BadArgumentsAndInputChangeNothing) {
  const std::string good = Hex(ContestRecord("X"));
  std::string marked = ContestRecord("X");
  marked[0] = 1;
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
  };
  const std::vector<Case> cases = {
      {"odd number of digits", {"file", "insert", "KVKK"}, good + "\n" + good + "0\n"},
      {"not hex", {"file", "insert", "KVKK"}, good + "\nXYZ1\n"},
      {"record marked deleted", {"file", "insert", "KVKK"}, Hex(marked) + "\n"},
      {"record too long", {"file", "insert", "KVKK"}, good + "00\n"},
      {"unknown file set", {"file", "insert", "KVLK007"}, good + "\n"},
      {"unknown subcommand", {"file", "append", "KVKK"}, ""},
      {"record number not a number", {"file", "delete", "KVKK", "x"}, ""},
      {"no record number", {"file", "delete", "KVKK"}, ""},
      {"rebuild of an unknown name", {"rebuild", "KVXX"}, ""},
      {"check with two directories", {"check", "a", "b"}, ""},
  };
  for (const auto& c : cases) {
    const CliRun r = Cli(c.args, c.input);
    EXPECT_EQ(r.status, 64) << c.what;
    EXPECT_FALSE(r.err.empty()) << c.what;
    EXPECT_FALSE(fs::exists(File("KVKK.DAT"))) << c.what;
  }

  ASSERT_EQ(Cli({"file", "insert", "KVKK"}, good + "\n" + good + "\n").status, 0);
  const std::string before = ReadFile(File("KVKK.DAT"));
  // Record 3 does not exist: nothing is deleted, not even record 1.
  const CliRun r = Cli({"file", "delete", "KVKK", "1", "3"});
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(Lines(Cli({"file", "records", "KVKK"}).out).size(), 2u);
  EXPECT_EQ(ReadFile(File("KVKK.DAT")), before);
}

// A QSO log written through its file object has all 27 keys, as the check of the index
// contents confirms; one left changed by a crash is reported, then rebuilt by the next open.
TEST_F(CliFiles, CrashedQsoLogIsReportedAndRebuiltOnOpen) {
  std::string input;
  for (int i = 0; i < 40; ++i) {
    input += Hex(QsoRecord("DL" + std::to_string(i) + "ABC/P", 153000, 3600 + i)) + "\n";
  }
  CliRun r = Cli({"file", "insert", "KVLK0007"}, input);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 40u);
  ASSERT_EQ(Cli({"file", "insert", "KVKK"}, Hex(ContestRecord("A")) + "\n").status, 0);
  r = Cli({"check"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "KVKK ok\nKVLK0007 ok\n");

  Poke("KVLK0007.DAT", 20, 1);  // DirtyFlag, as a crash in the middle of a change leaves it
  r = Cli({"check", data_.string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "KVKK ok\nKVLK0007 marked changed: not closed cleanly (the next open rebuilds it)\n");

  r = Cli({"file", "records", "KVLK0007"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 40u);
  r = Cli({"check"});
  EXPECT_EQ(r.status, 0) << r.out;
}

TEST_F(CliFiles, CheckReportsDamagedFileSetsAndWhatCannotBeOpened) {
  ASSERT_EQ(Cli({"file", "insert", "KVKK"}, Hex(ContestRecord("A")) + "\n").status, 0);
  ASSERT_EQ(Cli({"file", "insert", "KVKZ"}, Hex(std::string(8, '\0')) + "\n").status, 0);
  Poke("KVKK.IX", 26, 63);  // page capacity of index 1 above 62
  const CliRun r = Cli({"check"});
  EXPECT_EQ(r.status, 1);
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "KVKK cannot be checked: error 10122");
  EXPECT_EQ(lines[1], "KVKZ ok");

  const CliRun empty = Cli({"check", (root_ / "nothing").string()});
  EXPECT_EQ(empty.status, 64);
  fs::create_directory(root_ / "empty");
  const CliRun none = Cli({"check", (root_ / "empty").string()});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "");
}

// Two contests with the same number: the rebuild keeps the first, removes the second and lists
// it in the message file.
TEST_F(CliFiles, RebuildReportsKeptAndRemovedRecords) {
  std::string input;
  for (const char* title : {"A", "B", "C"}) input += Hex(ContestRecord(title)) + "\n";
  ASSERT_EQ(Cli({"file", "insert", "KVKK"}, input).status, 0);
  ASSERT_EQ(Cli({"file", "delete", "KVKK", "2"}).status, 0);
  Poke("KVKK.DAT", 3 * 379 + 4, 1);  // record 3 now repeats contest number 1

  CliRun r = Cli({"rebuild", "KVKK"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out,
            "KVKK rebuilt: 1 records kept, 1 removed, 1 free slots dropped\n"
            "KVKK.MSG lists the removed records\n");
  EXPECT_NE(ReadFile(File("KVKK.MSG")).find("not added"), std::string::npos);
  r = Cli({"file", "records", "KVKK"});
  std::string a = ContestRecord("A");
  a[4] = 1;
  EXPECT_EQ(r.out, "1 " + Hex(a) + "\n");
  EXPECT_EQ(Cli({"check"}).status, 0);

  r = Cli({"rebuild", "KVLK0003"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "error 9903\n");
}

}  // namespace
}  // namespace korvelant
