// The bytes of a file set on disk: creation, header derivation on open, packed pages, row growth,
// the dirty flag, file names.
#include <errno.h>

#include "storage/engine/engine_fixture.h"

namespace korvelant::engine::testing {
namespace {

using FileFormat = EngineTest;

// A set created with 216-byte records and one unique 5-byte key; both of its files are checked
// byte by byte.
TEST_F(FileFormat, NewFileSetHasTheDocumentedBytes) {
  ASSERT_EQ(CreateFileblock(Path("KVLKTEMP"), 216, std::vector<KeyDefinition>{{5, false}}), kOk);
  std::vector<uint8_t> dat = ReadFileBytes(Path("KVLKTEMP.DAT"));
  // Row 0 of the data file is the header, zero-padded to one record length, so a new set is
  // exactly 216 bytes.
  ASSERT_EQ(dat.size(), 216u);
  // Offsets as the other tests use them: bytes 0-3 are the free chain head, 0xFFFFFFFF or -1 as a
  // little-endian I32; bytes 12-15 hold the record length 216; byte 16 is NumKeys = 1; byte 20 is
  // the dirty flag, clear.
  std::vector<uint8_t> head = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0,
                               0,    216,  0,    0,    0, 1, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(dat.begin(), dat.begin() + 21), head);
  EXPECT_EQ(std::count(dat.begin() + 21, dat.end(), 0), 216 - 21);

  // Row 0 of the index file holds the key headers, each padded to its key's page size.
  std::vector<uint8_t> ix = ReadFileBytes(Path("KVLKTEMP.IX"));
  ASSERT_EQ(ix.size(), 874u);  // one page slot of 62 * (5 + 9) + 6 bytes
  // Bytes 12-15 are the page size, 0x6A 0x03 little-endian = 874; byte 20 is 0 because the key
  // takes no duplicates; bytes 26-27 hold the page capacity 62.
  std::vector<uint8_t> key_header = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x6A, 0x03,
                                     0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 62,   0};
  EXPECT_EQ(std::vector<uint8_t>(ix.begin(), ix.begin() + 28), key_header);
  EXPECT_EQ(std::count(ix.begin() + 28, ix.end(), 0), 874 - 28);
}

// Two keys of lengths 1 (duplicates) and 50 (unique): the second header starts where the first
// key's page-sized slot ends.
TEST_F(FileFormat, KeyHeadersFollowEachOtherInRowZero) {
  ASSERT_EQ(CreateFileblock(Path("T"), 30, std::vector<KeyDefinition>{{1, true}, {50, false}}),
            kOk);
  std::vector<uint8_t> ix = ReadFileBytes(Path("T.IX"));
  // 3664 = 62 * (50 + 9) + 6, so the new file is row 0 alone: one page-sized slot per key.
  ASSERT_EQ(ix.size(), 626u + 3664u);
  EXPECT_EQ(GetI32(&ix[12]), 626);  // 62 * 10 + 6
  // Byte 20 marks duplicates: 1 for the first key, 0 for the second, whose header begins at offset
  // 626.
  EXPECT_EQ(ix[20], 1);
  EXPECT_EQ(GetI32(&ix[626 + 12]), 3664);
  EXPECT_EQ(ix[626 + 20], 0);
  Fileblock* fb = Open("T");
  // Indexes are numbered from 1; Header(fb) with no index gives the data header.
  EXPECT_EQ(Header(fb, 1).key_length, 1);
  EXPECT_EQ(Header(fb, 2).key_length, 50);
  EXPECT_EQ(Header(fb).num_keys, 2);
}

// The limits met: 21 bytes is the smallest record length (the size of the data header), 110 keys
// the most, and key lengths run from 1 to 50 for either kind.
TEST_F(FileFormat, CreationRejectsBadDefinitions) {
  struct Case {
    int32_t rec_len;
    std::vector<KeyDefinition> keys;
    int error;
  };
  // 111 definitions, one past the 110 accepted in the last case.
  std::vector<KeyDefinition> too_many(111, KeyDefinition{5, false});
  const Case cases[] = {
      {20, {}, kErrRecLenTooSmall},
      {21, too_many, kErrTooManyKeys},
      {100, {{0, false}}, kErrBadKeyLength},
      {100, {{51, true}}, kErrBadKeyLength},
      {21, {}, kOk},
      {100, std::vector<KeyDefinition>(110, KeyDefinition{1, false}), kOk},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateFileblock(Path("C"), c.rec_len, c.keys), c.error)
        << c.rec_len << " with " << c.keys.size() << " keys";
  }
}

// The key length is derived from PageBytes and PageCapacity when a set is opened.
TEST_F(FileFormat, KeyLengthIsDerivedFromPageSize) {
  // The set is created with created_key_length, then page_bytes and capacity are written over its
  // stored key header before opening; key_length is what the open must report.
  struct Case {
    int created_key_length;
    int32_t page_bytes;
    uint16_t capacity;
    int error;
    int key_length;
  };
  // The passing cases fit key length = (page_bytes - 6) / capacity - 9: 3658 / 62 - 9 = 50, 868 /
  // 62 - 9 = 5, 140 / 10 - 9 = 5. 3665 leaves a remainder, a capacity of 63 is refused, and the
  // quotients 60 and 9 give 51 and 0, outside 1..50.
  const Case cases[] = {
      {50, 3664, 62, kOk, 50},
      {50, 3665, 62, kErrPageBytes, 0},
      {5, 874, 0, kOk, 5},  // a stored capacity of 0 reads as 62
      {5, 874, 63, kErrCapacity, 0},
      {5, 146, 10, kOk, 5},  // another program's smaller pages
      {5, 6 + 62 * 60, 62, kErrKeyLengthRange, 0},
      {5, 6 + 62 * 9, 62, kErrKeyLengthRange, 0},
      {5, -874, 62, kErrPageBytes, 0},
  };
  for (const Case& c : cases) {
    // Each case starts from a newly created valid set under the same name.
    ASSERT_EQ(
        CreateFileblock(Path("K"), 40, std::vector<KeyDefinition>{{c.created_key_length, false}}),
        kOk);
    // The page size lives at offset 12 of the key header, the capacity as a 16-bit value at offset
    // 26.
    Corrupt(Path("K.IX"), 12, I32Bytes(c.page_bytes));
    std::vector<uint8_t> cap(2);
    PutU16(cap.data(), c.capacity);
    Corrupt(Path("K.IX"), 26, cap);
    Fileblock* fb = nullptr;
    EXPECT_EQ(OpenFileblock(Path("K"), false, &fb), c.error) << c.page_bytes << "/" << c.capacity;
    if (c.error == kOk) {
      EXPECT_EQ(Header(fb, 1).key_length, c.key_length);
      EXPECT_EQ(CloseFileblock(fb), kOk);
    } else {
      // A refused open leaves the handle null.
      EXPECT_EQ(fb, nullptr);
    }
  }
}

// Missing files map to distinct errors, and each header inconsistency is refused as if the set
// were dirty.
TEST_F(FileFormat, OpenRejectsBrokenOrMissingFiles) {
  ASSERT_EQ(CreateFileblock(Path("O"), 40, std::vector<KeyDefinition>{{5, false}}), kOk);
  Fileblock* fb = nullptr;
  EXPECT_EQ(OpenFileblock(Path("MISSING"), false, &fb), kErrFileNotFound);
  // The fixture records the first failing system call and its errno: here an open failing with
  // ENOENT.
  EXPECT_EQ(FirstOsCall, kOsCallOpen);
  EXPECT_EQ(FirstOsError, ENOENT);
  // A missing directory gives kErrPathNotFound rather than kErrFileNotFound.
  EXPECT_EQ(OpenFileblock(Path("nodir/O"), false, &fb), kErrPathNotFound);

  // Pristine bytes, written back before every case so that each corruption is seen alone.
  std::vector<uint8_t> dat = ReadFileBytes(Path("O.DAT"));
  std::vector<uint8_t> ix = ReadFileBytes(Path("O.IX"));
  struct Case {
    const char* what;
    std::string file;
    uint64_t offset;
    std::vector<uint8_t> bytes;
    int error;
  };
  // NumKeys sits at offset 16 of the data file and only its low byte counts, so 257 opens as one
  // key; NumRecs at 8 claims 3 slots in a file holding only row 0; the free chain head is at 0; in
  // the index file RootPage at 16 points past NumPages 0, and KeyCount at 22 is set with no root.
  const Case cases[] = {
      {"111 keys", "O.DAT", 16, I32Bytes(111), kErrBadNumKeys},
      {"high bytes of NumKeys are not read", "O.DAT", 16, I32Bytes(0x0100 + 1), kOk},
      {"dirty flag", "O.DAT", 20, {1}, kErrDirty},
      {"NumRecs beyond the file", "O.DAT", 8, I32Bytes(3), kErrDirty},
      {"free chain head without slots", "O.DAT", 0, I32Bytes(1), kErrDirty},
      {"root beyond NumPages", "O.IX", 16, I32Bytes(1), kErrDirty},
      {"KeyCount without root", "O.IX", 22, I32Bytes(5), kErrDirty},
  };
  for (const Case& c : cases) {
    WriteFileBytes(Path("O.DAT"), dat);
    WriteFileBytes(Path("O.IX"), ix);
    Corrupt(Path(c.file), c.offset, c.bytes);
    fb = nullptr;
    EXPECT_EQ(OpenFileblock(Path("O"), false, &fb), c.error) << c.what;
    // A case that opened is closed before the files are rewritten for the next one.
    if (fb) {
      EXPECT_EQ(CloseFileblock(fb), kOk);
    }
  }
  WriteFileBytes(Path("O.DAT"), dat);
  // A missing index file is reported as dirty, not as not found.
  std::filesystem::remove(Path("O.IX"));
  EXPECT_EQ(OpenFileblock(Path("O"), false, &fb), kErrDirty) << "index file missing";
}

// Keys inserted out of order, one shorter than the key length.
TEST_F(FileFormat, PagesAreWrittenPackedToTheKeyLength) {
  Fileblock* fb = CreateOpen("P", 40, {{5, false}});
  ASSERT_EQ(InsertKey(fb, 1, 7, "BBB"), kOk);
  ASSERT_EQ(InsertKey(fb, 1, 9, "AAAAA"), kOk);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  std::vector<uint8_t> ix = ReadFileBytes(Path("P.IX"));
  ASSERT_EQ(ix.size(), 2u * 874u);  // row 0 and the row of page 1
  const uint8_t* page = &ix[874];
  // The count as 16 bits, then the 4-byte left link; each item is kl + 9 = 14 bytes: the 4-byte
  // record number, four zero bytes, the length byte and the key zero-padded to 5. Items are in key
  // order, so "AAAAA" precedes "BBB" though inserted second.
  std::vector<uint8_t> expected = {2, 0, 0, 0, 0, 0,  // count, left
                                   9, 0, 0, 0, 0, 0, 0, 0, 5, 'A', 'A', 'A', 'A', 'A',  // item 1
                                   7, 0, 0, 0, 0, 0, 0, 0, 3, 'B', 'B', 'B', 0,   0};   // item 2
  EXPECT_EQ(std::vector<uint8_t>(page, page + expected.size()), expected);
  // 6 + 2 * 14 = 34 bytes are used; the rest of the page is zero.
  EXPECT_EQ(std::count(page + expected.size(), page + 874, 0), 874 - 34);
  EXPECT_EQ(GetI32(&ix[8]), 1);   // NumPages
  EXPECT_EQ(GetI32(&ix[16]), 1);  // RootPage
  EXPECT_EQ(GetI32(&ix[22]), 2);  // KeyCount
}

// Page n of every index lives in row n of the index file; a row is appended only when some index's
// page number passes the last row.
TEST_F(FileFormat, IndexFileGrowsByOneZeroRowPerNewPageBeyondTheLastRow) {
  Fileblock* fb = CreateOpen("G", 40, {{5, false}, {14, true}});
  // A row is one page of each index: 874 for key length 5 plus 62 * (14 + 9) + 6 = 1432.
  const uint64_t row = 874 + 1432;
  // Index 2's first page is page 1, which needs row 1.
  ASSERT_EQ(InsertKey(fb, 2, 1, "X"), kOk);
  // The row is appended at once, all zeros; the page itself is written when flushed.
  std::vector<uint8_t> ix = ReadFileBytes(Path("G.IX"));
  ASSERT_EQ(ix.size(), 2 * row);
  EXPECT_EQ(std::count(ix.begin() + row, ix.end(), 0), static_cast<long>(row));
  // 63 keys overflow the 62 items one page holds, so index 1 grows to three pages and the file to
  // four rows.
  for (int i = 1; i <= 63; ++i) ASSERT_EQ(InsertKey(fb, 1, i, NumKey(i)), kOk);
  EXPECT_EQ(Header(fb, 1).num_pages, 3);  // two leaves and a root
  EXPECT_EQ(ReadFileBytes(Path("G.IX")).size(), 4 * row);
  // Index 2's second page lies in a row that exists already: no growth.
  for (int i = 2; i <= 63; ++i) ASSERT_EQ(InsertKey(fb, 2, i, "X"), kOk);
  EXPECT_EQ(Header(fb, 2).num_pages, 3);
  EXPECT_EQ(ReadFileBytes(Path("G.IX")).size(), 4 * row);
  // After one more key and a flush, reading back counts every entry of both indexes.
  ASSERT_EQ(InsertKey(fb, 1, 64, NumKey(0)), kOk);
  ASSERT_EQ(FlushFileblock(fb), kOk);
  EXPECT_EQ(Entries(fb, 1).size(), 64u);
  EXPECT_EQ(Entries(fb, 2).size(), 63u);
}

TEST_F(FileFormat, DirtyFlagIsOnDiskFromTheFirstChangeUntilTheFlush) {
  Fileblock* fb = CreateOpen("D", 40, {{5, false}});
  // Reads byte 20 of the data file from disk, not the header in memory.
  auto flag = [&] { return ReadFileBytes(Path("D.DAT"))[20]; };
  EXPECT_EQ(flag(), 0);
  int32_t recno = 0;
  // The first record change sets the flag on disk at once.
  ASSERT_EQ(InsertRecord(fb, MakeRecord(40, 1), recno), kOk);
  EXPECT_EQ(flag(), 1);
  EXPECT_EQ(Header(fb).dirty_flag, 1);
  // A copy taken now is what a crash would leave: it refuses to open.
  std::filesystem::copy_file(Path("D.DAT"), Path("CRASH.DAT"));
  std::filesystem::copy_file(Path("D.IX"), Path("CRASH.IX"));
  ASSERT_EQ(FlushFileblock(fb), kOk);
  EXPECT_EQ(flag(), 0);
  // After a flush, a key change alone sets it again.
  ASSERT_EQ(InsertKey(fb, 1, recno, "K"), kOk);
  EXPECT_EQ(flag(), 1);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  EXPECT_EQ(flag(), 0);
  Fileblock* crashed = nullptr;
  // The copy made while the flag was set is refused and the handle stays null.
  EXPECT_EQ(OpenFileblock(Path("CRASH"), false, &crashed), kErrDirty);
  EXPECT_EQ(crashed, nullptr);
  // Inspection tools may still look at it, read-only.
  OpenOptions inspect;
  // allow_dirty opens the set, but read-only: record inserts return kErrReadOnly and closing
  // leaves the flag set on disk.
  inspect.allow_dirty = true;
  ASSERT_EQ(OpenFileblock(Path("CRASH"), inspect, &crashed), kOk);
  EXPECT_EQ(Header(crashed).dirty_flag, 1);
  EXPECT_EQ(InsertRecord(crashed, MakeRecord(40, 2), recno), kErrReadOnly);
  EXPECT_EQ(CloseFileblock(crashed), kOk);
  EXPECT_EQ(ReadFileBytes(Path("CRASH.DAT"))[20], 1);
}

// A record appended in a dirty period goes to the disk in the same sync as the dirty flag; a crash
// in that sync can keep the record and lose the flag. Such a set is clean, and the bytes past its
// counted slots are cut off when it is next opened for writing, so that no later rebuild can take
// them for a record.
TEST_F(FileFormat, BytesPastTheCountedSlotsOfACleanSetAreCutOffOnOpening) {
  Fileblock* fb = CreateOpen("T", 40, {{5, false}});
  int32_t recno = 0;
  ASSERT_EQ(InsertRecord(fb, MakeRecord(40, 1), recno), kOk);
  ASSERT_EQ(InsertKey(fb, 1, recno, "00001"), kOk);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  std::vector<uint8_t> clean = ReadFileBytes(Path("T.DAT"));
  // Row 0 plus record 1, 40 bytes each.
  ASSERT_EQ(clean.size(), 2u * 40u);
  std::vector<uint8_t> crashed = clean;
  std::vector<uint8_t> appended = MakeRecord(40, 2);
  // The crash is simulated by appending a 40-byte record while the flag stays clear.
  crashed.insert(crashed.end(), appended.begin(), appended.end());
  WriteFileBytes(Path("T.DAT"), crashed);

  OpenOptions read_only;
  read_only.read_only = true;
  // With read_only the extra slot stays in the file.
  ASSERT_EQ(OpenFileblock(Path("T"), read_only, &fb), kOk);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  EXPECT_EQ(ReadFileBytes(Path("T.DAT")), crashed) << "a read-only open changes nothing";

  // A writable open cuts the file back to its counted slots.
  fb = Open("T");
  EXPECT_EQ(ReadFileBytes(Path("T.DAT")), clean);
  std::vector<std::string> faults;
  ASSERT_EQ(CheckFileblock(fb, faults), kOk);
  EXPECT_TRUE(faults.empty());
  int32_t in_use = 0;
  ASSERT_EQ(RecordsInUse(fb, in_use), kOk);
  EXPECT_EQ(in_use, 1);
  ASSERT_EQ(InsertRecord(fb, MakeRecord(40, 3), recno), kOk);
  // The slot that was cut is the next one given out: record 2, after record 1.
  EXPECT_EQ(recno, 2);
  ASSERT_EQ(CloseFileblock(fb), kOk);
}

TEST_F(FileFormat, BurstOfFlushesKeepsTheDirtyFlagUntilAFlushCompletesIt) {
  Fileblock* fb = nullptr;
  std::string name;
  // The flag of the current case's data file, read from disk.
  auto flag = [&] { return ReadFileBytes(Path(name + ".DAT"))[20]; };
  auto insert = [&](int id) {
    int32_t recno = 0;
    EXPECT_EQ(InsertRecord(fb, MakeRecord(40, id), recno), kOk);
    EXPECT_EQ(InsertKey(fb, 1, recno, NumKey(id)), kOk);
    return recno;
  };
  struct Case {
    std::chrono::milliseconds window;
    bool second_flush_short;
  };
  // A zero window makes every flush complete; an hour-long window puts the second flush in the
  // same burst, so it is short and leaves the flag set.
  const Case cases[] = {{std::chrono::milliseconds(0), false},
                        {std::chrono::milliseconds(3600 * 1000), true}};
  int id = 0;
  for (const Case& c : cases) {
    SetFlushBurstWindow(c.window);
    // Each case gets its own set, B0 and B3600000.
    name = "B" + std::to_string(c.window.count());
    fb = CreateOpen(name, 40, {{5, false}});
    insert(++id);
    ASSERT_EQ(FlushFileblock(fb), kOk);
    EXPECT_EQ(flag(), 0) << "the first flush of a burst is complete";
    int32_t recno = insert(++id);
    ASSERT_EQ(FlushFileblock(fb), kOk);
    EXPECT_EQ(flag(), c.second_flush_short ? 1 : 0) << c.window.count();
    // The header in memory agrees with the disk.
    EXPECT_EQ(Header(fb).dirty_flag, flag());
    if (c.second_flush_short) {
      // What a crash now leaves: refused with 10010, and the data file (what the set is rebuilt
      // from) holds the acknowledged record.
      std::filesystem::copy_file(Path(name + ".DAT"), Path("CRASH.DAT"));
      std::filesystem::copy_file(Path(name + ".IX"), Path("CRASH.IX"));
      Fileblock* crashed = nullptr;
      EXPECT_EQ(OpenFileblock(Path("CRASH"), false, &crashed), kErrDirty);
      std::vector<uint8_t> dat = ReadFileBytes(Path("CRASH.DAT"));
      // Record recno occupies bytes recno * 40 up to (recno + 1) * 40, row 0 being the header.
      ASSERT_GE(dat.size(), (recno + 1u) * 40u);
      EXPECT_EQ(std::vector<uint8_t>(dat.begin() + recno * 40, dat.begin() + (recno + 1) * 40),
                MakeRecord(40, id));
      // Spare slots wait past the last record, marked like removed slots, so that the next
      // inserts need not grow the file.
      const size_t used = (recno + 1u) * 40u;
      ASSERT_GT(dat.size(), used);
      EXPECT_EQ(GetI32(&dat[used]), -1);
      // A flush with nothing new completes the dirty period and cuts the spare slots off.
      ASSERT_EQ(FlushFileblock(fb), kOk);
      EXPECT_EQ(flag(), 0);
      // The data file is cut back to exactly the used slots.
      EXPECT_EQ(ReadFileBytes(Path(name + ".DAT")).size(), used);
    }
    ASSERT_EQ(CloseFileblock(fb), kOk);
    EXPECT_EQ(flag(), 0);
    // In both cases the reopened set holds both keys and passes the consistency check.
    fb = Open(name);
    EXPECT_EQ(Entries(fb, 1).size(), 2u);
    ExpectConsistent(fb);
    ASSERT_EQ(CloseFileblock(fb), kOk);
  }
}

TEST_F(FileFormat, FlushWithoutChangesWritesNothing) {
  Fileblock* fb = CreateOpen("F", 40, {{5, false}});
  // The data file's modification time is compared across a flush and a close with nothing changed.
  auto before = std::filesystem::last_write_time(Path("F.DAT"));
  ASSERT_EQ(FlushFileblock(fb), kOk);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  EXPECT_EQ(std::filesystem::last_write_time(Path("F.DAT")), before);
}

// No fixture: FileSetPathsFor only derives paths from a name.
TEST(FileNames, ExtensionIsStrippedAndSemicolonSplits) {
  struct Case {
    const char* name;
    const char* data;
    const char* index;
  };
  // A trailing .DAT or .IX is replaced, a dot in a directory name is not taken for an extension,
  // and a semicolon separates the data name from the index name, each getting its own extension.
  const Case cases[] = {
      {"KVKK", "KVKK.DAT", "KVKK.IX"},
      {"KVKK.DAT", "KVKK.DAT", "KVKK.IX"},
      {"/data/KVLK0007.IX", "/data/KVLK0007.DAT", "/data/KVLK0007.IX"},
      {"./KVKK", "./KVKK.DAT", "./KVKK.IX"},
      {"/srv/log.d/KVKK", "/srv/log.d/KVKK.DAT", "/srv/log.d/KVKK.IX"},
      {"A;B", "A.DAT", "B.IX"},
      {"dir/A.DAT;other/B.IX", "dir/A.DAT", "other/B.IX"},
  };
  for (const Case& c : cases) {
    FileSetPaths p = FileSetPathsFor(c.name);
    EXPECT_EQ(p.data, c.data) << c.name;
    EXPECT_EQ(p.index, c.index) << c.name;
  }
  // The journal and saved names follow the data part of a split name.
  EXPECT_EQ(FileSetPathsFor("A;B").journal, "A.DIA");
  EXPECT_EQ(FileSetPathsFor("A;B").saved, "A.SAV");
}

TEST_F(FileFormat, SplitNameKeepsDataAndIndexApart) {
  std::filesystem::create_directory(Path("ix"));
  // The data file stays in the test directory while the index goes into ix.
  std::string name = Path("S") + ";" + Path("ix/S2");
  ASSERT_EQ(CreateFileblock(name, 40, std::vector<KeyDefinition>{{5, false}}), kOk);
  EXPECT_TRUE(std::filesystem::exists(Path("S.DAT")));
  EXPECT_TRUE(std::filesystem::exists(Path("ix/S2.IX")));
  Fileblock* fb = nullptr;
  ASSERT_EQ(OpenFileblock(name, false, &fb), kOk);
  ASSERT_EQ(InsertKey(fb, 1, 1, "A"), kOk);
  ASSERT_EQ(CloseFileblock(fb), kOk);
  // Erasing by the split name removes both files.
  ASSERT_EQ(EraseFileblock(name), kOk);
  EXPECT_FALSE(std::filesystem::exists(Path("S.DAT")));
  EXPECT_FALSE(std::filesystem::exists(Path("ix/S2.IX")));
}

}  // namespace
}  // namespace korvelant::engine::testing
