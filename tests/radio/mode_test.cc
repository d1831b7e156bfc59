/*
 * Tests how mode texts are classified into one-character codes and mapped to an EDI mode digit and
 * an ADIF mode value.
 */
#include "radio/mode.h"

#include <gtest/gtest.h>

namespace korvelant {
namespace {

// Surrounding whitespace is ignored, and one "2x" prefix, in either case and possibly followed by
// spaces, is stripped. The name itself must match exactly in upper case, otherwise the code is '
// '.
TEST(ModeCodeOf, ClassifiesModeTexts) {
  struct Case {
    const char* mode;
    ModeCode code;
  };
  const Case cases[] = {
      {"CW", 'a'},
      {"A1A", 'a'},
      {" CW\t", 'a'},
      {"2xSSB", 'b'},
      {"2XFM", 'd'},
      {"2x CW ", 'a'},
      {"LSB", 'b'},
      {"A3", 'c'},
      {"F3E", 'd'},
      {"FSK441", 'e'},
      {"RY", 'e'},
      {"AMTOR", 'f'},
      {"TOR", 'g'},
      {"FAX", 'h'},
      {"ATV", 'i'},
      {"SSTV", 'j'},
      {"SAT", 'k'},
      {"PSK-31", 'l'},
      {"PR", 'm'},
      {"PKT", 'm'},
      // Anything else, and case matters.
      {"DIGI", ' '},
      {"DIGITAL", ' '},
      {"cw", ' '},
      {"", ' '},
      {"2x", ' '},
      {"x2CW", ' '},
      {"C W", ' '},
      {"2x2xCW", ' '},
      {"PSK63", ' '},
  };
  for (const auto& c : cases) EXPECT_EQ(ModeCodeOf(c.mode), c.code) << '"' << c.mode << '"';
}

TEST(ExportModes, EdiDigitAndAdifValue) {
  struct Case {
    const char* mode;
    const char* edi;
    const char* adif;
  };
  // Only SSB, CW, AM, FM and RTTY get EDI digits, all others 0. ADIF passes the trimmed text
  // through, except PR, which becomes PKT.
  const Case cases[] = {
      {"SSB", "1", "SSB"},   {"CW", "2", "CW"},   {"AM", "5", "AM"},     {"FM", "6", "FM"},
      {"RTTY", "7", "RTTY"}, {"PR", "0", "PKT"},  {"DIGI", "0", "DIGI"}, {"FSK441", "0", "FSK441"},
      {"CW    ", "2", "CW"}, {"ssb", "0", "ssb"}, {"", "0", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EdiModeDigit(c.mode), c.edi) << c.mode;
    EXPECT_EQ(AdifModeValue(c.mode), c.adif) << c.mode;
  }
}

}  // namespace
}  // namespace korvelant
