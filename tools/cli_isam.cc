// korvelant-cli isam: low-level inspection and repair of any ISAM file set.
//
// PATH is the file set's path without extension (the engine's file-name rules apply, so
// "KVLK0007" names KVLK0007.DAT and KVLK0007.IX). Exit status: 0 done; 1 "check" found faults;
// 2 an engine error, reported as the line "error NNNNN"; 64 bad arguments or bad input, reported
// with a usage message (nothing was changed, except by "insert", which keeps the lines it
// acknowledged before the bad one).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "storage/engine/engine.h"
#include "tools/cli_support.h"

namespace korvelant::cli {
namespace {


constexpr const char* kUsage =
    "  isam create PATH RECLEN [KEYLEN[d] ...]\n"
    "                       create an empty file set; d: the index allows duplicates\n"
    "  isam stat PATH       the data header and every key header, one name=value a line\n"
    "  isam insert PATH     insert the lines \"RECORDHEX KEY1HEX ... KEYNHEX\" read from\n"
    "                       standard input (\"-\" is an empty key or record; a short record is\n"
    "                       filled with zero bytes); prints each new record number once it is\n"
    "                       flushed to disk, before the next line is read; a bad line stops\n"
    "                       it, the lines before it stay\n"
    "  isam delete PATH RECNO ...\n"
    "                       remove the records and every index entry that refers to them\n"
    "  isam dump PATH K     the entries of index K in key order: RECNO KEYHEX\n"
    "  isam records PATH    every active record: RECNO RECORDHEX\n"
    "  isam check PATH      verify the whole structure: \"ok\" or one line per fault\n"
    "                       PATH is the file set without extension. Exit status: 0 done,\n"
    "                       1 check found faults, 2 engine error (\"error NNNNN\"), 64 bad\n"
    "                       arguments or input";

int Usage(const std::string& why) {
  return cli::Usage("isam", kUsage, why);
}

int EngineFailure(int error) {
  return StorageFailure(error);
}

// An open file set that is closed when it goes out of scope (an explicit Close reports errors).
class OpenSet {
 public:
  OpenSet() = default;
  ~OpenSet() {
    if (fb_ != nullptr) (void)engine::CloseFileblock(fb_);
  }
  OpenSet(const OpenSet&) = delete;
  OpenSet& operator=(const OpenSet&) = delete;

  // Opens for changes, or read-only for inspection (then also a set left changed by a crash).
  [[nodiscard]] int Open(const std::string& path, bool inspect) {
    if (int rc = cli::StartEngine()) return rc;
    engine::OpenOptions options;
    options.read_only = inspect;
    options.allow_dirty = inspect;
    if (int rc = engine::OpenFileblock(path, options, &fb_)) return rc;
    if (int rc = engine::ReadDataHeader(fb_, data_)) return rc;
    keys_.resize(static_cast<size_t>(data_.num_keys));
    for (int k = 1; k <= data_.num_keys; ++k) {
      if (int rc = engine::ReadKeyHeader(fb_, k, keys_[k - 1])) return rc;
    }
    return 0;
  }
  [[nodiscard]] int Close() {
    engine::Fileblock* fb = fb_;
    fb_ = nullptr;
    return engine::CloseFileblock(fb);
  }

  engine::Fileblock* fb() const { return fb_; }
  const engine::DataHeaderInfo& data() const { return data_; }
  const engine::KeyHeaderInfo& key(int k) const { return keys_[k - 1]; }
  int num_keys() const { return data_.num_keys; }

 private:
  engine::Fileblock* fb_ = nullptr;
  engine::DataHeaderInfo data_;
  std::vector<engine::KeyHeaderInfo> keys_;
};

// "5" or "5d": a key length and whether the index allows duplicates.
std::optional<engine::KeyDefinition> ParseKeySpec(std::string_view s) {
  engine::KeyDefinition def;
  if (!s.empty() && (s.back() == 'd' || s.back() == 'D')) {
    def.allow_dups = true;
    s.remove_suffix(1);
  }
  auto len = ParseNumber(s, 0, INT32_MAX);
  if (!len) return std::nullopt;
  def.key_length = static_cast<int>(*len);
  return def;
}

int Create(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage("create needs PATH and RECLEN");
  auto rec_len = ParseNumber(args[1], 0, INT32_MAX);
  if (!rec_len) return Usage("RECLEN \"" + args[1] + "\" is not a number");
  std::vector<engine::KeyDefinition> keys;
  for (size_t i = 2; i < args.size(); ++i) {
    auto def = ParseKeySpec(args[i]);
    if (!def)
      return Usage("\"" + args[i] +
                   "\" is not a key length (a number, \"d\" after it "
                   "for an index with duplicates)");
    keys.push_back(*def);
  }
  if (int rc = StartEngine()) return EngineFailure(rc);
  if (int rc = engine::CreateFileblock(args[0], static_cast<int32_t>(*rec_len), keys))
    return EngineFailure(rc);
  return kExitOk;
}

int Stat(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("stat takes exactly one PATH");
  OpenSet set;
  if (int rc = set.Open(args[0], /*inspect=*/true)) return EngineFailure(rc);
  const engine::DataHeaderInfo& d = set.data();
  std::fprintf(Out(), "FirstFree=%d\nNumberFree=%d\nNumRecs=%d\nRecLen=%d\nNumKeys=%d\nDirtyFlag=%d\n",
              d.first_free, d.number_free, d.num_recs, d.rec_len, d.num_keys, d.dirty_flag);
  for (int k = 1; k <= set.num_keys(); ++k) {
    const engine::KeyHeaderInfo& h = set.key(k);
    const std::string p = "key." + std::to_string(k) + ".";
    const char* q = p.c_str();
    std::fprintf(Out(), "%sFirstFreePage=%d\n%sNumberFreePages=%d\n%sNumPages=%d\n%sPageBytes=%d\n", q,
                h.first_free_page, q, h.number_free_pages, q, h.num_pages, q, h.page_bytes);
    std::fprintf(Out(), "%sRootPage=%d\n%sAllowDups=%d\n%sPageCapacity=%d\n%sKeyCount=%d\n", q, h.root_page,
                q, h.allow_dups ? 1 : 0, q, h.page_capacity, q, h.key_count);
    std::fprintf(Out(), "%sKeyLength=%d\n", q, h.key_length);
  }
  if (int rc = set.Close()) return EngineFailure(rc);
  return kExitOk;
}

// One line of "isam insert", checked against the file set before anything is changed.
struct InsertLine {
  std::string record;
  std::vector<std::string> keys;  // index 1 at position 0
};

// Parses and checks one input line; returns an empty string or what is wrong with it.
std::string ParseInsertLine(std::string_view text, const OpenSet& set, InsertLine* out) {
  std::vector<std::string_view> words = SplitWords(text);
  size_t want = 1 + static_cast<size_t>(set.num_keys());
  if (words.size() != want) {
    return "it has " + std::to_string(words.size()) + " fields, the file set needs " +
           std::to_string(want) + " (the record and " + std::to_string(set.num_keys()) + " keys)";
  }
  auto record = ParseHex(words[0]);
  if (!record) return "the record \"" + std::string(words[0]) + "\" is not hex";
  if (record->size() > static_cast<size_t>(set.data().rec_len)) {
    return "the record has " + std::to_string(record->size()) + " bytes, the record length is " +
           std::to_string(set.data().rec_len);
  }
  record->resize(static_cast<size_t>(set.data().rec_len), '\0');
  // The first 4 bytes of a record are its active mark: anything but 0 would make the record
  // look like a removed slot.
  if (record->compare(0, 4, std::string(4, '\0')) != 0)
    return "the record's first 4 bytes (its active mark) must be 00000000";
  out->record = std::move(*record);
  out->keys.clear();
  for (int k = 1; k <= set.num_keys(); ++k) {
    auto key = ParseHex(words[k]);
    if (!key) return "key " + std::to_string(k) + " \"" + std::string(words[k]) + "\" is not hex";
    if (key->size() > static_cast<size_t>(set.key(k).key_length)) {
      return "key " + std::to_string(k) + " has " + std::to_string(key->size()) + " bytes, index " +
             std::to_string(k) + " holds keys of at most " + std::to_string(set.key(k).key_length);
    }
    out->keys.push_back(std::move(*key));
  }
  return "";
}

// Inserts one record and its keys; on a failure takes back what was done (so that no record is
// left without its index entries) and returns the error.
int InsertOne(engine::Fileblock* fb, const InsertLine& line, int32_t* recno) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(line.record.data());
  if (int rc = engine::InsertRecord(fb, {bytes, line.record.size()}, *recno)) return rc;
  for (size_t i = 0; i < line.keys.size(); ++i) {
    int rc = engine::InsertKey(fb, static_cast<int>(i + 1), *recno, line.keys[i]);
    if (rc == 0) continue;
    for (size_t j = 0; j < i; ++j)
      (void)engine::RemoveKey(fb, static_cast<int>(j + 1), *recno, line.keys[j]);
    (void)engine::RemoveRecord(fb, *recno);
    // Whatever the take-back left, the flush makes it durable (or keeps the set marked changed
    // when the engine found it inconsistent); the original error is the one reported.
    (void)engine::FlushFileblock(fb);
    return rc;
  }
  return engine::FlushFileblock(fb);
}

int Insert(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("insert takes exactly one PATH (the lines come on stdin)");
  OpenSet set;
  if (int rc = set.Open(args[0], /*inspect=*/false)) return EngineFailure(rc);
  // Each line is parsed, inserted, flushed and acknowledged before the next one is read, so that
  // a script feeding the command through a pipe sees every acknowledgment at once. A bad line
  // stops the command; the lines before it stay, as they were acknowledged.
  std::string text;
  for (int number = 1; ReadLine(&text); ++number) {
    if (SplitWords(text).empty()) continue;
    InsertLine line;
    std::string why = ParseInsertLine(text, set, &line);
    if (!why.empty()) return Usage("input line " + std::to_string(number) + ": " + why);
    int32_t recno = 0;
    if (int rc = InsertOne(set.fb(), line, &recno)) return EngineFailure(rc);
    std::fprintf(Out(), "%d\n", recno);
    std::fflush(Out());
  }
  if (int rc = set.Close()) return EngineFailure(rc);
  return kExitOk;
}

int Delete(const std::vector<std::string>& args) {
  if (args.size() < 2) return Usage("delete needs PATH and at least one RECNO");
  std::set<int32_t> doomed;
  for (size_t i = 1; i < args.size(); ++i) {
    auto n = ParseNumber(args[i], INT32_MIN, INT32_MAX);
    if (!n) return Usage("RECNO \"" + args[i] + "\" is not a number");
    doomed.insert(static_cast<int32_t>(*n));
  }
  OpenSet set;
  if (int rc = set.Open(args[0], /*inspect=*/false)) return EngineFailure(rc);
  // Every number must name an active record before anything is removed: removing a slot that
  // is already free would put it into the free chain twice.
  for (int32_t r : doomed) {
    int32_t mark = 0;
    if (r < 1 || r > set.data().num_recs || engine::ReadRecordMark(set.fb(), r, mark) != 0 ||
        mark != 0) {
      std::fprintf(Err(), "korvelant-cli isam delete: record %d is not an active record\n", r);
      return EngineFailure(engine::kErrRecordRange);
    }
  }
  // The entries that refer to the records, from one pass over every index.
  std::map<int32_t, std::vector<std::pair<int, std::string>>> entries;
  for (int k = 1; k <= set.num_keys(); ++k) {
    if (int rc = engine::ResetCursor(set.fb(), k)) return EngineFailure(rc);
    int32_t recno = 0;
    std::string key;
    int rc;
    while ((rc = engine::StepNext(set.fb(), k, recno, key)) == 0) {
      if (doomed.count(recno)) entries[recno].emplace_back(k, key);
    }
    if (rc != engine::kErrEndOfIndex) return EngineFailure(rc);
  }
  for (int32_t r : doomed) {
    for (const auto& [k, key] : entries[r]) {
      if (int rc = engine::RemoveKey(set.fb(), k, r, key)) return EngineFailure(rc);
    }
    if (int rc = engine::RemoveRecord(set.fb(), r)) return EngineFailure(rc);
  }
  if (int rc = engine::FlushFileblock(set.fb())) return EngineFailure(rc);
  if (int rc = set.Close()) return EngineFailure(rc);
  return kExitOk;
}

int Dump(const std::vector<std::string>& args) {
  if (args.size() != 2) return Usage("dump takes PATH and an index number K");
  auto k = ParseNumber(args[1], INT32_MIN, INT32_MAX);
  if (!k) return Usage("K \"" + args[1] + "\" is not a number");
  OpenSet set;
  if (int rc = set.Open(args[0], /*inspect=*/true)) return EngineFailure(rc);
  int index = static_cast<int>(*k);
  if (int rc = engine::ResetCursor(set.fb(), index)) return EngineFailure(rc);
  int32_t recno = 0;
  std::string key;
  int rc;
  while ((rc = engine::StepNext(set.fb(), index, recno, key)) == 0) {
    std::fprintf(Out(), "%d %s\n", recno, key.empty() ? "-" : Hex(key).c_str());
  }
  if (rc != engine::kErrEndOfIndex) return EngineFailure(rc);
  if (int rc2 = set.Close()) return EngineFailure(rc2);
  return kExitOk;
}

int Records(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("records takes exactly one PATH");
  OpenSet set;
  if (int rc = set.Open(args[0], /*inspect=*/true)) return EngineFailure(rc);
  std::vector<uint8_t> buffer(static_cast<size_t>(set.data().rec_len));
  for (int32_t r = 1; r <= set.data().num_recs; ++r) {
    int32_t mark = 0;
    if (int rc = engine::ReadRecordMark(set.fb(), r, mark)) return EngineFailure(rc);
    if (mark != 0) continue;
    if (int rc = engine::ReadRecord(set.fb(), r, buffer)) return EngineFailure(rc);
    std::fprintf(Out(), "%d %s\n", r, Hex(std::span<const uint8_t>(buffer)).c_str());
  }
  if (int rc = set.Close()) return EngineFailure(rc);
  return kExitOk;
}

int Check(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("check takes exactly one PATH");
  OpenSet set;
  if (int rc = set.Open(args[0], /*inspect=*/true)) return EngineFailure(rc);
  std::vector<std::string> faults;
  // The structure may be sound, but a set left changed cannot be used until it is rebuilt.
  if (set.data().dirty_flag != 0) {
    faults.push_back("data: DirtyFlag is " + std::to_string(set.data().dirty_flag) +
                     " (not closed cleanly; opening it for changes fails with 10010)");
  }
  std::vector<std::string> structure;
  int check_rc = engine::CheckFileblock(set.fb(), structure);
  faults.insert(faults.end(), structure.begin(), structure.end());
  if (int rc = check_rc) {
    for (const std::string& f : faults) std::fprintf(Out(), "%s\n", f.c_str());
    return EngineFailure(rc);
  }
  if (int rc = set.Close()) return EngineFailure(rc);
  if (faults.empty()) {
    std::fprintf(Out(), "ok\n");
    return kExitOk;
  }
  for (const std::string& f : faults) std::fprintf(Out(), "%s\n", f.c_str());
  return kExitFaults;
}

int Isam(const std::vector<std::string>& args) {
  if (args.empty()) return Usage("a subcommand is missing");
  const std::string& sub = args[0];
  std::vector<std::string> rest(args.begin() + 1, args.end());
  if (sub == "create") return Create(rest);
  if (sub == "stat") return Stat(rest);
  if (sub == "insert") return Insert(rest);
  if (sub == "delete") return Delete(rest);
  if (sub == "dump") return Dump(rest);
  if (sub == "records") return Records(rest);
  if (sub == "check") return Check(rest);
  return Usage("unknown subcommand \"" + sub + "\"");
}

CliRegistration reg({"isam", kUsage, Isam});

}  // namespace
}  // namespace korvelant::cli
