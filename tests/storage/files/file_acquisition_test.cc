#include "storage/files/file_acquisition.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "record_builder.h"
#include "storage/coding.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/fixture.h"
#include "storage/files/file_set_check.h"
#include "storage/files/key_encoding.h"
#include "storage/files/module_files.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

class FileAcquisition : public ::testing::Test {
 protected:
  FileAcquisition() : storage_(dir_.path()) {}
  void SetUp() override { ASSERT_TRUE(storage_.started()); }

  bool Exists(const std::string& file) const { return std::filesystem::exists(dir_.File(file)); }

  // Fills the work buffer with a QSO.
  static void FillQso(FileObject* o, const char* call, int32_t date, int32_t time) {
    o->ClearBuffer();
    uint8_t* r = o->buffer();
    PutText(r + 8, 12, call);
    PutI32(r + 28, date);
    PutI32(r + 32, time);
    PutText(r + 36, 6, "CW");
    r[132] = 'b';
  }

  TempDir dir_;
  StorageScope storage_;
};

TEST_F(FileAcquisition, SecondAcquireSharesTheObjectUntilTheLastRelease) {
  FileObject* first = nullptr;
  FileObject* second = nullptr;
  ASSERT_TRUE(AcquireFile(dir_.path(), ModuleFile::kContests, &first).ok());
  ASSERT_TRUE(AcquireFile(dir_.path(), ModuleFile::kContests, &second).ok());
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->use_count(), 2);

  EXPECT_TRUE(ReleaseFile(second).ok());
  ASSERT_EQ(FindFileObject("KVKK"), first);
  EXPECT_TRUE(first->is_open());
  EXPECT_EQ(first->use_count(), 1);

  EXPECT_TRUE(ReleaseFile(first).ok());
  EXPECT_EQ(FindFileObject("KVKK"), nullptr);
  EXPECT_TRUE(ReleaseFile(nullptr).ok());
}

TEST_F(FileAcquisition, MissingFileSetIsCreatedEmpty) {
  FileObject* contests = nullptr;
  ASSERT_TRUE(AcquireFile(dir_.path(), ModuleFile::kContests, &contests).ok());
  EXPECT_EQ(contests->last_open_outcome(), OpenOutcome::kCreated);
  int64_t count = -1;
  EXPECT_TRUE(contests->CountRecords(&count).ok());
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(ReleaseFile(contests).ok());
  EXPECT_TRUE(Exists("KVKK.DAT"));
  EXPECT_TRUE(Exists("KVKK.IX"));
}

// The contest number is the auto-number of KVKK key 3; the QSO log is named after it, and the
// QSOs of a log are numbered 1, 2, ... through key 4 with all 27 keys in place.
TEST_F(FileAcquisition, ContestNumbersNameTheirQsoLogs) {
  FileObject* contests = nullptr;
  ASSERT_TRUE(AcquireFile(dir_.path(), ModuleFile::kContests, &contests).ok());
  for (const char* title : {"Nordsee 1", "Nordsee 2"}) {
    contests->ClearBuffer();
    PutText(contests->buffer() + 24, 25, title);
    contests->buffer()[191] = 'I';
    ASSERT_TRUE(contests->InsertCurrent().ok());
  }
  const int32_t contest = GetI32(contests->image().data() + 4);
  EXPECT_EQ(contest, 2);
  EXPECT_TRUE(ReleaseFile(contests).ok());

  FileObject* log = nullptr;
  ASSERT_TRUE(AcquireQsoLog(dir_.path(), contest, &log).ok());
  EXPECT_EQ(log->alias(), "KVLK0002");
  FillQso(log, "DL1ABC/P", 153000, 3600);
  ASSERT_TRUE(log->InsertCurrent().ok());
  FillQso(log, "PA/DK2XY", 153000, 1800);
  ASSERT_TRUE(log->InsertCurrent().ok());
  EXPECT_EQ(GetI32(log->image().data() + 4), 2);

  // The later QSO comes first by date and time; the base call finds the portable one.
  ASSERT_TRUE(log->ReadFirst(kQsoKeyDateTime).ok());
  EXPECT_EQ(GetText(log->image().data() + 8, 12), "PA/DK2XY");
  ASSERT_TRUE(log->ReadExact(kQsoKeyCall, FixedWidth("DL1ABC", 14)).ok());
  EXPECT_EQ(GetI32(log->image().data() + 4), 1);
  EXPECT_TRUE(ReleaseFile(log).ok());
  EXPECT_TRUE(Exists("KVLK0002.DAT"));

  const std::optional<FileDefinition> def = DefinitionByName("KVLK0002");
  ASSERT_TRUE(def);
  const FileSetCheck check = CheckFileSet(dir_.File("KVLK0002"), &*def);
  EXPECT_TRUE(check.ok()) << check.error << " " << (check.faults.empty() ? "" : check.faults[0]);
}

TEST_F(FileAcquisition, NegativeContestNumberNamesNoFile) {
  FileObject* log = reinterpret_cast<FileObject*>(1);
  const FileStatus s = AcquireQsoLog(dir_.path(), -1, &log);
  EXPECT_EQ(s.error(), kErrMissingName);
  EXPECT_EQ(log, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()) || !Exists("KVLK-001.DAT"));
  EXPECT_FALSE(Exists("KVLK.DAT"));
}

// A file set left changed by a crash is rebuilt on acquiring, reporting to the progress callback
// installed for the module's files, and keeps its records.
TEST_F(FileAcquisition, CrashedFileSetIsRebuiltWithTheProgressCallback) {
  FileObject* setup = nullptr;
  ASSERT_TRUE(AcquireFile(dir_.path(), ModuleFile::kSetup, &setup).ok());
  setup->ClearBuffer();
  ASSERT_TRUE(setup->InsertCurrent().ok());
  EXPECT_TRUE(ReleaseFile(setup).ok());

  // Mark the data file changed, as a crash in the middle of a change leaves it.
  std::string data = ReadWholeFile(dir_.File("KVSETUP.DAT"));
  ASSERT_GT(data.size(), 20u);
  data[20] = 1;
  WriteWholeFile(dir_.File("KVSETUP.DAT"), data);

  int calls = 0;
  SetRebuildProgress([&](int, int64_t, int64_t) {
    ++calls;
    return true;
  });
  ASSERT_TRUE(AcquireFile(dir_.path(), ModuleFile::kSetup, &setup).ok());
  SetRebuildProgress(nullptr);
  EXPECT_EQ(setup->last_open_outcome(), OpenOutcome::kRebuilt);
  EXPECT_GT(calls, 0);
  int64_t count = 0;
  EXPECT_TRUE(setup->CountRecords(&count).ok());
  EXPECT_EQ(count, 1);
  ASSERT_TRUE(setup->ReadFirst(1).ok());
  EXPECT_EQ(GetI32(setup->image().data() + 4), 1);
  EXPECT_TRUE(ReleaseFile(setup).ok());
}

// A contest file stored with other keys (an older layout) is rebuilt with the module's keys.
TEST_F(FileAcquisition, FileSetWithOtherKeysIsRebuiltToTheDefinition) {
  const std::vector<engine::KeyDefinition> old_keys = {{5, false}};
  ASSERT_EQ(engine::CreateFileblock(dir_.File("KVKK"), kContestRecordLength, old_keys), 0);
  engine::Fileblock* fb = nullptr;
  ASSERT_EQ(engine::OpenFileblock(dir_.File("KVKK"), false, &fb), 0);
  testing::RecordBuilder contest(kContestRecordLength);
  contest.Set(contest::kContestNumber, 7)
      .Set(contest::kContestTitle, "Old")
      .Set(contest::kContestType, 'I');
  int32_t recno = 0;
  ASSERT_EQ(engine::InsertRecord(fb, contest.span(), recno), 0);
  ASSERT_EQ(engine::InsertKey(fb, 1, recno, NumberToKey(7)), 0);
  ASSERT_EQ(engine::CloseFileblock(fb), 0);

  FileObject* contests = nullptr;
  ASSERT_TRUE(AcquireFile(dir_.path(), ModuleFile::kContests, &contests).ok());
  EXPECT_EQ(contests->last_open_outcome(), OpenOutcome::kRebuilt);
  ASSERT_TRUE(contests->ReadExact(kContestKeyTitle, FixedWidth("Old", 25)).ok());
  EXPECT_EQ(GetI32(contests->image().data() + 4), 7);
  EXPECT_TRUE(ReleaseFile(contests).ok());

  const FileDefinition def = ContestFileDefinition();
  const FileSetCheck check = CheckFileSet(dir_.File("KVKK"), &def);
  EXPECT_TRUE(check.ok()) << check.error << " " << (check.faults.empty() ? "" : check.faults[0]);
}

// Every file of the module file set can be created, written through its key builder and read
// back, and the result passes the full check (structure, definition, every index entry).
TEST_F(FileAcquisition, EveryFileOfTheSetWorksEndToEnd) {
  for (ModuleFile file : AllModuleFiles()) {
    const FileDefinition def = DefinitionOf(file, 3);
    SCOPED_TRACE(def.name);
    FileObject* o = nullptr;
    ASSERT_TRUE(AcquireDefinedFile(dir_.path(), def, &o).ok());
    for (int i = 0; i < 3; ++i) {
      o->ClearBuffer();
      // Distinct identifying numbers and texts keep the unique keys apart: most files key a
      // number at offset 4 and a text at 8, the call files a call at 4.
      PutI32(o->buffer() + 4, 100 + i);
      PutText(o->buffer() + 8, 10, "CALL" + std::to_string(i));
      if (def.name == "KVCBUCH" || def.name == "KVCALL" || def.name == "KVCNOTE" ||
          def.name == "KVQSLVIA") {
        PutText(o->buffer() + 4, 10, "DL" + std::to_string(i) + "ABC");
      }
      if (def.variable_length) o->set_record_size(def.record_length + 1000 * i);
      ASSERT_TRUE(o->InsertCurrent().ok()) << i;
    }
    int64_t count = 0;
    EXPECT_TRUE(o->CountRecords(&count).ok());
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(ReleaseFile(o).ok());
    const FileSetCheck check = CheckFileSet(dir_.File(def.name), &def);
    EXPECT_TRUE(check.ok()) << check.error << " " << (check.faults.empty() ? "" : check.faults[0]);
  }
}

}  // namespace
}  // namespace korvelant
