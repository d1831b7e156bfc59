// The B-tree: page splits, sharing with a neighbour, rotation and merge, root growth and shrink,
// duplicates, free pages, and damaged trees that must end in an error rather than a crash.
#include <algorithm>
#include <map>
#include <random>

#include "storage/engine/engine_fixture.h"
#include "storage/engine/format.h"

namespace korvelant::engine::testing {
namespace {

// Fixture over one fresh set "B" with a single index. refs_ remembers the record number each value
// was stored under, because removing a key needs both the key and its record number.
class BTree : public EngineTest {
 protected:
  // A set of 40-byte records with one unique index of key length 5; value v is a record with
  // the key NumKey(v).
  Fileblock* Build(const std::vector<int>& values) {
    // Each call makes a new set, so record numbers left from an earlier Build are dropped rather
    // than only overwritten for the values seen again.
    refs_.clear();
    Fileblock* fb = CreateOpen("B", 40, {{5, false}});
    for (int v : values) Add(fb, v);
    return fb;
  }
  void Add(Fileblock* fb, int v) {
    int32_t recno = 0;
    // An ASSERT in a void helper returns early on failure, so no key is inserted for a record that
    // was not stored.
    ASSERT_EQ(InsertRecord(fb, MakeRecord(40, v), recno), kOk);
    refs_[v] = recno;
    EXPECT_EQ(InsertKey(fb, 1, recno, NumKey(v)), kOk) << v;
  }
  void Remove(Fileblock* fb, int v) {
    // The key goes first, while its record number still names a stored record, and then the record
    // itself.
    EXPECT_EQ(RemoveKey(fb, 1, refs_[v], NumKey(v)), kOk) << v;
    EXPECT_EQ(RemoveRecord(fb, refs_[v]), kOk) << v;
  }
  StoredPage Page(Fileblock* fb, int32_t page) {
    // The set is flushed first so that the page read from the file reflects changes still held in
    // memory.
    EXPECT_EQ(FlushFileblock(fb), kOk);
    return ReadStoredPage("B", page, 5);
  }
  // Both ends are inclusive: Range(1, 63, 10) gives 10, 20, ..., 630 and Range(1, 31, 10, 1) gives
  // 11, 21, ..., 311.
  static std::vector<int> Range(int from, int to, int step, int add = 0) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i * step + add);
    return v;
  }
  std::map<int, int32_t> refs_;
};

// Keys order as unsigned bytes, a key before every longer key it begins, whatever the position
// of the first difference (the comparison works eight bytes at a time).
TEST(KeyOrder, BytesCompareUnsignedAndAPrefixComesFirst) {
  auto cmp = [](const std::string& a, const std::string& b) {
    return CompareKeys(reinterpret_cast<const uint8_t*>(a.data()), a.size(),
                       reinterpret_cast<const uint8_t*>(b.data()), b.size());
  };
  const std::string long_key(50, 'A');
  struct Case {
    std::string a, b;
    int expected;
  };
  // The cases that differ at byte index 7 or 8 sit on either side of the first eight-byte step.
  // The all-zero pair is built with an explicit length because a literal would stop at its first
  // NUL; it checks that the prefix rule holds even when every byte is zero.
  const Case cases[] = {
      {"", "", 0},
      {"", "A", -1},
      {"DL1ABC", "DL1ABC", 0},
      {"DL1ABC", "DL1ABD", -1},
      {"DL1AB", "DL1ABC", -1},
      {std::string("\x7F"), std::string("\x80"), -1},
      {std::string("ABCDEFG\x81"), std::string("ABCDEFG\x01"), 1},
      {std::string("ABCDEFGH\x90"), std::string("ABCDEFGH\x10"), 1},
      {std::string("\x01") + "BCDEFGHIJ", std::string("\x02") + "BCDEFGHI", -1},
      {std::string("\x01") + "ZZZZZZZ", std::string("\x02") + "AAAAAAA", -1},
      {std::string("\x80") + "AAAAAAA", std::string("\x7F") + "ZZZZZZZ", 1},
      {long_key, long_key, 0},
      {long_key, long_key.substr(0, 49) + "B", -1},
      {long_key.substr(0, 16), long_key, -1},
      {std::string("\0\0\0\0\0\0\0\0\0", 9), std::string("\0\0\0\0\0\0\0\0", 8), 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cmp(c.a, c.b), c.expected) << c.a << " / " << c.b;
    // Swapping the arguments must negate the result; for the equal cases -0 is 0.
    EXPECT_EQ(cmp(c.b, c.a), -c.expected) << c.b << " / " << c.a;
  }
}

// With 62 keys per page, keys 1..62 fill the single root leaf. Key 63 splits it into 1..31 on page
// 1 and 33..63 on the new page 2, and key 32 moves up into a new root on page 3.
TEST_F(BTree, SixtyThirdKeySplitsTheRootIntoTwoHalvesUnderANewRoot) {
  Fileblock* fb = Build(Range(1, 62, 1));
  EXPECT_EQ(Header(fb, 1).num_pages, 1);
  EXPECT_EQ(Page(fb, 1).items, 62);
  Add(fb, 63);
  KeyHeaderInfo h = Header(fb, 1);
  EXPECT_EQ(h.key_count, 63);
  EXPECT_EQ(h.num_pages, 3);
  EXPECT_EQ(h.root_page, 3);
  StoredPage root = Page(fb, 3);
  EXPECT_EQ(root.items, 1);
  EXPECT_EQ(root.left_child, 1);
  EXPECT_EQ(root.children, std::vector<int32_t>{2});
  EXPECT_EQ(root.keys, std::vector<std::string>{NumKey(32)});
  EXPECT_EQ(Page(fb, 1).items, 31);
  EXPECT_EQ(Page(fb, 2).items, 31);
  ExpectConsistent(fb);
}

// A full leaf first shares its items with a neighbour that has room: T = 62 + 40 + 2 = 104.
TEST_F(BTree, FullLeafSharesWithItsNeighbourInsteadOfSplitting) {
  struct Case {
    const char* name;
    std::vector<int> extra;  // fills one leaf to 62 and the other to 40
    int trigger;             // goes to the full leaf
    int left_items;
    int right_items;
  };
  // Build(Range(1, 63, 10)) leaves 10..310 on page 1, 320 in the root and 330..630 on page 2. The
  // 31 values 11..311 all fall below 320, and the 9 values 331..411 fall above it.
  std::vector<int> right_case = Range(1, 31, 10, 1);           // left leaf to 62
  for (int v : Range(33, 41, 10, 1)) right_case.push_back(v);  // right leaf to 40
  std::vector<int> left_case = Range(32, 62, 10, 1);           // right leaf to 62
  for (int v : Range(1, 9, 10, 1)) left_case.push_back(v);     // left leaf to 40
  const Case cases[] = {
      {"right neighbour", right_case, 5, 52, 51},
      {"left neighbour (full page is the last child)", left_case, 635, 51, 52},
  };
  // In the first case 5 lands in the full left leaf. In the second, 635 is above every key and
  // lands in the full last child, which has only a left neighbour. Either way 103 items are shared
  // as 52 and 51, with the extra one on the side that was full.
  for (const Case& c : cases) {
    Fileblock* fb = Build(Range(1, 63, 10));
    for (int v : c.extra) Add(fb, v);
    EXPECT_EQ(Header(fb, 1).num_pages, 3) << c.name;
    Add(fb, c.trigger);
    KeyHeaderInfo h = Header(fb, 1);
    EXPECT_EQ(h.num_pages, 3) << c.name << ": no split";
    EXPECT_EQ(h.key_count, 104) << c.name;
    EXPECT_EQ(Page(fb, 1).items, c.left_items) << c.name;
    EXPECT_EQ(Page(fb, 2).items, c.right_items) << c.name;
    EXPECT_EQ(Page(fb, 3).items, 1) << c.name;
    ExpectConsistent(fb);
    EXPECT_EQ(Entries(fb, 1).size(), 104u);
    // Closed before the next case's Build creates set B again.
    ASSERT_EQ(CloseFileblock(fb), kOk);
  }
}

// Removing 10 leaves page 1 with 30 items, one below the minimum of 31. Page 2 has exactly 31, so
// nothing can be borrowed. The two pages merge with the separator into 30 + 1 + 31 = 62 items on
// page 1, which empties the root.
TEST_F(BTree, UnderfullLeafMergesWithAMinimalNeighbourAndTheRootShrinks) {
  Fileblock* fb = Build(Range(1, 63, 10));
  Remove(fb, 10);
  KeyHeaderInfo h = Header(fb, 1);
  EXPECT_EQ(h.key_count, 62);
  EXPECT_EQ(h.root_page, 1);
  EXPECT_EQ(h.number_free_pages, 2);
  EXPECT_EQ(h.first_free_page, 3);  // the emptied root went last
  EXPECT_EQ(Page(fb, 1).items, 62);
  // Each page takes 874 bytes (6 + 62 * 14 for a capacity of 62), and page p starts at p * 874. A
  // free page keeps the number of the next free page in its first four bytes.
  std::vector<uint8_t> ix = ReadFileBytes(Path("B.IX"));
  EXPECT_EQ(GetI32(&ix[3 * 874]), 2);   // page 3 links to page 2
  EXPECT_EQ(GetI32(&ix[2 * 874]), -1);  // page 2 ends the chain
  ExpectConsistent(fb);
  // Freed pages are used again before the file grows.
  Add(fb, 10);
  Add(fb, 5);
  EXPECT_EQ(Header(fb, 1).num_pages, 3);
  EXPECT_EQ(Header(fb, 1).number_free_pages, 0);
  ExpectConsistent(fb);
}

TEST_F(BTree, UnderfullLeafTakesItemsFromARicherNeighbour) {
  std::vector<int> v = Range(1, 63, 10);
  for (int x : Range(33, 41, 10, 1)) v.push_back(x);  // right leaf 40
  Fileblock* fb = Build(v);
  // Page 1 drops to 30 items. Page 2 has 40, more than the minimum, so items rotate through the
  // root instead of the pages merging.
  Remove(fb, 20);
  // k = (40 - 31 + 1) div 2 = 5 items move over: 30 + 5 and 40 - 5.
  EXPECT_EQ(Page(fb, 1).items, 35);
  EXPECT_EQ(Page(fb, 2).items, 35);
  EXPECT_EQ(Header(fb, 1).num_pages, 3);
  ExpectConsistent(fb);
}

TEST_F(BTree, InnerKeyIsReplacedByItsPredecessor) {
  Fileblock* fb = Build(Range(1, 63, 1));
  // The separator 32 is replaced by 31, the largest key of the left leaf. That leaves the leaf
  // with 30 items and causes the merge checked below.
  Remove(fb, 32);  // the root's only key
  // Left leaf fell to 30 and merged with its neighbour: everything is one page again.
  EXPECT_EQ(Header(fb, 1).root_page, 1);
  EXPECT_EQ(Page(fb, 1).items, 62);
  std::vector<std::string> e = Entries(fb, 1);
  EXPECT_EQ(e.size(), 62u);
  // Entries read as "key/record". Positions 0..29 hold 1..30, so position 30 is 31 and position 31
  // is 33, with 32 gone.
  EXPECT_EQ(e[30], NumKey(31) + "/" + std::to_string(refs_[31]));
  EXPECT_EQ(e[31], NumKey(33) + "/" + std::to_string(refs_[33]));
  ExpectConsistent(fb);
}

TEST_F(BTree, GrowsAndShrinksThroughSeveralLevelsReusingFreedPages) {
  // A single index that allows duplicates, with key length 14; the 7-byte keys below leave part of
  // that length unused.
  Fileblock* fb = CreateOpen("B", 40, {{14, true}});
  std::vector<int32_t> recs = AddRecords(fb, 6000, 40);
  std::vector<int> order(6000);
  for (int i = 0; i < 6000; ++i) order[static_cast<size_t>(i)] = i;
  // A fixed seed keeps the insert and removal orders, and so the tree shapes, the same on every
  // run.
  std::mt19937 rng(7);
  std::shuffle(order.begin(), order.end(), rng);
  auto key = [](int i) { return "K" + NumKey(i % 1500, 6); };  // four records per key
  for (int i : order) ASSERT_EQ(InsertKey(fb, 1, recs[static_cast<size_t>(i)], key(i)), kOk);
  KeyHeaderInfo full = Header(fb, 1);
  EXPECT_EQ(full.key_count, 6000);
  ExpectConsistent(fb);
  std::shuffle(order.begin(), order.end(), rng);
  for (size_t n = 0; n < order.size(); ++n) {
    int i = order[n];
    ASSERT_EQ(RemoveKey(fb, 1, recs[static_cast<size_t>(i)], key(i)), kOk);
    // After 3001 removals, the records whose keys are gone are deleted and then stored again under
    // new record numbers. recs is updated so that the later re-insert uses numbers that exist.
    if (n == 3000) {
      // Half the records still have keys; the others are removed so the check can vouch.
      for (size_t m = 0; m <= n; ++m)
        ASSERT_EQ(RemoveRecord(fb, recs[static_cast<size_t>(order[m])]), kOk);
      ExpectConsistent(fb);
      for (size_t m = 0; m <= n; ++m) {
        int32_t r = 0;
        ASSERT_EQ(InsertRecord(fb, MakeRecord(40, order[m]), r), kOk);
        recs[static_cast<size_t>(order[m])] = r;
      }
    }
  }
  KeyHeaderInfo empty = Header(fb, 1);
  EXPECT_EQ(empty.key_count, 0);
  // Root page 0 marks an empty index, and every page the tree used is now on the free chain.
  EXPECT_EQ(empty.root_page, 0);
  EXPECT_EQ(empty.number_free_pages, empty.num_pages);
  // Re-inserting in record order must take its pages from the free chain and end at the same page
  // count as the full tree.
  for (int i = 0; i < 6000; ++i)
    ASSERT_EQ(InsertKey(fb, 1, recs[static_cast<size_t>(i)], key(i)), kOk);
  EXPECT_EQ(Header(fb, 1).num_pages, full.num_pages) << "freed pages are reused";
  ASSERT_EQ(CloseFileblock(fb), kOk);
  // Reopening checks the tree as written to the file, not the pages held in memory.
  fb = Open("B");
  ExpectConsistent(fb);
  EXPECT_EQ(Entries(fb, 1).size(), 6000u);
}

TEST_F(BTree, KeyRulesOfUniqueAndDuplicateIndexes) {
  // Index 1 allows no duplicates and index 2 does. Records 1..12 exist, so any of those numbers
  // can be referenced.
  Fileblock* fb = CreateOpen("B", 40, {{5, false}, {5, true}});
  AddRecords(fb, 12, 40);
  struct Case {
    const char* what;
    int index;
    bool insert;
    int32_t ref;
    std::string key;
    int error;
  };
  // The cases run in order and build on each other: index 1 ends with only the empty key for
  // record 5, and index 2 with only ABC for record 4.
  const Case cases[] = {
      {"new key", 1, true, 9, "ABC", kOk},
      {"same key, other record, unique index", 1, true, 4, "ABC", kErrKeyNotAdded},
      {"key longer than the key length", 1, true, 5, "ABCDEF", kErrKeyTooLong},
      {"empty key", 1, true, 5, "", kOk},
      {"duplicate key, other record", 2, true, 9, "ABC", kOk},
      {"duplicate key, second record", 2, true, 4, "ABC", kOk},
      {"exact pair again", 2, true, 4, "ABC", kErrKeyNotAdded},
      {"remove a missing pair", 2, false, 7, "ABC", kErrDeleteKeyNotFound},
      {"remove a missing key", 1, false, 9, "XYZ", kErrDeleteKeyNotFound},
      {"unique index: the record number takes no part", 1, false, 12, "ABC", kOk},
      {"remove the exact pair", 2, false, 9, "ABC", kOk},
  };
  for (const Case& c : cases) {
    int e = c.insert ? InsertKey(fb, c.index, c.ref, c.key) : RemoveKey(fb, c.index, c.ref, c.key);
    EXPECT_EQ(e, c.error) << c.what;
    // The globals EngineError and EngineOk must mirror the result of the last call.
    EXPECT_EQ(EngineError, c.error) << c.what;
    EXPECT_EQ(EngineOk, c.error == kOk) << c.what;
  }
  EXPECT_EQ(Entries(fb, 1), std::vector<std::string>{"/5"});
  EXPECT_EQ(Entries(fb, 2), std::vector<std::string>{"ABC/4"});
}

TEST_F(BTree, KeysSortBytewiseUnsignedShorterFirstAndDuplicatesByRecord) {
  Fileblock* fb = CreateOpen("B", 40, {{5, true}});
  AddRecords(fb, 12, 40);
  // The keys are inserted out of order. The expected list puts the empty key first, ABC of record
  // 7 before ABC of record 12, and 0xC4 after Z because bytes compare unsigned.
  const std::pair<std::string, int32_t> in[] = {{"ABC", 12}, {"\xC4", 1}, {"Z", 2}, {"AB", 3},
                                                {"AA", 4},   {"ABC", 7},  {"", 5}};
  for (const auto& [k, r] : in) ASSERT_EQ(InsertKey(fb, 1, r, k), kOk);
  EXPECT_EQ(Entries(fb, 1),
            (std::vector<std::string>{"/5", "AA/4", "AB/3", "ABC/7", "ABC/12", "Z/2", "\xC4/1"}));
}

class DamagedTree : public BTree {
 protected:
  // 63 keys: root page 3 over leaves 1 and 2, written and closed.
  void SetUp() override {
    BTree::SetUp();
    Fileblock* fb = Build(Range(1, 63, 1));
    ASSERT_EQ(CloseFileblock(fb), kOk);
  }
  // Byte offset of a page in B.IX, at 874 bytes per page as for a capacity of 62.
  uint64_t PageAt(int32_t page) const { return static_cast<uint64_t>(page) * 874; }
};

TEST_F(DamagedTree, DamagedPagesEndInAnErrorNotACrash) {
  std::vector<uint8_t> ix = ReadFileBytes(Path("B.IX"));
  std::vector<uint8_t> dat = ReadFileBytes(Path("B.DAT"));
  struct Case {
    const char* what;
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  // Item counts are two little-endian bytes at the start of a page; 63 is one above the capacity.
  std::vector<uint8_t> count0 = {0, 0}, count63 = {63, 0};
  // Offsets within a page: the count at 0, the leftmost child at 2, and items from 6, where an
  // item's child sits at offset 4 and its key length byte at offset 8. Child 3 in the root points
  // back at the root itself.
  const Case cases[] = {
      {"root with no items", PageAt(3), count0},
      {"root with 63 items", PageAt(3), count63},
      {"child beyond NumPages", PageAt(3) + 2, I32Bytes(9)},
      {"negative child", PageAt(3) + 6 + 4, I32Bytes(-3)},
      {"leaf item with a child", PageAt(1) + 6 + 4, I32Bytes(2)},
      {"key length above the index's", PageAt(2) + 6 + 8, {6}},
      {"child cycle back to the root", PageAt(3) + 6 + 4, I32Bytes(3)},
  };
  for (const Case& c : cases) {
    // Both files are restored from the copies read above, so each case carries only its own
    // damage.
    WriteFileBytes(Path("B.IX"), ix);
    WriteFileBytes(Path("B.DAT"), dat);
    Corrupt(Path("B.IX"), c.offset, c.bytes);
    Fileblock* fb = Open("B");
    ASSERT_NE(fb, nullptr) << c.what;
    int32_t ref = 0;
    std::string key = NumKey(60);
    // A seek into the damaged tree may fail or succeed, so its result is only collected.
    int seek = SeekKey(fb, 1, ref, key);
    // Walking the whole index in both directions ends, one way or the other.
    int e = kOk;
    int steps = 0;
    ASSERT_EQ(ResetCursor(fb, 1), kOk);
    while ((e = StepNext(fb, 1, ref, key)) == kOk && steps < 1000) ++steps;
    EXPECT_LT(steps, 1000) << c.what;
    steps = 0;
    while ((e = StepPrevious(fb, 1, ref, key)) == kOk && steps < 1000) ++steps;
    EXPECT_LT(steps, 1000) << c.what;
    int ins = InsertKey(fb, 1, 1, NumKey(100));
    int rem = RemoveKey(fb, 1, 1, NumKey(1));
    // At least one of the operations must have noticed the damage and reported kErrShortRead.
    EXPECT_TRUE(seek == kErrShortRead || ins == kErrShortRead || rem == kErrShortRead ||
                e == kErrShortRead)
        << c.what;
    std::vector<std::string> faults;
    // The check itself succeeds and reports the damage as faults rather than as an error.
    EXPECT_EQ(CheckFileblock(fb, faults), kOk);
    EXPECT_FALSE(faults.empty()) << c.what;
    (void)CloseFileblock(fb);
  }
}

TEST_F(DamagedTree, DamagedFreeChainsFailAllocationAndChangeNothing) {
  // Data: record 2 removed, its link then overwritten with 0.
  Fileblock* fb = Open("B");
  // Removing key 1 leaves page 1 with 30 items beside a minimal page 2, the same merge as in the
  // earlier test.
  ASSERT_EQ(RemoveKey(fb, 1, 1, NumKey(1)), kOk);  // the leaves merge: pages 2 and 3 freed
  ASSERT_EQ(RemoveKey(fb, 1, 2, NumKey(2)), kOk);
  // Record 2 is removed so that the data free chain is not empty.
  ASSERT_EQ(RemoveRecord(fb, 2), kOk);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  Corrupt(Path("B.DAT"), 2 * 40, I32Bytes(0));
  // Page 3 heads the free page chain after the merge. Its link now names page 77, beyond the three
  // pages of the file.
  Corrupt(Path("B.IX"), PageAt(3), I32Bytes(77));  // head of the free page chain
  fb = Open("B");
  ASSERT_NE(fb, nullptr);
  DataHeaderInfo before = Header(fb);
  KeyHeaderInfo kbefore = Header(fb, 1);
  int32_t recno = 0;
  // Taking a record slot from the damaged chain fails, and the header counts must stay exactly as
  // before.
  EXPECT_EQ(InsertRecord(fb, MakeRecord(40, 1), recno), kErrFreeChain);
  DataHeaderInfo after = Header(fb);
  EXPECT_EQ(after.first_free, before.first_free);
  EXPECT_EQ(after.number_free, before.number_free);
  EXPECT_EQ(after.num_recs, before.num_recs);
  // Filling the one page up to the split needs a new page from the damaged chain.
  int e = kOk;
  // Page 1 holds 61 keys after the two removals, so the second insert overflows it; the loop stops
  // at the first error.
  for (int v = 100; v < 200 && e == kOk; ++v) e = InsertKey(fb, 1, 1, NumKey(v));
  EXPECT_EQ(e, kErrFreeChain);
  EXPECT_EQ(Header(fb, 1).first_free_page, kbefore.first_free_page);
  EXPECT_EQ(Header(fb, 1).number_free_pages, kbefore.number_free_pages);
  (void)CloseFileblock(fb);
}

}  // namespace
}  // namespace korvelant::engine::testing

namespace korvelant::engine::testing {
namespace {

// Another program may have written indexes with fewer items per page; the same rules apply with
// N = capacity div 2, also for an odd capacity.
TEST_F(BTree, SmallerPageCapacitiesOfOtherProgramsWorkAlike) {
  // With div 2, capacity 2 gives N = 1 and capacity 9 gives N = 4. Each capacity gets its own
  // fresh set S.
  for (uint16_t capacity : {10, 9, 2}) {
    ASSERT_EQ(CreateFileblock(Path("S"), 40, std::vector<KeyDefinition>{{5, true}}), kOk);
    std::vector<uint8_t> cap(2);
    PutU16(cap.data(), capacity);
    // The index header is rewritten in place: the page size at offset 12 becomes 6 + capacity *
    // 14, and the capacity is the 16-bit field at offset 26.
    Corrupt(Path("S.IX"), 12, I32Bytes(6 + capacity * 14));
    Corrupt(Path("S.IX"), 26, cap);
    Fileblock* fb = Open("S");
    ASSERT_NE(fb, nullptr);
    ASSERT_EQ(Header(fb, 1).page_capacity, capacity);
    std::vector<int32_t> recs = AddRecords(fb, 600, 40);
    std::mt19937 rng(capacity);
    std::vector<int> order(600);
    for (int i = 0; i < 600; ++i) order[static_cast<size_t>(i)] = i;
    std::shuffle(order.begin(), order.end(), rng);
    for (int i : order) {
      // i % 97 gives 97 distinct keys shared by six or seven records each, so duplicates spread
      // over many pages.
      ASSERT_EQ(InsertKey(fb, 1, recs[static_cast<size_t>(i)], NumKey(i % 97)), kOk);
    }
    ExpectConsistent(fb);
    std::shuffle(order.begin(), order.end(), rng);
    // Removing 450 of the 600 keys along with their records drives pages through rotation and
    // merging, leaving 150 entries.
    for (size_t n = 0; n < 450; ++n) {
      int i = order[n];
      ASSERT_EQ(RemoveKey(fb, 1, recs[static_cast<size_t>(i)], NumKey(i % 97)), kOk);
      ASSERT_EQ(RemoveRecord(fb, recs[static_cast<size_t>(i)]), kOk);
    }
    ExpectConsistent(fb);
    EXPECT_EQ(Entries(fb, 1).size(), 150u);
    ASSERT_EQ(CloseFileblock(fb), kOk);
    // Erased so that the next capacity creates S from nothing.
    ASSERT_EQ(EraseFileblock(Path("S")), kOk);
  }
}

}  // namespace
}  // namespace korvelant::engine::testing
