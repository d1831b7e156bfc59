// Building the indexes of a fresh set in one pass: the trees must be sound B-trees of the format
// (the structure check passes, no page but a root under half full, leaves at one depth), hold
// exactly the entries that inserting them one by one gives, in the same order, and go on working
// under ordinary inserts and deletes and across close and reopen. Wrong input is refused before
// anything is written; a failed write leaves a set that the next open sends to a rebuild.
#include <cerrno>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "storage/engine/engine_fixture.h"
#include "storage/engine/fault_file.h"

namespace korvelant::engine::testing {
namespace {

constexpr int kRecLen = 40;
// Index 1: unique, 5-byte numbers. Index 2: duplicates, 2 bytes (few distinct values). Index 3:
// unique, 50-byte keys (the longest item stride, so the fewest rows per page).
const std::vector<KeyDefinition> kKeys = {{5, false}, {2, true}, {50, false}};

std::string DupKey(int v) {
  return "D" + std::string(1, static_cast<char>('A' + (v * 7) % 13));
}
std::string LongKey(int v) {
  return std::string(40, 'L') + NumKey(v, 10);
}
std::string KeyOf(int index, int v) {
  return index == 1 ? NumKey(v) : (index == 2 ? DupKey(v) : LongKey(v));
}

class BulkLoad : public EngineTest {
 protected:
  // Record r (1..n) holds value r * 3 (so that later inserts can go between).
  static int ValueOf(int32_t recno) { return recno * 3; }

  // The entries of each index for records 1..n, sorted as the index orders them.
  struct Sorted {
    std::vector<std::pair<std::string, int32_t>> by_index[4];
    std::vector<BulkKey> span_of[4];
  };
  static std::unique_ptr<Sorted> SortedEntries(int n) {
    auto s = std::make_unique<Sorted>();
    for (int k = 1; k <= 3; ++k) {
      auto& v = s->by_index[k];
      for (int32_t r = 1; r <= n; ++r) v.emplace_back(KeyOf(k, ValueOf(r)), r);
      std::sort(v.begin(), v.end());
      for (const auto& [key, r] : v) s->span_of[k].push_back({r, key});
    }
    return s;
  }

  static BulkKeySource SourceOf(const Sorted& s) {
    return [&s](int k, std::span<const BulkKey>& out) {
      out = s.span_of[k];
      return 0;
    };
  }

  // A set of n records whose indexes are bulk-built.
  Fileblock* BulkBuilt(const std::string& name, int n) {
    Fileblock* fb = CreateOpen(name, kRecLen, kKeys);
    AddRecords(fb, n, kRecLen);
    auto sorted = SortedEntries(n);
    EXPECT_EQ(BulkLoadKeys(fb, SourceOf(*sorted)), kOk) << n;
    return fb;
  }

  // The same set with every key inserted one by one, in a shuffled order.
  Fileblock* InsertBuilt(const std::string& name, int n) {
    Fileblock* fb = CreateOpen(name, kRecLen, kKeys);
    AddRecords(fb, n, kRecLen);
    std::vector<int32_t> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int32_t r : order) {
      for (int k = 1; k <= 3; ++k) EXPECT_EQ(InsertKey(fb, k, r, KeyOf(k, ValueOf(r))), kOk);
    }
    return fb;
  }

  // Every key is found by the look-ups of the normal reads.
  static void ExpectFindable(Fileblock* fb, int n) {
    for (int32_t r = 1; r <= n; ++r) {
      int32_t found = 0;
      ASSERT_EQ(LocateKey(fb, 1, found, NumKey(ValueOf(r))), kOk) << r;
      EXPECT_EQ(found, r);
      ASSERT_EQ(LocateKey(fb, 3, found, LongKey(ValueOf(r))), kOk) << r;
      EXPECT_EQ(found, r);
      bool present = false;
      ASSERT_EQ(HasKey(fb, 2, r, DupKey(ValueOf(r)), present), kOk) << r;
      EXPECT_TRUE(present) << r;
    }
    int32_t found = 0;
    EXPECT_EQ(LocateKey(fb, 1, found, NumKey(ValueOf(n) + 1)), kErrKeyNotFound);
  }
};

// Sizes around the shapes of the tree: empty, one leaf, a full leaf, the first two-level tree,
// a full two-level tree (62 + 63 * 62 = 3968 entries) and the first three-level one.
TEST_F(BulkLoad, TreesMatchInsertedOnesAndPassTheCheck) {
  for (int n : {0, 1, 2, 61, 62, 63, 64, 95, 125, 126, 1000, 3968, 3969, 3970, 9000}) {
    SCOPED_TRACE(n);
    const std::string a = "A" + std::to_string(n), b = "B" + std::to_string(n);
    Fileblock* bulk = BulkBuilt(a, n);
    Fileblock* inserted = InsertBuilt(b, n);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(Entries(bulk, k), Entries(inserted, k)) << "index " << k;
      EXPECT_EQ(Header(bulk, k).key_count, n);
    }
    ExpectConsistent(bulk);
    ExpectFindable(bulk, n);
    // Duplicates: a look-up gives the smallest record number of the key, as after inserts.
    if (n > 0) {
      int32_t from_bulk = 0, from_inserts = 0;
      ASSERT_EQ(LocateKey(bulk, 2, from_bulk, DupKey(ValueOf(1))), kOk);
      ASSERT_EQ(LocateKey(inserted, 2, from_inserts, DupKey(ValueOf(1))), kOk);
      EXPECT_EQ(from_bulk, from_inserts);
    }
    // Fuller pages than inserts leave, never more of them.
    for (int k = 1; k <= 3; ++k) EXPECT_LE(Header(bulk, k).num_pages, Header(inserted, k).num_pages);
    ASSERT_EQ(CloseFileblock(bulk), kOk);
    ASSERT_EQ(CloseFileblock(inserted), kOk);
    EXPECT_EQ(UnderfilledPages(a), 0);
    // The closed set is clean and opens without a rebuild, with the same trees.
    bulk = Open(a);
    ASSERT_NE(bulk, nullptr);
    ExpectConsistent(bulk);
    ExpectFindable(bulk, n);
    ASSERT_EQ(CloseFileblock(bulk), kOk);
  }
}

// Backwards walks meet the same entries as forward ones.
TEST_F(BulkLoad, StepsBackwardOverEveryEntry) {
  Fileblock* fb = BulkBuilt("S", 5000);
  auto sorted = SortedEntries(5000);
  for (int k = 1; k <= 3; ++k) {
    ASSERT_EQ(ResetCursor(fb, k), kOk);
    int32_t ref = 0;
    std::string key;
    size_t i = sorted->by_index[k].size();
    while (StepPrevious(fb, k, ref, key) == kOk) {
      ASSERT_GT(i, 0u);
      --i;
      EXPECT_EQ(key, sorted->by_index[k][i].first);
      EXPECT_EQ(ref, sorted->by_index[k][i].second);
    }
    EXPECT_EQ(i, 0u) << "index " << k;
  }
  ASSERT_EQ(CloseFileblock(fb), kOk);
}

// The live log goes on after its indexes were bulk-built: inserts into full pages (sharing and
// splitting), deletes down to underfull pages (rotation and merging), against a model.
TEST_F(BulkLoad, OrdinaryInsertsAndDeletesFollow) {
  const int n = 4000;
  Fileblock* fb = BulkBuilt("L", n);
  std::map<int32_t, int> live;  // record -> value
  for (int32_t r = 1; r <= n; ++r) live[r] = ValueOf(r);
  std::mt19937 rng(11);
  for (int step = 0; step < 6000; ++step) {
    if (rng() % 3 != 0 || live.size() < 10) {
      // A value between the bulk ones (not a multiple of 3), unique by construction.
      const int v = 3 * static_cast<int>(rng() % (n + 500)) + 1 + step % 2;
      if (std::any_of(live.begin(), live.end(), [v](const auto& e) { return e.second == v; }))
        continue;
      int32_t recno = 0;
      ASSERT_EQ(InsertRecord(fb, MakeRecord(kRecLen, v), recno), kOk);
      for (int k = 1; k <= 3; ++k) ASSERT_EQ(InsertKey(fb, k, recno, KeyOf(k, v)), kOk) << v;
      live[recno] = v;
    } else {
      auto it = live.begin();
      std::advance(it, static_cast<long>(rng() % live.size()));
      for (int k = 1; k <= 3; ++k)
        ASSERT_EQ(RemoveKey(fb, k, it->first, KeyOf(k, it->second)), kOk) << it->second;
      ASSERT_EQ(RemoveRecord(fb, it->first), kOk);
      live.erase(it);
    }
  }
  for (int k = 1; k <= 3; ++k) {
    std::vector<std::pair<std::string, int32_t>> model;
    for (const auto& [r, v] : live) model.emplace_back(KeyOf(k, v), r);
    std::sort(model.begin(), model.end());
    std::vector<std::string> expected;
    for (const auto& [key, r] : model) expected.push_back(key + "/" + std::to_string(r));
    EXPECT_EQ(Entries(fb, k), expected) << "index " << k;
  }
  ExpectConsistent(fb);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  EXPECT_EQ(UnderfilledPages("L"), 0);
}

// Input the index could not hold as given is refused before anything is written.
TEST_F(BulkLoad, RefusesWrongInputWithoutWriting) {
  const std::string k5a = "00001", k5b = "00002", too_long(6, 'X');
  struct Case {
    const char* what;
    std::vector<BulkKey> unique;  // index 1
    std::vector<BulkKey> dups;    // index 2
    int expected;
  };
  const Case cases[] = {
      {"keys out of order", {{1, k5b}, {2, k5a}}, {}, kErrKeyNotAdded},
      {"same key twice in a unique index", {{1, k5a}, {2, k5a}}, {}, kErrKeyNotAdded},
      {"duplicates out of record order", {}, {{2, "DA"}, {1, "DA"}}, kErrKeyNotAdded},
      {"the same entry twice", {}, {{1, "DA"}, {1, "DA"}}, kErrKeyNotAdded},
      {"key longer than the key length", {{1, k5a}, {2, too_long}}, {}, kErrKeyTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fileblock* fb = CreateOpen("R", kRecLen, kKeys);
    AddRecords(fb, 2, kRecLen);
    ASSERT_EQ(FlushFileblock(fb), kOk);
    const auto ix_before = ReadFileBytes(Path("R.IX"));
    auto source = [&c](int k, std::span<const BulkKey>& out) {
      out = k == 1 ? std::span<const BulkKey>(c.unique)
                   : (k == 2 ? std::span<const BulkKey>(c.dups) : std::span<const BulkKey>());
      return 0;
    };
    EXPECT_EQ(BulkLoadKeys(fb, source), c.expected);
    EXPECT_EQ(EngineError, c.expected);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(Header(fb, k).key_count, 0);
      EXPECT_EQ(Header(fb, k).num_pages, 0);
    }
    EXPECT_EQ(Header(fb).dirty_flag, 0);  // nothing started a change
    ASSERT_EQ(CloseFileblock(fb), kOk);
    EXPECT_EQ(ReadFileBytes(Path("R.IX")), ix_before);
  }
}

// Only a set whose indexes never held a page is built this way; the source's own error ends the
// load; a read-only set refuses it.
TEST_F(BulkLoad, OnlyFreshSetsAndTheSourcesError) {
  Fileblock* fb = CreateOpen("F", kRecLen, kKeys);
  AddRecords(fb, 3, kRecLen);
  auto sorted = SortedEntries(3);
  EXPECT_EQ(BulkLoadKeys(fb, [](int, std::span<const BulkKey>&) { return 4711; }), 4711);
  EXPECT_EQ(Header(fb, 1).num_pages, 0);
  ASSERT_EQ(BulkLoadKeys(fb, SourceOf(*sorted)), kOk);
  EXPECT_EQ(BulkLoadKeys(fb, SourceOf(*sorted)), kErrKeyNotAdded);  // a second time
  ASSERT_EQ(CloseFileblock(fb), kOk);

  // A key inserted and removed again leaves a page behind in the free chain: not fresh.
  fb = CreateOpen("G", kRecLen, kKeys);
  AddRecords(fb, 3, kRecLen);
  ASSERT_EQ(InsertKey(fb, 3, 1, LongKey(3)), kOk);
  ASSERT_EQ(RemoveKey(fb, 3, 1, LongKey(3)), kOk);
  EXPECT_EQ(BulkLoadKeys(fb, SourceOf(*sorted)), kErrKeyNotAdded);
  ASSERT_EQ(CloseFileblock(fb), kOk);

  Fileblock* ro = nullptr;
  ASSERT_EQ(OpenFileblock(Path("G"), true, &ro), kOk);
  EXPECT_EQ(BulkLoadKeys(ro, SourceOf(*sorted)), kErrReadOnly);
  ASSERT_EQ(CloseFileblock(ro), kOk);
}

class BulkLoadFaults : public BulkLoad {
 protected:
  OsFileSystem* Layer() override {
    fault_ = std::make_unique<FaultFileSystem>(PosixFileSystem());
    fault_->SkipDiskSync(true);
    return fault_.get();
  }
  std::unique_ptr<FaultFileSystem> fault_;
};

// A write of the index file that fails half-way: the headers stay as they were, and the set is
// never marked clean again, so its next open sends it to a rebuild from the data file.
TEST_F(BulkLoadFaults, AFailedWriteLeavesTheSetToARebuild) {
  Fileblock* fb = CreateOpen("W", kRecLen, kKeys);
  AddRecords(fb, 9000, kRecLen);
  auto sorted = SortedEntries(9000);
  ASSERT_EQ(FlushFileblock(fb), kOk);
  // Write 1 marks the set changed, write 2 is the first piece of the index file.
  fault_->FailNth(FaultOp::kWrite, 2, EIO);
  EXPECT_EQ(BulkLoadKeys(fb, SourceOf(*sorted)), kErrOsOther);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Header(fb, k).key_count, 0);
  EXPECT_EQ(CloseFileblock(fb), kErrDirty);
  Fileblock* again = nullptr;
  EXPECT_EQ(OpenFileblock(Path("W"), false, &again), kErrDirty);
}

}  // namespace
}  // namespace korvelant::engine::testing

namespace korvelant::engine::testing {
namespace {

// A privately built set: created without a sync of its names (its two files are synced empty)
// and filled without a sync, made durable by its close with one sync of each file, and then an
// ordinary clean set.
TEST_F(BulkLoadFaults, APrivateBuildSyncsEachFileOnceAtItsClose) {
  for (int n : {0, 5, 3000}) {
    SCOPED_TRACE(n);
    const int64_t syncs_before = fault_->syncs() + 2;
    const int64_t directory_syncs = fault_->calls(FaultOp::kSyncDir);
    ASSERT_EQ(CreateFileblock(Path("P"), kRecLen, kKeys, CreateOptions{.private_build = true}),
              kOk);
    EXPECT_EQ(fault_->calls(FaultOp::kSyncDir), directory_syncs);
    Fileblock* fb = nullptr;
    ASSERT_EQ(OpenFileblock(Path("P"), OpenOptions{.private_build = true}, &fb), kOk);
    AddRecords(fb, n, kRecLen);
    auto sorted = SortedEntries(n);
    ASSERT_EQ(BulkLoadKeys(fb, SourceOf(*sorted)), kOk);
    EXPECT_EQ(fault_->syncs(), syncs_before);
    ASSERT_EQ(CloseFileblock(fb), kOk);
    // An empty set was complete when it was created.
    EXPECT_EQ(fault_->syncs(), syncs_before + (n == 0 ? 0 : 2));
    fb = Open("P");
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(Header(fb).dirty_flag, 0);
    ExpectConsistent(fb);
    ExpectFindable(fb, n);
    int32_t in_use = 0;
    ASSERT_EQ(RecordsInUse(fb, in_use), kOk);
    EXPECT_EQ(in_use, n);
    ASSERT_EQ(CloseFileblock(fb), kOk);
  }
}

}  // namespace
}  // namespace korvelant::engine::testing
