/*
 * Checks number formatting by picture. In FormatPicture, "#" positions hold digits padded with
 * spaces and "@" positions hold digits padded with zeros, filled from the right. A number too big
 * for its positions turns every position into "*", and other characters are copied as they are.
 * FormatRealPicture adds a decimal point, comma grouping, sign positions and rounding of halves
 * away from zero. Its swap flag exchanges "." and "," in the output.
 */
#include "base/picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace korvelant {
namespace {

TEST(FormatPicture, WholeNumbers) {
  struct Case {
    int64_t number;
    const char* picture;
    const char* text;
  };
  // 1000 needs four positions, so all three "@" become "*". In "**###" the leading stars are
  // literal text, and only the "#" positions take digits.
  const Case cases[] = {
      {7, "@@@", "007"},
      {7, "@@", "07"},
      {7, "#####", "    7"},
      {1000, "@@@", "***"},
      {999, "@@@", "999"},
      {0, "###", "  0"},
      {0, "@@", "00"},
      {123456, "######", "123456"},
      {42, "**###", "** 42"},
      {5, "Nr. ###", "Nr.   5"},
      {5, "", ""},
      {7, "ABC", "ABC"},
      {1, "abc", "abc"},
      // Negative numbers (no caller formats them): the "-" needs a position.
      {-7, "####", "  -7"},
      {-7, "@@@", "-07"},
      {-7, "@", "*"},
      {-123, "###", "***"},
      {std::numeric_limits<int64_t>::min(), "####################", "-9223372036854775808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatPicture(c.number, c.picture), c.text) << c.number << " " << c.picture;
  }
  // DigitPicture(n) gives n "#" characters.
  EXPECT_EQ(DigitPicture(6), "######");
  EXPECT_EQ(DigitPicture(0), "");
}

TEST(FormatRealPicture, DecimalsRoundingAndOverflow) {
  struct Case {
    double value;
    const char* picture;
    bool swap;
    const char* text;
  };
  // Without swap, "." is the decimal point if there is one, and otherwise the last ",". Other
  // commas group thousands and are left out when no digit stands before them, as in "   12.50". A
  // leading "+" shows the sign either way. A trailing "-" shows "-" for negative numbers and a
  // space otherwise. -13.25 needs three positions before the point and overflows.
  const Case cases[] = {
      {14.074, "#####.####", false, "   14.0740"},
      {14.025, "#####.####", false, "   14.0250"},
      {14.074, "#####,####", false, "   14,0740"},
      {14.074, "#####,###", false, "   14,074"},
      {0.137, "#####.####", false, "    0.1370"},
      {0.137, ".####", false, ".1370"},
      {3.14159, "##.##", false, " 3.14"},
      {2.675, "#.##", false, "2.68"},  // halves away from zero, not binary truncation
      {0.005, "#.##", false, "0.01"},
      {99.995, "##.##", false, "**.**"},  // rounds up to 100.00, which does not fit
      {123456.7, "#####.####", false, "*****.****"},
      {12345.6, "@@@@@@.@", false, "012345.6"},
      {5.5, "**##.#", false, "** 5.5"},
      {1.5, "#,###", false, "1,500"},  // the last comma is the decimal point
      {12.5, "#,###.##", false, "   12.50"},
      {1234.5, "#,###.##", false, "1,234.50"},
      {1234.5, "#,###.##", true, "1.234,50"},
      {14.074, "#####.####", true, "   14,0740"},
      {-3.25, "###.##", false, " -3.25"},
      {-3.25, "##.##", false, "-3.25"},
      {-13.25, "##.##", false, "**.**"},
      {-3.25, "+##.##", false, "- 3.25"},
      {3.25, "+##.##", false, "+ 3.25"},
      {3.25, "##.##-", false, " 3.25 "},
      {-3.25, "##.##-", false, " 3.25-"},
      {-0.001, "#.##", false, "0.00"},  // rounds to zero: no sign
      {7.5, "$###.##", false, "  $7.50"},
      {7.5, "MHz ###.# Ende", false, "MHz   7.5 Ende"},
      {7, "####", false, "   7"},
      {7, "kein Bild", false, "kein Bild"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatRealPicture(c.value, c.picture, c.swap), c.text)
        << c.value << " \"" << c.picture << '"';
  }
}

TEST(FormatRealPicture, NotANumberOverflows) {
  // NaN, infinity and values far too large fill every digit position with "*" and keep the literal
  // ".".
  EXPECT_EQ(FormatRealPicture(std::nan(""), "##.##"), "**.**");
  EXPECT_EQ(FormatRealPicture(INFINITY, "###"), "***");
  EXPECT_EQ(FormatRealPicture(1e300, "###"), "***");
}

}  // namespace
}  // namespace korvelant
