// File objects: record operations through the work buffer, auto-numbers, keys kept in step with
// the records, positioning, and the failures callers see.
#include "storage/fileobjects/file_object.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "base/language.h"
#include "storage/engine/fault_file.h"
#include "storage/fileobjects/error_trail.h"
#include "storage/fileobjects/fixture.h"

namespace korvelant {
namespace {

class FileObjectTest : public ::testing::Test {
 protected:
  // A failed acquire is reported with EXPECT, not ASSERT, so the caller gets a null pointer and
  // the test goes on.
  FileObject* Acquire(const FileDefinition& def = TestDefinition()) {
    FileObject* o = nullptr;
    FileStatus s = AcquireFileObject(def, dir_.path(), &o);
    EXPECT_TRUE(s.ok()) << s.error();
    return o;
  }
  int32_t Insert(FileObject* o, const std::string& name, const std::string& code,
                 char group = 'A') {
    FillTest(o, name, code, group);
    FileStatus s = o->InsertCurrent();
    EXPECT_TRUE(s.ok()) << name << ": " << s.error();
    // The number read back from the image is the auto-number the insert assigned; FillTest left it
    // at 0.
    return NumberOf(o);
  }
  // Names in the order of index `key`, walked with ReadFirst / ReadNext.
  std::vector<std::string> Walk(FileObject* o, int key) {
    std::vector<std::string> names;
    for (FileStatus s = o->ReadFirst(key); s.ok(); s = o->ReadNext(key)) {
      names.push_back(NameOf(o));
      // The cap is needed because ReadNext after the last entry starts again at the first, so an
      // uncapped walk would never end. One test relies on the 101 entries this gives.
      if (names.size() > 100) break;
    }
    return names;
  }
  std::string Dat() const { return dir_.File("TFILE.DAT"); }
  std::string Ix() const { return dir_.File("TFILE.IX"); }

  TempDir dir_;
  // Declared after dir_ because its trail directory is dir_.path().
  StorageScope storage_{dir_.path()};
};

TEST_F(FileObjectTest, MissingFileSetIsCreatedAndNumbersStartAtOne) {
  ASSERT_TRUE(storage_.started());
  FileObject* o = Acquire();
  ASSERT_NE(o, nullptr);
  // kCreated is reported because no TFILE files existed in the fresh directory.
  EXPECT_EQ(o->last_open_outcome(), OpenOutcome::kCreated);
  EXPECT_EQ(Insert(o, "ALPHA", "C1"), 1);
  EXPECT_EQ(Insert(o, "BRAVO", "C2"), 2);
  EXPECT_EQ(o->current_record(), 2);
  ASSERT_TRUE(ReleaseFileObject(o).ok());

  o = Acquire();
  EXPECT_EQ(o->last_open_outcome(), OpenOutcome::kOpened);
  int64_t count = 0;
  ASSERT_TRUE(o->CountRecords(&count).ok());
  EXPECT_EQ(count, 2);
  // After reopening, numbering continues from the highest number on disk, so CHARLIE gets 3.
  EXPECT_EQ(Insert(o, "CHARLIE", "C3"), 3);
  EXPECT_EQ(Walk(o, 1), (std::vector<std::string>{"ALPHA", "BRAVO", "CHARLIE"}));
  EXPECT_TRUE(storage_.fatal().errors().empty());
}

TEST_F(FileObjectTest, FlushAfterWriteLeavesDataFileClean) {
  for (bool flush : {true, false}) {
    // Each pass uses its own alias, so the two passes never share a data file.
    FileDefinition def = TestDefinition(flush ? "FLUSHED" : "UNFLUSHED");
    def.flush_after_write = flush;
    FileObject* o = Acquire(def);
    Insert(o, "ALPHA", "C1");
    // The data file is read while the object is still open. Without flushing, the dirty flag set
    // by the write stays on disk until release.
    std::string dat = ReadWholeFile(dir_.File(def.name + ".DAT"));
    ASSERT_GT(dat.size(), 20u);
    // Byte 20 of the data file is the DirtyFlag.
    EXPECT_EQ(dat[20], flush ? 0 : 1) << def.name;
    ASSERT_TRUE(ReleaseFileObject(o).ok());
  }
}

TEST_F(FileObjectTest, AutoNumberCountsPerKeyPrefix) {
  FileDefinition def = TestDefinition();
  def.auto_number_key = 4;  // group + number: one sequence per group
  // Key 1 holds the number alone, and per-group numbering repeats numbers across groups, so key 1
  // must allow duplicates or B's number 1 would clash with A's.
  def.keys[0].duplicates = true;
  FileObject* o = Acquire(def);
  // Trace: A gets 1 and 2, B starts its own sequence at 1, and A continues with 3. Group '0'
  // starts at 1, and B continues with 2.
  EXPECT_EQ(Insert(o, "A1", "X1", 'A'), 1);
  EXPECT_EQ(Insert(o, "A2", "X2", 'A'), 2);
  EXPECT_EQ(Insert(o, "B1", "X3", 'B'), 1);
  EXPECT_EQ(Insert(o, "A3", "X4", 'A'), 3);
  EXPECT_EQ(Insert(o, "0", "X5", '0'), 1);  // a group before all others
  EXPECT_EQ(Insert(o, "B2", "X6", 'B'), 2);
}

TEST_F(FileObjectTest, AutoNumberContinuesAfterHighestEvenWithGaps) {
  FileObject* o = Acquire();
  for (int i = 0; i < 5; ++i) Insert(o, "N" + std::to_string(i), "C" + std::to_string(i));
  ASSERT_TRUE(o->ReadExact(1, NumberToKey(5)).ok());
  // After deleting 5 and 2, numbers 1, 3 and 4 remain. The gap at 2 is not reused; the next number
  // follows the highest in use.
  ASSERT_TRUE(o->DeleteCurrent().ok());
  ASSERT_TRUE(o->ReadExact(1, NumberToKey(2)).ok());
  ASSERT_TRUE(o->DeleteCurrent().ok());
  EXPECT_EQ(Insert(o, "AFTER", "C9"), 5);  // highest in use is 4
}

TEST_F(FileObjectTest, AutoNumberOverflowIsRefused) {
  FileDefinition plain = TestDefinition();
  // Without an auto-number key, the number in the buffer is stored as given, so INT32_MAX can be
  // written directly.
  plain.auto_number_key = 0;
  FileObject* o = Acquire(plain);
  FillTest(o, "TOP", "C1", 'A', INT32_MAX);
  ASSERT_TRUE(o->InsertCurrent().ok());
  ASSERT_TRUE(ReleaseFileObject(o).ok());

  // Reacquired with the default definition, numbering on key 1 would need INT32_MAX + 1, so the
  // insert is refused and handled as fatal.
  o = Acquire();
  FillTest(o, "OVER", "C2");
  EXPECT_EQ(o->InsertCurrent().error(), kErrAutoNumberOverflow);
  EXPECT_EQ(storage_.fatal().errors(), std::vector<int>{kErrAutoNumberOverflow});
}

TEST_F(FileObjectTest, InsertOfBufferMarkedDeletedWritesNothing) {
  FileObject* o = Acquire();
  Insert(o, "ALPHA", "C1");
  std::string dat = ReadWholeFile(Dat()), ix = ReadWholeFile(Ix());
  FillTest(o, "BRAVO", "C2");
  // Byte 0 lies in the active mark; any nonzero mark makes the buffer count as deleted.
  o->buffer()[0] = 1;
  EXPECT_EQ(o->InsertCurrent().error(), kErrInsertMarkedDeleted);
  // A usage error ends the program: message, trail file, files closed.
  EXPECT_EQ(storage_.fatal().errors(), std::vector<int>{kErrInsertMarkedDeleted});
  ASSERT_EQ(storage_.dialogs().shown().size(), 1u);
  EXPECT_NE(storage_.dialogs().shown()[0].text.find("      17"), std::string::npos);
  // Both files are byte-identical to their copies taken before the call, so the refused insert
  // wrote nothing.
  EXPECT_EQ(ReadWholeFile(Dat()), dat);
  EXPECT_EQ(ReadWholeFile(Ix()), ix);
  // The trail file line carries the error code right-aligned, with CRLF line ends.
  EXPECT_NE(ReadWholeFile(dir_.File("IFD.ERR")).find("     - Err: 17\r\n"), std::string::npos);
  // Every object refuses further work until closed.
  EXPECT_EQ(o->ReadFirst(1).error(), kErrInsertMarkedDeleted);
}

TEST_F(FileObjectTest, RepeatedUniqueKeyOnInsertLeavesFileAsItWas) {
  FileObject* o = Acquire();
  Insert(o, "ALPHA", "SAME");
  // "SAME" repeats a code under unique key 3, so the key cannot be added.
  FillTest(o, "BRAVO", "SAME");
  FileStatus s = o->InsertCurrent();
  EXPECT_EQ(s.error(), kErrKeyNotAdded);
  EXPECT_TRUE(s.not_found());  // class 1: the caller decides, no fatal error
  EXPECT_TRUE(storage_.fatal().errors().empty());
  int64_t count = 0;
  ASSERT_TRUE(o->CountRecords(&count).ok());
  // The refused record is not counted, and no key-2 entry for BRAVO was left behind.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Walk(o, 2), std::vector<std::string>{"ALPHA"});
  // The number given to the refused record is free again.
  EXPECT_EQ(Insert(o, "CHARLIE", "OTHER"), 2);
  ASSERT_TRUE(ReleaseFileObject(o).ok());
  // After release the engine's structure check finds nothing, so the rolled-back insert left no
  // loose index entries.
  EXPECT_TRUE(CheckOnDisk(dir_.File("TFILE")).empty());
}

TEST_F(FileObjectTest, UpdateMovesChangedKeysOnly) {
  FileObject* o = Acquire();
  Insert(o, "ALPHA", "C1");
  Insert(o, "BRAVO", "C2");
  ASSERT_TRUE(o->ReadExact(2, Padded("ALPHA", 10)).ok());
  // Only the name at offset 8 changes, so only key 2 must move; keys 1 and 3 stay in place.
  PutText(o->buffer() + 8, 10, "ZULU");
  ASSERT_TRUE(o->UpdateCurrent().ok());
  EXPECT_EQ(Walk(o, 2), (std::vector<std::string>{"BRAVO", "ZULU"}));
  EXPECT_EQ(o->ReadExact(2, Padded("ALPHA", 10)).error(), kErrKeyNotFound);
  // The code index still leads to the same record, now carrying the new name and the old number 1.
  ASSERT_TRUE(o->ReadExact(3, Padded("C1", 6)).ok());
  EXPECT_EQ(NameOf(o), "ZULU");
  EXPECT_EQ(NumberOf(o), 1);
  ASSERT_TRUE(ReleaseFileObject(o).ok());
  EXPECT_TRUE(CheckOnDisk(dir_.File("TFILE")).empty());
}

TEST_F(FileObjectTest, UpdateWithUnchangedBufferWritesNothing) {
  // The engine started by the fixture is stopped first, so it can be restarted with `fault` and
  // every write goes through its counter.
  storage_.Restart(nullptr);
  engine::FaultFileSystem fault(engine::PosixFileSystem());
  ASSERT_TRUE(storage_.Restart(&fault));
  FileObject* o = Acquire();
  Insert(o, "ALPHA", "C1");
  ASSERT_TRUE(o->ReadFirst(1).ok());
  // Baseline taken after the read. An update of an unchanged buffer must not raise it.
  int64_t writes = fault.write_points();
  EXPECT_TRUE(o->UpdateCurrent().ok());
  EXPECT_EQ(fault.write_points(), writes);
  o->buffer()[30] = 7;  // a byte no key is built from
  EXPECT_TRUE(o->UpdateCurrent().ok());
  // A changed byte outside every key still writes the record.
  EXPECT_GT(fault.write_points(), writes);
  ASSERT_TRUE(ReleaseFileObject(o).ok());
  // The engine is restarted without `fault` before that local is destroyed at the end of the test.
  storage_.Restart(nullptr);
}

TEST_F(FileObjectTest, UpdateToRepeatedUniqueKeyKeepsRecordAndKeys) {
  FileObject* o = Acquire();
  Insert(o, "ALPHA", "C1");
  Insert(o, "BRAVO", "C2");
  ASSERT_TRUE(o->ReadExact(2, Padded("BRAVO", 10)).ok());
  PutText(o->buffer() + 8, 10, "YANKEE");  // changes key 2 ...
  PutText(o->buffer() + 19, 6, "C1");      // ... and key 3 to one in use
  // Key 3 would repeat C1, so the whole update is refused. The new name under key 2 is not applied
  // either, although it was free.
  EXPECT_EQ(o->UpdateCurrent().error(), kErrKeyNotAdded);
  EXPECT_EQ(Walk(o, 2), (std::vector<std::string>{"ALPHA", "BRAVO"}));
  // BRAVO still holds its old code and name, so the record itself was not rewritten.
  ASSERT_TRUE(o->ReadExact(3, Padded("C2", 6)).ok());
  EXPECT_EQ(NameOf(o), "BRAVO");
  ASSERT_TRUE(ReleaseFileObject(o).ok());
  EXPECT_TRUE(CheckOnDisk(dir_.File("TFILE")).empty());
}

TEST_F(FileObjectTest, UpdateAndDeleteNeedCurrentRecordAndUnchangedMark) {
  struct Case {
    const char* name;
    int expected;
    std::function<FileStatus(FileObject*)> run;
  } cases[] = {
      {"update without current", kErrUpdateNoCurrent,
       [](FileObject* o) { return o->UpdateCurrent(); }},
      {"delete without current", kErrNoCurrentRecord,
       [](FileObject* o) { return o->DeleteCurrent(); }},
      {"update marked deleted", kErrUpdateMarkedDeleted,
       [](FileObject* o) {
         (void)o->ReadFirst(1);
         // Byte 2 lies in the active mark, so the buffer counts as marked deleted and the update
         // is refused.
         o->buffer()[2] = 9;
         return o->UpdateCurrent();
       }},
      {"delete after change", kErrBufferChanged,
       [](FileObject* o) {
         (void)o->ReadFirst(1);
         // Byte 30 is in no key, yet DeleteCurrent still refuses because the buffer differs from
         // the record as read.
         o->buffer()[30] = 9;
         return o->DeleteCurrent();
       }},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case uses its own alias (U0, U1, ...) so files from an earlier case that ended fatally
    // are not reopened.
    FileObject* o = Acquire(TestDefinition("U" + std::to_string(n++)));
    Insert(o, "ALPHA", "C1");
    ASSERT_TRUE(o->Close().ok());  // no current record after closing
    EXPECT_EQ(c.run(o).error(), c.expected) << c.name;
    // The recorder lives in StorageScope and survives Restart, so errors accumulate: after case n
    // exactly n are recorded, one per case.
    EXPECT_EQ(storage_.fatal().errors().size(), static_cast<size_t>(n)) << c.name;
    // Each case ends the program's work by a fatal error; objects are closed and the engine
    // restarted so the next case starts from a running engine.
    CloseAllFileObjects();
    ASSERT_TRUE(storage_.Restart()) << c.name;
  }
}

struct FollowCase {
  const char* name;
  FollowUp follow;
  const char* expected;  // "" = no current record
};

TEST_F(FileObjectTest, DeleteMovesAsTheCallerAsks) {
  const FollowCase cases[] = {{"next", FollowUp::kNext, "DELTA"},
                              {"previous", FollowUp::kPrevious, "BRAVO"},
                              {"first", FollowUp::kFirst, "ALPHA"},
                              {"last", FollowUp::kLast, "ECHO"},
                              {"none", FollowUp::kNone, ""}};
  for (const auto& c : cases) {
    FileDefinition def = TestDefinition(std::string("F") + c.name);
    FileObject* o = Acquire(def);
    // Inserted out of name order, so record order differs from key-2 order. By name the file reads
    // ALPHA BRAVO CHARLIE DELTA ECHO, so after deleting CHARLIE next is DELTA and previous is
    // BRAVO.
    for (const char* n : {"ECHO", "ALPHA", "DELTA", "CHARLIE", "BRAVO"}) Insert(o, n, n);
    ASSERT_TRUE(o->ReadExact(2, Padded("CHARLIE", 10)).ok());
    // The second argument is the key whose order the follow-up move uses.
    ASSERT_TRUE(o->DeleteCurrent(c.follow, 2).ok()) << c.name;
    if (*c.expected == 0) {
      EXPECT_EQ(o->current_record(), -1) << c.name;
    } else {
      EXPECT_EQ(NameOf(o), c.expected) << c.name;
      EXPECT_GT(o->current_record(), 0);
    }
    EXPECT_EQ(Walk(o, 2), (std::vector<std::string>{"ALPHA", "BRAVO", "DELTA", "ECHO"})) << c.name;
    ASSERT_TRUE(ReleaseFileObject(o).ok());
  }
}

TEST_F(FileObjectTest, DeletingTheLastRecordWithFollowUpLeavesNoCurrentRecord) {
  FileObject* o = Acquire();
  Insert(o, "ONLY", "C1");
  // Nothing follows the only record, yet the delete still succeeds and leaves no current record,
  // with no fatal error.
  EXPECT_TRUE(o->DeleteCurrent(FollowUp::kNext, 2).ok());
  EXPECT_EQ(o->current_record(), -1);
  int64_t count = -1;
  ASSERT_TRUE(o->CountRecords(&count).ok());
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(storage_.fatal().errors().empty());
}

// A key builder whose key 2 changes between insert and delete: the entry the delete looks for
// is then missing from the index.
bool g_shift_names = false;
std::string ShiftingKey(int key, std::span<const uint8_t> r) {
  std::string k = BuildTestKey(key, r);
  // While the flag is set, key 2 is built differently from the stored entry, so the delete looks
  // up an entry the index does not have.
  if (key == 2 && g_shift_names) k[0] = '#';
  return k;
}

TEST_F(FileObjectTest, DeleteToleratesMissingIndexEntry) {
  FileDefinition def = TestDefinition();
  def.build_key = ShiftingKey;
  FileObject* o = Acquire(def);
  Insert(o, "ALPHA", "C1");
  Insert(o, "BRAVO", "C2");
  ASSERT_TRUE(o->ReadExact(3, Padded("C1", 6)).ok());
  g_shift_names = true;
  // The delete succeeds despite the missing key-2 entry and still removes the record and its other
  // keys.
  EXPECT_TRUE(o->DeleteCurrent().ok());
  g_shift_names = false;
  EXPECT_EQ(o->ReadExact(3, Padded("C1", 6)).error(), kErrKeyNotFound);
  // Keys 1 and 3 no longer find record 1, and only BRAVO is counted.
  EXPECT_EQ(o->ReadExact(1, NumberToKey(1)).error(), kErrKeyNotFound);
  int64_t count = 0;
  ASSERT_TRUE(o->CountRecords(&count).ok());
  EXPECT_EQ(count, 1);
}

TEST_F(FileObjectTest, ReadNextAndPreviousWalkDuplicatesInRecordOrder) {
  FileObject* o = Acquire();
  // Records 1..4 get names B, A, B, C. In key-2 order that gives A(2), B(1), B(3), C(4): equal
  // names keep record order.
  Insert(o, "B", "C1");
  Insert(o, "A", "C2");
  Insert(o, "B", "C3");
  Insert(o, "C", "C4");
  std::vector<int32_t> numbers;
  for (FileStatus s = o->ReadFirst(2); s.ok(); s = o->ReadNext(2)) numbers.push_back(NumberOf(o));
  EXPECT_EQ(numbers, (std::vector<int32_t>{2, 1, 3, 4}));
  // After the end the next step starts again at the first entry.
  ASSERT_TRUE(o->ReadNext(2).ok());
  EXPECT_EQ(NumberOf(o), 2);
  // Backwards from C(4): B(3), B(1), A(2), then the start of the index.
  ASSERT_TRUE(o->ReadLast(2).ok());
  ASSERT_TRUE(o->ReadPrevious(2).ok());
  EXPECT_EQ(NumberOf(o), 3);
  ASSERT_TRUE(o->ReadPrevious(2).ok());
  EXPECT_EQ(NumberOf(o), 1);
  ASSERT_TRUE(o->ReadPrevious(2).ok());
  EXPECT_EQ(NumberOf(o), 2);
  EXPECT_EQ(o->ReadPrevious(2).error(), kErrStartOfIndex);
}

TEST_F(FileObjectTest, ReadNextContinuesFromRecordReadThroughAnotherIndex) {
  FileObject* o = Acquire();
  Insert(o, "DELTA", "C1");
  Insert(o, "ALPHA", "C2");
  Insert(o, "CHARLIE", "C3");
  Insert(o, "BRAVO", "C4");
  // Record 3 is CHARLIE by insertion order and is read by number with no index. ReadNext(2) still
  // continues from CHARLIE's place in the name order.
  ASSERT_TRUE(o->ReadRecordNumber(3).ok());  // CHARLIE
  ASSERT_TRUE(o->ReadNext(2).ok());
  EXPECT_EQ(NameOf(o), "DELTA");
  ASSERT_TRUE(o->ReadExact(3, Padded("C4", 6)).ok());  // BRAVO, through the code index
  // The position on key 2 follows the record last read, even when it was read through key 3.
  ASSERT_TRUE(o->ReadPrevious(2).ok());
  EXPECT_EQ(NameOf(o), "ALPHA");
  // After an update the position is the record's new place.
  ASSERT_TRUE(o->ReadExact(2, Padded("ALPHA", 10)).ok());
  // CZ sorts between CHARLIE and DELTA, so the next name from ALPHA's new place is DELTA.
  PutText(o->buffer() + 8, 10, "CZ");
  ASSERT_TRUE(o->UpdateCurrent().ok());
  ASSERT_TRUE(o->ReadNext(2).ok());
  EXPECT_EQ(NameOf(o), "DELTA");
}

TEST_F(FileObjectTest, FailedReadsLeaveBuffersAsTheyWere) {
  FileObject* o = Acquire();
  Insert(o, "ALPHA", "C1");
  Insert(o, "BRAVO", "C2");
  ASSERT_TRUE(o->ReadExact(1, NumberToKey(2)).ok());
  // Slot 2 is freed, leaving ALPHA in record 1 as the only record and the current one.
  ASSERT_TRUE(o->DeleteCurrent().ok());
  ASSERT_TRUE(o->ReadFirst(1).ok());
  // A copy of the work buffer, compared after each failed read.
  std::vector<uint8_t> before(o->work_buffer().begin(), o->work_buffer().end());
  struct Case {
    const char* name;
    int expected;
    std::function<FileStatus()> read;
  } cases[] = {
      {"exact", kErrKeyNotFound, [&] { return o->ReadExact(2, Padded("NONE", 10)); }},
      {"at or after", kErrNoKeyAtOrAfter, [&] { return o->ReadAtOrAfter(2, "ZZZ"); }},
      {"deleted slot", kErrRecordDeleted, [&] { return o->ReadRecordNumber(2); }},
      {"past the end", kErrRecordDeleted, [&] { return o->ReadRecordNumber(3); }},
      {"number 0", kErrRecordDeleted, [&] { return o->ReadRecordNumber(0); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.read().error(), c.expected) << c.name;
    // Each failed read leaves the buffer and the current record untouched.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), o->work_buffer().begin())) << c.name;
    EXPECT_EQ(o->current_record(), 1) << c.name;
  }
  // All five failures are class 1, so none ends the program.
  EXPECT_TRUE(storage_.fatal().errors().empty());
  EXPECT_EQ(o->ReadAtOrAfter(2, "B").error(), kErrNoKeyAtOrAfter);  // only ALPHA is left
  ASSERT_TRUE(o->ReadAtOrAfter(2, "A").ok());
  EXPECT_EQ(NameOf(o), "ALPHA");
}

TEST_F(FileObjectTest, KeyNumberOutsideDefinitionIsAnError) {
  FileObject* o = Acquire();
  // Only four keys are defined, so key 5 is a fatal error, not a not-found result.
  EXPECT_EQ(o->ReadFirst(5).error(), kErrKeyNumberTooHigh);
  EXPECT_EQ(storage_.fatal().errors(), std::vector<int>{kErrKeyNumberTooHigh});
  // BuildKey gives an empty string for key numbers outside 1..4.
  EXPECT_EQ(o->BuildKey(0), "");
  EXPECT_EQ(o->BuildKey(5), "");
}

TEST_F(FileObjectTest, ObjectsAreSharedByAliasAndUseCount) {
  FileObject* a = Acquire();
  // Aliases compare case-insensitively, so "tfile" returns the same object and its use count
  // becomes 2.
  FileDefinition lower = TestDefinition("tfile");
  FileObject* b = Acquire(lower);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->use_count(), 2);
  // Releasing one use keeps the object registered and open; only the last release removes it.
  ASSERT_TRUE(ReleaseFileObject(b).ok());
  EXPECT_EQ(FindFileObject("TFILE"), a);
  EXPECT_TRUE(a->is_open());
  ASSERT_TRUE(ReleaseFileObject(a).ok());
  EXPECT_EQ(FindFileObject("TFILE"), nullptr);
}

TEST_F(FileObjectTest, AliasComparisonUpperCasesDosUmlauts) {
  // Besides ASCII letters, AliasUpper maps each of the three high bytes listed to the upper-case
  // byte shown.
  EXPECT_EQ(AliasUpper("kv\x81\x84\x94x"), "KV\x9A\x8E\x99X");
  FileObject* o = nullptr;
  ASSERT_TRUE(CreateFileObject(TestDefinition("Z\x81R"), dir_.path(), &o).ok());
  // A lookup with the other case form finds the same object.
  EXPECT_EQ(FindFileObject("z\x9Ar"), o);
  FileObject* again = nullptr;
  // The upper-case form is the same alias, so the create is refused and `again` stays null.
  EXPECT_EQ(CreateFileObject(TestDefinition("Z\x9AR"), dir_.path(), &again).error(),
            kErrDuplicateAlias);
  EXPECT_EQ(again, nullptr);
}

TEST_F(FileObjectTest, RoomForThirtyTwoObjects) {
  for (int i = 0; i < kMaxFileObjects; ++i) {
    FileObject* o = nullptr;
    // CreateFileObject takes a slot for each distinct alias, up to kMaxFileObjects.
    ASSERT_TRUE(CreateFileObject(TestDefinition("T" + std::to_string(i)), dir_.path(), &o).ok());
  }
  FileObject* extra = nullptr;
  // One object past the limit is refused and handled as fatal.
  EXPECT_EQ(CreateFileObject(TestDefinition("EXTRA"), dir_.path(), &extra).error(),
            kErrTooManyFiles);
  EXPECT_EQ(storage_.fatal().errors(), std::vector<int>{kErrTooManyFiles});
}

TEST_F(FileObjectTest, DefinitionsThatCannotWorkAreRefused) {
  struct Case {
    const char* name;
    std::function<void(FileDefinition&)> change;
    int expected;
  } cases[] = {
      {"no name", [](FileDefinition& d) { d.name = ""; }, kErrMissingName},
      {"alias too long", [](FileDefinition& d) { d.name = std::string(41, 'X'); }, kErrMissingName},
      {"record too short", [](FileDefinition& d) { d.record_length = 20; },
       kErrRecordLengthTooSmall},
      {"111 keys",
       [](FileDefinition& d) {
         // 111 keys of length 5, each allowing duplicates.
         d.keys.assign(111, {5, true});
       },
       kErrTooManyKeys},
      {"key length 0", [](FileDefinition& d) { d.keys[1].length = 0; }, kErrKeyLengthZero},
      {"key length 51", [](FileDefinition& d) { d.keys[1].length = 51; }, kErrKeyTooLong},
      {"no key builder", [](FileDefinition& d) { d.build_key = nullptr; }, kErrMissingKeyTable},
      {"auto-number key 9", [](FileDefinition& d) { d.auto_number_key = 9; }, kErrKeyNumberTooHigh},
      {"small variable buffer",
       [](FileDefinition& d) {
         d.variable_length = true;
         // A 10-byte maximum is below the 64-byte record length of the test definition.
         d.max_record_length = 10;
       },
       kErrVariableSectionTooSmall},
  };
  for (const auto& c : cases) {
    FileDefinition def = TestDefinition("BAD");
    c.change(def);
    FileObject* o = nullptr;
    // Each refused definition leaves the output pointer null.
    EXPECT_EQ(CreateFileObject(def, dir_.path(), &o).error(), c.expected) << c.name;
    EXPECT_EQ(o, nullptr);
    // All objects are closed and the engine restarted, so every case starts from a running engine.
    CloseAllFileObjects();
    ASSERT_TRUE(storage_.Restart());
  }
}

TEST_F(FileObjectTest, PathNotFoundAsksAtOnceAndIsTrailed) {
  ScopedInterfaceLanguage english(kLanguageEnglish);
  FileObject* o = nullptr;
  // The queued No answers the retry question, so the acquire gives up after one question.
  storage_.dialogs().QueueAnswer(false);
  FileStatus s = AcquireFileObject(TestDefinition(), dir_.File("missing/dir"), &o);
  EXPECT_EQ(s.error(), kErrPathNotFound);
  EXPECT_EQ(o, nullptr);
  ASSERT_EQ(storage_.dialogs().shown().size(), 1u);
  // The text names the alias and ends with the retry question.
  EXPECT_EQ(storage_.dialogs().shown()[0].text, "TFILE:  undefined Error. Retry ? ");
  // Class 2 is no fatal error, but it is trailed.
  EXPECT_TRUE(storage_.fatal().errors().empty());
  // The trail file lists the fileblock path, which is directory plus alias, followed by the error
  // code on its own line.
  std::string trail = ReadWholeFile(dir_.File("IFD.ERR"));
  EXPECT_NE(
      trail.find("     Fileblock  " + dir_.File("missing/dir/TFILE") + "\r\n     - Err: 9900\r\n"),
      std::string::npos)
      << trail;
}

// Answers the question by making the missing directory, as a user would before saying Yes.
class MakeDirectoryDialogs : public Dialogs {
 public:
  explicit MakeDirectoryDialogs(std::string dir) : dir_(std::move(dir)) {}
  void ShowInfo(std::string_view) override {}
  bool AskYesNo(std::string_view, std::string_view) override {
    // The directory is made before answering Yes, so the retry that follows finds it.
    std::filesystem::create_directories(dir_);
    ++asked;
    return true;
  }
  int asked = 0;

 private:
  std::string dir_;
};

TEST_F(FileObjectTest, RetryAfterYesSucceeds) {
  MakeDirectoryDialogs dialogs(dir_.File("later"));
  ScopedDialogs scope(&dialogs);
  FileObject* o = nullptr;
  // The first attempt fails and asks once; the retry then creates the missing file set, hence
  // kCreated.
  ASSERT_TRUE(AcquireFileObject(TestDefinition(), dir_.File("later"), &o).ok());
  EXPECT_EQ(dialogs.asked, 1);
  EXPECT_EQ(o->last_open_outcome(), OpenOutcome::kCreated);
}

// Damage deep inside an index (a leaf in the middle of the tree, which opening does not read)
// shows when a read reaches it: a short read, after which the index is deleted and rebuilt on
// the next start.
TEST_F(FileObjectTest, IndexEntryOfADeletedSlotRebuildsTheIndexAtTheNextOpen) {
  FileObject* o = Acquire();
  Insert(o, "ALPHA", "C1");
  Insert(o, "BRAVO", "C2");
  Insert(o, "CHARLIE", "C3");
  // The slot of BRAVO is freed behind the index's back: its entries now lead nowhere.
  ASSERT_EQ(engine::RemoveRecord(o->fileblock(), 2), engine::kOk);
  ASSERT_TRUE(o->ReadFirst(2).ok());
  // ReadFirst lands on ALPHA, but the next key-2 entry leads to BRAVO's freed slot and the read
  // fails as deleted.
  EXPECT_EQ(o->ReadNext(2).error(), kErrRecordDeleted);
  ASSERT_TRUE(ReleaseFileObject(o).ok());
  // Releasing after such a failure leaves no index file, so the next open has to rebuild.
  EXPECT_FALSE(std::filesystem::exists(Ix()));

  o = Acquire();
  EXPECT_EQ(o->last_open_outcome(), OpenOutcome::kRebuilt);
  // The rebuilt indexes hold only the records still in the data file, in both name and number
  // order.
  EXPECT_EQ(Walk(o, 2), (std::vector<std::string>{"ALPHA", "CHARLIE"}));
  EXPECT_EQ(Walk(o, 1), (std::vector<std::string>{"ALPHA", "CHARLIE"}));
  // A sound index is left alone.
  ASSERT_TRUE(ReleaseFileObject(o).ok());
  EXPECT_TRUE(std::filesystem::exists(Ix()));
}

TEST_F(FileObjectTest, DamagedPageDeletesIndexAndNextOpenRebuilds) {
  FileObject* o = Acquire();
  std::vector<std::string> names;
  // 200 records make index 2 deep enough that its root has several children.
  for (int i = 0; i < 200; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "N%03d", i);
    names.push_back(name);
    Insert(o, name, name);
  }
  ASSERT_TRUE(ReleaseFileObject(o).ok());

  // Index 2 (key length 10, items of 19 bytes): find a child of the root that is neither its
  // first nor its last, and give it an impossible item count.
  std::string ix = ReadWholeFile(Ix());
  const uint8_t* b = reinterpret_cast<const uint8_t*>(ix.data());
  const int64_t page_bytes_1 = GetI32(b + 12);
  // Offsets come from the index file itself: page_bytes_1 is the value at byte 12, and row is the
  // sum of four values, each found 12 bytes into the block the previous value skips. Page n is
  // then addressed as n * row + page_bytes_1.
  int64_t row = 0;
  for (int k = 0, off = 0; k < 4; ++k) {
    row += GetI32(b + off + 12);
    off += GetI32(b + off + 12);
  }
  const int32_t root = GetI32(b + page_bytes_1 + 16);
  const uint8_t* root_page = b + root * row + page_bytes_1;
  // The first two bytes of a page are taken as its item count.
  ASSERT_GE(GetU16(root_page), 2) << "the tree should have a root with several children";
  const int32_t middle = GetI32(root_page + 6 + 4);  // ChildRef of item 1
  // The count 999 is written into a child page that is neither first nor last of the root.
  PutU16(reinterpret_cast<uint8_t*>(ix.data()) + middle * row + page_bytes_1, 999);
  WriteWholeFile(Ix(), ix);

  o = Acquire();
  // Opening reads only what it needs, so the damaged child goes unnoticed and the open reports
  // kOpened.
  ASSERT_EQ(o->last_open_outcome(), OpenOutcome::kOpened);
  FileStatus s;
  for (s = o->ReadFirst(2); s.ok(); s = o->ReadNext(2)) {
  }
  // The walk stops at the damaged page with a short read, handled as fatal.
  EXPECT_EQ(s.error(), kErrShortRead);
  EXPECT_EQ(storage_.fatal().errors(), std::vector<int>{kErrShortRead});
  // The fatal handling deletes the index but keeps the data file, so no records are lost.
  EXPECT_FALSE(std::filesystem::exists(Ix()));
  ASSERT_TRUE(std::filesystem::exists(Dat()));

  CloseAllFileObjects();
  ASSERT_TRUE(storage_.Restart());
  o = Acquire();
  EXPECT_EQ(o->last_open_outcome(), OpenOutcome::kRebuilt);
  // All 200 records come back from the data file.
  EXPECT_EQ(o->last_rebuild().records_kept, 200);
  EXPECT_EQ(Walk(o, 2).size(), 101u);  // Walk stops after 100
}

}  // namespace
}  // namespace korvelant
