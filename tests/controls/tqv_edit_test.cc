/*
 * Tests the conversions of integer and real texts and picture masks, then one TqvEdit that is
 * switched between data types, loading a value into its text and storing the text back into a
 * typed variable. Text that does not parse, or that lies outside the given range, stores zero
 * instead of reporting an error. The decimal-comma setting is static on TqvEdit and is applied
 * when the text is formatted at load time.
 */
#include "controls/tqv_edit.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cstdint>
#include <string>

namespace korvelant {
namespace {

TEST(TypedValue, IntegerTextsThatAreNotNumbersStoreZero) {
  struct Case {
    const char* text;
    int64_t stored;
  } cases[] = {{"12", 12}, {" 12 ", 12}, {"-7", -7},
               {"+7", 7},  {"12a", 0},   {"", 0},
               {"-", 0},   {"1 2", 0},   {"99999999999999999999", 0}};
  for (const auto& c : cases) {
    // Every text here is checked against the full 32-bit range. Only a parse failure or the
    // 20-digit overflow gives zero. Blanks around the digits and a leading sign are accepted, but
    // an inner blank is not.
    EXPECT_EQ(StoreIntegerText(c.text, INT32_MIN, INT32_MAX), c.stored) << c.text;
  }
  EXPECT_EQ(StoreIntegerText("65536", 0, 65535), 0);  // outside the bound variable's range
  // A value below a lower bound of zero stores zero, not the bound itself.
  EXPECT_EQ(StoreIntegerText("-1", 0, 255), 0);
}

TEST(TypedValue, RealTextsWithCommaOrPoint) {
  struct Case {
    const char* text;
    double stored;
  } cases[] = {{"3,25", 3.25},     {"3.25", 3.25}, {"3,", 3.0},   {",5", 0.5},  {"-3,25", -3.25},
               {"14,074", 14.074}, {"", 0.0},      {"3,2a", 0.0}, {"abc", 0.0}, {" 7 ", 7.0}};
  // Comma and point are both read as the decimal separator, and either the integer or the fraction
  // part may be missing. A trailing letter makes the whole value zero, while surrounding blanks
  // are dropped.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(StoreRealText(c.text), c.stored) << c.text;
}

TEST(TypedValue, PictureMaskNinesBecomeHashes) {
  // Each 9 in the mask turns into a #, and other characters such as the point stay as they are.
  EXPECT_EQ(NormalisePictureMask("999"), "###");
  EXPECT_EQ(NormalisePictureMask("99.9"), "##.#");
}

TEST(TqvEdit, LoadsAndStoresEveryDataType) {
  TqvEdit e;
  e.SetDataType(dtInteger);
  e.SetPictureMask("9999");
  e.LoadValue(int32_t{42});
  EXPECT_EQ(e.text().toStdString(), "42");  // formatted by the picture, blanks trimmed
  e.setText("12a");
  int32_t i = 5;
  // StoreValue returns the value it wrote, and it overwrites the earlier 5 with 0 because the text
  // does not parse.
  EXPECT_EQ(e.StoreValue(i), 0);
  EXPECT_EQ(i, 0);

  // The word type takes 65535, the top of uint16_t, without treating it as out of range.
  e.SetDataType(dtWord);
  e.setText("65535");
  uint16_t w = 0;
  e.StoreValue(w);
  EXPECT_EQ(w, 65535);

  e.SetDataType(dtChar);
  // A zero char loads as an empty text and stores back as zero. On store, the blanks around a
  // single character are dropped.
  e.LoadValue(char{0});
  EXPECT_EQ(e.text(), QString());
  char ch = 'x';
  e.StoreValue(ch);
  EXPECT_EQ(ch, 0);
  e.setText("  d ");
  e.StoreValue(ch);
  EXPECT_EQ(ch, 'd');

  e.SetDataType(dtString);
  e.LoadValue(std::string("M\xFCnster"));  // Windows-1252 in, Unicode on screen, 1252 back
  EXPECT_EQ(e.text(), QString::fromUtf8("M\xC3\xBCnster"));
  std::string s;
  e.StoreValue(s);
  // The round trip gives back the same single byte that was loaded.
  EXPECT_EQ(s, "M\xFCnster");

  e.SetDataType(dtDouble);
  // Three places after the point keep every digit of 14.074.
  e.SetPictureMask("###.###");
  e.LoadValue(14.074);
  EXPECT_EQ(e.text().toStdString(), "14.074");
  // The comma form is read even though the picture shows a point.
  e.setText("3,25");
  double d = 0;
  e.StoreValue(d);
  EXPECT_DOUBLE_EQ(d, 3.25);
}

TEST(TqvEdit, LoadingTheSameDoubleAgainKeepsTheCaret) {
  TqvEdit e;
  e.SetDataType(dtDouble);
  e.SetPictureMask("####.##");
  e.LoadValue(3.5);
  // The picture pads the fraction to its two places, so 3.5 shows as 3.50.
  EXPECT_EQ(e.text().toStdString(), "3.50");
  e.setCursorPosition(1);
  // Reloading an equal value leaves the text as it is, so the caret stays at 1. A different value
  // rewrites the text.
  e.LoadValue(3.5);
  EXPECT_EQ(e.cursorPosition(), 1);
  e.LoadValue(4.0);
  EXPECT_EQ(e.text().toStdString(), "4.00");
}

TEST(TqvEdit, DecimalCommaSettingSwapsThePoint) {
  TqvEdit e;
  e.SetDataType(dtSingle);
  e.SetPictureMask("##.#");
  // The setting is static and reaches every TqvEdit. It is reset before the check because the
  // comma was already written into the text when the value was loaded.
  TqvEdit::SetDecimalComma(true);
  e.LoadValue(2.5f);
  TqvEdit::SetDecimalComma(false);
  EXPECT_EQ(e.text().toStdString(), "2,5");
}

}  // namespace
}  // namespace korvelant
