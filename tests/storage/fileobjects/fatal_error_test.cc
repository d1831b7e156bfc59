// The fatal error handling as the file objects run it, the start-up of the storage system, and
// what is not reported.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/language.h"
#include "storage/fileobjects/error_trail.h"
#include "storage/fileobjects/fixture.h"

namespace korvelant {
namespace {

// Members are built in declaration order, so dir_ exists before storage_ puts its trail file
// there, and the fixed English interface language makes the dialog texts below comparable as
// literal strings. Destruction runs in reverse: language restored, storage stopped, directory
// removed.
class FatalErrorTest : public ::testing::Test {
 protected:
  TempDir dir_;
  StorageScope storage_{dir_.path()};
  ScopedInterfaceLanguage english_{kLanguageEnglish};
};

TEST_F(FatalErrorTest, HookRunsWhileFilesAreOpenThenEverythingIsClosed) {
  FileObject* kvkk = nullptr;
  FileObject* other = nullptr;
  // KVKK is the file whose insert fails; OTHER is a second file that is never touched by the
  // failing call, so the hook can show that unrelated files are still open too.
  ASSERT_TRUE(AcquireFileObject(TestDefinition("KVKK"), dir_.path(), &kvkk).ok());
  ASSERT_TRUE(AcquireFileObject(TestDefinition("OTHER"), dir_.path(), &other).ok());
  ASSERT_TRUE(other->Open().ok());
  std::vector<std::string> order;
  // The hook captures `order` and both pointers by reference and records whether both files are
  // still open when it runs. The single entry expected below proves the hook runs before the fatal
  // handling closes the files.
  SetTerminationHook([&] {
    order.push_back(std::string("hook, files open: ") +
                    (kvkk->is_open() && other->is_open() ? "yes" : "no"));
  });
  FillTest(kvkk, "X", "Y");
  // FillTest cleared the buffer, so setting byte 1 (inside the 4-byte active mark) is the only
  // nonzero mark byte. That makes InsertCurrent refuse the buffer as marked deleted, a usage error
  // handled as fatal.
  kvkk->buffer()[1] = 1;
  EXPECT_EQ(kvkk->InsertCurrent().error(), kErrInsertMarkedDeleted);
  // The hook refers to the local `order`; clearing it here keeps a later fatal error in this
  // process from calling into a destroyed vector.
  SetTerminationHook(nullptr);
  EXPECT_EQ(order, std::vector<std::string>{"hook, files open: yes"});
  EXPECT_FALSE(kvkk->is_open());
  EXPECT_FALSE(other->is_open());
  // The fatal handling also stops the engine, which is why the fixture's Restart is needed before
  // any further file work.
  EXPECT_FALSE(engine::EngineStarted());
  ASSERT_EQ(storage_.dialogs().shown().size(), 1u);
  // One dialog only, carrying the error code right-aligned in a field, with \r as the line
  // separator.
  EXPECT_EQ(storage_.dialogs().shown()[0].text,
            "errorcode:       17\rThe program will be cancled. \r\r\r\r");
  // The files were closed cleanly: nothing half-changed, so no rebuild next time.
  ASSERT_TRUE(storage_.Restart());
  // A different alias gets a new file set, showing the restarted engine takes work. kvkk now
  // points at KVKK2, and CloseAllFileObjects releases it before the second restart.
  ASSERT_TRUE(AcquireFileObject(TestDefinition("KVKK2"), dir_.path(), &kvkk).ok());
  CloseAllFileObjects();
  ASSERT_TRUE(storage_.Restart());
  ASSERT_TRUE(AcquireFileObject(TestDefinition("KVKK"), dir_.path(), &kvkk).ok());
  // kOpened rather than kRebuilt shows the KVKK files written before the fatal error were left
  // consistent on disk.
  EXPECT_EQ(kvkk->last_open_outcome(), OpenOutcome::kOpened);
}

TEST_F(FatalErrorTest, NotFoundIsNeitherShownNorTrailed) {
  FileObject* o = nullptr;
  ASSERT_TRUE(AcquireFileObject(TestDefinition(), dir_.path(), &o).ok());
  // Both results are class 1 outcomes: a missing key and an empty index that the caller is
  // expected to handle itself.
  EXPECT_EQ(o->ReadExact(2, Padded("NOBODY", 10)).error(), kErrKeyNotFound);
  EXPECT_EQ(o->ReadFirst(1).error(), kErrEndOfIndex);
  EXPECT_EQ(CurrentErrorTrail().entries().size(), 1u);  // kept for the caller, not written
  // No message, no program end and no trail file: not-found results stay with the caller.
  EXPECT_TRUE(storage_.dialogs().shown().empty());
  EXPECT_TRUE(storage_.fatal().errors().empty());
  EXPECT_FALSE(std::filesystem::exists(dir_.File("IFD.ERR")));
}

TEST_F(FatalErrorTest, TrailEntryNamesOperationKeyAndRecord) {
  FileObject* o = nullptr;
  ASSERT_TRUE(AcquireFileObject(TestDefinition(), dir_.path(), &o).ok());
  FillTest(o, "A", "C1");
  ASSERT_TRUE(o->InsertCurrent().ok());
  FillTest(o, "B", "C1");
  // "C1" is already used under unique key 3, so the second insert is refused with a class 1 error
  // and one trail entry.
  EXPECT_EQ(o->InsertCurrent().error(), kErrKeyNotAdded);
  const ErrorTrail& trail = CurrentErrorTrail();
  ASSERT_EQ(trail.entries().size(), 1u);
  const TrailEntry& e = trail.entries()[0];
  EXPECT_EQ(e.operation, FileOperation::kInsert);
  // key_number 3 is the code index that refused the key, and record_number 2 is the record the
  // insert worked on, following A's record 1.
  EXPECT_EQ(e.key_number, 3);
  EXPECT_EQ(e.record_number, 2);
  EXPECT_EQ(e.file, o);
  // file_path is the directory joined with the alias, without the .DAT or .IX extension.
  EXPECT_EQ(e.file_path, dir_.File("TFILE"));
  EXPECT_EQ(trail.initial_file(), o);
}

TEST_F(FatalErrorTest, StartingTwiceShowsStartupFailure) {
  // StorageScope already started storage, so this second start fails and shows the startup-failure
  // text instead of an error-code dialog.
  EXPECT_EQ(StartStorage().error(), engine::kErrStartedTwice);
  ASSERT_EQ(storage_.dialogs().shown().size(), 1u);
  EXPECT_EQ(storage_.dialogs().shown()[0].text, "Error initializising file manager");
  // While startup is open the trail goes to QV.ERR. EndStorageStartup switches the name to
  // IFD.ERR, which the other tests read.
  EXPECT_EQ(TrailFileName(), "QV.ERR");
  EndStorageStartup();
  EXPECT_EQ(TrailFileName(), "IFD.ERR");
}

// ---- Variable-length records ------------------------------------------------------------------

// Records of up to 200 bytes in sections of 40: the number at 4 (key 1, auto-numbered), a name
// at 8 (key 2, duplicates).
std::string VarKey(int key, std::span<const uint8_t> r) {
  // 19 bytes cover the number at 4 and the 11-byte name field at 8. A shorter record gives an
  // empty key for every key number.
  if (r.size() < 19) return {};
  if (key == 1) return NumberToKey(GetI32(r.data() + 4));
  if (key == 2) return Padded(GetText(r.data() + 8, 10), 10);
  return {};
}

FileDefinition VarDefinition() {
  FileDefinition d;
  d.name = "TVAR";
  d.record_length = 40;
  d.max_record_length = 200;
  d.variable_length = true;
  // Key 1 is 5 bytes and unique, and key 2 is 10 bytes with duplicates, matching the text-field
  // width used in VarKey.
  d.keys = {{5, false}, {10, true}};
  d.auto_number_key = 1;
  d.build_key = VarKey;
  return d;
}

std::vector<uint8_t> VarRecord(const std::string& name, int size) {
  std::vector<uint8_t> r(static_cast<size_t>(size), 0);
  PutText(r.data() + 8, 10, name);
  // Bytes from 19 on depend on position and name length, so a tail taken from another record, or
  // cut at the wrong length, fails the comparison after the rebuild.
  for (int i = 19; i < size; ++i) r[i] = static_cast<uint8_t>(i * 7 + name.size());
  return r;
}

TEST_F(FatalErrorTest, VariableLengthRecordsKeepTheirLengthThroughChangesAndRebuild) {
  FileObject* o = nullptr;
  ASSERT_TRUE(AcquireFileObject(VarDefinition(), dir_.path(), &o).ok());
  // The sizes range from under one 40-byte section up to the 200-byte maximum.
  const std::vector<std::pair<std::string, int>> records = {
      {"SHORT", 20}, {"EXACT", 34}, {"TWO", 35}, {"LONG", 200}, {"MID", 100}};
  for (const auto& [name, size] : records) {
    o->ClearBuffer();
    std::vector<uint8_t> r = VarRecord(name, size);
    std::copy(r.begin(), r.end(), o->buffer());
    // The record length is set apart from the bytes. The object takes the record's size from
    // record_size, not from the copied vector.
    o->set_record_size(size);
    ASSERT_TRUE(o->InsertCurrent().ok()) << name;
  }
  // Grow one, shrink another, delete a third.
  ASSERT_TRUE(o->ReadExact(2, Padded("SHORT", 10)).ok());
  EXPECT_EQ(o->record_size(), 20);
  // SHORT grows from 20 to 150 bytes. Bytes 20..149 of the buffer were never filled, and the check
  // below expects them as zeros.
  o->set_record_size(150);
  ASSERT_TRUE(o->UpdateCurrent().ok());
  ASSERT_TRUE(o->ReadExact(2, Padded("LONG", 10)).ok());
  EXPECT_EQ(o->record_size(), 200);
  // LONG shrinks from 200 to 30 bytes, and only its first 30 bytes must survive.
  o->set_record_size(30);
  ASSERT_TRUE(o->UpdateCurrent().ok());
  ASSERT_TRUE(o->ReadExact(2, Padded("TWO", 10)).ok());
  ASSERT_TRUE(o->DeleteCurrent().ok());
  int64_t count = 0;
  ASSERT_TRUE(o->CountRecords(&count).ok());
  EXPECT_EQ(count, 4);
  ASSERT_TRUE(ReleaseFileObject(o).ok());

  std::string dat = ReadWholeFile(dir_.File("TVAR.DAT"));
  // Byte 20 of the data file is the dirty flag. Setting it makes the next acquire treat the file
  // set as interrupted and rebuild it.
  dat[20] = 1;  // as left by a crash
  WriteWholeFile(dir_.File("TVAR.DAT"), dat);
  ASSERT_TRUE(AcquireFileObject(VarDefinition(), dir_.path(), &o).ok());
  EXPECT_EQ(o->last_open_outcome(), OpenOutcome::kRebuilt);
  // Four records are kept, because the deleted TWO is not brought back by the rebuild.
  EXPECT_EQ(o->last_rebuild().records_kept, 4);
  std::map<std::string, int> sizes;
  for (FileStatus s = o->ReadFirst(2); s.ok(); s = o->ReadNext(2)) {
    std::string name = GetText(o->image().data() + 8, 10);
    sizes[name] = o->record_size();
    // Worked example: SHORT was built with 20 bytes and resized to 150, so `want` is its 20 real
    // bytes plus 130 zeros; LONG was built with 200 bytes and cut to 30.
    int expected = name == "SHORT" ? 150 : name == "LONG" ? 30 : name == "EXACT" ? 34 : 100;
    std::vector<uint8_t> want = VarRecord(name, name == "SHORT"  ? 20
                                                : name == "LONG" ? 200
                                                                 : expected);
    want.resize(static_cast<size_t>(expected), 0);
    // The comparison starts at byte 8 because bytes 0-7 hold the active mark and the auto-number,
    // which the object filled in, not VarRecord.
    EXPECT_TRUE(std::equal(want.begin() + 8, want.end(), o->image().begin() + 8)) << name;
  }
  EXPECT_EQ(sizes, (std::map<std::string, int>{
                       {"EXACT", 34}, {"LONG", 30}, {"MID", 100}, {"SHORT", 150}}));
  ASSERT_TRUE(o->CountRecords(&count).ok());
  EXPECT_EQ(count, 4);
  ASSERT_TRUE(ReleaseFileObject(o).ok());
  // After release, the engine's structure check finds no fault in the rebuilt file set.
  EXPECT_TRUE(CheckOnDisk(dir_.File("TVAR")).empty());
}

}  // namespace
}  // namespace korvelant
