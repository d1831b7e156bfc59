// Look-ups and the cursor: locate, seek, stepping with its restart after the end, the rebuild
// after changes, and the position functions.
#include <limits>

#include "storage/engine/engine_fixture.h"

namespace korvelant::engine::testing {
namespace {

class Cursor : public EngineTest {
 protected:
  // Index 1: unique, key length 5; index 2: duplicates, key length 5. Keys NumKey(v) for v in
  // `values` (index 1) and the same keys on record numbers v (index 2).
  Fileblock* Build(int n, int step = 1) {
    Fileblock* fb = CreateOpen("C", 24, {{5, false}, {5, true}});
    AddRecords(fb, n * step + 1, 24);
    for (int i = 1; i <= n; ++i) {
      EXPECT_EQ(InsertKey(fb, 1, i * step, NumKey(i * step)), kOk);
      EXPECT_EQ(InsertKey(fb, 2, i * step, NumKey(i * step)), kOk);
    }
    return fb;
  }
  static std::string Step(Fileblock* fb, int ix, bool forward, int32_t& ref, std::string& key) {
    int e = forward ? StepNext(fb, ix, ref, key) : StepPrevious(fb, ix, ref, key);
    return e ? "error " + std::to_string(e) : key + "/" + std::to_string(ref);
  }
};

TEST_F(Cursor, EmptyIndexReportsTheEndEveryTime) {
  Fileblock* fb = CreateOpen("C", 24, {{5, false}});
  int32_t ref = 0;
  std::string key;
  EXPECT_EQ(StepNext(fb, 1, ref, key), kErrEndOfIndex);
  EXPECT_EQ(StepNext(fb, 1, ref, key), kErrEndOfIndex);
  EXPECT_EQ(StepPrevious(fb, 1, ref, key), kErrStartOfIndex);
  EXPECT_EQ(SeekKey(fb, 1, ref, key), kErrNoKeyAtOrAfter);
  EXPECT_EQ(SeekKeyOrLast(fb, 1, ref, key), kErrNoKeyAtOrAfter);
  EXPECT_EQ(LocateKey(fb, 1, ref, "A"), kErrKeyNotFound);
  uint16_t pos = 0;
  EXPECT_EQ(EstimatePosition(fb, 1, 0, "A", 100, pos), kErrEstimateEmpty);
  EXPECT_EQ(KeyAtPosition(fb, 1, 0, 100, ref, key), kErrPositionEmpty);
}

TEST_F(Cursor, AfterTheEndTheNextStepStartsAgain) {
  Fileblock* fb = Build(200);  // a root over several leaves
  for (bool forward : {true, false}) {
    ASSERT_EQ(ResetCursor(fb, 1), kOk);
    int32_t ref = 0;
    std::string key;
    int n = 0;
    std::string first = Step(fb, 1, forward, ref, key);
    while (Step(fb, 1, forward, ref, key).rfind("error", 0) != 0) ++n;
    EXPECT_EQ(n, 199);
    EXPECT_EQ(EngineError, forward ? kErrEndOfIndex : kErrStartOfIndex);
    EXPECT_EQ(Step(fb, 1, forward, ref, key), first);
    EXPECT_EQ(first, forward ? NumKey(1) + "/1" : NumKey(200) + "/200");
  }
}

TEST_F(Cursor, StepsContinueAcrossChangesFromTheCallersLastEntry) {
  Fileblock* fb = Build(100, 2);  // even keys 2..200
  for (int ix : {1, 2}) {
    int32_t ref = 0;
    std::string key = NumKey(50);
    ASSERT_EQ(SeekKey(fb, ix, ref, key), kOk);
    ASSERT_EQ(ref, 50);
    // Changes invalidate the cursor; it is found again from the pair the caller holds.
    ASSERT_EQ(InsertKey(fb, ix, 51, NumKey(51)), kOk);
    EXPECT_EQ(Step(fb, ix, true, ref, key), NumKey(51) + "/51");
    ASSERT_EQ(RemoveKey(fb, ix, 51, NumKey(51)), kOk);
    // The entry the caller stands on is gone: the steps give its neighbours.
    EXPECT_EQ(Step(fb, ix, true, ref, key), NumKey(52) + "/52");
    ref = 51;
    key = NumKey(51);
    ASSERT_EQ(InsertKey(fb, ix, 49, NumKey(49)), kOk);
    EXPECT_EQ(Step(fb, ix, false, ref, key), NumKey(50) + "/50");
    ASSERT_EQ(RemoveKey(fb, ix, 49, NumKey(49)), kOk);
    ref = 49;
    key = NumKey(49);
    EXPECT_EQ(Step(fb, ix, false, ref, key), NumKey(48) + "/48");
    EXPECT_EQ(Step(fb, ix, true, ref, key), NumKey(50) + "/50");
  }
}

TEST_F(Cursor, LocateFindsTheSmallestRecordOfADuplicateKey) {
  Fileblock* fb = CreateOpen("C", 24, {{5, true}});
  AddRecords(fb, 12, 24);
  ASSERT_EQ(InsertKey(fb, 1, 9, "ABC"), kOk);
  ASSERT_EQ(InsertKey(fb, 1, 4, "ABC"), kOk);
  ASSERT_EQ(InsertKey(fb, 1, 2, "ABD"), kOk);
  int32_t ref = 0;
  ASSERT_EQ(LocateKey(fb, 1, ref, "ABC"), kOk);
  EXPECT_EQ(ref, 4);
  std::string key = "ABC";
  EXPECT_EQ(Step(fb, 1, true, ref, key), "ABC/9");
  EXPECT_EQ(LocateKey(fb, 1, ref, "AB"), kErrKeyNotFound);
  // After a miss the cursor stands before the next greater key.
  EXPECT_EQ(Step(fb, 1, true, ref, key), "ABC/4");
  EXPECT_EQ(LocateKey(fb, 1, ref, "ABCD"), kErrKeyNotFound);
  EXPECT_EQ(Step(fb, 1, true, ref, key), "ABD/2");
  bool present = false;
  ASSERT_EQ(HasKey(fb, 1, 0, "ABC", present), kOk);
  EXPECT_TRUE(present);
  ASSERT_EQ(HasKey(fb, 1, 9, "ABC", present), kOk);
  EXPECT_TRUE(present);
  ASSERT_EQ(HasKey(fb, 1, 7, "ABC", present), kOk);
  EXPECT_FALSE(present);
  ASSERT_EQ(HasKey(fb, 1, 0, "AB", present), kOk);
  EXPECT_FALSE(present);
  // HasKey leaves the cursor where it was.
  EXPECT_EQ(Step(fb, 1, false, ref, key), "ABC/9");
}

TEST_F(Cursor, SeekAndLocateKeyRefFindNeighboursOfMissingKeys) {
  Fileblock* fb = Build(100, 10);  // keys 10, 20, .., 1000
  struct Case {
    const char* what;
    std::string key;
    int32_t ref;
    int direction;  // 9 = SeekKey, 8 = SeekKeyOrLast, else LocateKeyRef
    std::string expected;
  };
  const Case cases[] = {
      {"seek exact", NumKey(500), 0, 9, NumKey(500) + "/500"},
      {"seek between", NumKey(505), 0, 9, NumKey(510) + "/510"},
      {"seek before all", "", 0, 9, NumKey(10) + "/10"},
      {"seek after all", NumKey(1001), 0, 9, "error 10210"},
      {"seek or last after all", NumKey(1001), 0, 8, NumKey(1000) + "/1000"},
      {"seek a longer key", NumKey(500) + "X", 0, 9, NumKey(510) + "/510"},
      {"pair exact", NumKey(500), 500, 0, NumKey(500) + "/500"},
      {"pair absent, forward", NumKey(505), 0, 1, NumKey(510) + "/510"},
      {"pair absent, backward", NumKey(505), 0, -1, NumKey(500) + "/500"},
      {"pair absent, no direction", NumKey(505), 0, 0, "error 10270"},
      {"nothing before", NumKey(5), 0, -1, "error 10260"},
      {"nothing after", NumKey(1005), 0, 1, "error 10250"},
      // The auto-number look-up: the last entry at or below a prefix filled with 0xFF.
      {"last below 0xFF padding", std::string(50, '\xFF'), std::numeric_limits<int32_t>::max(), -1,
       NumKey(1000) + "/1000"},
  };
  for (int ix : {1, 2}) {
    for (const Case& c : cases) {
      int32_t ref = c.ref;
      std::string key = c.key;
      int e = c.direction == 9   ? SeekKey(fb, ix, ref, key)
              : c.direction == 8 ? SeekKeyOrLast(fb, ix, ref, key)
                                 : LocateKeyRef(fb, ix, ref, key, c.direction);
      std::string got = e ? "error " + std::to_string(e) : key + "/" + std::to_string(ref);
      EXPECT_EQ(got, c.expected) << c.what << " in index " << ix;
    }
  }
  // In the duplicates index the record number decides between equal keys.
  ASSERT_EQ(InsertKey(fb, 2, 7, NumKey(500)), kOk);
  int32_t ref = 100;
  std::string key = NumKey(500);
  ASSERT_EQ(LocateKeyRef(fb, 2, ref, key, 1), kOk);
  EXPECT_EQ(ref, 500);
  ref = 100;
  ASSERT_EQ(LocateKeyRef(fb, 2, ref, key, -1), kOk);
  EXPECT_EQ(ref, 7);
  // The cursor stands on what was found.
  EXPECT_EQ(Step(fb, 2, true, ref, key), NumKey(500) + "/500");
}

TEST_F(Cursor, PositionEstimateFollowsTheKeyAcrossTheWholeScale) {
  // One page: the estimate of item 5 of 10 with scale 100 is 5 * 48 * 101 div (48 * 11) = 45.
  Fileblock* small = Build(10);
  uint16_t pos = 0;
  ASSERT_EQ(EstimatePosition(small, 1, 0, NumKey(5), 100, pos), kOk);
  EXPECT_EQ(pos, 45);
  int32_t ref = 0;
  std::string key;
  ASSERT_EQ(KeyAtPosition(small, 1, 45, 100, ref, key), kOk);
  EXPECT_EQ(key, NumKey(4));
  ASSERT_EQ(KeyAtPosition(small, 1, 0, 100, ref, key), kOk);
  EXPECT_EQ(key, "");
  EXPECT_EQ(ref, 0);
  // "Before the first": the next step gives the first entry.
  EXPECT_EQ(Step(small, 1, true, ref, key), NumKey(1) + "/1");
  EXPECT_EQ(EstimatePosition(small, 1, 0, "A", 0, pos), kErrEstimateScale);
  EXPECT_EQ(KeyAtPosition(small, 1, 0, 0, ref, key), kErrPositionScale);
  EXPECT_EQ(KeyAtPosition(small, 1, 101, 100, ref, key), kErrPositionScale);
  ASSERT_EQ(CloseFileblock(small), kOk);

  // A two-level index and the scroll bar's large scale: the ends map to the ends, keys in
  // between to increasing places, and a key found at a place estimates back near it.
  Fileblock* fb = Build(2000);
  const uint16_t scale = 247;
  ASSERT_EQ(EstimatePosition(fb, 1, 0, NumKey(1), scale, pos), kOk);
  EXPECT_EQ(pos, 0);
  ASSERT_EQ(EstimatePosition(fb, 1, 0, NumKey(2000), scale, pos), kOk);
  EXPECT_EQ(pos, scale);
  uint16_t last = 0;
  for (int v = 1; v <= 2000; v += 37) {
    ASSERT_EQ(EstimatePosition(fb, 1, 0, NumKey(v), scale, pos), kOk);
    EXPECT_GE(pos, last) << v;
    EXPECT_NEAR(pos, v * scale / 2000.0, 30) << v;
    last = pos;
  }
  for (uint16_t p = 0; p <= scale; p += 13) {
    ASSERT_EQ(KeyAtPosition(fb, 1, p, scale, ref, key), kOk);
    if (key.empty()) continue;
    uint16_t back = 0;
    ASSERT_EQ(EstimatePosition(fb, 1, ref, key, scale, back), kOk);
    EXPECT_NEAR(back, p, 20) << p;
    // The step after KeyAtPosition continues behind the returned entry.
    int32_t r2 = ref;
    std::string k2 = key;
    if (ref == 2000) continue;
    ASSERT_EQ(StepNext(fb, 1, r2, k2), kOk);
    EXPECT_EQ(r2, ref + 1);
  }
}

}  // namespace
}  // namespace korvelant::engine::testing
