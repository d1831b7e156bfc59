// korvelant-cli isam, run as a process in a temporary folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli_runner.h"

namespace korvelant {
namespace {

namespace fs = std::filesystem;

using cli_test::CliOptions;
using RunResult = cli_test::CliRun;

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

// Overwrites bytes of a file at an offset.
void Patch(const fs::path& p, long offset, const std::string& bytes) {
  std::string all = ReadFile(p);
  ASSERT_LE(offset + bytes.size(), all.size());
  all.replace(offset, bytes.size(), bytes);
  WriteFile(p, all);
}

std::string Le32(int32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)));
  return s;
}

class CliIsam : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::path(::testing::TempDir()) / "cli_isam_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs "korvelant-cli isam ARGS" in the temporary folder with `input` on standard input.
  RunResult Isam(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> line{"isam"};
    line.insert(line.end(), args.begin(), args.end());
    return cli_test::RunCli(line, CliOptions{input, dir_.string()});
  }

  // Runs a command that must succeed and returns its output.
  std::string Ok(const std::vector<std::string>& args, const std::string& input = "") {
    RunResult r = Isam(args, input);
    EXPECT_EQ(r.status, 0) << "isam " << args[0] << ": " << r.out << r.err;
    return r.out;
  }

  // The value of one name=value line of "isam stat".
  std::string Stat(const std::string& name, const std::string& field) {
    std::istringstream in(Ok({"stat", name}));
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind(field + "=", 0) == 0) return line.substr(field.size() + 1);
    }
    ADD_FAILURE() << "no " << field << " in stat output";
    return "";
  }

  std::string Snapshot(const std::string& name) {
    return ReadFile(dir_ / (name + ".DAT")) + "|" + ReadFile(dir_ / (name + ".IX"));
  }

  fs::path dir_;
};

// A record of `len` bytes as hex: 4 zero bytes (the active mark) then `tag` repeated.
std::string RecordHex(int len, int tag) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", tag & 0xFF);
  std::string hex = "00000000";
  for (int i = 4; i < len; ++i) hex += buf;
  return hex;
}

std::string HexOf(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string h;
  for (unsigned char c : bytes) {
    h += d[c >> 4];
    h += d[c & 15];
  }
  return h.empty() ? "-" : h;
}

TEST_F(CliIsam, CreateWritesTheHeadersThatStatShows) {
  Ok({"create", "T", "216", "5", "14d"});
  EXPECT_EQ(Ok({"stat", "T"}),
            "FirstFree=-1\nNumberFree=0\nNumRecs=0\nRecLen=216\nNumKeys=2\nDirtyFlag=0\n"
            "key.1.FirstFreePage=-1\nkey.1.NumberFreePages=0\nkey.1.NumPages=0\n"
            "key.1.PageBytes=874\nkey.1.RootPage=0\nkey.1.AllowDups=0\nkey.1.PageCapacity=62\n"
            "key.1.KeyCount=0\nkey.1.KeyLength=5\n"
            "key.2.FirstFreePage=-1\nkey.2.NumberFreePages=0\nkey.2.NumPages=0\n"
            "key.2.PageBytes=1432\nkey.2.RootPage=0\nkey.2.AllowDups=1\nkey.2.PageCapacity=62\n"
            "key.2.KeyCount=0\nkey.2.KeyLength=14\n");
  EXPECT_EQ(fs::file_size(dir_ / "T.DAT"), 216u);
  EXPECT_EQ(fs::file_size(dir_ / "T.IX"), 874u + 1432u);
  EXPECT_EQ(Ok({"check", "T"}), "ok\n");
  // An extension given with the name is dropped.
  EXPECT_EQ(Stat("T.DAT", "RecLen"), "216");
}

TEST_F(CliIsam, InsertPrintsEachNumberAndIndexesEveryKey) {
  Ok({"create", "Q", "40", "3d", "2"});
  // Keys: index 1 with duplicates (and an empty key), index 2 unique. Lowercase hex is fine.
  std::string input = RecordHex(40, 0x11) + " 424242 0001\n" + "\n" +  // blank lines are skipped
                      RecordHex(40, 0x22) + " 41 0002\r\n" + RecordHex(40, 0x33) + " - 0003\n" +
                      "00000000abcd 424242 00ff\n";
  EXPECT_EQ(Ok({"insert", "Q"}, input), "1\n2\n3\n4\n");
  // Index 1 in key order: the empty key first, then 41, then the two equal keys by number.
  EXPECT_EQ(Ok({"dump", "Q", "1"}), "3 -\n2 41\n1 424242\n4 424242\n");
  EXPECT_EQ(Ok({"dump", "Q", "2"}), "1 0001\n2 0002\n3 0003\n4 00FF\n");
  // The short record is filled up with zero bytes.
  std::string records = Ok({"records", "Q"});
  EXPECT_NE(records.find("\n4 00000000ABCD" + std::string(2 * 34, '0') + "\n"), std::string::npos)
      << records;
  EXPECT_EQ(records.rfind("1 " + RecordHex(40, 0x11) + "\n", 0), 0u) << records;
  EXPECT_EQ(Stat("Q", "NumRecs"), "4");
  EXPECT_EQ(Stat("Q", "key.1.KeyCount"), "4");
  // Every number printed was flushed: the file set on disk is clean and consistent.
  EXPECT_EQ(Stat("Q", "DirtyFlag"), "0");
  EXPECT_EQ(Ok({"check", "Q"}), "ok\n");
}

TEST_F(CliIsam, DeleteRemovesRecordsWithTheirEntriesAndFreesTheSlots) {
  Ok({"create", "D", "24", "1d", "2"});
  std::string input;
  for (int i = 1; i <= 10; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %02X %04X\n", RecordHex(24, i).c_str(), i % 3, i);
    input += line;
  }
  Ok({"insert", "D"}, input);
  // Deleting 5 and then 9 leaves 9 at the head of the free chain, linking to 5.
  Ok({"delete", "D", "5"});
  Ok({"delete", "D", "9", "9"});  // a number given twice is removed once
  EXPECT_EQ(Stat("D", "FirstFree"), "9");
  EXPECT_EQ(Stat("D", "NumberFree"), "2");
  EXPECT_EQ(Stat("D", "key.1.KeyCount"), "8");
  std::string dump = Ok({"dump", "D", "2"});
  EXPECT_EQ(dump.find("5 0005"), std::string::npos);
  EXPECT_EQ(dump.find("9 0009"), std::string::npos);
  std::string records = Ok({"records", "D"});
  EXPECT_EQ(records.find("\n5 "), std::string::npos);
  EXPECT_EQ(records.find("\n9 "), std::string::npos);
  EXPECT_EQ(Ok({"check", "D"}), "ok\n");
  // The next records reuse the freed slots, most recently freed first.
  EXPECT_EQ(
      Ok({"insert", "D"}, RecordHex(24, 0x99) + " 01 0063\n" + RecordHex(24, 0x98) + " 01 0064\n"),
      "9\n5\n");
  EXPECT_EQ(Ok({"check", "D"}), "ok\n");
}

TEST_F(CliIsam, BadArgumentsAndBadInputChangeNothing) {
  Ok({"create", "B", "24", "2", "3d"});
  Ok({"insert", "B"}, RecordHex(24, 1) + " 0001 414141\n");
  const std::string good = RecordHex(24, 2) + " 0002 424242\n";
  // A bad line as the first one: nothing is inserted.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
  };
  const std::vector<Case> cases = {
      {"odd hex digits", {"insert", "B"}, RecordHex(24, 3) + " 003 434343\n"},
      {"not hex", {"insert", "B"}, RecordHex(24, 3) + " 00G3 434343\n"},
      {"too few keys", {"insert", "B"}, RecordHex(24, 3) + " 0003\n"},
      {"too many keys", {"insert", "B"}, RecordHex(24, 3) + " 0003 43 44\n"},
      {"record too long", {"insert", "B"}, RecordHex(25, 3) + " 0003 434343\n"},
      {"key too long", {"insert", "B"}, RecordHex(24, 3) + " 000003 434343\n"},
      {"active mark not 0", {"insert", "B"}, "01000000 0003 434343\n"},
      {"insert with a second PATH", {"insert", "B", "C"}, good},
      {"key length not a number", {"create", "B", "24", "5x"}, ""},
      {"record length not a number", {"create", "B", "2 4"}, ""},
      {"create without RECLEN", {"create", "B"}, ""},
      {"record number not a number", {"delete", "B", "1a"}, ""},
      {"delete without RECNO", {"delete", "B"}, ""},
      {"index not a number", {"dump", "B", "one"}, ""},
      {"unknown subcommand", {"compact", "B"}, ""},
      {"no subcommand", {}, ""},
  };
  const std::string before = Snapshot("B");
  for (const Case& c : cases) {
    RunResult r = Isam(c.args, c.input);
    EXPECT_EQ(r.status, 64) << c.name << ": " << r.out << r.err;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(Snapshot("B"), before) << c.name;
  }
}

TEST_F(CliIsam, ABadLineStopsInsertAndKeepsTheLinesAcknowledgedBeforeIt) {
  Ok({"create", "S", "24", "2"});
  RunResult r = Isam({"insert", "S"}, RecordHex(24, 1) + " 0001\n" + RecordHex(24, 2) +
                                          " 0002\n" + RecordHex(24, 3) + " 00G3\n" +
                                          RecordHex(24, 4) + " 0004\n");
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.out, "1\n2\n");
  EXPECT_NE(r.err.find("input line 3"), std::string::npos) << r.err;
  // The two acknowledged records stay, the line after the bad one was not read.
  EXPECT_EQ(Ok({"dump", "S", "1"}), "1 0001\n2 0002\n");
  EXPECT_EQ(Stat("S", "DirtyFlag"), "0");
  EXPECT_EQ(Ok({"check", "S"}), "ok\n");
}

TEST_F(CliIsam, InsertAcknowledgesEachLineWhileTheInputStaysOpen) {
  Ok({"create", "P", "24", "2"});
  cli_test::CliSession session({"isam", "insert", "P"}, dir_.string());
  std::string line;
  // Each number arrives while the pipe is still open: the command does not wait for the end of
  // the input.
  session.Write(RecordHex(24, 1) + " 0001\n");
  ASSERT_TRUE(session.ReadLine(&line, 10000));
  EXPECT_EQ(line, "1");
  session.Write(RecordHex(24, 2) + " 0002\n");
  ASSERT_TRUE(session.ReadLine(&line, 10000));
  EXPECT_EQ(line, "2");
  EXPECT_EQ(session.Finish(), 0);
  EXPECT_EQ(Ok({"dump", "P", "1"}), "1 0001\n2 0002\n");
}

TEST_F(CliIsam, EngineErrorsEndWithTheirNumber) {
  Ok({"create", "E", "24", "2", "1d"});
  Ok({"insert", "E"}, RecordHex(24, 1) + " 0001 41\n" + RecordHex(24, 2) + " 0002 41\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"missing file set", {"stat", "NOSUCH"}, "error 9903\n"},
      {"missing folder", {"records", "nodir/E"}, "error 9900\n"},
      {"record length below 21", {"create", "X", "20"}, "error 10020\n"},
      {"key length 51", {"create", "X", "24", "51"}, "error 10055\n"},
      {"key length 0", {"create", "X", "24", "0d"}, "error 10055\n"},
      {"index out of range", {"dump", "E", "3"}, "error 10164\n"},
      {"record beyond the file", {"delete", "E", "1", "3"}, "error 10135\n"},
      {"record 0", {"delete", "E", "0"}, "error 10135\n"},
  };
  for (const Case& c : cases) {
    RunResult r = Isam(c.args);
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, c.error) << c.name;
  }
  // A failing delete removed nothing, not even the valid record 1 named with it.
  EXPECT_EQ(Stat("E", "NumberFree"), "0");
  EXPECT_EQ(Stat("E", "key.1.KeyCount"), "2");
}

TEST_F(CliIsam, DeletingARemovedRecordAgainIsRefused) {
  Ok({"create", "R", "24", "2"});
  Ok({"insert", "R"}, RecordHex(24, 1) + " 0001\n" + RecordHex(24, 2) + " 0002\n");
  Ok({"delete", "R", "1"});
  const std::string before = Snapshot("R");
  RunResult r = Isam({"delete", "R", "1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "error 10135\n");
  EXPECT_NE(r.err.find("record 1 is not an active record"), std::string::npos) << r.err;
  // Freeing slot 1 a second time would have made the free chain loop.
  EXPECT_EQ(Snapshot("R"), before);
  EXPECT_EQ(Ok({"check", "R"}), "ok\n");
}

TEST_F(CliIsam, AKeyRefusedByAUniqueIndexLeavesNoRecordBehind) {
  Ok({"create", "U", "24", "3d", "2"});
  std::string input = RecordHex(24, 1) + " 414141 0001\n" + RecordHex(24, 2) + " 424242 0001\n" +
                      RecordHex(24, 3) + " 434343 0003\n";
  RunResult r = Isam({"insert", "U"}, input);
  // The first line was inserted and acknowledged; the second failed on index 2 and was taken
  // back (its entry in index 1 and its slot included); the third was not tried.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "1\nerror 10230\n");
  EXPECT_EQ(Ok({"dump", "U", "1"}), "1 414141\n");
  EXPECT_EQ(Ok({"records", "U"}), "1 " + RecordHex(24, 1) + "\n");
  EXPECT_EQ(Stat("U", "DirtyFlag"), "0");
  EXPECT_EQ(Ok({"check", "U"}), "ok\n");
}

TEST_F(CliIsam, ASetLeftChangedByACrashCanStillBeInspected) {
  Ok({"create", "C", "24", "2"});
  Ok({"insert", "C"}, RecordHex(24, 1) + " 0001\n");
  Patch(dir_ / "C.DAT", 20, std::string(1, '\1'));  // DirtyFlag as a crash leaves it
  RunResult r = Isam({"insert", "C"}, RecordHex(24, 2) + " 0002\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "error 10010\n");
  EXPECT_EQ(Stat("C", "DirtyFlag"), "1");
  EXPECT_EQ(Ok({"dump", "C", "1"}), "1 0001\n");
  EXPECT_EQ(Ok({"records", "C"}), "1 " + RecordHex(24, 1) + "\n");
  RunResult check = Isam({"check", "C"});
  EXPECT_EQ(check.status, 1) << check.out << check.err;
  EXPECT_NE(check.out.find("DirtyFlag"), std::string::npos) << check.out;
}

TEST_F(CliIsam, CheckReportsDamage) {
  // One unique index of key length 2: page slots of 62 * 11 + 6 = 688 bytes, one per row.
  struct Case {
    const char* name;
    const char* file;
    long offset;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"KeyCount too high", "IX", 22, Le32(4)},
      {"record marked removed but not in the free chain", "DAT", 2 * 24, Le32(7)},
      {"keys out of order on the page", "IX", 688 + 6 + 8 + 1, std::string("\x7F\x7F", 2)},
      {"free chain pointing outside the file", "DAT", 0, Le32(12)},
  };
  for (const Case& c : cases) {
    Ok({"create", "K", "24", "2"});
    Ok({"insert", "K"},
       RecordHex(24, 1) + " 0001\n" + RecordHex(24, 2) + " 0002\n" + RecordHex(24, 3) + " 0003\n");
    ASSERT_EQ(Ok({"check", "K"}), "ok\n");
    Patch(dir_ / (std::string("K.") + c.file), c.offset, c.bytes);
    RunResult r = Isam({"check", "K"});
    EXPECT_EQ(r.status, 1) << c.name << ": " << r.out << r.err;
    EXPECT_NE(r.out, "ok\n") << c.name;
    EXPECT_FALSE(r.out.empty()) << c.name;
  }
}

// Many inserts and deletes through the tool, compared with a model of each index.
TEST_F(CliIsam, AgreesWithAModelOverManySplitsAndMerges) {
  Ok({"create", "M", "21", "1d", "5", "14d"});
  std::mt19937 rng(99);
  std::map<int, std::vector<std::string>> live;  // record number -> its three keys
  auto random_key = [&](int max_len, int alphabet) {
    std::string k(std::uniform_int_distribution<int>(0, max_len)(rng), '\0');
    for (char& c : k)
      c = static_cast<char>(0x41 + std::uniform_int_distribution<int>(0, alphabet)(rng));
    return k;
  };
  int next_unique = 0;
  for (int round = 0; round < 3; ++round) {
    std::string input;
    std::vector<std::vector<std::string>> batch;
    for (int i = 0; i < 200; ++i) {
      // Key 1: one byte of a few values (many duplicates); key 2: unique, 5 bytes, not in
      // insertion order; key 3: up to 14 bytes with duplicates, the empty key included.
      std::string u(5, '\0');
      int v = (next_unique++ * 7919) % 100000;
      for (int j = 4; j >= 0; --j, v /= 10) u[j] = static_cast<char>('0' + v % 10);
      std::vector<std::string> keys = {random_key(1, 3), u, random_key(14, 25)};
      batch.push_back(keys);
      input += RecordHex(21, i) + " " + HexOf(keys[0]) + " " + HexOf(keys[1]) + " " +
               HexOf(keys[2]) + "\n";
    }
    std::istringstream numbers(Ok({"insert", "M"}, input));
    for (const auto& keys : batch) {
      int recno = 0;
      ASSERT_TRUE(numbers >> recno);
      ASSERT_EQ(live.count(recno), 0u) << "record number " << recno << " handed out twice";
      live[recno] = keys;
    }
    // Delete about two thirds of what is there, so that pages underflow and merge.
    std::vector<std::string> args = {"delete", "M"};
    for (auto it = live.begin(); it != live.end();) {
      if (std::uniform_int_distribution<int>(0, 2)(rng) != 0) {
        args.push_back(std::to_string(it->first));
        it = live.erase(it);
      } else {
        ++it;
      }
    }
    Ok(args);
    ASSERT_EQ(Ok({"check", "M"}), "ok\n") << "round " << round;
    for (int k = 1; k <= 3; ++k) {
      std::vector<std::pair<std::string, int>> model;
      for (const auto& [recno, keys] : live) model.emplace_back(keys[k - 1], recno);
      std::sort(model.begin(), model.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;  // bytes 0x41.. compare as unsigned
        return a.second < b.second;
      });
      std::string want;
      for (const auto& [key, recno] : model)
        want += std::to_string(recno) + " " + HexOf(key) + "\n";
      ASSERT_EQ(Ok({"dump", "M", std::to_string(k)}), want) << "index " << k << " round " << round;
    }
  }
  EXPECT_EQ(std::stoi(Stat("M", "NumRecs")) - std::stoi(Stat("M", "NumberFree")),
            static_cast<int>(live.size()));
}

}  // namespace
}  // namespace korvelant
