// Rebuilding a file set from its data file, and opening file sets that need preparing, creating
// or rebuilding first.
#include "storage/fileobjects/rebuild.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/language.h"
#include "storage/engine/fault_file.h"
#include "storage/fileobjects/fixture.h"

namespace korvelant {
namespace {

namespace fs = std::filesystem;

// Fixture that gives each test a temporary directory with a storage scope over it; its helpers
// write TFILE through the normal file-object path, so rebuild and open see files as the program
// writes them, and read the live records back afterwards.
class RebuildTest : public ::testing::Test {
 public:
  // Creates TFILE with the named records (codes C0, C1, ...) through a file object, then
  // deletes the records whose positions (0-based) are in `deleted`, and closes it.
  void Build(const std::vector<std::string>& names, const std::vector<int>& deleted = {},
             const std::string& directory = "") {
    FileObject* o = nullptr;
    // An empty directory means the fixture directory itself; any other name is a subdirectory, so
    // a second file set named TFILE can sit beside the first, as the "other" set does.
    std::string where = directory.empty() ? dir_.path() : dir_.File(directory);
    fs::create_directories(where);
    ASSERT_TRUE(AcquireFileObject(TestDefinition(), where, &o).ok());
    for (size_t i = 0; i < names.size(); ++i) {
      // Codes follow insertion position (C0 for the first record), so `deleted` can name records
      // by position and the loop below can find them again by code.
      FillTest(o, names[i], "C" + std::to_string(i));
      ASSERT_TRUE(o->InsertCurrent().ok());
    }
    for (int i : deleted) {
      // Looks the record up on key 3 by its code padded to six characters.
      ASSERT_TRUE(o->ReadExact(3, Padded("C" + std::to_string(i), 6)).ok());
      ASSERT_TRUE(o->DeleteCurrent().ok());
    }
    ASSERT_TRUE(ReleaseFileObject(o).ok());
  }
  // Live records of TFILE by record number: (number, name).
  std::vector<std::pair<int32_t, std::string>> Records() {
    FileObject* o = nullptr;
    std::vector<std::pair<int32_t, std::string>> out;
    EXPECT_TRUE(AcquireFileObject(TestDefinition(), dir_.path(), &o).ok());
    // A failed acquire is already reported by the EXPECT above; returning the empty list avoids
    // using a null object.
    if (o == nullptr) return out;
    // Walks record numbers upward from 1 with no upper bound; each slot reported deleted is
    // skipped until as many live records are collected as CountRecords reports, and then the walk
    // ends. With records 1, 2 and 4 live (count 3), slot 3 is skipped because out has 2 < 3, slot
    // 4 adds the third, and the next deleted slot ends the loop. Any other read error fails the
    // test and ends the walk.
    for (int32_t n = 1;; ++n) {
      FileStatus s = o->ReadRecordNumber(n);
      if (s.error() == kErrRecordDeleted) {
        int64_t count = 0;
        EXPECT_TRUE(o->CountRecords(&count).ok());
        if (static_cast<int64_t>(out.size()) >= count) break;
        continue;
      }
      EXPECT_TRUE(s.ok()) << s.error();
      if (!s.ok()) break;
      out.emplace_back(n, NameOf(o));
    }
    EXPECT_TRUE(ReleaseFileObject(o).ok());
    return out;
  }
  void SetDirty() {
    std::string dat = ReadWholeFile(Path(".DAT"));
    dat[20] = 1;
    WriteWholeFile(Path(".DAT"), dat);
  }
  std::string Path(const std::string& ext = "") const { return dir_.File("TFILE" + ext); }

  // Declared before storage_, so the directory exists when storage_ is built from its path and is
  // removed only after storage_ is destroyed.
  TempDir dir_;
  StorageScope storage_{dir_.path()};
};

using RecordList = std::vector<std::pair<int32_t, std::string>>;

TEST_F(RebuildTest, LiveRecordsAreRenumberedWithoutFreeChain) {
  // Five records with position 2 (THREE) deleted, so four are kept and one slot is skipped.
  Build({"ONE", "TWO", "THREE", "FOUR", "FIVE"}, {2});
  RebuildReport report;
  ASSERT_TRUE(RebuildFileSet(Path(), TestDefinition(), &report).ok());
  EXPECT_EQ(report.records_kept, 4);
  EXPECT_EQ(report.slots_skipped, 1);
  EXPECT_EQ(report.records_removed, 0);
  EXPECT_EQ(report.keys_added, 16);
  EXPECT_FALSE(report.message_file_written);
  std::string dat = ReadWholeFile(Path(".DAT"));
  // Five record lengths for four records: the header at offset 0 takes one slot of its own, and
  // the deleted slot is gone.
  ASSERT_EQ(dat.size(), 5u * kTestRecordLength);
  const uint8_t* h = reinterpret_cast<const uint8_t*>(dat.data());
  EXPECT_EQ(GetI32(h + 0), -1);  // FirstFree
  EXPECT_EQ(GetI32(h + 4), 0);   // NumberFree
  EXPECT_EQ(GetI32(h + 8), 4);   // NumRecs
  EXPECT_EQ(h[20], 0);           // clean
  EXPECT_TRUE(CheckOnDisk(Path()).empty());
  // With no free chain the numbers close up: FOUR moves from 4 to 3 and FIVE from 5 to 4.
  EXPECT_EQ(Records(), (RecordList{{1, "ONE"}, {2, "TWO"}, {3, "FOUR"}, {4, "FIVE"}}));
  // The working copies, named with a trailing tilde, must not remain after a successful rebuild.
  EXPECT_FALSE(fs::exists(dir_.File("TFILE~.DAT")));
  EXPECT_FALSE(fs::exists(dir_.File("TFILE~.IX")));
}

// A crash after the data file grew but before the record was written leaves a slot of zero
// bytes; in an auto-numbered file that is no record (every record has its number).
TEST_F(RebuildTest, ZeroSlotOfAnAutoNumberedFileIsNoRecord) {
  Build({"ONE", "TWO"});
  std::string dat = ReadWholeFile(Path(".DAT"));
  dat.append(2 * kTestRecordLength, '\0');
  WriteWholeFile(Path(".DAT"), dat);
  RebuildReport report;
  ASSERT_TRUE(RebuildFileSet(Path(), TestDefinition(), &report).ok());
  EXPECT_EQ(report.records_kept, 2);
  EXPECT_EQ(report.slots_skipped, 2);
  EXPECT_EQ(Records(), (RecordList{{1, "ONE"}, {2, "TWO"}}));
}

// Two records whose unique code is equal cannot both be indexed: the second is written to the
// message file and removed.
TEST_F(RebuildTest, RepeatedUniqueKeyRemovesLaterRecordWithDump) {
  FileDefinition dups = TestDefinition();
  dups.keys[2].duplicates = true;  // codes may repeat while the file is written
  FileObject* o = nullptr;
  ASSERT_TRUE(AcquireFileObject(dups, dir_.path(), &o).ok());
  // THREE repeats ONE's code SAME; the definition that allows duplicates lets this insert succeed.
  for (auto [name, code] : {std::pair{"ONE", "SAME"}, {"TWO", "X"}, {"THREE", "SAME"}}) {
    FillTest(o, name, code);
    ASSERT_TRUE(o->InsertCurrent().ok());
  }
  // Copies THREE's record image while it is still current; the message file must hold exactly
  // these bytes as its dump.
  std::vector<uint8_t> third(o->image().begin(), o->image().end());
  ASSERT_TRUE(ReleaseFileObject(o).ok());

  RebuildReport report;
  // The rebuild uses the usual definition, where keys[2] (key number 3 in the message) is unique,
  // so record 3 is refused.
  ASSERT_TRUE(RebuildFileSet(Path(), TestDefinition(), &report).ok());
  EXPECT_EQ(report.records_kept, 2);
  EXPECT_EQ(report.records_removed, 1);
  EXPECT_TRUE(report.message_file_written);
  // The key text is shown padded to six characters and the lines end in CR LF; the raw record
  // follows, then a final CR LF.
  std::string want =
      "Key:<SAME  > KeyNr: 3 Ref: 3 not added\r\nData record deleted - Dump follows\r\n" +
      std::string(third.begin(), third.end()) + "\r\n";
  EXPECT_EQ(ReadWholeFile(Path(".MSG")), want);
  EXPECT_TRUE(CheckOnDisk(Path()).empty());
  EXPECT_EQ(Records(), (RecordList{{1, "ONE"}, {2, "TWO"}}));
}

TEST_F(RebuildTest, EmptyKeyGetsAnEntry) {
  Build({"", "B"});
  RebuildReport report;
  ASSERT_TRUE(RebuildFileSet(Path(), TestDefinition(), &report).ok());
  // Both records get their four entries even though the first name is empty; ReadFirst on key 2
  // then lands on the empty-named record.
  EXPECT_EQ(report.keys_added, 8);
  FileObject* o = nullptr;
  ASSERT_TRUE(AcquireFileObject(TestDefinition(), dir_.path(), &o).ok());
  ASSERT_TRUE(o->ReadFirst(2).ok());
  EXPECT_EQ(NameOf(o), "");
}

TEST_F(RebuildTest, SavedAndDataFileTogetherAreLeftAlone) {
  Build({"ONE"});
  fs::copy_file(Path(".DAT"), Path(".SAV"));
  std::string dat = ReadWholeFile(Path(".DAT")), ix = ReadWholeFile(Path(".IX"));
  // With both a .SAV and a .DAT present the rebuild refuses, and the data file, index file and
  // saved file all stay as they were.
  EXPECT_EQ(RebuildFileSet(Path(), TestDefinition(), nullptr).error(), kErrSavedAndDataExist);
  EXPECT_EQ(ReadWholeFile(Path(".DAT")), dat);
  EXPECT_EQ(ReadWholeFile(Path(".IX")), ix);
  EXPECT_TRUE(fs::exists(Path(".SAV")));

  // Opening such a file set after a crash ends in the fatal message that tells the user what
  // to do.
  SetDirty();
  // English text is forced so the dialog text can be matched below.
  ScopedInterfaceLanguage english(kLanguageEnglish);
  FileObject* o = nullptr;
  EXPECT_EQ(AcquireFileObject(TestDefinition(), dir_.path(), &o).error(), kErrSavedAndDataExist);
  ASSERT_FALSE(storage_.dialogs().shown().empty());
  // The dialog text uses "\r" as its line break.
  EXPECT_NE(storage_.dialogs().shown().back().text.find("Rename .SAV-files\rto .DAT-files."),
            std::string::npos);
}

TEST_F(RebuildTest, SavedFileWithoutDataFileIsTheData) {
  Build({"ONE", "TWO"});
  fs::rename(Path(".DAT"), Path(".SAV"));
  // Records opens the set with only the .SAV present, which serves as the data, and the .SAV no
  // longer exists afterwards.
  EXPECT_EQ(Records(), (RecordList{{1, "ONE"}, {2, "TWO"}}));
  EXPECT_FALSE(fs::exists(Path(".SAV")));
}

TEST_F(RebuildTest, StoredRecordLengthOfAnotherLayoutIsRefused) {
  Build({"ONE"});
  FileDefinition longer = TestDefinition();
  longer.record_length = 80;
  std::string dat = ReadWholeFile(Path(".DAT"));
  // A definition whose record length differs from the stored one is refused before anything is
  // written.
  EXPECT_EQ(RebuildFileSet(Path(), longer, nullptr).error(), kErrRecordLengthDiffers);
  EXPECT_EQ(ReadWholeFile(Path(".DAT")), dat);
}

TEST_F(RebuildTest, ProgressCanStopAndNothingChanges) {
  Build({"ONE", "TWO", "THREE"});
  SetDirty();
  std::string dat = ReadWholeFile(Path(".DAT")), ix = ReadWholeFile(Path(".IX"));
  FileDefinition def = TestDefinition();
  std::vector<int> keys_seen;
  // Returns true for keys 0 and 1 and false at key 2, so the rebuild stops there; the old files
  // must be unchanged and no working copy may remain.
  def.progress = [&](int key, int64_t, int64_t) {
    keys_seen.push_back(key);
    return key < 2;
  };
  EXPECT_EQ(RebuildFileSet(Path(), def, nullptr).error(), kErrRebuildStopped);
  EXPECT_EQ(ReadWholeFile(Path(".DAT")), dat);
  EXPECT_EQ(ReadWholeFile(Path(".IX")), ix);
  EXPECT_FALSE(fs::exists(dir_.File("TFILE~.DAT")));
  EXPECT_EQ(keys_seen.front(), 0);
  // The last call seen has key 2, so the rebuild made no call after the first false.
  EXPECT_EQ(keys_seen.back(), 2);
}

// Key builder that returns eleven X characters for key 2 and the normal key otherwise; the rebuild
// then fails with kErrKeyBuilderFailed while the old set still checks clean.
std::string TooLongKey(int key, std::span<const uint8_t> r) {
  return key == 2 ? std::string(11, 'X') : BuildTestKey(key, r);
}

TEST_F(RebuildTest, KeyBuilderMakingTooLongKeyStopsTheRebuild) {
  Build({"ONE"});
  FileDefinition def = TestDefinition();
  def.build_key = TooLongKey;
  EXPECT_EQ(RebuildFileSet(Path(), def, nullptr).error(), kErrKeyBuilderFailed);
  EXPECT_TRUE(CheckOnDisk(Path()).empty());
}

// A write failure at any point of the rebuild leaves the old file set as it was.
TEST_F(RebuildTest, FailureAtAnyWriteLeavesOldFileSet) {
  Build({"ONE", "TWO", "THREE", "FOUR"}, {1});
  SetDirty();
  std::string dat = ReadWholeFile(Path(".DAT"));
  // A fault file system over POSIX counts every call; restarting storage on it sends all file I/O
  // through it.
  engine::FaultFileSystem counter(engine::PosixFileSystem());
  ASSERT_TRUE(storage_.Restart(&counter));
  // Count the write calls of one rebuild on a copy.
  fs::create_directory(dir_.File("copy"));
  for (const char* ext : {".DAT", ".IX"})
    fs::copy_file(Path(ext), dir_.File(std::string("copy/TFILE") + ext));
  int64_t before = counter.calls(engine::FaultOp::kWrite);
  ASSERT_TRUE(RebuildFileSet(dir_.File("copy/TFILE"), TestDefinition(), nullptr).ok());
  int64_t writes = counter.calls(engine::FaultOp::kWrite) - before;
  ASSERT_GT(writes, 5);
  // Each pass uses a fresh fault system that fails exactly the nth write with ENOSPC, for every n
  // up to the counted total, and checks that the original data file is byte-identical and that no
  // working copy is left.
  for (int64_t n = 1; n <= writes; ++n) {
    engine::FaultFileSystem fault(engine::PosixFileSystem());
    ASSERT_TRUE(storage_.Restart(&fault));
    fault.FailNth(engine::FaultOp::kWrite, n, ENOSPC);
    EXPECT_EQ(RebuildFileSet(Path(), TestDefinition(), nullptr).error(), kErrShortWrite) << n;
    EXPECT_EQ(ReadWholeFile(Path(".DAT")), dat) << n;
    EXPECT_FALSE(fs::exists(dir_.File("TFILE~.DAT"))) << n;
  }
  // Back on the plain file system, the set is still marked changed, so Records' open rebuilds it:
  // ONE, THREE and FOUR are numbered 1 to 3.
  ASSERT_TRUE(storage_.Restart());
  EXPECT_EQ(Records(), (RecordList{{1, "ONE"}, {2, "THREE"}, {3, "FOUR"}}));
}

// ---- Opening ---------------------------------------------------------------------------------

struct OpenCase {
  // Case label added to every failure message, a damage step applied to a freshly built two-record
  // set, and the outcome expected on open.
  const char* name;
  std::function<void(RebuildTest&)> damage;
  OpenOutcome outcome;
};

class OpenPreparationTest : public RebuildTest {};

TEST_F(OpenPreparationTest, FileSetsThatNeedIt_AreRebuiltOnOpen) {
  const OpenCase cases[] = {
      {"left changed by a crash", [](RebuildTest& t) { t.SetDirty(); }, OpenOutcome::kRebuilt},
      {"index file missing", [](RebuildTest& t) { fs::remove(t.Path(".IX")); },
       OpenOutcome::kRebuilt},
      {"index of another file set",
       [](RebuildTest& t) {
         // Same keys, but three entries in each index where the data file has two records.
         t.Build({"X", "Y", "Z"}, {}, "other");
         fs::copy_file(t.dir_.File("other/TFILE.IX"), t.Path(".IX"),
                       fs::copy_options::overwrite_existing);
       },
       OpenOutcome::kRebuilt},
      {"nothing wrong", [](RebuildTest&) {}, OpenOutcome::kOpened},
  };
  for (const auto& c : cases) {
    // Each case starts from nothing: the old TFILE and the "other" set are removed before two
    // records are built again.
    for (const char* ext : {".DAT", ".IX"}) fs::remove(Path(ext));
    fs::remove_all(dir_.File("other"));
    Build({"ONE", "TWO"});
    c.damage(*this);
    FileObject* o = nullptr;
    ASSERT_TRUE(AcquireFileObject(TestDefinition(), dir_.path(), &o).ok()) << c.name;
    EXPECT_EQ(o->last_open_outcome(), c.outcome) << c.name;
    int64_t count = 0;
    ASSERT_TRUE(o->CountRecords(&count).ok());
    EXPECT_GE(count, 2) << c.name;
    ASSERT_TRUE(ReleaseFileObject(o).ok());
    // After release the set must pass the on-disk check, and no case may raise a fatal error.
    EXPECT_TRUE(CheckOnDisk(Path()).empty()) << c.name;
    EXPECT_TRUE(storage_.fatal().errors().empty()) << c.name;
  }
}

TEST_F(OpenPreparationTest, OtherKeysAreRebuiltWithTheProgramsDefinition) {
  Build({"ONE", "TWO"});
  FileDefinition more = TestDefinition();
  // A fifth key, length 10, with duplicates allowed; the stored set has four keys, so opening with
  // this definition rebuilds it.
  more.keys.push_back({10, true});
  // Key 5 is built from the ten bytes at offset 8 of the record, and the other keys as usual;
  // ReadLast on key 5 then finds TWO.
  more.build_key = [](int key, std::span<const uint8_t> r) {
    return key == 5 ? Padded(GetText(r.data() + 8, 10), 10) : BuildTestKey(key, r);
  };
  FileObject* o = nullptr;
  ASSERT_TRUE(AcquireFileObject(more, dir_.path(), &o).ok());
  EXPECT_EQ(o->last_open_outcome(), OpenOutcome::kRebuilt);
  ASSERT_TRUE(o->ReadLast(5).ok());
  EXPECT_EQ(NameOf(o), "TWO");
}

TEST_F(OpenPreparationTest, OtherRecordLengthIsRefused) {
  Build({"ONE"});
  FileDefinition longer = TestDefinition();
  longer.record_length = 80;
  FileObject* o = nullptr;
  EXPECT_EQ(AcquireFileObject(longer, dir_.path(), &o).error(), kErrRecordLengthDiffers);
  // The refusal is also recorded as a fatal error.
  EXPECT_EQ(storage_.fatal().errors(), std::vector<int>{kErrRecordLengthDiffers});
}

TEST_F(OpenPreparationTest, ReadOnlyObjectDoesNotRebuild) {
  Build({"ONE"});
  SetDirty();
  FileDefinition ro = TestDefinition();
  ro.read_only = true;
  std::string dat = ReadWholeFile(Path(".DAT"));
  FileObject* o = nullptr;
  // A read-only object that finds a set needing a rebuild returns kErrReadOnlyNeedsRebuild instead
  // of rebuilding, and the data stays as it was.
  EXPECT_EQ(AcquireFileObject(ro, dir_.path(), &o).error(), kErrReadOnlyNeedsRebuild);
  EXPECT_EQ(ReadWholeFile(Path(".DAT")), dat);
}

TEST_F(OpenPreparationTest, MissingFileWithoutCreateIsNotFound) {
  FileDefinition def = TestDefinition();
  def.create_if_missing = false;
  FileObject* o = nullptr;
  // The error is kErrFileMissing and also reads as not found; no data file is made.
  FileStatus s = AcquireFileObject(def, dir_.path(), &o);
  EXPECT_EQ(s.error(), kErrFileMissing);
  EXPECT_TRUE(s.not_found());
  EXPECT_FALSE(fs::exists(Path(".DAT")));
}

TEST_F(OpenPreparationTest, ZeroLengthDataFileIsReplacedByEmptySet) {
  Build({"ONE"});
  WriteWholeFile(Path(".DAT"), "");
  FileObject* o = nullptr;
  // A zero-length data file counts as absent: a new empty set is created (kCreated, count 0).
  ASSERT_TRUE(AcquireFileObject(TestDefinition(), dir_.path(), &o).ok());
  EXPECT_EQ(o->last_open_outcome(), OpenOutcome::kCreated);
  int64_t count = -1;
  ASSERT_TRUE(o->CountRecords(&count).ok());
  EXPECT_EQ(count, 0);
}

TEST_F(OpenPreparationTest, ReplacementDataFileTakesOver) {
  Build({"OLD"});
  Build({"NEW1", "NEW2", "NEW3"}, {}, "other");
  // A .ALT file beside an existing set replaces its data: opening shows only the three new
  // records, and the .ALT file is gone afterwards.
  fs::rename(dir_.File("other/TFILE.DAT"), Path(".ALT"));
  EXPECT_EQ(Records(), (RecordList{{1, "NEW1"}, {2, "NEW2"}, {3, "NEW3"}}));
  EXPECT_FALSE(fs::exists(Path(".ALT")));
}

}  // namespace
}  // namespace korvelant
