#include "suite/prefix_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data_fixture.h"
#include "radio/dxcc_entity.h"
#include "suite/prefix_table.h"
#include "storage/files/file_acquisition.h"

namespace korvelant {
namespace {

struct RealCall {
  std::string call;
  int dxcc;
  std::string continent;
};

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
  EXPECT_EQ(ResolvePrefix(*files_, "JA1ABC")->record.dxcc, 339);
}

TEST_F(RealPrefixFilesTest, CtyDatWithCsvBesideGivesTheSameEntities) {
  PrefixImportReport report;
  ASSERT_TRUE(ImportCountryFile(std::string(kPackageDir) + "/cty.dat", data(), &report))
      << report.failure;
  EXPECT_TRUE(report.messages.empty()) << report.messages.front();
  ExpectRealCalls(*files_);
}

// A small world with every kind of record the search tells apart, written to the three files and
// held in a table: plain prefixes, the three pattern characters with limits, a designator
// prefix, whole-call exceptions (one of 14 characters), leading-part exceptions with and
// without the mark 'J', a dated record with a redirection, a pointer record and a choice.
class PrefixFilesSearchTest : public DataDirTest {
 protected:
  static constexpr int32_t kUnity = 152000;

  static PrefixRecord Rec(std::string lookup, int dxcc, std::string continent = "EU") {
    PrefixRecord r;
    r.lookup = lookup;
    r.dxcc = dxcc;
    r.dxcc_prefix = lookup.substr(0, 6);
    r.continent = std::move(continent);
    return r;
  }

  void SetUp() override {
    DataDirTest::SetUp();
    for (const char* lookup : {"DL", "DA", "DK"}) world_.prefixes.push_back(Rec(lookup, 230));
    world_.prefixes.push_back(Rec("EA", 281));
    world_.prefixes.push_back(Rec("EA8", 29, "AF"));
    world_.prefixes.push_back(Rec("W", 291, "NA"));
    world_.prefixes.push_back(Rec("SV", 236));
    world_.prefixes.push_back(Rec("SV/A", 180));
    world_.prefixes.push_back(Rec("UA", 54));
    PrefixRecord asia = Rec("UA#", 15, "AS");
    asia.limit = '8';
    world_.prefixes.push_back(asia);
    PrefixRecord letter = Rec("VP2?", 12, "NA");
    letter.limit = 'E';
    world_.prefixes.push_back(letter);
    world_.prefixes.push_back(Rec("VP2", 96, "NA"));
    world_.prefixes.push_back(Rec("ZZ~", 999, "SA"));
    world_.prefixes.push_back(Rec("\3041", 998));  // Windows-1252 "Ä1": a byte above 0x7F
    PrefixRecord digit = Rec("#", 500, "AF");      // a pattern as the whole prefix
    digit.limit = '9';
    world_.prefixes.push_back(digit);
    PrefixRecord gdr = Rec("Y2", 229);
    gdr.valid_to = kUnity - 1;
    gdr.redirections[0] = "DL";
    world_.prefixes.push_back(gdr);
    PrefixRecord pointer = Rec("Y9", 0);
    pointer.redirections[1] = "DL";
    world_.prefixes.push_back(pointer);
    for (int dxcc : {105, 291}) {
      PrefixRecord kg4 = Rec("KG4", dxcc, "NA");
      kg4.choice = true;
      kg4.second_id = dxcc == 105 ? "001" : "002";
      world_.prefixes.push_back(kg4);
    }
    world_.exceptions.push_back(Rec("DL0XX", 29, "AF"));
    world_.exceptions.push_back(Rec("DL1ABC/P", 263));
    world_.exceptions.push_back(Rec("DK0ABCDEFGHIJK", 1));  // 14 characters, the most there are
    world_.exceptions.push_back(Rec("4U1", 2));             // whole call only
    PrefixRecord un = Rec("4U1I", 117);
    un.mark = kLeadingPartMark;
    world_.primaries.push_back(un);
    world_.primaries.push_back(Rec("IS", 225));
    for (std::vector<PrefixRecord>* file :
         {&world_.prefixes, &world_.exceptions, &world_.primaries}) {
      for (size_t i = 0; i < file->size(); ++i) (*file)[i].id = static_cast<int32_t>(i + 1);
    }
    ASSERT_TRUE(WritePrefixFiles(data(), world_).ok());
    ASSERT_TRUE(PrefixFiles::Open(data(), &files_).ok());
    for (const PrefixRecord& r : world_.prefixes) table_.AddPrefix(r);
    for (const PrefixRecord& r : world_.exceptions) table_.AddException(r);
    for (const PrefixRecord& r : world_.primaries) table_.AddException(r, ExceptionFile::kPrefes);
  }
  void TearDown() override { files_.reset(); }

  PrefixImportData world_;
  std::unique_ptr<PrefixFiles> files_;
  PrefixTable table_;
};

TEST_F(PrefixFilesSearchTest, FilesResolveEveryCallAsTheTableDoes) {
  struct Case {
    const char* call;
    int32_t date;
    int dxcc;            // 0 = nothing found
    const char* prefix;  // the completed prefix
  };
  const Case cases[] = {
      {"DL1ABC", 0, 230, "DL1"},
      {"DL1ABC/P", 0, 263, "DL1ABC/P"},  // a whole call with its designator
      {"DL0XX", 0, 29, "DL0XX"},
      {"DL0XXA", 0, 230, "DL0"},  // the exception holds for the whole call only
      {"DK0ABCDEFGHIJK", 0, 1, "DK0ABCDEFGHIJK"},
      {"DK0ABCDEFGHIJKL", 0, 230, "DK0"},  // its 14 characters are only a leading part
      {"EA8/DL1ABC", 0, 29, "EA8"},
      {"EA1ABC", 0, 281, "EA1"},
      {"W1ABC/4", 0, 291, "W4"},
      {"SV1ABC/A", 0, 180, "SV/A"},
      {"UA9ABC", 0, 15, "UA9"},
      {"UA3ABC", 0, 54, "UA3"},
      {"UAAB", 0, 54, "UA"},
      {"VP2EE", 0, 12, "VP2E"},
      {"VP2AA", 0, 96, "VP2"},
      {"ZZ9X", 0, 999, "ZZ9"},
      {"9A1A", 0, 500, "9"},
      {"1ABC", 0, 0, ""},  // below the limit of "#"
      {"4U1ITU", 0, 117, "4U1I"},
      {"4U1ABC", 0, 0, ""},  // "4U1" holds for that call only
      {"4U1", 0, 2, "4U1"},
      {"Y21ABC", kUnity - 10, 229, "Y2"},
      {"Y21ABC", kUnity + 10, 230, "DL"},
      {"Y91ABC", 0, 230, "DL"},
      {"KG4AB", 0, 105, "KG4"},
      {"QQ1ABC", 0, 0, ""},
      {"", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.call) + " on day " + std::to_string(c.date));
    ResolveOptions options;
    options.date = c.date;
    auto from_files = ResolvePrefix(*files_, c.call, options);
    auto from_table = ResolvePrefix(table_, c.call, options);
    ASSERT_EQ(from_files.has_value(), c.dxcc != 0);
    ASSERT_EQ(from_table.has_value(), c.dxcc != 0);
    if (!from_files) continue;
    EXPECT_EQ(from_files->record.dxcc, c.dxcc);
    EXPECT_EQ(from_files->prefix, c.prefix);
    EXPECT_EQ(from_files->record, from_table->record);
    EXPECT_EQ(from_files->exception, from_table->exception);
  }
  EXPECT_TRUE(files_->messages().empty());
}

// Hands the texts of `cases` to MarkAbsent at once and expects present exactly those whose flag
// is set (a record of `source` has that lookup text).
void ExpectMarks(PrefixFiles& files, PrefixSource source,
                 std::initializer_list<std::pair<const char*, bool>> cases) {
  std::vector<std::string_view> texts;
  for (const auto& c : cases) texts.push_back(c.first);
  bool present[32];
  ASSERT_LE(texts.size(), std::size(present));
  std::fill_n(present, texts.size(), true);
  files.MarkAbsent(source, texts, std::span(present, texts.size()));
  size_t i = 0;
  for (const auto& [text, there] : cases) EXPECT_EQ(present[i++], there) << text;
}

TEST_F(PrefixFilesSearchTest, MarkAbsentRulesOutExactlyTheTextsNoRecordHas) {
  // Texts around the stored ones: before the first key, between keys, after the last (a byte
  // above 0x7F, "\304" = Windows-1252 "Ä", sorts after "~"), and longer than any lookup text.
  ExpectMarks(*files_, PrefixSource::kPrefixes, {{"#", true},
                                                 {"?", false},
                                                 {"!", false},
                                                 {"D", false},
                                                 {"DA", true},
                                                 {"DB", false},
                                                 {"DK", true},
                                                 {"DL", true},
                                                 {"DL#", false},
                                                 {"DL1", false},
                                                 {"KG4", true},
                                                 {"SV/A", true},
                                                 {"SV/", false},
                                                 {"UA#", true},
                                                 {"UA9", false},
                                                 {"VP2?", true},
                                                 {"ZZ~", true},
                                                 {"ZZZ", false},
                                                 {"~", false},
                                                 {"DL0XX", false},
                                                 {"\3041", true},
                                                 {"\304", false},
                                                 {"\3042", false},
                                                 {"", false},
                                                 {"DK0ABCDEFGHIJKL", false}});
  // The exception files answer together: a text of either file is present.
  ExpectMarks(*files_, PrefixSource::kExceptions,
              {{"D", false},
               {"DL0", false},
               {"DL0XX", true},
               {"DL0XXA", false},
               {"4U1", true},
               {"4U1I", true},
               {"4U1IT", false},
               {"IS", true},
               {"DK0ABCDEFGHIJK", true},
               {"DL", false}});
}

TEST_F(PrefixFilesSearchTest, MarkAbsentKeepsWhatTheCallerAlreadyRuledOut) {
  std::vector<std::string_view> texts = {"DL", "QQ"};
  bool present[2] = {false, true};
  files_->MarkAbsent(PrefixSource::kPrefixes, texts, present);
  EXPECT_FALSE(present[0]);
  EXPECT_FALSE(present[1]);
}

TEST_F(PrefixFilesSearchTest, ProgramPrefixDataAnswersTheLastStepOfDxccNumberOf) {
  ASSERT_EQ(ProgramPrefixData(), nullptr);
  ASSERT_TRUE(InstallProgramPrefixData(data()).ok());
  ASSERT_NE(ProgramPrefixData(), nullptr);
  EXPECT_EQ(DxccNumberOf("VP2"), " 96");  // in no built-in entry: the files know it
  EXPECT_EQ(DxccNumberOf("DL"), "230");   // a built-in entry: the files are not asked
  EXPECT_EQ(DxccNumberOf("IS"), "225");   // a special prefix the files know as well
  EXPECT_EQ(ResolvePrefix(*ProgramPrefixData(), "EA8ABC")->record.dxcc, 29);
  // Installing again replaces the files and their lookup.
  ASSERT_TRUE(InstallProgramPrefixData(data()).ok());
  EXPECT_EQ(DxccNumberOf("VP2"), " 96");
  RemoveProgramPrefixData();
  EXPECT_EQ(ProgramPrefixData(), nullptr);
  EXPECT_EQ(InstalledDxccPrefixData(), nullptr);
  EXPECT_EQ(DxccNumberOf("VP2"), "");
  RemoveProgramPrefixData();  // nothing installed: nothing happens
}

class PrefixFilesDamageTest : public DataDirTest {};

// Writes raw record bytes into KVPREFIX through its file object.
void InsertRaw(const std::string& data, const std::vector<uint8_t>& bytes) {
  FileObject* file = nullptr;
  ASSERT_TRUE(AcquireDefinedFile(data, PrefixFileDefinition(), &file).ok());
  file->ClearBuffer();
  std::copy(bytes.begin(), bytes.end(), file->buffer());
  ASSERT_TRUE(file->InsertCurrent().ok());
  ASSERT_TRUE(ReleaseFile(file).ok());
}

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
  EXPECT_FALSE(ResolvePrefix(*files, "DA1ABC").has_value());  // only the damaged "D"
  ASSERT_EQ(files->messages().size(), 2u);
  EXPECT_NE(files->messages()[0].find("KVPREFIX record 2"), std::string::npos);
  // Looking again does not repeat the message.
  (void)ResolvePrefix(*files, "DL1ABC");
  EXPECT_EQ(files->messages().size(), 2u);

  PrefixTable table;
  ASSERT_TRUE(files->LoadInto(&table).ok());
  EXPECT_EQ(table.prefix_count(), 1u);
}

TEST_F(PrefixFilesDamageTest, TruncatedDataFileStillServesTheRecordsLeft) {
  PrefixImportReport report;
  ASSERT_TRUE(ImportCountryFile(TestDataFile("cty_small.csv"), data(), &report));
  // Cut the last record of KVPREFIX in half, as a disk that filled up might have left it.
  const std::string dat = File("KVPREFIX.DAT");
  const auto size = std::filesystem::file_size(dat);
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
  ASSERT_TRUE(PrefixFiles::Open(data(), &files).ok());
  int64_t count = -1;
  ASSERT_TRUE(files->CountPrefixRecords(&count).ok());
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(ResolvePrefix(*files, "DL1ABC").has_value());
}

}  // namespace
}  // namespace korvelant
