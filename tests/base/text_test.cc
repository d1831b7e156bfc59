#include "base/text.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelant {
namespace {

TEST(PadCut, CutsOrFillsToExactWidth) {
  EXPECT_EQ(PadCut("DL1ABC", 10), "DL1ABC    ");
  EXPECT_EQ(PadCut("DL1ABC", 3), "DL1");
  EXPECT_EQ(PadCut("", 2), "  ");
  EXPECT_EQ(PadCut("DL", 0), "");
  EXPECT_EQ(PadCut("DL", -5), "");
  EXPECT_EQ(PadCut(std::string(300, 'x'), 255), std::string(255, 'x'));
  EXPECT_EQ(PadLeft("7", 4), "   7");
  EXPECT_EQ(PadLeft("12345", 4), "12345");
  EXPECT_EQ(PadLeft("ab", -1), "ab");
}

TEST(FixedChars, NulsBecomeBlanksAndTheTextIsTrimmed) {
  const char field[] = {' ', 'D', 'L', '\0', '1', '\t', '\0', '\0'};
  EXPECT_EQ(FixedCharsToText(field, sizeof field), "DL 1");
  EXPECT_EQ(FixedCharsToText(std::string_view("\0\0\0", 3)), "");
  EXPECT_EQ(FixedCharsToText(nullptr, 4), "");
  EXPECT_EQ(CharToText('\0'), "");
  EXPECT_EQ(CharToText('J'), "J");
  EXPECT_EQ(CharToText('\xC4'), "\xC4");
}

TEST(SlashZeros, EveryZeroBecomesSlashedZero) {
  EXPECT_EQ(SlashZeros("DL0ABC/0"),
            "DL\xD8"
            "ABC/\xD8");
  EXPECT_EQ(SlashZeros("DL1ABC"), "DL1ABC");
  EXPECT_EQ(SlashZeros(""), "");
}

TEST(ParseDecimal, CommaOrPointSeparatesTheFraction) {
  struct Case {
    const char* text;
    double value;
    int error;
  };
  const Case cases[] = {
      {"14,074", 14.074, 0},
      {"14.074", 14.074, 0},
      {"3,5", 3.5, 0},
      {"3,50", 3.5, 0},
      {"3,05", 3.05, 0},
      {"14", 14, 0},
      {",5", 0.5, 0},
      {"3,", 3, 0},
      {" 7,1 ", 7.1, 0},
      {"", 0, 0},
      {"1.234,5", 0, 2},  // the comma is the separator, so "1.234" is no whole number
      {"abc", 0, 1},
      {"12a,5", 0, 3},  // the integer part fails even though the fraction converts
      {"3,5x", 0, 4},
      {"3,-5", 0, 3},
      {",", 0, 1},
      {"-", 0, 2},
      {"1 000", 0, 2},
      // Signs apply to the whole number.
      {"-3,5", -3.5, 0},
      {"-0,5", -0.5, 0},
      {"+2.25", 2.25, 0},
  };
  for (const auto& c : cases) {
    DecimalResult r = ParseDecimal(c.text);
    EXPECT_DOUBLE_EQ(r.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(r.error_position, c.error) << '"' << c.text << '"';
  }
  EXPECT_DOUBLE_EQ(TextToReal("144,3"), 144.3);
  EXPECT_DOUBLE_EQ(TextToReal("x"), 0);
}

TEST(ParseDecimal, LongTextsDoNotOverflow) {
  std::string fraction = "0," + std::string(250, '0') + "1";
  DecimalResult r = ParseDecimal(fraction);
  EXPECT_EQ(r.error_position, 0);
  EXPECT_GT(r.value, 0);
  EXPECT_LT(r.value, 1e-200);
  r = ParseDecimal(std::string(400, '9'));
  EXPECT_NE(r.error_position, 0);
}

TEST(NextKeyText, RaisesTheLastCharacterBelowZ) {
  struct Case {
    const char* text;
    int n;
    const char* next;
  };
  const Case cases[] = {
      {"DL", 6, "DL   !"},  // the sixth character, a blank, raised by one
      {"DL1ABC", 6, "DL1ABD"},
      {"DL1ABCXYZ", 6, "DL1ABD"},  // only the first n characters count
      {"DLz", 3,
       "DM"
       "z"},          // 'z' is passed over
      {"zz", 2, ""},  // no position qualifies
      {"DL", 0, ""},
      {"", 2, " !"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NextKeyText(c.text, c.n), c.next) << '"' << c.text << "\" " << c.n;
  }
  // Bytes above 'z' (umlauts) are passed over too: codes compare unsigned.
  EXPECT_EQ(NextKeyText("A\xC4", 2), "B\xC4");
}

}  // namespace
}  // namespace korvelant
