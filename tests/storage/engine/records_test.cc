// Records: slots and the free chain, range checks, the conversion hook, variable-length records.
#include <map>

#include "storage/engine/engine_fixture.h"

namespace korvelant::engine::testing {
namespace {

using Records = EngineTest;

// Reads the first four bytes of a slot in the raw data file, where a removed slot keeps the number
// of the next free slot and -1 ends the chain. Slot 0 is the header, so slot N starts at N *
// rec_len, and at() throws rather than read past the end.
int32_t SlotLink(const std::vector<uint8_t>& dat, int rec_len, int32_t slot) {
  return GetI32(&dat.at(static_cast<size_t>(slot) * rec_len));
}

// Removing 5 and then 9 puts each at the head of the chain, giving 9 -> 5 -> -1. num_recs stays 10
// because removed slots still count, while RecordsInUse subtracts the two free ones and gives 8.
TEST_F(Records, FreeChainIsReusedLastRemovedFirst) {
  Fileblock* fb = CreateOpen("R", 40, {});
  AddRecords(fb, 10, 40);
  ASSERT_EQ(RemoveRecord(fb, 5), kOk);
  ASSERT_EQ(RemoveRecord(fb, 9), kOk);
  DataHeaderInfo h = Header(fb);
  EXPECT_EQ(h.first_free, 9);
  EXPECT_EQ(h.number_free, 2);
  EXPECT_EQ(h.num_recs, 10);
  int32_t in_use = 0;
  ASSERT_EQ(RecordsInUse(fb, in_use), kOk);
  EXPECT_EQ(in_use, 8);
  // The flush comes before reading raw bytes, so that the file holds the current header and free
  // links.
  ASSERT_EQ(FlushFileblock(fb), kOk);
  std::vector<uint8_t> dat = ReadFileBytes(Path("R.DAT"));
  EXPECT_EQ(SlotLink(dat, 40, 9), 5);
  EXPECT_EQ(SlotLink(dat, 40, 5), -1);
  EXPECT_EQ(GetI32(&dat[0]), 9);  // FirstFree on disk
  int32_t mark = 0;
  // The mark of a removed slot is its free link, the same 5 that is on disk.
  ASSERT_EQ(ReadRecordMark(fb, 9, mark), kOk);
  EXPECT_EQ(mark, 5);
  int32_t recno = 0;
  // The first two inserts take 9 and then 5 off the chain. The third finds the chain empty and
  // appends at num_recs + 1 = 11.
  for (int32_t expected : {9, 5, 11}) {
    ASSERT_EQ(InsertRecord(fb, MakeRecord(40, 100 + expected), recno), kOk);
    EXPECT_EQ(recno, expected);
  }
  EXPECT_EQ(Header(fb).first_free, -1);
  std::vector<uint8_t> buf(40);
  ASSERT_EQ(ReadRecord(fb, 9, buf), kOk);
  EXPECT_EQ(buf, MakeRecord(40, 109));
  // Twelve slots are the header slot plus the 11 records; the slot length is the record length
  // given at creation.
  int32_t slots = 0, len = 0;
  ASSERT_EQ(SlotCount(fb, slots), kOk);
  ASSERT_EQ(SlotLength(fb, len), kOk);
  EXPECT_EQ(slots, 12);
  EXPECT_EQ(len, 40);
  ExpectConsistent(fb);
}

// Every rejected call must leave the set untouched. The dirty flag must stay 0 and the file must
// close byte for byte as it was flushed.
TEST_F(Records, RecordNumbersOutsideTheFileAreRefusedAndChangeNothing) {
  Fileblock* fb = CreateOpen("R", 40, {});
  AddRecords(fb, 3, 40);
  ASSERT_EQ(RemoveRecord(fb, 2), kOk);
  ASSERT_EQ(FlushFileblock(fb), kOk);
  std::vector<uint8_t> before = ReadFileBytes(Path("R.DAT"));
  std::vector<uint8_t> rec = MakeRecord(40, 1);
  std::vector<uint8_t> buf(40);
  int32_t mark = 0;
  struct Case {
    const char* what;
    int result;
    int expected;
  };
  // The calls run in order while the array is built, each against the same state. Reads out of
  // range give kErrShortRead rather than a range error, and writing record 0 has its own code.
  const Case cases[] = {
      {"remove 0", RemoveRecord(fb, 0), kErrRecordRange},
      {"remove NumRecs + 1", RemoveRecord(fb, 4), kErrRecordRange},
      {"remove a removed record (the chain would loop)", RemoveRecord(fb, 2), kErrRecordRange},
      {"write 0", WriteRecord(fb, 0, rec), kErrRecordZero},
      {"write NumRecs + 1", WriteRecord(fb, 4, rec), kErrRecordRange},
      {"write a removed slot (the chain would break)", WriteRecord(fb, 2, rec), kErrRecordRange},
      {"read 0", ReadRecord(fb, 0, buf), kErrShortRead},
      {"read NumRecs + 1", ReadRecord(fb, 4, buf), kErrShortRead},
      {"read into a short buffer", ReadRecord(fb, 1, std::span<uint8_t>(buf).first(39)),
       kErrRecordPartial},
      {"mark of NumRecs + 1", ReadRecordMark(fb, 4, mark), kErrShortRead},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  // Because no call marked the set dirty, closing writes nothing, and the byte comparison below
  // confirms it.
  EXPECT_EQ(Header(fb).dirty_flag, 0) << "nothing was changed";
  ASSERT_EQ(CloseFileblock(fb), kOk);
  EXPECT_EQ(ReadFileBytes(Path("R.DAT")), before);
}

// With a record length of 24, six bytes of input are padded with zeros to 24, and 30 bytes are cut
// to their first 24. The file then holds the header slot plus two records, so its size is 3 * 24.
TEST_F(Records, ShortInputIsFilledWithZerosAndLongInputCut) {
  Fileblock* fb = CreateOpen("R", 24, {});
  int32_t recno = 0;
  std::vector<uint8_t> shorter = {0, 0, 0, 0, 'A', 'B'};
  ASSERT_EQ(InsertRecord(fb, shorter, recno), kOk);
  std::vector<uint8_t> longer(30, 'x');
  std::fill(longer.begin(), longer.begin() + 4, 0);
  ASSERT_EQ(InsertRecord(fb, longer, recno), kOk);
  // The buffer starts as 0xEE, so any zero that comes back was written and is not left over.
  std::vector<uint8_t> buf(24, 0xEE);
  ASSERT_EQ(ReadRecord(fb, 1, buf), kOk);
  std::vector<uint8_t> expected(24, 0);
  expected[4] = 'A';
  expected[5] = 'B';
  EXPECT_EQ(buf, expected);
  ASSERT_EQ(ReadRecord(fb, 2, buf), kOk);
  EXPECT_EQ(buf, std::vector<uint8_t>(longer.begin(), longer.begin() + 24));
  ASSERT_EQ(CloseFileblock(fb), kOk);
  EXPECT_EQ(ReadFileBytes(Path("R.DAT")).size(), 3u * 24u);
}

// Records read in file order come from a read-ahead window; every kind of write must show in it.
TEST_F(Records, ReadsInFileOrderSeeEveryWrite) {
  Fileblock* fb = CreateOpen("R", 40, {});
  AddRecords(fb, 50, 40);
  std::vector<uint8_t> buf(40);
  // Reads each record in rising order so that the read-ahead window moves along with the walk.
  auto walk = [&](int from, int to) {
    for (int32_t r = from; r <= to; ++r) EXPECT_EQ(ReadRecord(fb, r, buf), kOk) << r;
  };
  walk(1, 10);
  // Record 12 is written ahead of the walk and then read back in order, so the new bytes must come
  // from the write and not from bytes read ahead earlier.
  ASSERT_EQ(WriteRecord(fb, 12, MakeRecord(40, 1012)), kOk);
  walk(11, 11);
  ASSERT_EQ(ReadRecord(fb, 12, buf), kOk);
  EXPECT_EQ(buf, MakeRecord(40, 1012));
  // With the chain empty, removing 14 gives it the end-of-chain link -1.
  ASSERT_EQ(RemoveRecord(fb, 14), kOk);
  walk(13, 13);
  int32_t mark = 0;
  ASSERT_EQ(ReadRecordMark(fb, 14, mark), kOk);
  EXPECT_EQ(mark, -1);
  int32_t recno = 0;
  // The first insert reuses the freed slot 14. The second finds the chain empty again and appends
  // 51.
  ASSERT_EQ(InsertRecord(fb, MakeRecord(40, 2014), recno), kOk);
  ASSERT_EQ(recno, 14);
  ASSERT_EQ(InsertRecord(fb, MakeRecord(40, 2051), recno), kOk);
  ASSERT_EQ(recno, 51);
  // The rest of the walk must see the original records unchanged, and then the appended 51.
  for (int32_t r = 15; r <= 51; ++r) {
    ASSERT_EQ(ReadRecord(fb, r, buf), kOk);
    EXPECT_EQ(buf, MakeRecord(40, r == 51 ? 2051 : r)) << r;
  }
  ASSERT_EQ(ReadRecord(fb, 14, buf), kOk);
  EXPECT_EQ(buf, MakeRecord(40, 2014));
}

// A walk in date order meets records out of file order (typed in late) and keeps its window;
// what it reads must still be what was last written, wherever the window stands.
TEST_F(Records, WalkWithScatteredReadsAndWritesSeesTheCurrentRecords) {
  Fileblock* fb = CreateOpen("S", 40, {});
  // At 40 bytes each, 3000 records come to 120,000 bytes.
  const int32_t n = 3000;  // 120 KB: more than one read-ahead window
  AddRecords(fb, n, 40);
  // Models what each record should hold, so every read can be checked against the last write.
  std::map<int32_t, int32_t> id;  // record -> id it holds
  for (int32_t r = 1; r <= n; ++r) id[r] = r;
  std::vector<uint8_t> buf(40);
  for (int32_t r = 1; r <= n; ++r) {
    ASSERT_EQ(ReadRecord(fb, r, buf), kOk);
    ASSERT_EQ(buf, MakeRecord(40, id[r])) << r;
    // On every 97th record, this reads r + 700, r + 2000 and r / 2. Targets above n are skipped,
    // and the walk then carries on from r + 1.
    if (r % 97 == 0) {
      // Out of order: ahead (often past the window) and behind it.
      for (int32_t other : {r + 700, r + 2000, r / 2}) {
        if (other < 1 || other > n) continue;
        ASSERT_EQ(ReadRecord(fb, other, buf), kOk);
        ASSERT_EQ(buf, MakeRecord(40, id[other])) << other << " from " << r;
      }
    }
    // On every 251st record, this rewrites r + 1, r + 300 and r + 1700, updating the model first.
    // For r = 251 that is 252, 551 and 1951, and 252 is read on the very next step.
    if (r % 251 == 0) {
      for (int32_t other : {r + 1, r + 300, r + 1700}) {
        if (other > n) continue;
        id[other] = 100000 + other;
        ASSERT_EQ(WriteRecord(fb, other, MakeRecord(40, id[other])), kOk);
      }
    }
  }
}

TEST_F(Records, ConversionHookSeesCopiesOnWriteAndTheBufferOnRead) {
  Fileblock* fb = CreateOpen("R", 24, {});
  // Direction 0 is the write path (stored value plus one) and any other value is the read path
  // (minus one). The list records the order of the calls.
  std::vector<int> directions;
  // On disk byte 8 is stored plus one; callers see it as they wrote it.
  ASSERT_EQ(SetRecordHook(fb,
                          [&](std::span<uint8_t> r, int direction) {
                            directions.push_back(direction);
                            r[8] = static_cast<uint8_t>(r[8] + (direction == 0 ? 1 : -1));
                          }),
            kOk);
  std::vector<uint8_t> rec = MakeRecord(24, 3);
  const std::vector<uint8_t> original = rec;
  int32_t recno = 0;
  // The hook changes a copy on insert, so the caller's vector stays equal to the original.
  ASSERT_EQ(InsertRecord(fb, rec, recno), kOk);
  EXPECT_EQ(rec, original);
  ASSERT_EQ(FlushFileblock(fb), kOk);
  // Record 1 lives in slot 1 at offset 24, so byte 8 of the record is byte 32 of the file, and
  // there it is stored plus one.
  EXPECT_EQ(ReadFileBytes(Path("R.DAT"))[24 + 8], static_cast<uint8_t>(original[8] + 1));
  std::vector<uint8_t> buf(24);
  // On read the hook works in the caller's buffer and takes the one off again.
  ASSERT_EQ(ReadRecord(fb, recno, buf), kOk);
  EXPECT_EQ(buf, original);
  ASSERT_EQ(WriteRecord(fb, recno, original), kOk);
  // Insert, read and write each call the hook once; the flush does not.
  EXPECT_EQ(directions, (std::vector<int>{0, 1, 0}));
  // A hook that calls the engine is refused; the outer operation is not disturbed.
  int inner = kOk;
  ASSERT_EQ(SetRecordHook(fb,
                          [&](std::span<uint8_t>, int) {
                            int32_t n = 0;
                            inner = RecordsInUse(fb, n);
                          }),
            kOk);
  ASSERT_EQ(ReadRecord(fb, recno, buf), kOk);
  EXPECT_EQ(inner, kErrReentered);
  EXPECT_TRUE(EngineOk);
}

TEST_F(Records, ReadOnlySetRefusesEveryChange) {
  // The set gets one key definition so that the key calls have a key to refuse. The true passed to
  // OpenFileblock opens it read-only.
  ASSERT_EQ(CreateFileblock(Path("R"), 24, std::vector<KeyDefinition>{{5, false}}), kOk);
  Fileblock* fb = nullptr;
  ASSERT_EQ(OpenFileblock(Path("R"), true, &fb), kOk);
  int32_t recno = 0;
  std::vector<uint8_t> rec = MakeRecord(24, 1);
  EXPECT_EQ(InsertRecord(fb, rec, recno), kErrReadOnly);
  EXPECT_EQ(InsertVarRecord(fb, rec, recno), kErrReadOnly);
  EXPECT_EQ(WriteRecord(fb, 1, rec), kErrReadOnly);
  EXPECT_EQ(RemoveRecord(fb, 1), kErrReadOnly);
  EXPECT_EQ(InsertKey(fb, 1, 1, "A"), kErrReadOnly);
  EXPECT_EQ(RemoveKey(fb, 1, 1, "A"), kErrReadOnly);
  // Flush and close still succeed on a read-only set.
  EXPECT_EQ(FlushFileblock(fb), kOk);
  EXPECT_EQ(CloseFileblock(fb), kOk);
}

class VarRecords : public EngineTest {
 protected:
  // Fills byte i with seed + i, wrapping at 256, and zeros the first four bytes when there are at
  // least four.
  static std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> r(n);
    for (size_t i = 0; i < n; ++i) r[i] = static_cast<uint8_t>(seed + i);
    if (n >= 4) std::fill(r.begin(), r.begin() + 4, 0);
    return r;
  }
  // Copies one 40-byte slot out of V.DAT; slot 0 is the header.
  std::vector<uint8_t> Slot(int32_t slot) {
    std::vector<uint8_t> dat = ReadFileBytes(Path("V.DAT"));
    return std::vector<uint8_t>(dat.begin() + slot * 40, dat.begin() + (slot + 1) * 40);
  }
};

// A first section holds 34 data bytes, a u16 count at 34 and an i32 link at 36. Each continuation
// has the marker 1 in byte 0, 33 data bytes, its count and its link. 100 bytes split as 34 + 33 +
// 33.
TEST_F(VarRecords, HundredBytesInSectionsOfFortyTakeThreeSlots) {
  Fileblock* fb = CreateOpen("V", 40, {});
  std::vector<uint8_t> rec = Bytes(100, 10);
  int32_t recno = 0;
  ASSERT_EQ(InsertVarRecord(fb, rec, recno), kOk);
  // The continuations are written last one first, so the first section comes last.
  EXPECT_EQ(recno, 3);
  ASSERT_EQ(FlushFileblock(fb), kOk);
  // Because the continuations are written last one first, the sections sit in slots 3, 2 and 1,
  // linked 3 -> 2 -> 1 -> 0.
  std::vector<uint8_t> first = Slot(3), second = Slot(2), third = Slot(1);
  EXPECT_EQ(std::vector<uint8_t>(first.begin(), first.begin() + 34),
            std::vector<uint8_t>(rec.begin(), rec.begin() + 34));
  EXPECT_EQ(GetU16(&first[34]), 34);
  EXPECT_EQ(GetI32(&first[36]), 2);
  EXPECT_EQ(second[0], 1);
  EXPECT_EQ(std::vector<uint8_t>(second.begin() + 1, second.begin() + 34),
            std::vector<uint8_t>(rec.begin() + 34, rec.begin() + 67));
  EXPECT_EQ(GetU16(&second[34]), 33);
  EXPECT_EQ(GetI32(&second[36]), 1);
  EXPECT_EQ(third[0], 1);
  EXPECT_EQ(GetU16(&third[34]), 33);
  EXPECT_EQ(GetI32(&third[36]), 0);

  std::vector<uint8_t> buf(200);
  int32_t length = 0;
  // With a 200-byte buffer, the reported length is the stored 100.
  ASSERT_EQ(ReadVarRecord(fb, recno, buf, length), kOk);
  EXPECT_EQ(length, 100);
  EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 100), rec);
  // A smaller buffer is the caller's maximum length.
  std::vector<uint8_t> small(50);
  ASSERT_EQ(ReadVarRecord(fb, recno, small, length), kOk);
  EXPECT_EQ(length, 50);
  EXPECT_EQ(small, std::vector<uint8_t>(rec.begin(), rec.begin() + 50));
}

// 34 bytes fill the first section exactly, so the record needs one slot with link 0.
TEST_F(VarRecords, ShortRecordHasNoContinuation) {
  Fileblock* fb = CreateOpen("V", 40, {});
  int32_t recno = 0;
  ASSERT_EQ(InsertVarRecord(fb, Bytes(34, 1), recno), kOk);
  EXPECT_EQ(recno, 1);
  ASSERT_EQ(FlushFileblock(fb), kOk);
  std::vector<uint8_t> s = Slot(1);
  EXPECT_EQ(GetU16(&s[34]), 34);
  EXPECT_EQ(GetI32(&s[36]), 0);
  EXPECT_EQ(Header(fb).num_recs, 1);
}

TEST_F(VarRecords, RewriteAndRemoveGiveTheirSectionsBack) {
  Fileblock* fb = CreateOpen("V", 40, {});
  int32_t a = 0, b = 0;
  ASSERT_EQ(InsertVarRecord(fb, Bytes(100, 1), a), kOk);  // slots 1..3, first section 3
  ASSERT_EQ(InsertVarRecord(fb, Bytes(20, 2), b), kOk);   // slot 4
  // 140 bytes do not fit in 34 + 3 * 33 = 133, so they need 34 + 4 * 33.
  std::vector<uint8_t> longer = Bytes(140, 3);            // first + 4 continuations
  // The first section stays at slot 3. The four new continuations are appended as 5 to 8, and the
  // old ones, 1 and 2, go onto the chain.
  ASSERT_EQ(WriteVarRecord(fb, a, longer), kOk);
  EXPECT_EQ(Header(fb).num_recs, 8);
  EXPECT_EQ(Header(fb).number_free, 2);  // the old continuations
  std::vector<uint8_t> buf(300);
  int32_t length = 0;
  ASSERT_EQ(ReadVarRecord(fb, a, buf, length), kOk);
  ASSERT_EQ(length, 140);
  EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + 140), longer);
  // Ten bytes fit in the first section, so all four continuations are freed: 2 + 4 = 6.
  ASSERT_EQ(WriteVarRecord(fb, a, Bytes(10, 4)), kOk);
  EXPECT_EQ(Header(fb).number_free, 6);
  ASSERT_EQ(ReadVarRecord(fb, a, buf, length), kOk);
  EXPECT_EQ(length, 10);
  // The three slots come off the chain, leaving three free and num_recs at 8.
  ASSERT_EQ(InsertVarRecord(fb, Bytes(100, 5), b), kOk);
  EXPECT_EQ(Header(fb).num_recs, 8) << "sections come from the free chain";
  // Removing b frees its three slots and removing a frees its one, giving 7. What is left in use
  // is the 20-byte record in slot 4, since b was reassigned.
  ASSERT_EQ(RemoveVarRecord(fb, b), kOk);
  ASSERT_EQ(RemoveVarRecord(fb, a), kOk);
  EXPECT_EQ(Header(fb).number_free, 7);
  EXPECT_EQ(RemoveVarRecord(fb, a), kErrRecordRange);
  int32_t in_use = 0;
  ASSERT_EQ(RecordsInUse(fb, in_use), kOk);
  EXPECT_EQ(in_use, 1);
}

TEST_F(VarRecords, BrokenSectionChainsAreReportedNotFollowed) {
  Fileblock* fb = CreateOpen("V", 40, {});
  int32_t recno = 0;
  ASSERT_EQ(InsertVarRecord(fb, Bytes(100, 1), recno), kOk);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  std::vector<uint8_t> dat = ReadFileBytes(Path("V.DAT"));
  struct Case {
    const char* what;
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  // The record's sections are 3 -> 2 -> 1. The cases set slot 2's link past num_recs 3, point slot
  // 1's link back to 2, raise slot 2's count above its 33 data bytes, and clear slot 1's marker.
  const Case cases[] = {
      {"link beyond NumRecs", 2 * 40 + 36, I32Bytes(9)},
      {"link loops back", 1 * 40 + 36, I32Bytes(2)},
      {"count above the section", 2 * 40 + 34, {40, 0}},
      {"continuation not marked", 1 * 40, {0}},
  };
  for (const Case& c : cases) {
    // Each case starts again from the intact file, so only one fault is present at a time.
    WriteFileBytes(Path("V.DAT"), dat);
    Corrupt(Path("V.DAT"), c.offset, c.bytes);
    fb = Open("V");
    std::vector<uint8_t> buf(1000);
    int32_t length = 0;
    EXPECT_EQ(ReadVarRecord(fb, recno, buf, length), kErrRecordPartial) << c.what;
    // The remove stops at the fault as well and frees nothing, so number_free stays 0.
    EXPECT_EQ(RemoveVarRecord(fb, recno), kErrRecordPartial) << c.what;
    EXPECT_EQ(Header(fb).number_free, 0) << c.what;
    ASSERT_EQ(CloseFileblock(fb), kOk);
  }
}

}  // namespace
}  // namespace korvelant::engine::testing
