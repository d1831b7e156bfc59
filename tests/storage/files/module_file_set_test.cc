/*
 * Pins down the module's file definitions and the key builders attached to them. One table lists,
 * for every module file, the name, record length, buffer size, variable-length flag, key lengths
 * with duplicate flags, auto-numbered key and flush flag, and compares it with DefinitionOf. A
 * seeded test feeds random records to every key builder to check key length limits, out-of-range
 * key numbers and the auto-number key. Further tests resolve definitions from file names,
 * including numbered QSO log names, and trace every key of sample contest, call book, note, route,
 * profile, call list and prefix records.
 */
#include "storage/files/module_file_set.h"

#include <gtest/gtest.h>

#include <random>

#include "record_builder.h"
#include "storage/files/key_encoding.h"
#include "storage/files/module_files.h"
#include "storage/files/prefix_files.h"
#include "storage/files/suite_files.h"

namespace korvelant {
namespace {

using testing::Hex;
using testing::RecordBuilder;
using testing::Unhex;

// The definitions as the other programs of the suite store the files: a different record
// length, key length or duplicates flag would make every open rebuild (or refuse) their files.
struct Expected {
  ModuleFile file;
  const char* name;
  // Compared with d.record_length. buffer_size is compared with d.BufferSize(), which differs only
  // in the variable-length profile row (14699 against 54699).
  int record_length;
  int buffer_size;
  bool variable;
  // One entry per index in key-number order. Only the length and the duplicates flag are compared,
  // through Describe.
  std::vector<KeyDefinition> keys;
  // Number of the key filled from an auto-assigned number, or 0 when the file has none. When set,
  // the number is expected at record offset 4.
  int auto_key;
  bool flush;
};

// Renders each key as its length plus d for duplicates or u for unique, so {26 dup, 5 unique}
// becomes "26d 5u ". A mismatch then prints the whole key list on one line.
std::string Describe(const std::vector<KeyDefinition>& keys) {
  std::string out;
  for (const auto& k : keys) out += std::to_string(k.length) + (k.duplicates ? "d " : "u ");
  return out;
}

TEST(ModuleFileSet, DefinitionsMatchTheStoredFiles) {
  // dup(26) stands for a 26-byte index allowing duplicates and uni(5) for a unique 5-byte one,
  // which keeps the table short.
  const auto dup = [](int n) { return KeyDefinition{n, true}; };
  const auto uni = [](int n) { return KeyDefinition{n, false}; };
  const std::vector<Expected> table = {
      {ModuleFile::kSetup, "KVSETUP", 3530, 3530, false, {uni(5)}, 1, true},
      {ModuleFile::kSetup2, "KVSETUP2", 50408, 50408, false, {uni(5)}, 1, true},
      {ModuleFile::kContests,
       "KVKK",
       379,
       379,
       false,
       {dup(26), dup(5), uni(5), dup(1), dup(25)},
       3,
       true},
      {ModuleFile::kEvaluation, "KVKZ", 11608, 11608, false, {uni(5)}, 0, true},
      {ModuleFile::kQsoLog,
       "KVLK0007",
       216,
       216,
       false,
       {dup(8), dup(22), dup(14), uni(5), dup(6), dup(14), dup(1), dup(6), dup(21),
        dup(7), dup(6),  dup(6),  dup(5), dup(2), dup(2),  dup(2), dup(2), dup(8),
        dup(6), dup(6),  dup(9),  dup(7), dup(7), dup(6),  dup(3), dup(3), dup(7)},
       4,
       true},
      {ModuleFile::kQsoScratch, "KVLKTEMP", 216, 216, false, {uni(5)}, 1, false},
      {ModuleFile::kProfiles, "KVPRO", 14699, 54699, true, {uni(5), dup(20)}, 1, true},
      {ModuleFile::kPrefixes,
       "KVPREFIX",
       181,
       181,
       false,
       {dup(6), dup(12), dup(9), dup(8), dup(8), dup(8), dup(36), dup(14), dup(13), dup(7), dup(6),
        dup(6), dup(5), dup(7)},
       0,
       false},
      {ModuleFile::kPrefixExceptions1,
       "KVPREFEE",
       181,
       181,
       false,
       {uni(6), dup(12), dup(9), dup(8), dup(8), dup(8), dup(36), dup(14), dup(13), dup(7), dup(6),
        dup(6)},
       0,
       false},
      {ModuleFile::kPrefixExceptions2,
       "KVPREFES",
       181,
       181,
       false,
       {uni(6), dup(12), dup(9), dup(8), dup(8), dup(8), dup(36), dup(14), dup(13), dup(7), dup(6),
        dup(6)},
       0,
       false},
      {ModuleFile::kCallBook,
       "KVCBUCH",
       333,
       333,
       false,
       {uni(10), dup(6), dup(6), dup(10), dup(20), dup(4), dup(18), dup(6), dup(6), dup(6), dup(6),
        dup(6), dup(6)},
       0,
       true},
      {ModuleFile::kCallList,
       "KVCALL",
       71,
       71,
       false,
       {uni(10), dup(5), dup(5), dup(10), dup(1), dup(5), dup(3)},
       0,
       true},
      {ModuleFile::kQslRoutes, "KVQSLVIA", 63, 63, false, {uni(22)}, 0, true},
      {ModuleFile::kCallNotes, "KVCNOTE", 298, 298, false, {uni(10)}, 0, true},
      {ModuleFile::kLogNotes, "KVLNOTE", 314, 314, false, {uni(27), uni(22)}, 0, true},
  };
  // A file added to AllModuleFiles without a row here changes the count and fails this assertion
  // before any row is compared.
  ASSERT_EQ(table.size(), AllModuleFiles().size());
  for (const auto& e : table) {
    // The second argument is the contest number; the QSO log row's name KVLK0007 comes from it.
    const FileDefinition d = DefinitionOf(e.file, 7);
    SCOPED_TRACE(e.name);
    EXPECT_EQ(d.name, e.name);
    EXPECT_EQ(d.record_length, e.record_length);
    EXPECT_EQ(d.BufferSize(), e.buffer_size);
    EXPECT_EQ(d.variable_length, e.variable);
    EXPECT_EQ(Describe(d.keys), Describe(e.keys));
    EXPECT_EQ(d.auto_number_key, e.auto_key);
    // The offset is only meaningful for files that have an auto-numbered key.
    if (e.auto_key) {
      EXPECT_EQ(d.auto_number_offset, 4);
    }
    EXPECT_EQ(d.flush_after_write, e.flush);
    // These three hold for every row, so they are not columns of the table.
    EXPECT_TRUE(d.create_if_missing);
    EXPECT_FALSE(d.read_only);
    EXPECT_TRUE(d.build_key);
  }
}

// For any record bytes, every key builder stays within its index's key length and gives "" for
// key numbers outside the file's range; an auto-numbered key is exactly the number key of its
// field, so that the numbers run over the whole file.
TEST(ModuleFileSet, KeyBuildersFitTheirIndexes) {
  // A fixed seed makes the random records, and any failure they cause, the same on every run.
  std::mt19937 rng(1600);
  std::uniform_int_distribution<int> byte(0, 255);
  for (ModuleFile file : AllModuleFiles()) {
    const FileDefinition d = DefinitionOf(file, 3);
    SCOPED_TRACE(d.name);
    for (int round = 0; round < 50; ++round) {
      // Records are BufferSize() long, so the variable-length profile file gets random bytes over
      // its whole maximum buffer.
      std::vector<uint8_t> record(d.BufferSize());
      for (auto& b : record) b = static_cast<uint8_t>(byte(rng));
      // Key numbers run from 1 to KeyCount(); 0 and one past the end must both give an empty key.
      EXPECT_EQ(d.build_key(0, record), "");
      EXPECT_EQ(d.build_key(d.KeyCount() + 1, record), "");
      for (int k = 1; k <= d.KeyCount(); ++k) {
        // A key may be shorter than its index length but never longer.
        EXPECT_LE(d.build_key(k, record).size(), static_cast<size_t>(d.keys[k - 1].length))
            << "key " << k;
      }
      if (d.auto_number_key) {
        // The random record is copied and only the int32 at auto_number_offset is overwritten. The
        // rest stays random and must not leak into the auto-numbered key.
        RecordBuilder numbered(d.BufferSize());
        numbered.bytes() = record;
        numbered.I32(d.auto_number_offset, 4711 + round);
        // 4711 + round gives 4711, 4712 and so on; each must come back as the plain number key of
        // that value.
        EXPECT_EQ(d.build_key(d.auto_number_key, numbered.span()), NumberToKey(4711 + round));
      }
    }
  }
}

struct NameCase {
  const char* given;
  const char* found;  // nullptr: not a file of the module
  // Expected key count of the found definition.
  int keys;
};

TEST(ModuleFileSet, FindsDefinitionsByName) {
  // Lookup ignores case and takes KVLK followed by at least four digits. It rejects three digits,
  // five digits with a leading zero, no number, a sign, an over-long number and a file extension.
  // Found names come back in upper case.
  const std::vector<NameCase> cases = {
      {"KVKK", "KVKK", 5},
      {"kvkk", "KVKK", 5},
      {"KVLK0007", "KVLK0007", 27},
      {"kvlk0012", "KVLK0012", 27},
      {"KVLK12345", "KVLK12345", 27},
      {"KVLKTEMP", "KVLKTEMP", 1},
      {"KVPRO", "KVPRO", 2},
      {"KVPREFES", "KVPREFES", 12},
      {"KVLK007", nullptr, 0},
      {"KVLK00012", nullptr, 0},
      {"KVLK", nullptr, 0},
      {"KVLK-001", nullptr, 0},
      {"KVLK99999999999", nullptr, 0},
      {"KVKK.DAT", nullptr, 0},
      {"", nullptr, 0},
      {"QSO", nullptr, 0},
  };
  for (const auto& c : cases) {
    const auto d = DefinitionByName(c.given);
    if (!c.found) {
      EXPECT_FALSE(d.has_value()) << c.given;
      continue;
    }
    ASSERT_TRUE(d.has_value()) << c.given;
    EXPECT_EQ(d->name, c.found);
    EXPECT_EQ(d->KeyCount(), c.keys) << c.given;
  }
  // ContestNumberOfQsoLog reads the number from a log name. It gives nothing for KVLKTEMP, which
  // is found by name but has no contest number.
  EXPECT_EQ(ContestNumberOfQsoLog("KVLK0012"), 12);
  EXPECT_FALSE(ContestNumberOfQsoLog("KVLKTEMP"));
}

TEST(ContestFileKeys, EveryKeyOfASampleContest) {
  // Key 1 is the type character followed by the title padded to 25, and key 2 the type followed by
  // the big-endian start date (153000 = 0x000255A8). Key 3 is the number key of contest 12, key 4
  // the index character (here a zero byte), and key 5 the padded title alone.
  RecordBuilder r(kContestRecordLength);
  r.Set(contest::kContestNumber, 12)
      .Set(contest::kStartDate, 153000)
      .Set(contest::kContestTitle, "KW-Test 2008/1")
      .Set(contest::kIndexChar, '\0')
      .Set(contest::kContestType, 'I');
  const std::string title = "KW-Test 2008/1           ";  // 25 characters
  EXPECT_EQ(BuildContestKey(1, r.span()), "I" + title);
  EXPECT_EQ(Hex(BuildContestKey(2, r.span())), Hex("I" + Unhex("00 02 55 A8")));
  EXPECT_EQ(Hex(BuildContestKey(3, r.span())), Hex(Unhex("81 80 80 80 8C")));
  EXPECT_EQ(BuildContestKey(4, r.span()), std::string(1, '\0'));
  EXPECT_EQ(BuildContestKey(5, r.span()), title);
  // A title of the full 25 characters is kept whole; a stored length above 25 is not trusted.
  r.Set(contest::kContestTitle, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(BuildContestKey(5, r.span()), "ABCDEFGHIJKLMNOPQRSTUVWXY");
  // Writing 200 into the field's length byte leaves the 25 characters in place, and the key must
  // still be exactly those characters.
  r.Byte(contest::kContestTitle.offset, 200);
  EXPECT_EQ(BuildContestKey(5, r.span()), "ABCDEFGHIJKLMNOPQRSTUVWXY");
}

TEST(SuiteFileKeys, CallBookKeys) {
  RecordBuilder r(kCallBookRecordLength);
  r.Set(call_book::kCall, "DL1ABC")
      .Set(call_book::kAgcw, "1234")
      .Set(call_book::kDig, "567")
      .Set(call_book::kName, "Hans")
      .Set(call_book::kText96, "X")
      .Set(call_book::kNaval, "12")
      .Set(*call_book::kExtras.At(1), "ABCDEFGH")
      .Set(*call_book::kExtras.At(6), "Z")
      .Set(call_book::kDok, "Z12");
  // Keys 1 to 5 pad call, DIG, AGCW, text and name to 10, 6, 6, 10 and 20. Key 7 joins the DOK
  // padded to 8 with the call padded to 10. Keys 8 to 13 come from extras 1 to 6, each cut or
  // padded to 6, so "ABCDEFGH" loses two characters and an unset extra gives six blanks.
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "DL1ABC    "},           {2, "567   "}, {3, "1234  "}, {4, "X         "},
      {5, "Hans                "}, {6, "  12"},  // blank-filled on the left
      {7, "Z12     DL1ABC    "},   {8, "ABCDEF"}, {9, "      "}, {13, "Z     "},
  };
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(BuildCallBookKey(key, r.span()), expected) << "key " << key;
  }
  // A four-character naval number fills the 4-byte key exactly, so no blanks are added.
  r.Set(call_book::kNaval, "1234");
  EXPECT_EQ(BuildCallBookKey(6, r.span()), "1234");
}

TEST(SuiteFileKeys, NoteRouteAndProfileKeys) {
  RecordBuilder note(kLogNoteRecordLength);
  // The note record holds an int32 at 4, a call text at 8, and date and time int32s at 23 and 27.
  // Key 2 is the call padded to 14 followed by the big-endian date and time. Key 1 puts the number
  // key of the int32 at offset 4 in front, 5 + 14 + 8 = 27 bytes.
  note.I32(4, 3).Text(8, "DL1ABC").I32(23, 153000).I32(27, 3600);
  const std::string tail = "DL1ABC        " + Unhex("00 02 55 A8 00 00 0E 10");
  EXPECT_EQ(Hex(BuildLogNoteKey(1, note.span())), Hex(Unhex("81 80 80 80 83") + tail));
  EXPECT_EQ(Hex(BuildLogNoteKey(2, note.span())), Hex(tail));

  RecordBuilder route(kQslRouteRecordLength);
  route.Text(4, "EA8XYZ").I32(19, 153000).I32(23, 3600);
  // The route key is the call padded to 14, then big-endian date 153000 and time 3600 (0x0E10).
  EXPECT_EQ(Hex(BuildQslRouteKey(1, route.span())),
            Hex("EA8XYZ        " + Unhex("00 02 55 A8 00 00 0E 10")));

  RecordBuilder call_note(kCallNoteRecordLength);
  call_note.Text(4, "DK0XX");
  // The call note key is the call padded to 10.
  EXPECT_EQ(BuildCallNoteKey(1, call_note.span()), "DK0XX     ");

  // A profile record longer than one section: the keys come from its first bytes.
  RecordBuilder profile(kProfileMaxRecordLength);
  profile.Set(station::kNumber, 2).Set(station::kName, "Fieldday");
  // Key 1 is the number key of station 2, and key 2 is the name padded to 20.
  EXPECT_EQ(Hex(BuildProfileKey(1, profile.span())), Hex(Unhex("81 80 80 80 82")));
  EXPECT_EQ(BuildProfileKey(2, profile.span()), "Fieldday            ");
}

TEST(SuiteFileKeys, CallListKeys) {
  RecordBuilder r(kCallListRecordLength);
  // Offsets 4, 15, 21, 27, 49 and 58 hold length-prefixed texts and 48 a single byte. Key 4 cuts
  // the 17-character name to 10, and key 6 right-aligns "123" in 5 characters.
  r.Text(4, "DL1ABC")
      .Text(15, "4711")
      .Text(21, "99")
      .Text(27, "Friedrich Wilhelm")
      .Byte(48, 'A')
      .Text(49, "Z12")
      .Text(58, "123");
  EXPECT_EQ(BuildCallListKey(1, r.span()), "DL1ABC    ");
  EXPECT_EQ(BuildCallListKey(2, r.span()), "4711 ");
  EXPECT_EQ(BuildCallListKey(3, r.span()), "99   ");
  EXPECT_EQ(BuildCallListKey(4, r.span()), "Friedrich ");
  EXPECT_EQ(BuildCallListKey(5, r.span()), "A");
  EXPECT_EQ(BuildCallListKey(6, r.span()), "  123");
  EXPECT_EQ(BuildCallListKey(7, r.span()), "Z12");
}

TEST(PrefixFileKeys, KeysOfASampleEntry) {
  RecordBuilder r(kPrefixDataRecordLength);
  r.Set(prefix::kId, 9)
      .Set(prefix::kLookup, "DL")
      .Set(prefix::kLimit, 0)
      .Set(prefix::kSecondId, "A")
      .Set(prefix::kMark, 'J')
      .Set(prefix::kRedirections[0], "DA")
      .Set(prefix::kRedirections[1], "DB")
      .Set(prefix::kRedirections[2], "DC")
      .Set(prefix::kChoice, 1)
      .Set(prefix::kDxcc, 230)
      .Set(prefix::kDxccPrefix, "DL")
      .Set(prefix::kSpecialPrefix, "DL1")
      .Set(prefix::kContinent, "EU")
      .Set(prefix::kCqZone, 14)
      .Set(prefix::kItuZone, 128)
      .Set(prefix::kName, "Federal Republic of Germany");
  // Key 1 is the number key of id 9 followed by the mark. Keys 5 and 6 put a two-digit zone before
  // the DXCC prefix, so ITU zone 128 gives 28. Key 13 is the number key of DXCC 230, and key 14
  // appends the limit character.
  const std::vector<std::pair<int, std::string>> cases = {
      {1, Unhex("81 80 80 80 89") + "J"},
      {2, "DL          "},
      {3, "DL    A  "},
      {4, "EUDL    "},
      {5, "14DL    "},
      {6, "28DL    "},  // zones are taken modulo 100
      {7, "Federal Republic of Germany   DL    "},
      {8, "DL            "},
      {9, "DL    DL     "},
      {10, "DA    J"},
      {11, "DB    "},
      {12, "DC    "},
      {13, Unhex("81 80 80 81 E6")},
      {14, "DL1    "},  // limit character 0 becomes a blank
  };
  for (const auto& [key, expected] : cases) {
    EXPECT_EQ(Hex(BuildPrefixFileKey(key, r.span())), Hex(expected)) << "key " << key;
  }
  // The exception files have 12 keys, so key 13 gives an empty string, while key 12 is built as in
  // the main prefix file.
  EXPECT_EQ(BuildPrefixExceptionFileKey(13, r.span()), "");
  EXPECT_EQ(BuildPrefixExceptionFileKey(12, r.span()), "DC    ");
}

}  // namespace
}  // namespace korvelant
