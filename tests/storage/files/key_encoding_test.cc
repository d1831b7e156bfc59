/*
 * Checks the index key encodings. The 5-byte number key is compared with fixed byte patterns and
 * decoded back through KeyToNumber. Its bytewise order must match numeric order over fixed edge
 * values plus 2000 seeded random ones. It must contain no zero byte and must reject malformed
 * input. The file also checks the 4-byte big-endian date and time keys, the blank padding and
 * cutting of fixed-width text, and the descending number key built by subtracting from 99999999.
 */
#include "storage/files/key_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "record_builder.h"

namespace korvelant {
namespace {

using testing::Hex;
using testing::Unhex;

struct NumberKeyCase {
  int32_t value;
  const char* hex;
};

class NumberKeyBytes : public ::testing::TestWithParam<NumberKeyCase> {};

// Each case is checked in both directions: the encoder must give exactly the listed bytes, and
// KeyToNumber must give the value back. Comparing Hex forms makes a failure print readable bytes.
TEST_P(NumberKeyBytes, EncodesAndDecodes) {
  const auto& c = GetParam();
  const std::string key = NumberToKey(c.value);
  EXPECT_EQ(Hex(key), Hex(Unhex(c.hex)));
  EXPECT_EQ(KeyToNumber(key), c.value);
}

// The values cover zero, plus and minus one, the step from 127 to 128, 300, 99999999 (the base of
// the descending keys) and both int32 limits.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberKeyBytes,
    ::testing::Values(NumberKeyCase{0, "81 80 80 80 80"}, NumberKeyCase{1, "81 80 80 80 81"},
                      NumberKeyCase{-1, "71 FF FF FF FF"}, NumberKeyCase{127, "81 80 80 80 FF"},
                      NumberKeyCase{128, "81 80 80 81 80"}, NumberKeyCase{300, "81 80 80 82 AC"},
                      NumberKeyCase{99999999, "81 AF D7 C1 FF"},
                      NumberKeyCase{INT32_MAX, "F1 FF FF FF FF"},
                      NumberKeyCase{INT32_MIN, "01 80 80 80 80"}));

// Number keys compare bytewise unsigned, as the index does; std::string::compare does the same.
bool KeyLess(const std::string& a, const std::string& b) {
  return a.compare(b) < 0;
}

TEST(NumberKey, SortsLikeTheNumbers) {
  std::vector<int32_t> values = {
      INT32_MIN, INT32_MIN + 1, -300,          -129,     -128,  -127,  -1,      0,
      1,         127,           128,           300,      16383, 16384, 2097151, 2097152,
      268435455, 268435456,     INT32_MAX - 1, INT32_MAX};
  // A fixed seed keeps the random values, and so any failure, the same on every run.
  std::mt19937 rng(4711);
  std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
  for (int i = 0; i < 2000; ++i) values.push_back(any(rng));
  std::sort(values.begin(), values.end());
  for (size_t i = 1; i < values.size(); ++i) {
    const std::string a = NumberToKey(values[i - 1]);
    const std::string b = NumberToKey(values[i]);
    // Random draws can repeat a value, and equal numbers must give equal keys rather than a strict
    // order.
    if (values[i - 1] == values[i]) {
      EXPECT_EQ(a, b);
    } else {
      EXPECT_TRUE(KeyLess(a, b)) << values[i - 1] << " " << Hex(a) << " vs " << values[i] << " "
                                 << Hex(b);
    }
    // Decoding every key back extends the round-trip check to the random values, not just the
    // listed patterns.
    EXPECT_EQ(KeyToNumber(b), values[i]);
  }
}

TEST(NumberKey, NeverContainsAZeroByte) {
  for (int32_t v : {INT32_MIN, -1, 0, 1, 0x0FFFFFFF, INT32_MAX}) {
    EXPECT_EQ(NumberToKey(v).find('\0'), std::string::npos) << v;
  }
}

TEST(NumberKey, RejectsKeysItCannotHaveMade) {
  // A key of the wrong length or with the wrong bit pattern gives an empty result instead of a
  // number. Five blanks have the right length but are still refused.
  EXPECT_FALSE(KeyToNumber(""));
  EXPECT_FALSE(KeyToNumber(Unhex("81 80 80 80")));        // too short
  EXPECT_FALSE(KeyToNumber(Unhex("81 80 80 80 80 80")));  // too long
  EXPECT_FALSE(KeyToNumber(Unhex("80 80 80 80 80")));     // low nibble of the first byte not 1
  EXPECT_FALSE(KeyToNumber(Unhex("81 80 7F 80 80")));     // top bit missing
  EXPECT_FALSE(KeyToNumber("     "));
}

TEST(DateAndTimeKeys, AreTheStoredNumberBigEndian) {
  EXPECT_EQ(Hex(DateKey(0)), "00 00 00 00");
  EXPECT_EQ(Hex(DateKey(0x00022B5A)), "00 02 2B 5A");
  EXPECT_EQ(Hex(TimeKey(86399)), "00 01 51 7F");
  // Negative values keep their two's-complement bytes, so DateKey(-1) is all FF and sorts after
  // every non-negative date.
  EXPECT_EQ(Hex(DateKey(-1)), "FF FF FF FF");
  // Later dates sort later.
  EXPECT_TRUE(KeyLess(DateKey(255), DateKey(256)));
  EXPECT_TRUE(KeyLess(DateKey(150000), DateKey(160000)));
}

TEST(FixedWidthText, PadsWithBlanksOrCuts) {
  EXPECT_EQ(FixedWidth("DL1ABC", 8), "DL1ABC  ");
  EXPECT_EQ(FixedWidth("DL1ABCDEF", 6), "DL1ABC");
  EXPECT_EQ(FixedWidth("", 3), "   ");
  EXPECT_EQ(FixedWidth("dl\xE4", 3), "dl\xE4");  // no case change
  // BlankFilledLeft right-aligns within the width but, unlike FixedWidth, leaves a longer text
  // whole: "12345" with width 4 stays five characters.
  EXPECT_EQ(BlankFilledLeft("12", 4), "  12");
  EXPECT_EQ(BlankFilledLeft("12345", 4), "12345");
}

TEST(DescendingNumber, PutsLargerValuesFirst) {
  // DescendingNumberKey(v) equals NumberToKey(99999999 - v): 0 maps to 99999999 and 5 to 99999994.
  // So 12 gives 99999987, which sorts before the 99999988 of 11.
  EXPECT_EQ(DescendingNumberKey(0), NumberToKey(99999999));
  EXPECT_EQ(DescendingNumberKey(5), NumberToKey(99999994));
  EXPECT_TRUE(KeyLess(DescendingNumberKey(12), DescendingNumberKey(11)));
  EXPECT_TRUE(KeyLess(DescendingNumberKey(1), DescendingNumberKey(0)));
  // A value from a damaged record still gives a 5-byte key; the subtraction wraps.
  EXPECT_EQ(DescendingNumberKey(INT32_MIN),
            NumberToKey(static_cast<int32_t>(99999999u + 0x80000000u)));
  EXPECT_EQ(DescendingNumberKey(INT32_MIN).size(), 5u);
}

}  // namespace
}  // namespace korvelant
