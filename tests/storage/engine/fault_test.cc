// Failures of the file layer: failed and short calls, and a crash at every write point of a small
// workload. Whatever happens, the set either opens consistent with everything that a flush
// acknowledged, or refuses to open with 10010 while its data file still holds those records.
// The workload's flushes follow each other at once, so they run through both kinds of flush:
// with a burst window of 0 every flush is complete, with a long one every flush after the first
// is short (records synced, DirtyFlag left set, index pages left in the cache).
#include <errno.h>

#include <chrono>
#include <map>
#include <set>

#include "storage/engine/engine_fixture.h"
#include "storage/engine/fault_file.h"

namespace korvelant::engine::testing {
namespace {

constexpr int kRecLen = 32;

// What the set should hold: records by number, and the entries of both indexes.
struct State {
  std::map<int32_t, std::vector<uint8_t>> records;
  std::set<std::string> index1, index2;
};

// The burst windows the workloads run with: every flush complete, every flush but the first short.
constexpr std::chrono::milliseconds kCompleteFlushes{0};
constexpr std::chrono::milliseconds kShortFlushes{3600 * 1000};

class FaultTest : public EngineTest {
 protected:
  // Counting runs and fault runs must take the same path whatever the machine's load.
  void SetUp() override {
    SetFlushBurstWindow(kShortFlushes);
    EngineTest::SetUp();
  }

  OsFileSystem* Layer() override {
    fault_ = std::make_unique<FaultFileSystem>(PosixFileSystem());
    fault_->SkipDiskSync(true);
    return fault_.get();
  }

  // Starts over: engine on a fresh fault layer, a new empty set, nothing acknowledged.
  Fileblock* Fresh() {
    if (EngineStarted()) (void)EngineStop();
    std::filesystem::remove(Path("W.DAT"));
    std::filesystem::remove(Path("W.IX"));
    EXPECT_EQ(EngineStart(kDefaultPageBuffers, Layer()), kOk);
    acked_ = State();
    pending_ = State();
    removed_in_flight_.clear();
    return CreateOpen("W", kRecLen, {{5, false}, {2, true}});
  }

  static std::string Entry(const std::string& key, int32_t ref) {
    return key + "/" + std::to_string(ref);
  }

  // Transaction t: a new record with its keys, every third transaction also removes an older
  // record, then a flush. Returns the first error.
  int Transaction(Fileblock* fb, int t) {
    removed_in_flight_.clear();
    int32_t recno = 0;
    std::vector<uint8_t> rec = MakeRecord(kRecLen, 1000 + t);
    int e = InsertRecord(fb, rec, recno);
    if (e) return e;
    pending_.records[recno] = rec;
    std::string k1 = NumKey(t), k2 = "K" + std::to_string(t % 3);
    if ((e = InsertKey(fb, 1, recno, k1))) return e;
    pending_.index1.insert(Entry(k1, recno));
    if ((e = InsertKey(fb, 2, recno, k2))) return e;
    pending_.index2.insert(Entry(k2, recno));
    if (t % 3 == 2) {
      int32_t victim = pending_.records.begin()->first;
      int id = GetI32(pending_.records[victim].data() + 4) - 1000;
      removed_in_flight_.insert(victim);
      std::string v1 = NumKey(id), v2 = "K" + std::to_string(id % 3);
      if ((e = RemoveKey(fb, 1, victim, v1))) return e;
      if ((e = RemoveKey(fb, 2, victim, v2))) return e;
      if ((e = RemoveRecord(fb, victim))) return e;
      pending_.index1.erase(Entry(v1, victim));
      pending_.index2.erase(Entry(v2, victim));
      pending_.records.erase(victim);
    }
    if ((e = FlushFileblock(fb))) return e;
    acked_ = pending_;
    removed_in_flight_.clear();
    return kOk;
  }

  // Runs the workload until an error; returns it (0 when all went through).
  int Run(Fileblock* fb, int transactions = 12) {
    for (int t = 0; t < transactions; ++t) {
      int e = Transaction(fb, t);
      if (e) return e;
    }
    return kOk;
  }

  // What a set holds, read through the engine.
  static State Read(Fileblock* fb) {
    State st;
    int32_t slots = 0;
    EXPECT_EQ(SlotCount(fb, slots), kOk);
    for (int32_t r = 1; r < slots; ++r) {
      int32_t mark = -1;
      EXPECT_EQ(ReadRecordMark(fb, r, mark), kOk);
      if (mark != 0) continue;
      std::vector<uint8_t> buf(kRecLen);
      EXPECT_EQ(ReadRecord(fb, r, buf), kOk);
      st.records[r] = buf;
    }
    for (const std::string& e : Entries(fb, 1)) st.index1.insert(e);
    for (const std::string& e : Entries(fb, 2)) st.index2.insert(e);
    return st;
  }
  // Whether `fault` says that a record which the pending state holds without a key lacks it.
  bool UnkeyedPending(const std::string& fault) const {
    for (const auto& [recno, bytes] : pending_.records) {
      int id = GetI32(bytes.data() + 4) - 1000;
      std::string tail = "live record " + std::to_string(recno) + " has no key";
      if (!pending_.index1.count(Entry(NumKey(id), recno)) && fault == "index 1: " + tail) {
        return true;
      }
      if (!pending_.index2.count(Entry("K" + std::to_string(id % 3), recno)) &&
          fault == "index 2: " + tail) {
        return true;
      }
    }
    return false;
  }

  static bool Same(const State& a, const State& b) {
    return a.records == b.records && a.index1 == b.index1 && a.index2 == b.index2;
  }

  // After the failure: restart on the plain POSIX layer and look at what is on disk. A set that
  // opens must be consistent and hold what was acknowledged last (or, when `allow_pending`, the
  // changes made before the failure, which a later close may have made durable).
  void ExpectRecoverable(const std::string& what, bool allow_pending = false) {
    (void)EngineStop();
    ASSERT_EQ(EngineStart(kDefaultPageBuffers), kOk);
    Fileblock* fb = nullptr;
    int e = OpenFileblock(Path("W"), false, &fb);
    if (e == kOk) {
      std::vector<std::string> faults;
      ASSERT_EQ(CheckFileblock(fb, faults), kOk) << what;
      State st = Read(fb);
      if (allow_pending) {
        // The transaction that failed may have added its record before its keys failed: such a
        // record is the caller's business, and the only fault the check may report.
        std::erase_if(faults, [&](const std::string& f) { return UnkeyedPending(f); });
      }
      EXPECT_TRUE(faults.empty()) << what << ": " << (faults.empty() ? "" : faults[0]);
      EXPECT_TRUE(Same(st, acked_) || (allow_pending && Same(st, pending_)))
          << what << ": holds " << st.records.size() << " records, acknowledged "
          << acked_.records.size() << ", pending " << pending_.records.size();
      ASSERT_EQ(CloseFileblock(fb), kOk);
      ++clean_opens_;
      return;
    }
    ASSERT_EQ(e, kErrDirty) << what;
    ++dirty_opens_;
    // Rebuilt later from the data file, which must hold every acknowledged record that the
    // interrupted transaction did not set out to remove.
    std::vector<uint8_t> dat = ReadFileBytes(Path("W.DAT"));
    for (const auto& [recno, bytes] : acked_.records) {
      if (removed_in_flight_.count(recno)) continue;
      size_t at = static_cast<size_t>(recno) * kRecLen;
      ASSERT_LE(at + kRecLen, dat.size()) << what << " record " << recno;
      EXPECT_EQ(std::vector<uint8_t>(dat.begin() + at, dat.begin() + at + kRecLen), bytes)
          << what << " record " << recno;
    }
  }

  std::unique_ptr<FaultFileSystem> fault_;
  State acked_, pending_;
  std::set<int32_t> removed_in_flight_;
  int clean_opens_ = 0, dirty_opens_ = 0;
};

TEST_F(FaultTest, WorkloadRunsCleanThroughTheFaultLayer) {
  struct Case {
    std::chrono::milliseconds window;
    int64_t syncs;  // for the 12 transactions
  };
  const Case cases[] = {
      // A transaction that only appends a record costs two syncs: the data file (the dirty flag
      // together with the appended record) and the index file. One that writes a slot the clean
      // set counts costs three, the flag going first: the four that remove a record (the free
      // chain link) and the three after them that reuse its slot.
      {kCompleteFlushes, 12 * 2 + 4 + 3},
      // The first flush is complete (2 syncs); the second one starts a new dirty period (flag
      // and record, then the data header it leaves at DirtyFlag 1); from then on every flush
      // syncs the data file only.
      {kShortFlushes, 2 + 2 + 10},
  };
  for (const Case& c : cases) {
    SetFlushBurstWindow(c.window);
    Fileblock* fb = Fresh();
    int64_t syncs = fault_->syncs();
    ASSERT_EQ(Run(fb), kOk);
    EXPECT_EQ(fault_->syncs() - syncs, c.syncs) << c.window.count();
    ASSERT_EQ(CloseFileblock(fb), kOk);
    clean_opens_ = 0;
    ExpectRecoverable("no fault");
    EXPECT_EQ(clean_opens_, 1);
  }
}

TEST_F(FaultTest, CrashAtEveryWritePointLeavesACleanOrADetectablyChangedSet) {
  const std::pair<CrashLoss, const char*> losses[] = {
      {CrashLoss::kDropAll, "drop all"},
      {CrashLoss::kKeepPrefix, "keep prefix"},
      {CrashLoss::kRandomSubset, "random subset"},
  };
  for (std::chrono::milliseconds window : {kCompleteFlushes, kShortFlushes}) {
    SetFlushBurstWindow(window);
    clean_opens_ = dirty_opens_ = 0;
    Fileblock* fb = Fresh();
    int64_t before = fault_->write_points();
    ASSERT_EQ(Run(fb), kOk);
    const int64_t points = fault_->write_points() - before;
    ASSERT_GT(points, 20);
    for (const auto& [loss, name] : losses) {
      for (int64_t n = 1; n <= points + 1; ++n) {
        fb = Fresh();
        fault_->CrashAtWritePoint(n, loss, static_cast<uint32_t>(n));
        int e = Run(fb);
        std::string what = std::string(name) + " at write point " + std::to_string(n) +
                           ", burst window " + std::to_string(window.count()) + " ms";
        if (n <= points) {
          EXPECT_TRUE(fault_->crashed()) << what;
          EXPECT_NE(e, kOk) << what;
        }
        ExpectRecoverable(what);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
    // Both outcomes occur: the crash tests reach the interesting states.
    EXPECT_GT(clean_opens_, 0);
    EXPECT_GT(dirty_opens_, 0);
  }
}

// With complete flushes every write is one whose failure the operation reports. (A short flush
// ends with the write of spare slots, whose failure is no failure of the flush: see below.)
TEST_F(FaultTest, FailedOrShortWritesReportAnErrorAndLeaveARecoverableSet) {
  SetFlushBurstWindow(kCompleteFlushes);
  Fileblock* fb = Fresh();
  int64_t before = fault_->calls(FaultOp::kWrite);
  ASSERT_EQ(Run(fb), kOk);
  const int64_t writes = fault_->calls(FaultOp::kWrite) - before;
  struct Mode {
    const char* name;
    int err;  // 0: shortened instead of failed
    bool persistent;
    int expected;  // error number reported
  };
  const Mode modes[] = {
      {"ENOSPC", ENOSPC, false, kErrShortWrite},
      {"EIO", EIO, false, kErrOsOther},
      {"EIO from then on", EIO, true, kErrOsOther},
      {"short write", 0, false, kErrShortWrite},
  };
  for (const Mode& m : modes) {
    for (bool recovers : {false, true}) {
      for (int64_t n = 1; n <= writes; ++n) {
        fb = Fresh();
        if (m.err) {
          fault_->FailNth(FaultOp::kWrite, n, m.err, m.persistent);
        } else {
          fault_->ShortenNth(FaultOp::kWrite, n, 0);
        }
        std::string what = std::string(m.name) + (recovers ? ", disk recovers," : ", abandoned,") +
                           " at write " + std::to_string(n);
        int e = Run(fb);
        EXPECT_EQ(e, m.expected) << what;
        EXPECT_FALSE(EngineOk) << what;
        if (!recovers) {
          // The fatal-error path: the set is given up as it is.
          EXPECT_EQ(AbandonFileblock(fb), kOk) << what;
          ExpectRecoverable(what);
        } else {
          // The caller goes on once the disk works again. A change that broke half-way keeps the
          // set marked changed; otherwise the set is sound, but the interrupted transaction may
          // have left its record without keys - the caller's business, not the engine's.
          fault_->ClearFaults();
          int c = CloseFileblock(fb);
          EXPECT_TRUE(c == kOk || c == kErrDirty) << what << ": close " << c;
          ExpectRecoverable(what, true);
        }
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

TEST_F(FaultTest, FailedSpareSlotWriteNeitherFailsTheFlushNorLeavesAnything) {
  // The spare slots are the last write of the first short flush (transaction 1).
  Fileblock* fb = Fresh();
  ASSERT_EQ(Transaction(fb, 0), kOk);
  const int64_t before = fault_->calls(FaultOp::kWrite);
  ASSERT_EQ(Transaction(fb, 1), kOk);
  const int64_t spare_write = fault_->calls(FaultOp::kWrite) - before;
  ASSERT_EQ(Transaction(fb, 2), kOk);  // its sync takes the spare slots to the file underneath
  EXPECT_GT(ReadFileBytes(Path("W.DAT")).size(), 4u * kRecLen) << "spare slots written";
  for (bool shortened : {false, true}) {
    fb = Fresh();
    ASSERT_EQ(Transaction(fb, 0), kOk);
    if (shortened) {
      fault_->ShortenNth(FaultOp::kWrite, spare_write, kRecLen + 7);
    } else {
      fault_->FailNth(FaultOp::kWrite, spare_write, ENOSPC);
    }
    EXPECT_EQ(Transaction(fb, 1), kOk);
    for (int t = 2; t < 6; ++t) ASSERT_EQ(Transaction(fb, t), kOk) << t;
    ASSERT_EQ(CloseFileblock(fb), kOk);
    // Closed: exactly the counted slots, and everything acknowledged.
    int32_t slots = 0;
    fb = Open("W");
    ASSERT_EQ(SlotCount(fb, slots), kOk);
    ASSERT_EQ(CloseFileblock(fb), kOk);
    EXPECT_EQ(ReadFileBytes(Path("W.DAT")).size(), static_cast<size_t>(slots) * kRecLen);
    clean_opens_ = 0;
    ExpectRecoverable(shortened ? "shortened spare write" : "failed spare write");
    EXPECT_EQ(clean_opens_, 1);
  }
}

TEST_F(FaultTest, FailedSyncNeverLetsTheSetLookClean) {
  // The next transaction appends a record: its flush syncs the data file (the dirty flag with the
  // record) and then the index file. Either sync fails.
  for (int nth : {1, 2}) {
    SCOPED_TRACE(nth);
    Fileblock* fb = Fresh();
    ASSERT_EQ(Transaction(fb, 0), kOk);
    fault_->FailNth(FaultOp::kSync, nth, EIO);
    EXPECT_EQ(Transaction(fb, 1), kErrOsOther);
    EXPECT_EQ(FirstOsCall, kOsCallFlush);
    EXPECT_EQ(FirstOsError, EIO);
    // A second fdatasync might succeed although the kernel dropped what it could not write: the
    // set must not be marked clean any more.
    EXPECT_EQ(FlushFileblock(fb), kErrDirty);
    EXPECT_EQ(CloseFileblock(fb), kErrDirty);
    dirty_opens_ = 0;
    ExpectRecoverable("failed sync " + std::to_string(nth));
    EXPECT_EQ(dirty_opens_, 1);
  }
}

TEST_F(FaultTest, FailedSyncOfTheDirtyFlagAloneIsTriedAgain) {
  Fileblock* fb = Fresh();
  ASSERT_EQ(Transaction(fb, 0), kOk);
  // A change of the index alone: the flag is the only thing written to the data file, and the
  // flush finds the disk failing before the flag is durable. Nothing else was written.
  ASSERT_EQ(InsertKey(fb, 2, 1, "KX"), kOk);
  fault_->FailNth(FaultOp::kSync, 1, EIO);
  EXPECT_EQ(FlushFileblock(fb), kErrOsOther);
  // Nothing can have been lost, so the set is not given up: the next flush writes the flag again,
  // syncs it, and the set ends clean with the change.
  ASSERT_EQ(FlushFileblock(fb), kOk);
  pending_.index2.insert(Entry("KX", 1));
  acked_ = pending_;
  ASSERT_EQ(CloseFileblock(fb), kOk);
  clean_opens_ = 0;
  ExpectRecoverable("flag sync tried again");
  EXPECT_EQ(clean_opens_, 1);
}

TEST_F(FaultTest, FailedRowGrowthTakesTheAllocationBack) {
  Fileblock* fb = Fresh();
  for (int t = 0; t < 62; ++t) ASSERT_EQ(InsertKey(fb, 1, 1, NumKey(t)), kOk);
  ASSERT_EQ(FlushFileblock(fb), kOk);
  KeyHeaderInfo before = Header(fb, 1);
  // The 63rd key splits the root; the new page needs a new row, and the disk is full.
  fault_->FailNth(FaultOp::kWrite, 2, ENOSPC);  // the first write is the dirty flag
  EXPECT_EQ(InsertKey(fb, 1, 1, NumKey(62)), kErrShortWrite);
  KeyHeaderInfo after = Header(fb, 1);
  EXPECT_EQ(after.num_pages, before.num_pages);
  EXPECT_EQ(after.key_count, 62);
  // Nothing was half done: the set goes on and ends clean.
  ASSERT_EQ(InsertKey(fb, 1, 1, NumKey(62)), kOk);
  EXPECT_EQ(Header(fb, 1).num_pages, 3);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  fb = Open("W");
  EXPECT_EQ(Entries(fb, 1).size(), 63u);
}

TEST_F(FaultTest, FailedReadsAndOpensAreReportedWithTheirOsCall) {
  Fileblock* fb = Fresh();
  ASSERT_EQ(Run(fb, 3), kOk);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  fault_->FailNth(FaultOp::kOpen, 1, EMFILE);
  EXPECT_EQ(OpenFileblock(Path("W"), false, &fb), kErrTooManyOpenFiles);
  EXPECT_EQ(FirstOsCall, kOsCallOpen);
  EXPECT_EQ(FirstOsError, EMFILE);
  fb = Open("W");
  fault_->FailNth(FaultOp::kRead, 1, EIO);
  int32_t ref = 0;
  EXPECT_EQ(LocateKey(fb, 1, ref, NumKey(1)), kErrOsOther);
  EXPECT_EQ(FirstOsCall, kOsCallRead);
  EXPECT_EQ(LocateKey(fb, 1, ref, NumKey(1)), kOk);
  EXPECT_EQ(FirstOsCall, 0) << "every operation starts afresh";
  fault_->ShortenNth(FaultOp::kRead, 1, 5);
  std::vector<uint8_t> buf(kRecLen);
  EXPECT_EQ(ReadRecord(fb, ref, buf), kErrShortRead);
  EXPECT_EQ(ReadRecord(fb, ref, buf), kOk);
}

}  // namespace
}  // namespace korvelant::engine::testing
