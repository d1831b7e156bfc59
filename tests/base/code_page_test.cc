/*
 * Checks the single-byte text helpers. They upper-case Windows-1252 text, convert text from the
 * DOS code page to Windows, and convert between Windows-1252 and UTF-8. Anything UTF-8 holds that
 * Windows-1252 cannot turns into one "?" for each bad unit.
 */
#include "base/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelant {
namespace {

TEST(UpperCase1252, LettersAndGermanUmlauts) {
  EXPECT_EQ(UpperCase1252("dl1abc/p"), "DL1ABC/P");
  EXPECT_EQ(UpperCase1252("\xE4\xF6\xFC\xDF"), "\xC4\xD6\xDC\xDF");  // äöüß -> ÄÖÜß
  EXPECT_EQ(UpperCase1252("\xE9{}"), "\xE9{}");                      // é stays
  EXPECT_EQ(UpperCase1252(""), "");
}

TEST(DosTextToWindows, ConvertsTheGermanLettersOfTheDosCodePage) {
  const std::string dos =
      "\x81\x84\x8E\x94\x99\x9A\xE1\xFB"
      "abc\x80";
  // Each listed DOS byte becomes exactly one byte, so the length is kept. The ASCII letters and
  // 0x80 pass through unchanged.
  EXPECT_EQ(DosTextToWindows(dos),
            "\xFC\xE4\xC4\xF6\xD6\xDC\xDF"
            "Yabc\x80");
}

TEST(Windows1252, RoundTripsThroughUtf8) {
  EXPECT_EQ(Windows1252ToUtf8("Gr\xFC\xDF"
                              "e \x80"),
            "Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x82\xAC");
  // 0x81 has no character in Windows-1252, so it becomes the UTF-8 replacement character.
  EXPECT_EQ(Windows1252ToUtf8("\x81"), "\xEF\xBF\xBD");  // undefined code
  std::string all;
  // Byte 0 and the five codes that Windows-1252 leaves undefined are left out. Every other byte
  // must come back unchanged after the round trip.
  for (int c = 1; c < 256; ++c) {
    if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D) continue;
    all.push_back(static_cast<char>(c));
  }
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(Utf8ToWindows1252, ReplacesWhatItCannotHold) {
  EXPECT_EQ(Utf8ToWindows1252("\xE2\x82\xAC"
                              "5"),
            "\x80"
            "5");
  EXPECT_EQ(Utf8ToWindows1252("\xE4\xB8\xAD"), "?");  // a CJK character
  EXPECT_EQ(Utf8ToWindows1252("a\xC3"), "a?");        // cut sequence
  EXPECT_EQ(Utf8ToWindows1252("\xC0\x80"
                              "x"),
            "??x");  // overlong NUL
  // 0xFF can never start a UTF-8 sequence, so it becomes one "?".
  EXPECT_EQ(Utf8ToWindows1252("\xFF"), "?");
}

}  // namespace
}  // namespace korvelant
