/*
 * Pins down the stored layout of a contest record: a fixed block of kContestRecordSize bytes
 * holding little-endian integers, texts prefixed by a length byte, and one-byte flags. A table of
 * field cases drives two parameterised tests. Each setter must write exactly its expected bytes on
 * a cleared record, and on a patterned record it must leave every byte outside its field
 * unchanged. Further tests read every field from hand-built raw bytes and cover the length checks
 * in FromBytes and CopyTo, text limits and refusals, the manual-times bit mask and the seven score
 * slots.
 */
#include "config/contest_record.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace korvelant {
namespace {

using Bytes = std::vector<uint8_t>;

// A text field as stored: length byte, then the characters.
Bytes Text(const std::string& s) {
  // One byte for the length plus one per character; for example "HVL" gives {3, 'H', 'V', 'L'}.
  Bytes b(s.size() + 1);
  b[0] = static_cast<uint8_t>(s.size());
  for (size_t i = 0; i < s.size(); ++i) b[i + 1] = static_cast<uint8_t>(s[i]);
  return b;
}

// A record whose every byte differs from its neighbours, to show which bytes a setter touches.
std::array<uint8_t, kContestRecordSize> Pattern() {
  std::array<uint8_t, kContestRecordSize> p;
  // Byte i is (i × 7 + 3) mod 256, so each byte differs from its neighbours by 7 mod 256, and a
  // write that spills even one byte past its field changes a value the test can see.
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7 + 3);
  return p;
}

// One row of the layout table: a setter to run and the place where its bytes must land.
struct FieldCase {
  const char* name;
  std::function<void(ContestRecord&)> set;
  size_t offset;
  size_t size;     // bytes the field occupies (a text field: capacity + 1)
  Bytes expected;  // the bytes at `offset` after the setter; the rest of the field is zero
};

// Integers are little-endian: 0x01020304 is stored as 04 03 02 01 and -1 as four 0xFF bytes. A
// text field has a length byte plus its capacity in characters. The title holds 25, so
// "Kurzwellenaktivitaetstag Nordsee" is cut after its 25th character, the space. Flags store 255
// for true.
std::vector<FieldCase> FieldCases() {
  // Slots 1 to 5 lie in arrays, one per kind: QSOs at 196 + 2(k−1), multipliers at 206 + 2(k−1),
  // points at 226 + 4(k−1), second and third multipliers at 261 and 281 + 2(k−1). So slot 5's
  // points sit at 226 + 16 = 242. Slots 6 and 7 keep all five values together, from 341 and from
  // 355. Points take four signed bytes: 70000 = 0x00011170 and −2 = FE FF FF FF. Note geometry is
  // four 16-bit values, with 300 stored as 2C 01.
  return {
      {"ContestNumber",
       [](ContestRecord& r) { r.Set(contest::kContestNumber, 0x01020304); },
       4,
       4,
       {0x04, 0x03, 0x02, 0x01}},
      {"StartDate",
       [](ContestRecord& r) { r.Set(contest::kStartDate, 149295); },
       8,
       4,
       {0x2F, 0x47, 0x02, 0x00}},
      {"EndDate",
       [](ContestRecord& r) { r.Set(contest::kEndDate, 149296); },
       12,
       4,
       {0x30, 0x47, 0x02, 0x00}},
      {"StartTime",
       [](ContestRecord& r) { r.Set(contest::kStartTime, 28800); },
       16,
       4,
       {0x80, 0x70, 0x00, 0x00}},
      {"EndTime",
       [](ContestRecord& r) { r.Set(contest::kEndTime, 41400); },
       20,
       4,
       {0xB8, 0xA1, 0x00, 0x00}},
      {"ContestTitle", [](ContestRecord& r) { r.Set(contest::kContestTitle, "KW Nordsee"); }, 24,
       26, Text("KW Nordsee")},
      {"ContestTitleCutTo25",
       [](ContestRecord& r) { r.Set(contest::kContestTitle, "Kurzwellenaktivitaetstag Nordsee"); },
       24, 26, Text("Kurzwellenaktivitaetstag ")},
      {"CreationLocator", [](ContestRecord& r) { r.Set(contest::kCreationLocator, "JO43AB"); }, 50,
       7, Text("JO43AB")},
      {"OwnDok", [](ContestRecord& r) { r.Set(contest::kOwnDok, "I01"); }, 57, 14, Text("I01")},
      {"ExtraNumber",
       [](ContestRecord& r) { r.Set(contest::kExtraNumber, -1); },
       158,
       4,
       {0xFF, 0xFF, 0xFF, 0xFF}},
      {"OwnCall", [](ContestRecord& r) { r.Set(contest::kOwnCall, "DL1ABC/P"); }, 166, 13,
       Text("DL1ABC/P")},
      {"ClubCode", [](ContestRecord& r) { r.Set(contest::kClubCode, "NRC123"); }, 183, 7,
       Text("NRC123")},
      {"ContestType", [](ContestRecord& r) { r.Set(contest::kContestType, 'I'); }, 191, 1, {'I'}},
      {"DateAuto", [](ContestRecord& r) { r.Set(contest::kDateAuto, true); }, 192, 1, {255}},
      {"TimeAuto", [](ContestRecord& r) { r.Set(contest::kTimeAuto, true); }, 193, 1, {255}},
      {"SaveMark", [](ContestRecord& r) { r.StampSaveMark(); }, 194, 1, {'D'}},
      {"RstSentFree", [](ContestRecord& r) { r.Set(contest::kRstSentFree, true); }, 246, 1, {255}},
      {"RstRcvdFree", [](ContestRecord& r) { r.Set(contest::kRstRcvdFree, true); }, 247, 1, {255}},
      {"OptionsLocked",
       [](ContestRecord& r) { r.Set(contest::kOptionsLocked, true); },
       248,
       1,
       {255}},
      {"QslSentDefault",
       [](ContestRecord& r) { r.Set(contest::kQslSentDefault, 'J'); },
       249,
       1,
       {'J'}},
      {"QslRcvdDefault",
       [](ContestRecord& r) { r.Set(contest::kQslRcvdDefault, 'N'); },
       250,
       1,
       {'N'}},
      {"ParticipationType",
       [](ContestRecord& r) { r.Set(contest::kParticipationType, 2); },
       251,
       1,
       {2}},
      {"StartSsb", [](ContestRecord& r) { r.Set(contest::kStartSsb, true); }, 252, 1, {255}},
      {"NoteGeometry",
       [](ContestRecord& r) { r.SetNoteGeometry(10, 20, 300, -1); },
       253,
       8,
       {0x0A, 0x00, 0x14, 0x00, 0x2C, 0x01, 0xFF, 0xFF}},
      {"StartFm", [](ContestRecord& r) { r.Set(contest::kStartFm, true); }, 291, 1, {255}},
      {"StartPr", [](ContestRecord& r) { r.Set(contest::kStartPr, true); }, 292, 1, {255}},
      {"BandAuto", [](ContestRecord& r) { r.Set(contest::kBandAuto, true); }, 293, 1, {255}},
      {"OwnPostcode", [](ContestRecord& r) { r.Set(contest::kOwnPostcode, "26123"); }, 294, 6,
       Text("26123")},
      {"PartyAnswer", [](ContestRecord& r) { r.Set(contest::kPartyAnswer, true); }, 300, 1, {255}},
      {"UsesEvaluationRecord",
       [](ContestRecord& r) { r.Set(contest::kUsesEvaluationRecord, true); },
       369,
       1,
       {255}},
      {"OwnLdk", [](ContestRecord& r) { ASSERT_TRUE(r.Set(contest::kOwnLdk, "HVL")); }, 370, 4,
       Text("HVL")},
      {"ManualTimes",
       [](ContestRecord& r) { r.Set(contest::kManualTimes, kManualEndTime); },
       374,
       1,
       {0x08}},
      {"SlotQso1",
       [](ContestRecord& r) { r.Set(contest::kSlotQso, 1, 0x0102); },
       196,
       2,
       {0x02, 0x01}},
      {"SlotQso5",
       [](ContestRecord& r) { r.Set(contest::kSlotQso, 5, 0x0102); },
       204,
       2,
       {0x02, 0x01}},
      {"SlotMulti1", [](ContestRecord& r) { r.Set(contest::kSlotMulti, 1, 7); }, 206, 2, {7, 0}},
      {"SlotMulti5", [](ContestRecord& r) { r.Set(contest::kSlotMulti, 5, 7); }, 214, 2, {7, 0}},
      {"SlotPoints1",
       [](ContestRecord& r) { r.Set(contest::kSlotPoints, 1, 70000); },
       226,
       4,
       {0x70, 0x11, 0x01, 0x00}},
      {"SlotPoints5",
       [](ContestRecord& r) { r.Set(contest::kSlotPoints, 5, 70000); },
       242,
       4,
       {0x70, 0x11, 0x01, 0x00}},
      {"SlotMulti2_1", [](ContestRecord& r) { r.Set(contest::kSlotMulti2, 1, 3); }, 261, 2, {3, 0}},
      {"SlotMulti2_5", [](ContestRecord& r) { r.Set(contest::kSlotMulti2, 5, 3); }, 269, 2, {3, 0}},
      {"SlotMulti3_1", [](ContestRecord& r) { r.Set(contest::kSlotMulti3, 1, 4); }, 281, 2, {4, 0}},
      {"SlotMulti3_5", [](ContestRecord& r) { r.Set(contest::kSlotMulti3, 5, 4); }, 289, 2, {4, 0}},
      {"SlotQso6", [](ContestRecord& r) { r.Set(contest::kSlotQso, 6, 11); }, 341, 2, {11, 0}},
      {"SlotMulti6", [](ContestRecord& r) { r.Set(contest::kSlotMulti, 6, 12); }, 343, 2, {12, 0}},
      {"SlotPoints6",
       [](ContestRecord& r) { r.Set(contest::kSlotPoints, 6, 13); },
       345,
       4,
       {13, 0, 0, 0}},
      {"SlotMulti2_6",
       [](ContestRecord& r) { r.Set(contest::kSlotMulti2, 6, 14); },
       349,
       2,
       {14, 0}},
      {"SlotMulti3_6",
       [](ContestRecord& r) { r.Set(contest::kSlotMulti3, 6, 15); },
       353,
       2,
       {15, 0}},
      {"SlotQso7", [](ContestRecord& r) { r.Set(contest::kSlotQso, 7, 21); }, 355, 2, {21, 0}},
      {"SlotMulti7", [](ContestRecord& r) { r.Set(contest::kSlotMulti, 7, 22); }, 357, 2, {22, 0}},
      {"SlotPoints7",
       [](ContestRecord& r) { r.Set(contest::kSlotPoints, 7, -2); },
       359,
       4,
       {0xFE, 0xFF, 0xFF, 0xFF}},
      {"SlotMulti2_7",
       [](ContestRecord& r) { r.Set(contest::kSlotMulti2, 7, 24); },
       363,
       2,
       {24, 0}},
      {"SlotMulti3_7",
       [](ContestRecord& r) { r.Set(contest::kSlotMulti3, 7, 25); },
       367,
       2,
       {25, 0}},
  };
}

// Lets gtest print the case name instead of the struct's raw bytes when a case fails.
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.name;
}

class ContestRecordField : public testing::TestWithParam<FieldCase> {};

TEST_P(ContestRecordField, WritesExactlyItsBytesOnAClearedRecord) {
  const FieldCase& c = GetParam();
  ContestRecord r;
  c.set(r);
  // Zeros everywhere except the case's expected bytes at its offset, so any stray write fails the
  // whole-array comparison.
  std::array<uint8_t, kContestRecordSize> expected{};
  for (size_t i = 0; i < c.expected.size(); ++i) expected[c.offset + i] = c.expected[i];
  EXPECT_EQ(r.Bytes(), expected);
}

TEST_P(ContestRecordField, LeavesEveryOtherByteOfAStoredRecordAlone) {
  const FieldCase& c = GetParam();
  const auto pattern = Pattern();
  auto r = ContestRecord::FromBytes(pattern);
  // The pattern has exactly kContestRecordSize bytes, so FromBytes must succeed.
  ASSERT_TRUE(r.has_value());
  c.set(*r);
  // Bytes inside the field must equal the expected bytes followed by zeros, and every byte outside
  // it must still hold the pattern.
  for (size_t i = 0; i < kContestRecordSize; ++i) {
    if (i >= c.offset && i < c.offset + c.size) {
      // A shorter text zeroes the tail of its field instead of keeping pattern bytes; "I01" in the
      // 14-byte DOK field ends with ten zeros.
      uint8_t want = i - c.offset < c.expected.size() ? c.expected[i - c.offset] : 0;
      EXPECT_EQ(r->Bytes()[i], want) << "field byte at offset " << i;
    } else {
      EXPECT_EQ(r->Bytes()[i], pattern[i]) << "byte at offset " << i << " changed";
    }
  }
}

// The case name becomes the test name, so names must be unique and use only letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Layout, ContestRecordField, testing::ValuesIn(FieldCases()),
                         [](const testing::TestParamInfo<FieldCase>& info) {
                           return std::string(info.param.name);
                         });

// Puts `bytes` at `offset` of a raw record.
void Put(std::array<uint8_t, kContestRecordSize>& raw, size_t offset, const Bytes& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) raw[offset + i] = bytes[i];
}

TEST(ContestRecordRead, ReadsEveryFieldFromItsOffset) {
  std::array<uint8_t, kContestRecordSize> raw{};
  // Each Put fills one field, or a run of adjacent fields, on an otherwise zero record, so reading
  // from a wrong offset gives zero or a neighbour's value.
  Put(raw, 4, {7, 0, 0, 0});
  Put(raw, 8, {0x2F, 0x47, 0x02, 0x00});
  Put(raw, 12, {0x30, 0x47, 0x02, 0x00});
  Put(raw, 16, {0x80, 0x70, 0, 0});
  Put(raw, 20, {0xB8, 0xA1, 0, 0});
  Put(raw, 24, Text("Nordsee"));
  Put(raw, 50, Text("JO43AB"));
  Put(raw, 57, Text("I01"));
  // Offset 73 holds the transmitter text, which has no setter case in the layout table.
  Put(raw, 73, Text("FT-817 5 W"));
  Put(raw, 158, {0xFF, 0xFF, 0xFF, 0xFF});
  Put(raw, 166, Text("DL1ABC"));
  Put(raw, 183, Text("NRC1"));
  // Offsets 190 to 195: index character 'X', contest type 'I', date-auto on, time-auto off, save
  // mark 'D', then a byte that is not read here.
  Put(raw, 190, {'X', 'I', 255, 0, 'D', 255});
  // Offsets 246 to 252: RST-sent-free off, RST-received-free on, options unlocked, QSL defaults
  // 'J' and space, participation type 2, SSB start on.
  Put(raw, 246, {0, 255, 0, 'J', ' ', 2, 255});
  // Four little-endian 16-bit values, read back as top 1, left 2, width 3 and height 4.
  Put(raw, 253, {1, 0, 2, 0, 3, 0, 4, 0});
  Put(raw, 291, {0, 255, 0});
  Put(raw, 294, Text("26123"));
  Put(raw, 300, {255});
  Put(raw, 369, {255});
  Put(raw, 370, Text("HVL"));
  // 0x05 has bits 0x01 and 0x04 set; these read back as manual start date and manual start time,
  // while end date and end time stay unmarked.
  Put(raw, 374, {0x05});
  auto r = ContestRecord::FromBytes(raw);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->Get(contest::kContestNumber), 7);
  EXPECT_EQ(r->Get(contest::kStartDate), 149295);
  EXPECT_EQ(r->Get(contest::kEndDate), 149296);
  EXPECT_EQ(r->Get(contest::kStartTime), 28800);
  EXPECT_EQ(r->Get(contest::kEndTime), 41400);
  EXPECT_EQ(r->Get(contest::kContestTitle), "Nordsee");
  EXPECT_EQ(r->Get(contest::kCreationLocator), "JO43AB");
  EXPECT_EQ(r->Get(contest::kOwnDok), "I01");
  EXPECT_EQ(r->Get(contest::kTxEquipment), "FT-817 5 W");
  // Four 0xFF bytes read back as -1, so the extra number is signed.
  EXPECT_EQ(r->Get(contest::kExtraNumber), -1);
  EXPECT_EQ(r->Get(contest::kOwnCall), "DL1ABC");
  EXPECT_EQ(r->Get(contest::kClubCode), "NRC1");
  EXPECT_EQ(r->Get(contest::kIndexChar), 'X');
  EXPECT_EQ(r->Get(contest::kContestType), 'I');
  EXPECT_TRUE(r->Get(contest::kDateAuto));
  EXPECT_FALSE(r->Get(contest::kTimeAuto));
  EXPECT_FALSE(r->Get(contest::kRstSentFree));
  EXPECT_TRUE(r->Get(contest::kRstRcvdFree));
  EXPECT_FALSE(r->Get(contest::kOptionsLocked));
  EXPECT_EQ(r->Get(contest::kQslSentDefault), 'J');
  EXPECT_EQ(r->Get(contest::kQslRcvdDefault), ' ');
  EXPECT_EQ(r->Get(contest::kParticipationType), 2);
  EXPECT_TRUE(r->Get(contest::kStartSsb));
  EXPECT_EQ(r->Get(contest::kNoteTop), 1);
  EXPECT_EQ(r->Get(contest::kNoteLeft), 2);
  EXPECT_EQ(r->Get(contest::kNoteWidth), 3);
  EXPECT_EQ(r->Get(contest::kNoteHeight), 4);
  EXPECT_FALSE(r->Get(contest::kStartFm));
  EXPECT_TRUE(r->Get(contest::kStartPr));
  EXPECT_FALSE(r->Get(contest::kBandAuto));
  EXPECT_EQ(r->Get(contest::kOwnPostcode), "26123");
  EXPECT_TRUE(r->Get(contest::kPartyAnswer));
  EXPECT_TRUE(r->Get(contest::kUsesEvaluationRecord));
  EXPECT_EQ(r->Get(contest::kOwnLdk), "HVL");
  EXPECT_TRUE(r->IsManual(kManualStartDate));
  EXPECT_FALSE(r->IsManual(kManualEndDate));
  EXPECT_TRUE(r->IsManual(kManualStartTime));
  EXPECT_FALSE(r->IsManual(kManualEndTime));
}

TEST(ContestRecordRead, FlagsReadAnyNonZeroByteAsOn) {
  std::array<uint8_t, kContestRecordSize> raw{};
  raw[192] = 1;  // written by another program as 1 instead of 255
  auto r = ContestRecord::FromBytes(raw);
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->Get(contest::kDateAuto));
}

TEST(ContestRecordRead, StoredTextLengthAboveCapacityIsLimited) {
  // A damaged or foreign record claims 200 characters for the 3-character LDK: reading stops at
  // the field's capacity instead of running into ManualTimes and beyond.
  std::array<uint8_t, kContestRecordSize> raw{};
  // The length byte claims 200, but only the three characters within capacity are taken; 0x0F at
  // offset 374 is the manual-times byte and must not show up in the text.
  Put(raw, 370, {200, 'A', 'B', 'C', 0x0F});
  auto r = ContestRecord::FromBytes(raw);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->Get(contest::kOwnLdk), "ABC");
}

TEST(ContestRecordRead, FromBytesRefusesAnotherLength) {
  // FromBytes accepts only the exact record size; one byte short or one byte long gives an empty
  // optional.
  std::vector<uint8_t> short_record(kContestRecordSize - 1);
  std::vector<uint8_t> long_record(kContestRecordSize + 1);
  EXPECT_FALSE(ContestRecord::FromBytes(short_record).has_value());
  EXPECT_FALSE(ContestRecord::FromBytes(long_record).has_value());
}

TEST(ContestRecordWrite, CopyToWritesTheStoredForm) {
  ContestRecord r;
  r.Set(contest::kContestNumber, 3);
  // The buffer is five bytes longer and filled with 0xEE, which shows that CopyTo writes the first
  // kContestRecordSize bytes and stops; a buffer one byte short is refused with false.
  std::vector<uint8_t> buffer(kContestRecordSize + 5, 0xEE);
  ASSERT_TRUE(r.CopyTo(buffer));
  EXPECT_EQ(buffer[4], 3);
  EXPECT_EQ(buffer[kContestRecordSize], 0xEE);  // nothing past the record
  std::vector<uint8_t> too_small(kContestRecordSize - 1);
  EXPECT_FALSE(r.CopyTo(too_small));
}

TEST(ContestRecordWrite, ShorterTextClearsTheRestOfTheField) {
  ContestRecord r;
  r.Set(contest::kContestTitle, "Aktivitaetstag Nordsee");
  // Writing a shorter text after a longer one must zero the old characters, so the record equals a
  // fresh one holding only "KW".
  r.Set(contest::kContestTitle, "KW");
  std::array<uint8_t, kContestRecordSize> expected{};
  Put(expected, 24, Text("KW"));
  EXPECT_EQ(r.Bytes(), expected);
}

struct LdkCase {
  const char* text;
  // Whether Set is expected to accept the text.
  bool accepted;
};

class OwnLdk : public testing::TestWithParam<LdkCase> {};

TEST_P(OwnLdk, LongerThanThreeIsRefusedAndNeverSpills) {
  const LdkCase& c = GetParam();
  ContestRecord r;
  ASSERT_TRUE(r.Set(contest::kOwnLdk, "OLD"));
  // Both the field and the manual-times byte right after it are non-zero beforehand, so an
  // overflow or a partial write is visible.
  r.Set(contest::kManualTimes, kManualStartDate | kManualEndTime);
  const auto before = r.Bytes();

  // Set reports whether the text fit; on refusal the whole of "OLD" stays, and the new text is not
  // cut down to three characters.
  EXPECT_EQ(r.Set(contest::kOwnLdk, c.text), c.accepted);
  EXPECT_EQ(r.Get(contest::kOwnLdk), c.accepted ? std::string(c.text) : "OLD");
  // The manual-times byte at offset 374, just past the field, keeps its two bits whatever the
  // outcome.
  EXPECT_EQ(r.Get(contest::kManualTimes), kManualStartDate | kManualEndTime);
  for (size_t i = 0; i < kContestRecordSize; ++i) {
    // Only offsets 370 to 373, the length byte and three characters, may change.
    if (i < 370 || i > 373) {
      EXPECT_EQ(r.Bytes()[i], before[i]) << "byte at offset " << i;
    }
  }
}

// Lengths 0, 1 and 3 fit; lengths 4 and 8 exceed the capacity of three.
INSTANTIATE_TEST_SUITE_P(Texts, OwnLdk,
                         testing::Values(LdkCase{"", true}, LdkCase{"K", true},
                                         LdkCase{"HVL", true}, LdkCase{"HVLX", false},
                                         LdkCase{"ABCDEFGH", false}));

TEST(ContestRecordManualTimes, MarkingABitKeepsTheOthers) {
  ContestRecord r;
  r.MarkManual(kManualStartDate);
  r.MarkManual(kManualEndTime);
  // Marking the same bit twice changes nothing: 0x01 | 0x08 = 0x09 in byte 374.
  r.MarkManual(kManualEndTime);
  EXPECT_EQ(r.Bytes()[374], 0x09);
  EXPECT_TRUE(r.IsManual(kManualStartDate));
  EXPECT_FALSE(r.IsManual(kManualEndDate));
  EXPECT_FALSE(r.IsManual(kManualStartTime));
  EXPECT_TRUE(r.IsManual(kManualEndTime));
}

TEST(ContestRecordSlots, SlotNumbersOutsideOneToSevenAreIgnored) {
  ContestRecord r;
  // Slots 0, 8 and -1 lie outside 1 to 7; setting any of the five kinds there must neither write
  // nor land in a real slot, and reading gives 0.
  for (int slot : {0, 8, -1}) {
    r.Set(contest::kSlotQso, slot, 1);
    r.Set(contest::kSlotMulti, slot, 1);
    r.Set(contest::kSlotPoints, slot, 1);
    r.Set(contest::kSlotMulti2, slot, 1);
    r.Set(contest::kSlotMulti3, slot, 1);
    EXPECT_EQ(r.Get(contest::kSlotQso, slot), 0);
    EXPECT_EQ(r.Get(contest::kSlotPoints, slot), 0);
  }
  // Equality with a default record proves that no byte anywhere was written.
  EXPECT_EQ(r, ContestRecord());
}

TEST(ContestRecordSlots, ClearSlotsZeroesAllSevenSlotsAndNothingElse) {
  const auto pattern = Pattern();
  auto r = ContestRecord::FromBytes(pattern);
  ASSERT_TRUE(r.has_value());
  // Starting from the pattern, every slot of all five kinds must read 0 afterwards.
  r->ClearSlots();
  for (int k = 1; k <= kContestSlots; ++k) {
    EXPECT_EQ(r->Get(contest::kSlotQso, k), 0);
    EXPECT_EQ(r->Get(contest::kSlotMulti, k), 0);
    EXPECT_EQ(r->Get(contest::kSlotPoints, k), 0);
    EXPECT_EQ(r->Get(contest::kSlotMulti2, k), 0);
    EXPECT_EQ(r->Get(contest::kSlotMulti3, k), 0);
  }
  // The unused bytes between the slot groups are not slots.
  for (size_t i : {216, 225, 271, 280, 351, 352, 365, 366}) EXPECT_EQ(r->Bytes()[i], pattern[i]);
  // The LDK at offset 370 follows slot 7's last value at 367–368 and the flag at 369, and it must
  // read the same as before clearing.
  EXPECT_EQ(r->Get(contest::kOwnLdk), ContestRecord::FromBytes(pattern)->Get(contest::kOwnLdk));
}

}  // namespace
}  // namespace korvelant
