/*
 * Tests the prefix store against a list of real calls with their expected entity numbers and
 * continents. RealPrefixFilesTest imports the installed country file into the data directory, then
 * opens PrefixFiles over it, and is skipped when the package is missing. Calls are resolved both
 * through the files and through a PrefixTable loaded from them, and must agree with the list
 * either way. The damage tests write raw records into KVPREFIX or cut its data file short and
 * check that readable records still serve while damaged ones are skipped with a message.
 */
#include "radio/prefix_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data_fixture.h"
#include "radio/prefix_table.h"
#include "storage/files/file_acquisition.h"

namespace korvelant {
namespace {

// One line of the list; a dxcc of 0 means the call must resolve to nothing.
struct RealCall {
  std::string call;
  int dxcc;
  std::string continent;
};

// Reads whitespace-separated call, number and continent from each line, skipping empty lines and
// lines starting with '#'.
std::vector<RealCall> RealCalls() {
  std::ifstream in(TestDataFile("real_calls.txt"));
  std::vector<RealCall> calls;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    RealCall c;
    fields >> c.call >> c.dxcc >> c.continent;
    calls.push_back(c);
  }
  return calls;
}

// Every call of the list against the data in `data`.
void ExpectRealCalls(PrefixData& data) {
  const auto calls = RealCalls();
  // Guards against an unreadable or empty list, which would otherwise let every check pass without
  // running.
  ASSERT_GE(calls.size(), 200u);
  for (const RealCall& c : calls) {
    SCOPED_TRACE(c.call);
    auto match = ResolvePrefix(data, c.call);
    if (c.dxcc == 0) {
      EXPECT_FALSE(match.has_value());
      continue;
    }
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->record.dxcc, c.dxcc);
    EXPECT_EQ(match->record.continent, c.continent);
  }
}

// The real country files of the package, imported once for all tests of this suite.
class RealPrefixFilesTest : public DataDirTest {
 protected:
  // The import comes before Open so the opened files hold the imported data; the report is kept
  // for the count checks of the tests.
  void SetUp() override {
    DataDirTest::SetUp();
    if (!PackageInstalled()) GTEST_SKIP() << "hamradio-files is not installed";
    PrefixImportReport report;
    ASSERT_TRUE(ImportCountryFile(std::string(kPackageDir) + "/cty.csv", data(), &report))
        << report.failure;
    report_ = report;
    ASSERT_TRUE(PrefixFiles::Open(data(), &files_).ok());
  }
  void TearDown() override { files_.reset(); }

  PrefixImportReport report_;
  std::unique_ptr<PrefixFiles> files_;
};

TEST_F(RealPrefixFilesTest, ImportFillsAllThreeFiles) {
  EXPECT_GT(report_.entities, 300u);
  EXPECT_GT(report_.prefixes, 7000u);
  EXPECT_GT(report_.exceptions, 15000u);
  EXPECT_GT(report_.primaries, 10u);
  int64_t count = 0;
  ASSERT_TRUE(files_->CountPrefixRecords(&count).ok());
  EXPECT_EQ(count, static_cast<int64_t>(report_.prefixes));
  files_.reset();  // the structure check needs the file sets closed
  for (const char* name : {"KVPREFIX", "KVPREFEE", "KVPREFES"}) {
    EXPECT_TRUE(CheckOnDisk(File(name)).empty()) << name;
  }
}

TEST_F(RealPrefixFilesTest, RealCallsResolveThroughTheFiles) {
  ExpectRealCalls(*files_);
}

// The loaded table must hold every imported prefix, the exceptions under kPrefee and the primaries
// under kPrefes, and report no damaged records.
TEST_F(RealPrefixFilesTest, RealCallsResolveThroughTheLoadedTable) {
  PrefixTable table;
  ASSERT_TRUE(files_->LoadInto(&table).ok());
  EXPECT_EQ(table.prefix_count(), report_.prefixes);
  EXPECT_EQ(table.exception_count(ExceptionFile::kPrefee), report_.exceptions);
  EXPECT_EQ(table.exception_count(ExceptionFile::kPrefes), report_.primaries);
  EXPECT_TRUE(files_->messages().empty());
  ExpectRealCalls(table);
}

TEST_F(RealPrefixFilesTest, DistrictsAndPrefixesAsMultipliersSeeThem) {
  auto match = ResolvePrefix(*files_, "DL1ABC");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->prefix, "DL1");
  EXPECT_EQ(MultiPrefixOf(*match), "DL");
  match = ResolvePrefix(*files_, "IT9ABC");
  ASSERT_TRUE(match);
  EXPECT_EQ(MultiPrefixOf(*match), "I");
  EXPECT_EQ(MultiPrefixOf(*match, true), "IT9");
  // The entity number of every DXCC prefix the search produces can be found again.
  PrefixDataDxccLookup lookup(*files_);
  // DxccNumberOf may pad its answer with blanks, so std::stoi, which skips leading whitespace,
  // reads it before comparing.
  for (const char* call : {"UA3ABC", "UA9ABC", "RA2FAA", "SV1ABC/A", "3D2AB/C", "4U1ITU",
                           "GM3ABC/SH", "TA1ABC", "VP2EAB"}) {
    SCOPED_TRACE(call);
    auto m = ResolvePrefix(*files_, call);
    ASSERT_TRUE(m);
    std::string number = DxccNumberOf(MultiPrefixOf(*m), &lookup);
    EXPECT_EQ(std::stoi(number), m->record.dxcc);
  }
}

TEST_F(RealPrefixFilesTest, ImportReplacesTheOpenFilesWholly) {
  // A second import from a small file: the open objects see only the new contents.
  PrefixImportReport report;
  ASSERT_TRUE(ImportCountryFile(TestDataFile("cty_small.csv"), data(), &report));
  EXPECT_EQ(ResolvePrefix(*files_, "DL1ABC")->record.dxcc, 230);
  // JA1ABC resolves in the real data but not in the small file, so the old records are gone rather
  // than merged.
  EXPECT_FALSE(ResolvePrefix(*files_, "JA1ABC").has_value());
  int64_t count = 0;
  ASSERT_TRUE(files_->CountPrefixRecords(&count).ok());
  EXPECT_EQ(count, static_cast<int64_t>(report.prefixes));
}

TEST_F(RealPrefixFilesTest, FailedImportLeavesTheFilesAsTheyWere) {
  PrefixImportReport report;
  EXPECT_FALSE(ImportCountryFile(File("no-such-file.csv"), data(), &report));
  EXPECT_NE(report.failure.find("cannot read"), std::string::npos);
  std::ofstream(File("empty.csv")) << "this is not a country file\n";
  EXPECT_FALSE(ImportCountryFile(File("empty.csv"), data(), &report));
  EXPECT_NE(report.failure.find("holds no country"), std::string::npos);
  EXPECT_EQ(report.messages.size(), 1u);
  // The real data imported in SetUp still answer after both failed imports.
  EXPECT_EQ(ResolvePrefix(*files_, "JA1ABC")->record.dxcc, 339);
}

TEST_F(RealPrefixFilesTest, CtyDatWithCsvBesideGivesTheSameEntities) {
  PrefixImportReport report;
  ASSERT_TRUE(ImportCountryFile(std::string(kPackageDir) + "/cty.dat", data(), &report))
      << report.failure;
  // Importing the dat form must raise no messages and give the same answers for the whole list.
  EXPECT_TRUE(report.messages.empty()) << report.messages.front();
  ExpectRealCalls(*files_);
}

class PrefixFilesDamageTest : public DataDirTest {};

// Writes raw record bytes into KVPREFIX through its file object.
void InsertRaw(const std::string& data, const std::vector<uint8_t>& bytes) {
  // The bytes are copied over a cleared buffer and inserted as one record, so no earlier record's
  // bytes remain in it.
  FileObject* file = nullptr;
  ASSERT_TRUE(AcquireDefinedFile(data, PrefixFileDefinition(), &file).ok());
  file->ClearBuffer();
  std::copy(bytes.begin(), bytes.end(), file->buffer());
  ASSERT_TRUE(file->InsertCurrent().ok());
  ASSERT_TRUE(ReleaseFile(file).ok());
}

// Builds a well-formed record with continent EU and the lookup also used as its DXCC prefix, in
// the on-disk layout.
std::vector<uint8_t> RecordBytes(const std::string& lookup, int dxcc, int32_t id) {
  PrefixRecord r;
  r.id = id;
  r.lookup = lookup;
  r.dxcc = dxcc;
  r.dxcc_prefix = lookup;
  r.continent = "EU";
  std::vector<uint8_t> bytes(kPrefixDataRecordLength);
  WritePrefixRecord(r, bytes);
  return bytes;
}

TEST_F(PrefixFilesDamageTest, DamagedRecordsAreSkippedWithAMessage) {
  InsertRaw(data(), RecordBytes("DL", 230, 1));
  std::vector<uint8_t> bad_name = RecordBytes("DL", 999, 2);
  bad_name[80] = 250;  // country name longer than its field
  InsertRaw(data(), bad_name);
  std::vector<uint8_t> bad_zone = RecordBytes("D", 998, 3);
  bad_zone[78] = 99;
  InsertRaw(data(), bad_zone);

  std::unique_ptr<PrefixFiles> files;
  ASSERT_TRUE(PrefixFiles::Open(data(), &files).ok());
  auto match = ResolvePrefix(*files, "DL1ABC");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->record.dxcc, 230);
  // DA1ABC could only match record 3's "D", which was dropped as damaged, so it resolves to
  // nothing.
  EXPECT_FALSE(ResolvePrefix(*files, "DA1ABC").has_value());  // only the damaged "D"
  // One message per damaged record, the first naming record 2.
  ASSERT_EQ(files->messages().size(), 2u);
  EXPECT_NE(files->messages()[0].find("KVPREFIX record 2"), std::string::npos);
  // Looking again does not repeat the message.
  (void)ResolvePrefix(*files, "DL1ABC");
  EXPECT_EQ(files->messages().size(), 2u);

  PrefixTable table;
  ASSERT_TRUE(files->LoadInto(&table).ok());
  // Loading skips the damaged records too, leaving only DL.
  EXPECT_EQ(table.prefix_count(), 1u);
}

TEST_F(PrefixFilesDamageTest, TruncatedDataFileStillServesTheRecordsLeft) {
  PrefixImportReport report;
  ASSERT_TRUE(ImportCountryFile(TestDataFile("cty_small.csv"), data(), &report));
  // Cut the last record of KVPREFIX in half, as a disk that filled up might have left it.
  const std::string dat = File("KVPREFIX.DAT");
  const auto size = std::filesystem::file_size(dat);
  // Cutting 90 bytes off the end damages only the last record, so the table may hold one prefix
  // fewer than imported but never more.
  std::filesystem::resize_file(dat, size - 90);
  std::unique_ptr<PrefixFiles> files;
  ASSERT_TRUE(PrefixFiles::Open(data(), &files).ok());
  auto match = ResolvePrefix(*files, "DL1ABC");
  ASSERT_TRUE(match);
  EXPECT_EQ(match->record.dxcc, 230);
  PrefixTable table;
  ASSERT_TRUE(files->LoadInto(&table).ok());
  EXPECT_GE(table.prefix_count() + 1, report.prefixes);
  EXPECT_LE(table.prefix_count(), report.prefixes);
}

TEST_F(PrefixFilesDamageTest, MissingFilesAreCreatedEmpty) {
  std::unique_ptr<PrefixFiles> files;
  // Opening an empty data directory creates the files, which then hold no records and resolve
  // nothing.
  ASSERT_TRUE(PrefixFiles::Open(data(), &files).ok());
  int64_t count = -1;
  ASSERT_TRUE(files->CountPrefixRecords(&count).ok());
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(ResolvePrefix(*files, "DL1ABC").has_value());
}

}  // namespace
}  // namespace korvelant
