/*
 * Tests the suite settings held in the first record of KVSETUP and KVSETUP2, the own-station
 * placeholder texts, and the choice of a station profile at start-up. Helpers read and write that
 * first record directly, so tests can lay bytes out at fixed offsets, run LoadSuiteSettings or
 * SaveSuiteSettings, and compare the stored bytes. Seeded pattern records show whether a save
 * touched any byte outside the fields it owns. The fixture runs each test with a German interface
 * and resets the global WorkingSettings afterwards, since some calls write into it.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "data_fixture.h"
#include "base/language.h"
#include "suite/settings_record.h"
#include "suite/settings_store.h"
#include "suite/station_profile.h"
#include "storage/coding.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"
#include "storage/files/suite_files.h"

namespace korvelant {
namespace {

// The day number passed as today; a stored time offset choice is kept only when its saved day
// equals the day of the load.
constexpr int32_t kToday = 149000;

// Bytes of a KVSETUP record with every byte but the active mark and the number set to a pattern,
// so that a write at a wrong offset shows.
std::vector<uint8_t> PatternRecord(int length, uint32_t seed) {
  std::vector<uint8_t> r(length);
  // A seeded mt19937 gives the same bytes on every run, so a failing offset can be reproduced.
  std::mt19937 random(seed);
  for (auto& b : r) b = static_cast<uint8_t>(random());
  // Offsets 0 and 4 get fixed values, 0 and record number 1, instead of random bytes.
  PutI32(&r[0], 0);
  PutI32(&r[4], 1);
  return r;
}

// Lets tests name a byte offset in the vector; capacity is the field's text capacity, which is
// passed on to PutText.
void PutTextAt(std::vector<uint8_t>& r, int offset, int capacity, const std::string& text) {
  PutText(&r[offset], capacity, text);
}

// The stored first record of a settings file (KVSETUP or KVSETUP2).
std::vector<uint8_t> StoredRecord(const std::string& data, ModuleFile file, int64_t* count) {
  // EXPECT is used instead of ASSERT because gtest's ASSERT needs a void function.
  FileObject* f = nullptr;
  EXPECT_TRUE(AcquireFile(data, file, &f).ok());
  EXPECT_TRUE(f->CountRecords(count).ok());
  std::vector<uint8_t> bytes;
  // The image is copied only when a first record exists, so an empty file gives an empty vector
  // while count reports 0.
  if (f->ReadFirst(1).ok()) bytes.assign(f->image().begin(), f->image().end());
  EXPECT_TRUE(ReleaseFile(f).ok());
  return bytes;
}

void StoreRecord(const std::string& data, ModuleFile file, const std::vector<uint8_t>& bytes) {
  FileObject* f = nullptr;
  ASSERT_TRUE(AcquireFile(data, file, &f).ok());
  // An existing first record is overwritten in place so the file keeps one record. Otherwise the
  // buffer is cleared first, so bytes past the given vector are zero, and a record is inserted.
  if (f->ReadFirst(1).ok()) {
    std::copy(bytes.begin(), bytes.end(), f->buffer());
    ASSERT_TRUE(f->UpdateCurrent().ok());
  } else {
    f->ClearBuffer();
    std::copy(bytes.begin(), bytes.end(), f->buffer());
    ASSERT_TRUE(f->InsertCurrent().ok());
  }
  ASSERT_TRUE(ReleaseFile(f).ok());
}

class SettingsFileTest : public DataDirTest {
 protected:
  // Writes such as WriteOwnStationSettings change the global WorkingSettings, so it goes back to
  // defaults to keep the tests independent.
  void TearDown() override { WorkingSettings() = SuiteSettings(); }
  ScopedInterfaceLanguage language_{kLanguageGerman};
};

// On an empty KVSETUP the load inserts one record, all zero except record number 1 at offset 4.
TEST_F(SettingsFileTest, FirstStartInsertsOneZeroRecordNumberedOne) {
  SuiteSettings s;
  ASSERT_TRUE(LoadSuiteSettings(data(), kToday, &s).ok());
  int64_t count = 0;
  std::vector<uint8_t> stored = StoredRecord(data(), ModuleFile::kSetup, &count);
  EXPECT_EQ(count, 1);
  ASSERT_EQ(stored.size(), static_cast<size_t>(kSetupRecordLength));
  EXPECT_EQ(GetI32(&stored[4]), 1);
  for (size_t i = 0; i < stored.size(); ++i) {
    if (i < 4 || i >= 8) {
      ASSERT_EQ(stored[i], 0) << "offset " << i;
    }
  }
  // A zero record leaves every value that must be non-zero at its default.
  SuiteSettings defaults;
  EXPECT_EQ(s.background_colour, defaults.background_colour);
  EXPECT_EQ(s.list_colour, defaults.list_colour);
  EXPECT_EQ(s.station_profile, 0);
  EXPECT_EQ(s.language, kLanguageEnglish);  // the stored flag says 0
  EXPECT_FALSE(IsGermanInterface());
  // A second start finds the record and adds none.
  ASSERT_TRUE(LoadSuiteSettings(data(), kToday, &s).ok());
  StoredRecord(data(), ModuleFile::kSetup, &count);
  EXPECT_EQ(count, 1);
  // KVSETUP2 is only read: no record appears in it.
  StoredRecord(data(), ModuleFile::kSetup2, &count);
  EXPECT_EQ(count, 0);
}

TEST_F(SettingsFileTest, LoadTakesTheFieldsByTheirRules) {
  std::vector<uint8_t> r(kSetupRecordLength, 0);
  PutI32(&r[4], 1);
  // Offset 707 lies among the five colours from 703. Setting any one of them makes all five and
  // the list colours come from the record, so background_colour reads 0 instead of its default.
  PutI32(&r[707], 0x123456);    // one colour set: all five and the list colours count
  // The loaded list colour, 0x2CF9F7F, differs from this stored number, so the load converts the
  // old value rather than copying it.
  PutI32(&r[2741], 0x2CD9E87);  // the old list colour is read as the new one
  PutI32(&r[2745], 0x00FF00);
  // Code entry i sits at 723 + 7*i, with its number four bytes later; entry 8 is therefore at 779
  // and 783.
  PutTextAt(r, 723, 3, "ABC");  // code table present
  r[727] = 7;
  PutTextAt(r, 723 + 7 * 8, 3, "XYZ");
  r[727 + 7 * 8] = 9;
  PutI32(&r[786], 12);
  r[790] = 255;  // a flag stored as 255 means German
  PutTextAt(r, 1776, 6, "JO31AB");
  PutTextAt(r, 2103, 50, "Hans Muster");
  PutTextAt(r, 3171, 20, "DE1ABC");
  PutTextAt(r, 3400, 14, "DL1ABC");
  // The time offset choice at 3415 comes with the day it was saved at 3416; a load on a later day
  // gives 0.
  r[3415] = 3;
  PutI32(&r[3416], kToday);
  StoreRecord(data(), ModuleFile::kSetup, r);

  SuiteSettings s;
  ASSERT_TRUE(LoadSuiteSettings(data(), kToday, &s).ok());
  EXPECT_EQ(s.background_colour, 0);
  EXPECT_EQ(s.panel_colour, 0x123456);
  EXPECT_EQ(s.list_colour, 0x2CF9F7F);
  EXPECT_EQ(s.list_text_colour, 0x00FF00);
  EXPECT_EQ(s.codes[0], (SettingsCode{"ABC", 7}));
  EXPECT_EQ(s.codes[8], (SettingsCode{"XYZ", 9}));
  EXPECT_EQ(s.station_profile, 12);
  EXPECT_EQ(s.language, kLanguageGerman);
  EXPECT_EQ(s.own_locator, "JO31AB");
  EXPECT_EQ(s.own_name, "Hans Muster");
  EXPECT_EQ(s.listener_id, "DE1ABC");
  EXPECT_EQ(s.own_call, "DL1ABC");
  EXPECT_EQ(s.time_offset_choice, 3);
  // The time offset choice holds only on the day it was saved.
  SuiteSettings tomorrow;
  ASSERT_TRUE(LoadSuiteSettings(data(), kToday + 1, &tomorrow).ok());
  EXPECT_EQ(tomorrow.time_offset_choice, 0);
}

// ReadSetupRecord keeps the caller's value where a field is unset. A profile number not above 0
// leaves 5, and code entries are skipped while the byte at 723 is zero.
TEST(SetupRecord, ValuesOnlyTakenWhenSet) {
  std::vector<uint8_t> r(kSetupRecordLength, 0);
  PutI32(&r[786], -4);          // not above 0
  PutTextAt(r, 730, 3, "QQQ");  // code entry 2, but the byte at 723 is 0
  r[790] = 1;
  SuiteSettings s;
  s.station_profile = 5;
  ReadSetupRecord(r, kToday, &s);
  EXPECT_EQ(s.station_profile, 5);
  EXPECT_EQ(s.codes[1].text, "");
  EXPECT_EQ(s.background_colour, SuiteSettings().background_colour);
  EXPECT_EQ(s.language, 1);
  // Any non-zero flag byte reads as language 1, and only 0 reads as 0.
  for (uint8_t flag : {0, 1, 2, 255}) {
    r[790] = flag;
    ReadSetupRecord(r, kToday, &s);
    EXPECT_EQ(s.language, flag == 0 ? 0 : 1) << int(flag);
  }
  // A record shorter than its length reads as if the rest were zero.
  std::vector<uint8_t> shorter(800, 0);
  shorter[790] = 1;
  SuiteSettings t;
  ReadSetupRecord(shorter, kToday, &t);
  EXPECT_EQ(t.own_call, "");
  EXPECT_EQ(t.language, 1);
  // A text length byte above the field's capacity reads only the field.
  PutTextAt(r, 1776, 6, "JO31AB");
  r[1776] = 200;
  ReadSetupRecord(r, kToday, &t);
  EXPECT_EQ(t.own_locator, "JO31AB");
}

TEST_F(SettingsFileTest, SaveWritesOnlyTheWorkingOffsets) {
  // The stored record is a seeded pattern, so any byte the save must not write still holds its
  // pattern value afterwards.
  const std::vector<uint8_t> original = PatternRecord(kSetupRecordLength, 7);
  StoreRecord(data(), ModuleFile::kSetup, original);
  SuiteSettings s;
  ASSERT_TRUE(LoadSuiteSettings(data(), kToday, &s).ok());
  s.background_colour = 0x11223344;
  s.list_colour = 0x55667788;
  s.codes[4] = {"B20", 1};
  s.station_profile = 42;
  s.language = kLanguageEnglish;
  s.own_locator = "JN58TD";
  s.own_name = "Erika";
  s.listener_id = "DE0XYZ";
  s.own_call = "DK9ZZ";
  s.time_offset_choice = 2;
  // The save day is kToday + 3, which offset 3416 must then hold.
  ASSERT_TRUE(SaveSuiteSettings(data(), kToday + 3, false, &s).ok());

  int64_t count = 0;
  std::vector<uint8_t> saved = StoredRecord(data(), ModuleFile::kSetup, &count);
  ASSERT_EQ(saved.size(), original.size());
  EXPECT_EQ(count, 1);
  EXPECT_EQ(GetI32(&saved[703]), 0x11223344);
  EXPECT_EQ(GetI32(&saved[2741]), 0x55667788);
  // codes[4] goes to 716 + 7*5 = 751, the same place the load reads entry 4 from (723 + 7*4).
  EXPECT_EQ(GetText(&saved[716 + 7 * 5], 3), "B20");
  EXPECT_EQ(saved[720 + 7 * 5], 1);
  EXPECT_EQ(GetI32(&saved[786]), 42);
  EXPECT_EQ(saved[790], 0);
  EXPECT_EQ(GetText(&saved[1776], 6), "JN58TD");
  EXPECT_EQ(GetText(&saved[2103], 50), "Erika");
  EXPECT_EQ(GetText(&saved[3171], 20), "DE0XYZ");
  EXPECT_EQ(GetText(&saved[3400], 14), "DK9ZZ");
  EXPECT_EQ(saved[3415], 2);
  EXPECT_EQ(GetI32(&saved[3416]), kToday + 3);

  // Every byte outside the fields written is as it was, the carried ones included.
  std::vector<bool> written(original.size(), false);
  auto mark = [&](int offset, int size) {
    for (int i = offset; i < offset + size; ++i) written[i] = true;
  };
  // Ranges the save may write: five colours from 703 (20 bytes), the code table from 723, the two
  // list colours from 2741, the profile number and language flag from 786, and each text field
  // with one byte more than its capacity. The 20 bytes from 3400 also cover the choice at 3415 and
  // its day at 3416.
  mark(703, 20);
  mark(723, 61);
  mark(2741, 8);
  mark(786, 5);
  mark(1776, 7);
  mark(2103, 51);
  mark(3171, 21);
  mark(3400, 20);
  for (size_t i = 0; i < original.size(); ++i) {
    if (!written[i]) {
      ASSERT_EQ(saved[i], original[i]) << "offset " << i;
    }
  }
  // German is stored as a flag.
  s.language = kLanguageGerman;
  ASSERT_TRUE(SaveSuiteSettings(data(), kToday, false, &s).ok());
  EXPECT_EQ(StoredRecord(data(), ModuleFile::kSetup, &count)[790], 255);
}

TEST_F(SettingsFileTest, SecondFileTextsReplaceDefaultsAndAreSavedCut) {
  std::vector<uint8_t> r2(kSetup2RecordLength, 0);
  PutI32(&r2[4], 1);
  // KVSETUP2 short texts are 11 bytes apart from 1664, each with capacity 10; only entries 0 and 5
  // are filled.
  PutTextAt(r2, 1664, 10, "Alpha");
  PutTextAt(r2, 1664 + 11 * 5, 10, "Foxtrot");
  StoreRecord(data(), ModuleFile::kSetup2, r2);
  SuiteSettings s;
  // The defaults are set before the load, to show that empty stored texts do not overwrite them.
  s.short_texts = {"d0", "d1", "d2", "d3", "d4", "d5"};
  ASSERT_TRUE(LoadSuiteSettings(data(), kToday, &s).ok());
  EXPECT_EQ(s.short_texts[0], "Alpha");
  EXPECT_EQ(s.short_texts[1], "d1");  // empty in the file: the default stays
  EXPECT_EQ(s.short_texts[5], "Foxtrot");

  // A text longer than 10 is cut to its first ten characters when saved, and with only_second_file
  // true KVSETUP stays byte for byte as it was.
  s.short_texts[2] = "A text of more than ten";
  std::vector<uint8_t> setup_before;
  int64_t count = 0;
  setup_before = StoredRecord(data(), ModuleFile::kSetup, &count);
  ASSERT_TRUE(SaveSuiteSettings(data(), kToday + 9, /*only_second_file=*/true, &s).ok());
  std::vector<uint8_t> saved = StoredRecord(data(), ModuleFile::kSetup2, &count);
  EXPECT_EQ(GetText(&saved[1664 + 22], 10), "A text of ");
  // Entry 1 was empty in the file but holds the default d1 in memory, and that default is what
  // gets written.
  EXPECT_EQ(GetText(&saved[1664 + 11], 10), "d1");
  // Only the second file was written.
  EXPECT_EQ(StoredRecord(data(), ModuleFile::kSetup, &count), setup_before);
}

TEST_F(SettingsFileTest, UnreadableFileLeavesTheDefaults) {
  // A KVSETUP of another record length cannot be opened with the suite's definition.
  std::vector<engine::KeyDefinition> keys = {{5, false}};
  // A KVSETUP of record length 100 with one key does not match the suite's definition, so the load
  // fails and leaves the caller's own_call and the defaults untouched.
  ASSERT_EQ(engine::CreateFileblock(File("KVSETUP"), 100, keys), 0);
  SuiteSettings s;
  s.own_call = "KEEP";
  FileStatus status = LoadSuiteSettings(data(), kToday, &s);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(s.own_call, "KEEP");
  EXPECT_EQ(s.background_colour, SuiteSettings().background_colour);
}

TEST_F(SettingsFileTest, OwnStationTextAnswersEveryPlaceholder) {
  OwnStationSettings own;
  own.station.call = "DL1ABC";
  own.station.name = "Hans";
  own.station.street = "Hauptstr. 1";
  own.station.town = "26121 Oldenburg";
  own.station.country = "Deutschland";
  own.station.dok = "I01";
  own.station.locator = "JO43AD";
  own.station.waz_zone = "14";
  own.station.itu_zone = "28";
  own.station.email = "dl1abc@example.org";
  own.station.internet = "www.example.org";
  own.station.qsl_manager = "DL9XYZ";
  own.station.further_calls = {"DA0A", "DB0B", "DC0C", "DD0D"};
  own.station.memberships = {"DARC", "AGCW", "DIG", "HSC", "QCWA"};
  own.station.stations = {"FT-1000", "Dipol", "Keller"};
  own.language = kLanguageGerman;
  ASSERT_TRUE(WriteOwnStationSettings(data(), own).ok());

  // The 24 placeholders map in order to twelve single fields, four further calls, five memberships
  // and three stations.
  const auto& placeholders = OwnStationPlaceholders();
  ASSERT_EQ(placeholders.size(), 24u);
  const std::vector<std::string> expected = {"DL1ABC",
                                             "Hans",
                                             "Hauptstr. 1",
                                             "26121 Oldenburg",
                                             "Deutschland",
                                             "I01",
                                             "JO43AD",
                                             "14",
                                             "28",
                                             "dl1abc@example.org",
                                             "www.example.org",
                                             "DL9XYZ",
                                             "DA0A",
                                             "DB0B",
                                             "DC0C",
                                             "DD0D",
                                             "DARC",
                                             "AGCW",
                                             "DIG",
                                             "HSC",
                                             "QCWA",
                                             "FT-1000",
                                             "Dipol",
                                             "Keller"};
  for (size_t i = 0; i < placeholders.size(); ++i) {
    auto result = OwnStationText(placeholders[i], 100, data());
    EXPECT_TRUE(result.found) << placeholders[i];
    EXPECT_EQ(result.text, expected[i]) << placeholders[i];
  }
  // The second argument limits the length: 3 gives I01, 5 cuts the town to 26121, and a negative
  // limit gives empty text.
  EXPECT_EQ(OwnStationText("__EigDOK__", 3, data()).text, "I01");
  EXPECT_EQ(OwnStationText("__EigOrt__", 5, data()).text, "26121");
  EXPECT_EQ(OwnStationText("__EigOrt__", -1, data()).text, "");
  // An unknown placeholder reports found false with empty text.
  auto unknown = OwnStationText("__EigFoo__", 10, data());
  EXPECT_FALSE(unknown.found);
  EXPECT_EQ(unknown.text, "");
  // The own call comes from the working settings, not from the file.
  WorkingSettings().own_call = "DK0WORK";
  EXPECT_EQ(OwnStationText("__EigCALL__", 16, data()).text, "DK0WORK");
}

TEST_F(SettingsFileTest, OwnStationSettingsRoundTripAndTouchNothingElse) {
  const std::vector<uint8_t> original = PatternRecord(kSetupRecordLength, 11);
  StoreRecord(data(), ModuleFile::kSetup, original);
  OwnStationSettings own;
  ASSERT_TRUE(ReadOwnStationSettings(data(), &own).ok());
  own.station.call = "DO1XYZ";
  own.station.town = "26603 Aurich";
  own.station.locator = "JO33PK";
  own.language = kLanguageEnglish;
  ASSERT_TRUE(WriteOwnStationSettings(data(), own).ok());

  OwnStationSettings back;
  ASSERT_TRUE(ReadOwnStationSettings(data(), &back).ok());
  EXPECT_EQ(back.station, own.station);
  EXPECT_EQ(back.language, kLanguageEnglish);
  // Writing the own-station settings also updates the working call and locator and the interface
  // language.
  EXPECT_EQ(WorkingSettings().own_call, "DO1XYZ");
  EXPECT_EQ(WorkingSettings().own_locator, "JO33PK");
  EXPECT_FALSE(IsGermanInterface());

  int64_t count = 0;
  std::vector<uint8_t> saved = StoredRecord(data(), ModuleFile::kSetup, &count);
  EXPECT_EQ(GetText(&saved[1776], 6), "JO33PK");
  EXPECT_EQ(saved[790], 0);
  // Outside the own-station fields, the working locator and the language nothing changed.
  for (size_t i = 0; i < original.size(); ++i) {
    // Bytes the write may touch: 2103 up to 2741, 3400 up to 3415 (the own call, not the time
    // offset choice), the working locator at 1776 and the language flag at 790.
    bool own_field =
        (i >= 2103 && i < 2741) || (i >= 3400 && i < 3415) || (i >= 1776 && i < 1783) || i == 790;
    if (!own_field) {
      ASSERT_EQ(saved[i], original[i]) << "offset " << i;
    }
  }
}

class StationProfileTest : public DataDirTest {
 protected:
  // Inserts a profile of the given size with only its name set.
  void AddProfile(FileObject* f, const std::string& name, int size) {
    f->ClearBuffer();
    f->set_record_size(size);
    station::kName.Write(f->work_buffer(), name);
    ASSERT_TRUE(f->InsertCurrent().ok());
  }
};

TEST_F(StationProfileTest, StartUpPicksTheStoredProfileOrTheFirst) {
  FileObject* f = nullptr;
  ASSERT_TRUE(AcquireFile(data(), ModuleFile::kProfiles, &f).ok());
  StationProfile current;
  // On an empty profile file the selection succeeds and reports number 0.
  ASSERT_TRUE(SelectStationProfile(f, 2, &current).ok());
  EXPECT_EQ(current.number, 0);  // no profiles at all

  AddProfile(f, "Home", 300);
  AddProfile(f, "Portable", 20000);  // longer than one section
  AddProfile(f, "Club", 500);
  // Profiles are numbered from 1 in insertion order, so 2 loads Portable, and the file's record
  // size follows its 20000-byte record.
  ASSERT_TRUE(SelectStationProfile(f, 2, &current).ok());
  EXPECT_EQ(current.number, 2);
  EXPECT_EQ(current.name, "Portable");
  EXPECT_EQ(f->record_size(), 20000);
  // A number past the three profiles falls back to the first.
  ASSERT_TRUE(SelectStationProfile(f, 9, &current).ok());
  EXPECT_EQ(current.number, 1);
  EXPECT_EQ(current.name, "Home");
  ASSERT_TRUE(ReleaseFile(f).ok());

  // The number start-up looks for comes from KVSETUP.
  std::vector<uint8_t> r(kSetupRecordLength, 0);
  // ReadStoredStationProfile takes the wanted number from offset 786 of KVSETUP, where the load
  // reads station_profile.
  PutI32(&r[786], 3);
  StoreRecord(data(), ModuleFile::kSetup, r);
  int32_t wanted = 0;
  ASSERT_TRUE(ReadStoredStationProfile(data(), &wanted).ok());
  EXPECT_EQ(wanted, 3);
}

}  // namespace
}  // namespace korvelant
