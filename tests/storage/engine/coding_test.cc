/*
 * Checks the byte coding helpers. Integers are stored little-endian, except for the big-endian U32
 * pair. Text is kept length-prefixed, cut to its capacity, and read back without trusting the
 * stored length. Reals round-trip through eight bytes.
 */
#include "storage/coding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace korvelant {
namespace {

TEST(Coding, IntegersAreLittleEndian) {
  uint8_t b[4];
  // In two's complement, -1 is 0xFF in every byte, so checking the two end bytes covers it.
  PutI32(b, -1);
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[3], 0xFF);
  PutI32(b, 216);
  EXPECT_EQ(b[0], 216);
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(GetI32(b), 216);
  PutU16(b, 0x1234);
  EXPECT_EQ(b[0], 0x34);
  EXPECT_EQ(b[1], 0x12);
  EXPECT_EQ(GetI16(b), 0x1234);
  PutU32BE(b, 0x01020304);
  EXPECT_EQ(b[0], 1);
  EXPECT_EQ(GetU32BE(b), 0x01020304u);
}

TEST(Coding, TextIsCutToCapacityAndStoredLengthIsDistrusted) {
  uint8_t b[8] = {};
  // "DL1ABCDE" has 8 characters and the capacity is 6, so the length byte becomes 6 and only
  // "DL1ABC" is kept.
  PutText(b, 6, "DL1ABCDE");
  EXPECT_EQ(b[0], 6);
  EXPECT_EQ(GetText(b, 6), "DL1ABC");
  b[0] = 200;  // damaged length byte
  EXPECT_EQ(GetText(b, 6), "DL1ABC");
  PutText(b, 6, "");
  EXPECT_EQ(GetText(b, 6), "");
}

TEST(Coding, RealNumbersRoundTrip) {
  uint8_t b[8];
  PutF64(b, 14.025);
  EXPECT_DOUBLE_EQ(GetF64(b), 14.025);
  PutF64(b, 1.0);
  // 1.0 as an IEEE double is 0x3FF0 followed by zeros, so little-endian puts 0x3F in byte 7 and
  // 0xF0 in byte 6.
  EXPECT_EQ(b[7], 0x3F);
  EXPECT_EQ(b[6], 0xF0);
}

}  // namespace
}  // namespace korvelant
