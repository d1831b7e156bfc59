/*
 * Tests the fixed-length byte layout of prefix records. WritePrefixRecord puts each field at a
 * fixed offset. ReadPrefixRecord reads it back, or returns a PrefixRecordFault and leaves its
 * output untouched. The index keys built from stored bytes must match the keys the search builds
 * from a lookup text. Full() gives every field a value other than its default, so a field written
 * to the wrong place shows up.
 */
#include "suite/prefix_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "storage/coding.h"
#include "storage/files/prefix_files.h"

namespace korvelant {
namespace {

PrefixRecord Full() {
  PrefixRecord r;
  r.id = 4711;
  r.lookup = "UA#";
  r.limit = '8';
  r.second_id = "002";
  r.mark = 0;
  r.valid_from = 140000;
  r.valid_to = 160000;
  r.redirections = {"UA9", "R9", "RA0"};
  r.choice = true;
  r.dxcc = 15;
  r.dxcc_prefix = "UA9";
  r.special_prefix = "RA9";
  r.continent = "AS";
  r.cq_zone = 17;
  r.itu_zone = 30;
  r.name = "Asiatic Russia";
  r.remark = "districts 8 and 9";
  r.latitude = 5588;
  r.longitude = 8408;
  r.utc_offset = 420;
  return r;
}

std::vector<uint8_t> Stored(const PrefixRecord& r) {
  // The buffer is filled with 0xEE first, so any byte the writer skips would show up as 0xEE.
  std::vector<uint8_t> bytes(kPrefixDataRecordLength, 0xEE);
  WritePrefixRecord(r, bytes);
  return bytes;
}

TEST(PrefixRecord, FieldsSitAtTheirOffsets) {
  std::vector<uint8_t> b = Stored(Full());
  // The first four bytes must be 0 for a live record. The "deleted" case below writes 7 there and
  // is refused.
  EXPECT_EQ(GetI32(&b[0]), 0);
  EXPECT_EQ(GetI32(&b[4]), 4711);
  // A text field is a length byte followed by its capacity in characters. The 14-character lookup
  // at 8 therefore ends at 22, which is why the limit byte is at 23. The same rule places every
  // later text field.
  EXPECT_EQ(GetText(&b[8], 14), "UA#");
  EXPECT_EQ(b[23], '8');
  EXPECT_EQ(GetText(&b[24], 3), "002");
  EXPECT_EQ(GetI32(&b[29]), 140000);
  EXPECT_EQ(GetI32(&b[33]), 160000);
  EXPECT_EQ(GetText(&b[37], 6), "UA9");
  EXPECT_EQ(GetText(&b[44], 6), "R9");
  EXPECT_EQ(GetText(&b[51], 6), "RA0");
  // The choice flag is stored as the byte 1.
  EXPECT_EQ(b[58], 1);
  EXPECT_EQ(GetU16(&b[59]), 15);
  EXPECT_EQ(GetText(&b[61], 6), "UA9");
  EXPECT_EQ(GetText(&b[68], 6), "RA9");
  EXPECT_EQ(GetText(&b[75], 2), "AS");
  EXPECT_EQ(b[78], 17);
  EXPECT_EQ(b[79], 30);
  EXPECT_EQ(GetText(&b[80], 32), "Asiatic Russia");
  EXPECT_EQ(GetText(&b[113], 20), "districts 8 and 9");
  EXPECT_EQ(GetI32(&b[134]), 5588);
  EXPECT_EQ(GetI32(&b[138]), 8408);
  EXPECT_EQ(GetI16(&b[142]), 420);
  // Everything from offset 144 to the end of the record is written as zero, so none of the 0xEE
  // fill is left.
  for (int i = 144; i < kPrefixDataRecordLength; ++i) EXPECT_EQ(b[i], 0) << i;
  // Nothing is written past the record.
  b.push_back(0xEE);
  // The buffer is one byte longer than a record. The writer stops at kPrefixDataRecordLength and
  // leaves the last byte alone.
  WritePrefixRecord(Full(), b);
  EXPECT_EQ(b.back(), 0xEE);
}

TEST(PrefixRecord, RoundTrip) {
  PrefixRecord read;
  ASSERT_EQ(ReadPrefixRecord(Stored(Full()), &read), PrefixRecordFault::kNone);
  EXPECT_EQ(read, Full());
  // The mark of an exception, 'J' or a blank, comes back as 'J' or none.
  PrefixRecord j = Full();
  j.mark = kLeadingPartMark;
  ASSERT_EQ(ReadPrefixRecord(Stored(j), &read), PrefixRecordFault::kNone);
  EXPECT_EQ(read.mark, kLeadingPartMark);
}

// The search reads the indexes with keys it builds itself; they must be what the files' key
// builder stores.
TEST(PrefixRecord, SearchKeysMatchTheStoredKeys) {
  // The lookups range from 1 to 13 characters and include a "#" pattern, a designator and a slash
  // call.
  for (const char* lookup : {"D", "DL", "UA#", "3D2/C", "DA0BHV/LH", "R2015ABCDEFGH"}) {
    PrefixRecord r = Full();
    r.lookup = lookup;
    std::vector<uint8_t> b = Stored(r);
    EXPECT_EQ(BuildPrefixFileKey(kPrefixRecordKeyLookup14, b), PrefixLookupKey8(lookup));
    std::string key3 = BuildPrefixFileKey(kPrefixRecordKeyLookupWithId, b);
    // Only the first 6 characters of the key with the id are compared, since the id follows them.
    EXPECT_EQ(key3.substr(0, 6), PrefixLookupKey3(lookup)) << lookup;
  }
}

TEST(PrefixRecord, DamagedRecordsAreRefused) {
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
    PrefixRecordFault fault;
  };
  const Case cases[] = {
      {"deleted", [](std::vector<uint8_t>& b) { PutI32(&b[0], 7); }, PrefixRecordFault::kNotLive},
      {"truncated", [](std::vector<uint8_t>& b) { b.resize(120); }, PrefixRecordFault::kTooShort},
      {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, PrefixRecordFault::kTooShort},
      {"lookup too long", [](std::vector<uint8_t>& b) { b[8] = 15; }, PrefixRecordFault::kBadText},
      {"name too long", [](std::vector<uint8_t>& b) { b[80] = 200; }, PrefixRecordFault::kBadText},
      {"control character", [](std::vector<uint8_t>& b) { b[9] = 0x01; },
       PrefixRecordFault::kBadText},
      {"no lookup", [](std::vector<uint8_t>& b) { b[8] = 0; }, PrefixRecordFault::kEmptyLookup},
      {"pattern inside", [](std::vector<uint8_t>& b) { b[9] = '#'; },
       PrefixRecordFault::kMisplacedPattern},
      {"CQ zone", [](std::vector<uint8_t>& b) { b[78] = 41; }, PrefixRecordFault::kBadNumber},
      {"ITU zone", [](std::vector<uint8_t>& b) { b[79] = 255; }, PrefixRecordFault::kBadNumber},
      {"DXCC number", [](std::vector<uint8_t>& b) { PutU16(&b[59], 4000); },
       PrefixRecordFault::kBadNumber},
      {"negative date", [](std::vector<uint8_t>& b) { PutI32(&b[29], -5); },
       PrefixRecordFault::kBadNumber},
      {"time offset", [](std::vector<uint8_t>& b) { PutI16(&b[142], 2000); },
       PrefixRecordFault::kBadNumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> b = Stored(Full());
    c.damage(b);
    PrefixRecord out;
    out.lookup = "unchanged";
    EXPECT_EQ(ReadPrefixRecord(b, &out), c.fault);
    // A refused record must leave the output as it was, so the caller keeps its old value.
    EXPECT_EQ(out.lookup, "unchanged");
    // Every fault has a text to report.
    EXPECT_STRNE(PrefixRecordFaultText(c.fault), "");
  }
}

TEST(PrefixRecord, ValidityLimits) {
  PrefixRecord r;
  // A default record has no limits and is valid on any date.
  EXPECT_TRUE(r.ValidOn(1) && r.ValidOn(999999));
  r.valid_from = 100;
  r.valid_to = 200;
  EXPECT_FALSE(r.ValidOn(99));
  // Both limits are inclusive: 100 and 200 are valid, and 99 and 201 are not.
  EXPECT_TRUE(r.ValidOn(100) && r.ValidOn(200));
  EXPECT_FALSE(r.ValidOn(201));
  EXPECT_TRUE(r.ValidOn(0));  // no date given
}

}  // namespace
}  // namespace korvelant
