#include "storage/files/file_set_check.h"

#include <gtest/gtest.h>

#include "record_builder.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/fixture.h"
#include "storage/files/key_encoding.h"
#include "storage/files/module_files.h"

namespace korvelant {
namespace {

using testing::RecordBuilder;

// Contest files written with the engine alone, so that a test can put exactly the fault it
// wants into them.
class FileSetCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!engine::EngineStarted()) {
      ASSERT_EQ(engine::EngineStart(engine::kDefaultPageBuffers), 0);
    }
  }
  void TearDown() override { (void)engine::EngineStop(); }

  static RecordBuilder Contest(int32_t number, const char* title) {
    RecordBuilder r(kContestRecordLength);
    r.Set(contest::kContestNumber, number)
        .Set(contest::kStartDate, 150000 + number)
        .Set(contest::kContestTitle, title)
        .Set(contest::kContestType, 'I');
    return r;
  }

  // Writes KVKK with the module's keys and the given contests; leaves it open in *out when asked.
  void WriteContests(const std::string& path, const std::vector<RecordBuilder>& contests,
                     engine::Fileblock** out = nullptr) {
    const FileDefinition def = ContestFileDefinition();
    std::vector<engine::KeyDefinition> keys;
    for (const auto& k : def.keys) keys.push_back({k.length, k.duplicates});
    ASSERT_EQ(engine::CreateFileblock(path, def.record_length, keys), 0);
    engine::Fileblock* fb = nullptr;
    ASSERT_EQ(engine::OpenFileblock(path, false, &fb), 0);
    for (const auto& c : contests) {
      int32_t recno = 0;
      ASSERT_EQ(engine::InsertRecord(fb, c.span(), recno), 0);
      for (int k = 1; k <= def.KeyCount(); ++k) {
        ASSERT_EQ(engine::InsertKey(fb, k, recno, def.build_key(k, c.span())), 0);
      }
    }
    if (out != nullptr) {
      *out = fb;
    } else {
      ASSERT_EQ(engine::CloseFileblock(fb), 0);
    }
  }

  TempDir dir_;
  const FileDefinition def_ = ContestFileDefinition();
};

TEST_F(FileSetCheckTest, ConsistentFileSetIsOk) {
  WriteContests(dir_.File("KVKK"), {Contest(1, "A"), Contest(2, "B"), Contest(3, "A")});
  const FileSetCheck c = CheckFileSet(dir_.File("KVKK"), &def_);
  EXPECT_EQ(c.name, "KVKK");
  EXPECT_TRUE(c.ok()) << c.error << " " << (c.faults.empty() ? "" : c.faults[0]);
}

// An index entry under a key the key builder would not make passes the structural check (it
// points at a live record, the counts agree) but not the check of the index contents.
TEST_F(FileSetCheckTest, EntryUnderAWrongKeyIsFound) {
  engine::Fileblock* fb = nullptr;
  const RecordBuilder b = Contest(2, "B");
  WriteContests(dir_.File("KVKK"), {Contest(1, "A"), b}, &fb);
  ASSERT_EQ(engine::RemoveKey(fb, kContestKeyTitle, 2, def_.build_key(kContestKeyTitle, b.span())),
            0);
  ASSERT_EQ(engine::InsertKey(fb, kContestKeyTitle, 2, FixedWidth("X", 25)), 0);
  ASSERT_EQ(engine::CloseFileblock(fb), 0);

  const FileSetCheck with_definition = CheckFileSet(dir_.File("KVKK"), &def_);
  ASSERT_EQ(with_definition.faults.size(), 1u);
  EXPECT_EQ(with_definition.faults[0], "record 2: key 5 is missing from its index");
  // Without the module's definition only the structure is looked at.
  EXPECT_TRUE(CheckFileSet(dir_.File("KVKK"), nullptr).ok());
}

TEST_F(FileSetCheckTest, StoredDefinitionMustMatch) {
  const std::vector<engine::KeyDefinition> keys = {{26, true}, {5, false}, {5, false}, {1, true}};
  ASSERT_EQ(engine::CreateFileblock(dir_.File("KVKK"), 380, keys), 0);
  const FileSetCheck c = CheckFileSet(dir_.File("KVKK"), &def_);
  ASSERT_EQ(c.faults.size(), 2u);
  EXPECT_EQ(c.faults[0], "record length 380, the module defines 379");
  EXPECT_EQ(c.faults[1], "4 keys, the module defines 5");

  const std::vector<engine::KeyDefinition> other = {
      {26, true}, {5, false}, {5, false}, {1, true}, {25, false}};
  ASSERT_EQ(engine::CreateFileblock(dir_.File("KVKK"), 379, other), 0);
  const FileSetCheck k = CheckFileSet(dir_.File("KVKK"), &def_);
  ASSERT_EQ(k.faults.size(), 2u);
  EXPECT_EQ(k.faults[0], "key 2: length 5 unique, the module defines length 5 with duplicates");
  EXPECT_EQ(k.faults[1], "key 5: length 25 unique, the module defines length 25 with duplicates");
}

TEST_F(FileSetCheckTest, SetLeftChangedIsReported) {
  WriteContests(dir_.File("KVKK"), {Contest(1, "A")});
  std::string data = ReadWholeFile(dir_.File("KVKK.DAT"));
  data[20] = 1;
  WriteWholeFile(dir_.File("KVKK.DAT"), data);
  const FileSetCheck c = CheckFileSet(dir_.File("KVKK"), &def_);
  ASSERT_FALSE(c.faults.empty());
  EXPECT_EQ(c.faults[0], "marked changed: not closed cleanly (the next open rebuilds it)");
}

TEST_F(FileSetCheckTest, DamagedOrMissingFilesAreFaults) {
  WriteContests(dir_.File("KVKK"), {Contest(1, "A"), Contest(2, "B")});
  std::string index = ReadWholeFile(dir_.File("KVKK.IX"));
  index.resize(index.size() / 2);
  WriteWholeFile(dir_.File("KVKK.IX"), index);
  EXPECT_FALSE(CheckFileSet(dir_.File("KVKK"), &def_).ok());

  const FileSetCheck missing = CheckFileSet(dir_.File("KVKZ"), nullptr);
  EXPECT_EQ(missing.error, engine::kErrFileNotFound);
  EXPECT_FALSE(missing.ok());
}

TEST_F(FileSetCheckTest, DirectoryIsCheckedInNameOrder) {
  WriteContests(dir_.File("KVKK"), {Contest(1, "A")});
  // A file set of another program: only its structure is checked.
  const std::vector<engine::KeyDefinition> keys = {{3, true}};
  ASSERT_EQ(engine::CreateFileblock(dir_.File("AAOTHER"), 40, keys), 0);
  // Leftover working copy of an interrupted rebuild, and a name the engine cannot address.
  ASSERT_EQ(engine::CreateFileblock(dir_.File("KVKK~"), 379, keys), 0);
  WriteWholeFile(dir_.File("NOTES.OLD.DAT"), "x");
  WriteWholeFile(dir_.File("README"), "x");

  int error = -1;
  const std::vector<FileSetCheck> all = CheckDirectory(dir_.path(), &error);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].name, "AAOTHER");
  EXPECT_TRUE(all[0].ok());
  EXPECT_EQ(all[1].name, "KVKK");
  EXPECT_TRUE(all[1].ok());
  EXPECT_EQ(all[2].name, "KVKK~");
  EXPECT_TRUE(all[2].rebuild_leftover);

  CheckDirectory(dir_.File("no-such-directory"), &error);
  EXPECT_NE(error, 0);
}

// A reorganisation that did not finish leaves a saved data file; the program cannot rebuild
// such a set on its own while the data file is there too, so the user must hear of it.
TEST_F(FileSetCheckTest, SavedDataFilesOfAnUnfinishedReorganisationAreFaults) {
  WriteContests(dir_.File("KVKK"), {Contest(1, "A")});
  WriteWholeFile(dir_.File("KVKK.SAV"), ReadWholeFile(dir_.File("KVKK.DAT")));
  WriteWholeFile(dir_.File("KVKZ.SAV"), "saved");

  int error = -1;
  const std::vector<FileSetCheck> all = CheckDirectory(dir_.path(), &error);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].name, "KVKK");
  ASSERT_EQ(all[0].faults.size(), 1u);
  EXPECT_NE(all[0].faults[0].find("KVKK.SAV"), std::string::npos);
  EXPECT_NE(all[0].faults[0].find("10465"), std::string::npos);
  EXPECT_EQ(all[1].name, "KVKZ");
  ASSERT_EQ(all[1].faults.size(), 1u);
  EXPECT_NE(all[1].faults[0].find("only the saved data file KVKZ.SAV"), std::string::npos);
}

}  // namespace
}  // namespace korvelant
