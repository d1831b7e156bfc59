// Damaged files: header bytes set to 0, 0xFF or with one bit flipped, truncation at every record
// and page boundary and one byte either side, empty and missing files, an index file of another
// file set, broken free chains, and seeded random mutations. Every open through the file object
// ends as opened, rebuilt (with the count of what was kept) or refused with an error number;
// never a crash, a hang or unbounded memory. Damage to the index file alone never loses a QSO:
// the index is rebuilt from the data file.
//
// The open reads only headers (so that it stays cheap for any size); damage inside index pages of
// a file set that was closed cleanly passes the open unseen. Such cases are counted; the
// structure check finds them, and a rebuild (as the first read of a damaged page brings about,
// or the command-line rebuild) repairs them. The test insists on that repair.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>

#include "reliability/reliability_support.h"
#include "storage/coding.h"
#include "storage/fileobjects/fixture.h"
#include "storage/fileobjects/rebuild.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::reliability {
namespace {

using Files = std::map<std::string, std::string>;

struct Figures {
  int64_t cases = 0;
  int64_t opened = 0;
  int64_t created = 0;
  int64_t rebuilt = 0;
  int64_t kept_by_rebuilds = 0;
  int64_t refused = 0;
  int64_t unseen_by_open = 0;  // opened, but the check found the damage
  // Of those: reading every index through the file object ran into the damage, the fatal error
  // handling deleted the index and the next open rebuilt it; or no read reported an error.
  int64_t found_by_reading = 0;
  int64_t read_without_error = 0;
  // Of those without an error: an index walked to its end held another number of entries than
  // there are records (a list in that order would miss QSOs or show some twice, unnoticed).
  int64_t read_count_differs = 0;
  std::map<int, int64_t> read_errors;  // the other reads that stopped, by error number
  std::map<int, int64_t> refusals;
  std::vector<std::string> unseen_examples;
};

class DamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(work_.File("base"));
    std::filesystem::create_directories(work_.File("other"));
    std::filesystem::create_directories(run_);
    ASSERT_TRUE(storage_.started());
    FileObject* qso = nullptr;
    ASSERT_TRUE(AcquireQsoLog(work_.File("base"), kContest, &qso).ok());
    for (const Op& op : PlanWorkload(static_cast<int>(Count(120, 60)))) {
      ASSERT_TRUE(Apply(qso, op, &model_).ok());
    }
    // A few deletes at the end leave a free chain, then one more insert keeps a live record in
    // the last slot.
    for (int i = 0; i < 3; ++i) {
      int32_t tag = std::next(model_.begin(), 2 + 5 * i)->first;
      ASSERT_TRUE(Apply(qso, {OpKind::kDelete, tag}, &model_).ok());
    }
    ASSERT_TRUE(ReleaseFile(qso).ok());
    base_ = SaveFileSet(work_.File("base"));
    Model other_model;
    ASSERT_TRUE(AcquireQsoLog(work_.File("other"), kContest, &qso).ok());
    for (const Op& op : PlanWorkload(40, 50000, 11)) ASSERT_TRUE(Apply(qso, op, &other_model).ok());
    ASSERT_TRUE(ReleaseFile(qso).ok());
    other_ = SaveFileSet(work_.File("other"));
    const uint8_t* h = reinterpret_cast<const uint8_t*>(base_[".DAT"].data());
    ASSERT_GT(GetI32(h + 4), 0) << "the base file set should have a free chain";
    // Slot offsets of the key headers in row 0 of the index file.
    const uint8_t* ix = reinterpret_cast<const uint8_t*>(base_[".IX"].data());
    int64_t off = 0;
    for (int k = 1; k <= kQsoLogKeyCount; ++k) {
      key_offsets_.push_back(off);
      off += GetI32(ix + off + 12);
    }
    row_bytes_ = off;
  }

  // Opens the damaged file set and classifies the outcome. `index_only`: the damage touched
  // nothing but the index file, so every QSO must survive.
  void Run(const Files& files, const std::string& context, bool index_only) {
    RestoreFileSet(run_, files);
    ++f_.cases;
    alarm(120);  // a hang ends the test program
    FileObject* qso = nullptr;
    FileStatus s = AcquireQsoLog(run_, kContest, &qso);
    if (!s.ok()) {
      alarm(0);
      ++f_.refused;
      ++f_.refusals[s.error()];
      EXPECT_NE(s.error(), 0);
      EXPECT_FALSE(index_only) << context << ": refused with " << s.error();
      CloseAllFileObjects();
      ASSERT_TRUE(storage_.Restart());
      return;
    }
    OpenOutcome outcome = qso->last_open_outcome();
    int64_t kept = qso->last_rebuild().records_kept;
    std::optional<Model> found;
    if (outcome != OpenOutcome::kOpened && index_only) found = ReadAll(qso);
    (void)ReleaseFile(qso);
    CloseAllFileObjects();
    ASSERT_TRUE(storage_.Restart());
    const std::string path = run_ + "/" + QsoLogFileName(kContest);
    std::vector<std::string> faults = CheckOnDisk(path);
    if (outcome == OpenOutcome::kOpened && !faults.empty()) {
      ++f_.unseen_by_open;
      if (f_.unseen_examples.size() < 12) f_.unseen_examples.push_back(context + ": " + faults[0]);
      // What the program meets: a read that reaches the damage ends in the fatal error handling,
      // which deletes an index it cannot trust, so that the next start rebuilds it.
      const size_t fatal_before = storage_.fatal().errors().size();
      bool count_differs = false;
      const int read_error = ReadEveryIndex(&count_differs);
      if (read_error == 0) ++f_.read_without_error;
      if (read_error == 0 && count_differs) ++f_.read_count_differs;
      if (storage_.fatal().errors().size() > fatal_before &&
          !std::filesystem::exists(path + ".IX")) {
        ++f_.found_by_reading;
        FileStatus again = AcquireQsoLog(run_, kContest, &qso);
        EXPECT_TRUE(again.ok()) << context << ": the open after the fatal error failed with "
                                << again.error();
        if (again.ok()) {
          EXPECT_EQ(qso->last_open_outcome(), OpenOutcome::kRebuilt) << context;
          (void)ReleaseFile(qso);
        }
        CloseAllFileObjects();
        ASSERT_TRUE(storage_.Restart());
      } else {
        if (read_error != 0) ++f_.read_errors[read_error];
        RebuildReport report;
        FileStatus rebuilt = RebuildFileSet(path, QsoLogDefinition(kContest), &report);
        EXPECT_TRUE(rebuilt.ok()) << context << ": rebuild failed with " << rebuilt.error();
      }
      faults = CheckOnDisk(path);
    } else if (outcome == OpenOutcome::kOpened) {
      ++f_.opened;
    } else if (outcome == OpenOutcome::kCreated) {
      ++f_.created;
    } else if (outcome == OpenOutcome::kRebuilt) {
      ++f_.rebuilt;
      f_.kept_by_rebuilds += kept;
    }
    EXPECT_TRUE(faults.empty()) << context << ": " << faults.size() << " faults, first "
                                << faults[0];
    // Damage to the data file may change what a record says (even its QSO number), so only
    // damage to the index alone lets the QSOs be compared; either way the next open works.
    if (index_only) {
      if (std::optional<ReopenResult> r = ReopenAndCheck(run_, context)) found = r->qsos;
    } else {
      FileStatus again = AcquireQsoLog(run_, kContest, &qso);
      EXPECT_TRUE(again.ok()) << context << ": the next open failed with " << again.error();
      if (again.ok()) {
        EXPECT_EQ(qso->last_open_outcome(), OpenOutcome::kOpened) << context;
        (void)ReleaseFile(qso);
      }
    }
    alarm(0);
    if (index_only) {
      EXPECT_NE(outcome, OpenOutcome::kCreated) << context;
      ASSERT_TRUE(found.has_value()) << context;
      EXPECT_EQ(CompareWithModel(*found, model_, nullptr), "") << context;
    }
  }

  // Reads every index of the log in `run_` from its first entry to its end through the file
  // object, as the lists of the program do. Returns the first error other than the end of an
  // index (0 when every walk reached its end); `count_differs` tells whether a walk that reached
  // the end met another number of entries than there are records. Leaves the storage system
  // started again.
  int ReadEveryIndex(bool* count_differs) {
    *count_differs = false;
    FileObject* qso = nullptr;
    FileStatus s = AcquireQsoLog(run_, kContest, &qso);
    int error = s.error();
    int64_t count = 0;
    if (error == 0) error = qso->CountRecords(&count).error();
    for (int k = 1; k <= kQsoLogKeyCount && error == 0; ++k) {
      int64_t steps = 0;
      FileStatus r = qso->ReadFirst(k);
      // A damaged index may lead in a circle: no walk is longer than the records.
      for (; r.ok() && steps <= count; r = qso->ReadNext(k)) ++steps;
      if (!r.ok() && r.error() != kErrEndOfIndex) error = r.error();
      if (error == 0 && steps != count) *count_differs = true;
    }
    if (qso != nullptr) (void)ReleaseFile(qso);
    CloseAllFileObjects();
    EXPECT_TRUE(storage_.Restart());
    return error;
  }

  void Print(const char* name) {
    std::printf(
        "FIGURES damaged files, %s: cases %lld, opened (check passes) %lld, created %lld, rebuilt "
        "on opening %lld (records kept %lld), refused %lld, opened with damage inside pages "
        "that only the check sees %lld (of these, reading every index ran into the damage and "
        "the next open rebuilt the set %lld, no read reported an error %lld, of which %lld with "
        "an index of another number of entries than records; the rest were "
        "repaired by a rebuild afterwards); refusals:",
        name, static_cast<long long>(f_.cases), static_cast<long long>(f_.opened),
        static_cast<long long>(f_.created), static_cast<long long>(f_.rebuilt),
        static_cast<long long>(f_.kept_by_rebuilds), static_cast<long long>(f_.refused),
        static_cast<long long>(f_.unseen_by_open), static_cast<long long>(f_.found_by_reading),
        static_cast<long long>(f_.read_without_error),
        static_cast<long long>(f_.read_count_differs));
    for (const auto& [e, n] : f_.refusals) std::printf(" %d x%lld", e, static_cast<long long>(n));
    std::printf("; reads stopped by other errors:");
    for (const auto& [e, n] : f_.read_errors) {
      std::printf(" %d x%lld", e, static_cast<long long>(n));
    }
    std::printf("\n");
    for (const auto& example : f_.unseen_examples) {
      std::printf("  unseen by the open: %s\n", example.c_str());
    }
  }

  // Every way of damaging one byte: 0, 0xFF and each single bit flipped.
  void EveryByteDamage(const std::string& ext, int64_t offset, const std::string& what) {
    const std::string& original = base_.at(ext);
    if (offset >= static_cast<int64_t>(original.size())) return;
    uint8_t was = static_cast<uint8_t>(original[offset]);
    std::vector<uint8_t> values = {0x00, 0xFF};
    for (int bit = 0; bit < 8; ++bit) values.push_back(static_cast<uint8_t>(was ^ (1 << bit)));
    for (uint8_t v : values) {
      if (v == was) continue;
      Files files = base_;
      files[ext][offset] = static_cast<char>(v);
      Run(files, what + " byte " + std::to_string(offset) + " = " + std::to_string(v),
          ext == ".IX");
      if (HasFailure()) return;
    }
  }

  WorkDir work_;
  std::string run_ = work_.File("run");
  StorageScope storage_{work_.path()};
  Model model_;
  Files base_, other_;
  std::vector<int64_t> key_offsets_;
  int64_t row_bytes_ = 0;
  Figures f_;
};

TEST_F(DamageTest, HeaderBytes) {
  for (int64_t b = 0; b < 21 && !HasFailure(); ++b) EveryByteDamage(".DAT", b, "data header");
  const int step = ShortForm() ? 5 : 1;
  for (int k = 1; k <= kQsoLogKeyCount && !HasFailure(); k += step) {
    for (int64_t b = 0; b < 28 && !HasFailure(); ++b) {
      EveryByteDamage(".IX", key_offsets_[k - 1] + b, "key header " + std::to_string(k));
    }
  }
  Print("header bytes");
}

TEST_F(DamageTest, Truncation) {
  const int64_t dat = static_cast<int64_t>(base_[".DAT"].size());
  for (int64_t end = 0; end <= dat && !HasFailure(); end += kQsoBytes) {
    for (int64_t size : {end - 1, end, end + 1}) {
      if (size < 0 || size >= dat) continue;
      Files files = base_;
      files[".DAT"].resize(static_cast<size_t>(size));
      Run(files, "data file cut to " + std::to_string(size), false);
    }
  }
  const int64_t ix = static_cast<int64_t>(base_[".IX"].size());
  const int step = ShortForm() ? 7 : 1;
  for (int64_t row = 0; row * row_bytes_ < ix && !HasFailure(); ++row) {
    for (int k = 1; k <= kQsoLogKeyCount && !HasFailure(); k += step) {
      int64_t at = row * row_bytes_ + key_offsets_[k - 1];
      for (int64_t size : {at - 1, at, at + 1}) {
        if (size < 0 || size >= ix) continue;
        Files files = base_;
        files[".IX"].resize(static_cast<size_t>(size));
        Run(files, "index file cut to " + std::to_string(size), true);
      }
    }
  }
  Print("truncation");
}

TEST_F(DamageTest, MissingEmptyForeignAndBrokenChains) {
  struct Case {
    const char* name;
    std::function<void(Files&)> damage;
    bool index_only;
  };
  auto set_link = [](Files& f, int32_t slot, int32_t link) {
    PutI32(reinterpret_cast<uint8_t*>(f[".DAT"].data()) + slot * kQsoBytes, link);
  };
  const uint8_t* h = reinterpret_cast<const uint8_t*>(base_[".DAT"].data());
  const int32_t head = GetI32(h);
  const Case cases[] = {
      {"empty data file", [](Files& f) { f[".DAT"].clear(); }, false},
      {"missing data file", [](Files& f) { f.erase(".DAT"); }, false},
      {"empty index file", [](Files& f) { f[".IX"].clear(); }, true},
      {"missing index file", [](Files& f) { f.erase(".IX"); }, true},
      {"index file of another file set", [this](Files& f) { f[".IX"] = other_[".IX"]; }, true},
      {"free chain with a cycle", [&](Files& f) { set_link(f, head, head); }, false},
      {"free chain into a live record",
       [&](Files& f) {
         // The last slot is a live record (the plan ends with inserts).
         set_link(f, head, static_cast<int32_t>(f[".DAT"].size() / kQsoBytes) - 1);
       },
       false},
      {"free chain out of range", [&](Files& f) { set_link(f, head, 1 << 20); }, false},
      {"free chain ends early", [&](Files& f) { set_link(f, head, -1); }, false},
  };
  for (const auto& c : cases) {
    Files files = base_;
    c.damage(files);
    Run(files, c.name, c.index_only);
    if (HasFailure()) break;
  }
  Print("missing, empty, foreign files and broken chains");
}

TEST_F(DamageTest, SeededRandomMutations) {
  std::mt19937 random(20240611);
  const int64_t n = Count(10000, 400);
  for (int64_t i = 0; i < n && !HasFailure(); ++i) {
    Files files = base_;
    const std::string ext = random() % 2 ? ".IX" : ".DAT";
    std::string& bytes = files[ext];
    std::string what;
    switch (random() % 5) {
      case 0:
      case 1: {  // a few random bytes
        int count = 1 + static_cast<int>(random() % 8);
        for (int j = 0; j < count && !bytes.empty(); ++j) {
          bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        what = "bytes changed";
        break;
      }
      case 2: {  // a run of bytes overwritten
        size_t at = random() % bytes.size(), len = 1 + random() % 300;
        for (size_t j = at; j < std::min(bytes.size(), at + len); ++j) {
          bytes[j] = static_cast<char>(random());
        }
        what = "run overwritten";
        break;
      }
      case 3:  // cut anywhere
        bytes.resize(random() % bytes.size());
        what = "cut";
        break;
      default: {  // garbage appended
        size_t len = 1 + random() % 5000;
        for (size_t j = 0; j < len; ++j) bytes.push_back(static_cast<char>(random()));
        what = "garbage appended";
        break;
      }
    }
    Run(files, "mutation " + std::to_string(i) + " of " + ext + ": " + what, ext == ".IX");
  }
  Print("seeded random mutations");
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("FIGURES damaged files: peak memory %ld MB\n", usage.ru_maxrss / 1024);
  EXPECT_LT(usage.ru_maxrss / 1024, 1024);
}

}  // namespace
}  // namespace korvelant::reliability
