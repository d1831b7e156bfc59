/*
 * Exercises the record field descriptors on a 16-byte layout. Reads go through RecordView on
 * buffers that may be shorter than the layout, and writes go through FixedRecord and through raw
 * field Write into short spans. The tests cover zero reads past the buffer, text lengths capped at
 * capacity, text writes that cut and clear only their own field, and out-of-range array indices
 * that read zero and write nothing. They also cover whole-text fields that refuse longer text, and
 * FromBytes and CopyTo, which accept only the exact record size.
 */
#include "storage/record_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "record_builder.h"

namespace korvelant {
namespace {

using testing::Hex;

// A small record to exercise the descriptors: 16 bytes.
//   0 i32, 4 text[5], 10 flag, 11 char, 12 i16 x 2
constexpr I32Field kNumber{0};
constexpr TextField kName{4, 5};
constexpr FlagField kFlag{10};
constexpr CharField kCode{11};
constexpr FieldArray<I16Field> kPair{12, 2};
constexpr WholeTextField kWhole{4, 5};

// A FixedRecord of exactly 16 bytes; the template takes the derived class itself as its first
// argument.
class SmallRecord : public FixedRecord<SmallRecord, 16> {};

// Hex dump of the record's bytes, used to compare whole layouts.
std::string HexOf(const SmallRecord& r) {
  return Hex(std::string(r.Bytes().begin(), r.Bytes().end()));
}

TEST(RecordView, BytesPastTheBufferReadAsZero) {
  const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04, 3, 'A', 'B', 'C', 'D', 'E', 7};
  struct Case {
    const char* name;
    size_t size;
    int32_t number;
    std::string name_text;
    bool flag;
  };
  // Each case cuts the same bytes shorter, and a field reads only what is present. A two-byte
  // buffer gives 0x0201, and seven bytes give two of the three stored characters. The flag is set
  // only when byte 10 (value 7) is present.
  const std::vector<Case> cases = {
      {"whole buffer", 11, 0x04030201, "ABC", true},
      {"number cut after two bytes", 2, 0x0201, "", false},
      {"text cut at the buffer's end", 7, 0x04030201, "AB", false},
      {"only the length byte", 5, 0x04030201, "", false},
      {"empty", 0, 0, "", false},
  };
  for (const Case& c : cases) {
    const RecordView r(std::span<const uint8_t>(bytes).first(c.size));
    EXPECT_EQ(r.Get(kNumber), c.number) << c.name;
    EXPECT_EQ(r.Get(kName), c.name_text) << c.name;
    EXPECT_EQ(r.Get(kFlag), c.flag) << c.name;
  }
}

TEST(RecordView, StoredTextLengthIsLimitedToTheCapacity) {
  std::vector<uint8_t> bytes(16, 'x');
  bytes[4] = 200;
  // Length byte 200 exceeds the capacity of 5, so exactly five characters are read.
  EXPECT_EQ(RecordView(bytes).Get(kName), "xxxxx");
}

TEST(FixedRecord, TextSetCutsToCapacityAndClearsTheRestOfTheFieldOnly) {
  SmallRecord r = *SmallRecord::FromBytes(std::vector<uint8_t>(16, 0xEE));
  // "ABCDEFGH" is cut to 5 characters with length byte 5. The later "Z" writes length 1 and zeros
  // the remaining four characters, while the EE bytes outside the field stay.
  r.Set(kName, "ABCDEFGH");
  EXPECT_EQ(r.Get(kName), "ABCDE");
  EXPECT_EQ(HexOf(r), "EE EE EE EE 05 41 42 43 44 45 EE EE EE EE EE EE");
  r.Set(kName, "Z");
  EXPECT_EQ(HexOf(r), "EE EE EE EE 01 5A 00 00 00 00 EE EE EE EE EE EE");
}

TEST(FixedRecord, NumbersFlagsAndCharsAtTheirOffsets) {
  SmallRecord r;
  r.Set(kNumber, -2);
  r.Set(kFlag, true);
  r.Set(kCode, 'b');
  r.Set(kPair, 2, 0x0102);
  // Numbers are little-endian: -2 is FE FF FF FF, and 0x0102 in element 2 is 02 01 at offset 14,
  // so array indices start at 1. A set flag is stored as FF.
  EXPECT_EQ(HexOf(r), "FE FF FF FF 00 00 00 00 00 00 FF 62 00 00 02 01");
  EXPECT_EQ(r.Get(kNumber), -2);
  EXPECT_TRUE(r.Get(kFlag));
  EXPECT_EQ(r.Get(kCode), 'b');
  EXPECT_EQ(r.Get(kPair, 2), 0x0102);
  r.Set(kFlag, false);
  EXPECT_FALSE(r.Get(kFlag));
  EXPECT_EQ(r.Bytes()[10], 0);
}

TEST(FixedRecord, AnyNonZeroFlagByteReadsAsOn) {
  std::vector<uint8_t> bytes(16, 0);
  bytes[10] = 1;
  EXPECT_TRUE(SmallRecord::FromBytes(bytes)->Get(kFlag));
}

TEST(FixedRecord, ArrayIndexOutsideReadsZeroAndWritesNothing) {
  SmallRecord r = *SmallRecord::FromBytes(std::vector<uint8_t>(16, 0x11));
  const SmallRecord before = r;
  // Indices 0, 3 and -1 fall outside the 1-based range of two elements, so writes are dropped and
  // reads give 0.
  for (int index : {0, 3, -1}) {
    r.Set(kPair, index, 7);
    EXPECT_EQ(r.Get(kPair, index), 0) << index;
  }
  EXPECT_EQ(r, before);
  EXPECT_EQ(r.Get(kPair, 1), 0x1111);
}

TEST(FixedRecord, FieldListElementsLieAtTheirOwnOffsets) {
  // FieldList places its elements at arbitrary offsets (1, 9, 15) addressed from 1. SpacedFields
  // uses a fixed step, so element 3 from start 2 with step 5 lies at 2 + 2 * 5 = 12, and element 4
  // does not exist.
  constexpr FieldList<U8Field, 3> kScattered{{{{1}, {9}, {15}}}};
  SmallRecord r;
  for (int k = 1; k <= 3; ++k) r.Set(kScattered, k, static_cast<uint8_t>(k));
  EXPECT_EQ(HexOf(r), "00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 03");
  constexpr auto kSpaced = SpacedFields<U8Field, 3>({2}, 5);
  EXPECT_EQ(kSpaced.At(3)->offset, 12u);
  EXPECT_FALSE(kSpaced.At(4).has_value());
}

TEST(FixedRecord, WholeTextRefusesALongerTextAndKeepsTheField) {
  SmallRecord r;
  ASSERT_TRUE(r.Set(kWhole, "ABC"));
  // A text longer than the capacity is refused with false, and the previous contents stay; five
  // characters fit exactly.
  EXPECT_FALSE(r.Set(kWhole, "ABCDEF"));
  EXPECT_EQ(r.Get(kWhole), "ABC");
  EXPECT_TRUE(r.Set(kWhole, "ABCDE"));
  EXPECT_EQ(r.Get(kWhole), "ABCDE");
}

TEST(FieldWrite, AFieldPastTheBufferWritesNothing) {
  std::array<uint8_t, 8> bytes{};
  kName.Write(bytes, "ABC");  // needs 10 bytes
  // A 3-byte span is too short for the 4-byte number, so this write is dropped as well.
  kNumber.Write(std::span<uint8_t>(bytes).first(3), 5);
  EXPECT_EQ(Hex(std::string(bytes.begin(), bytes.end())), "00 00 00 00 00 00 00 00");
  // FieldsFit reports whether every listed field lies within the given size. kName ends at 10,
  // past 8, while all five fields end within 16.
  EXPECT_FALSE(FieldsFit(8, kNumber, kName));
  EXPECT_TRUE(FieldsFit(16, kNumber, kName, kFlag, kCode, kPair));
}

TEST(FixedRecord, FromBytesTakesOnlyTheExactSize) {
  EXPECT_FALSE(SmallRecord::FromBytes(std::vector<uint8_t>(15)).has_value());
  EXPECT_FALSE(SmallRecord::FromBytes(std::vector<uint8_t>(17)).has_value());
  SmallRecord r;
  r.Set(kNumber, 9);
  std::vector<uint8_t> out(16);
  // CopyTo refuses a 15-byte target and fills a 16-byte one, which FromBytes turns back into an
  // equal record.
  EXPECT_FALSE(r.CopyTo(std::span<uint8_t>(out).first(15)));
  ASSERT_TRUE(r.CopyTo(out));
  EXPECT_EQ(*SmallRecord::FromBytes(out), r);
}

}  // namespace
}  // namespace korvelant
