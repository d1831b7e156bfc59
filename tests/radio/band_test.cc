#include "radio/band.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelant {
namespace {

TEST(BandTable, CodesRunInTheirFixedOrderWith2189mAnd1_2cmLast) {
  std::string codes;
  for (const auto& b : BandTable()) codes.push_back(b.code);
  EXPECT_EQ(codes, "abcdefghijklmnopqrs");
}

// Every band must survive the round trips the program relies on: name -> code, compact name ->
// code, name -> nominal frequency -> code. A typo in any of the tables breaks one of them.
TEST(BandTable, EveryBandRoundTripsThroughItsTextsAndFrequency) {
  for (const auto& b : BandTable()) {
    SCOPED_TRACE(std::string(1, b.code));
    EXPECT_EQ(BandCodeFromText(BandName(b.code)), b.code);
    EXPECT_EQ(BandCodeFromText(BandName(b.code, true)), b.code);
    EXPECT_DOUBLE_EQ(NominalFrequencyOfBand(b.code), b.nominal_mhz);
    // A band's nominal frequency must lie inside its own edges, which checks the edge columns
    // against the nominal one.
    EXPECT_EQ(BandCodeFromFrequency(b.nominal_mhz), b.code);
    EXPECT_DOUBLE_EQ(BandNominalFrequency(b.metres), b.nominal_mhz);
    EXPECT_DOUBLE_EQ(BandMetresFromFrequency(b.upper_mhz), b.metres);
    EXPECT_DOUBLE_EQ(BandMetresFromFrequency(b.lower_mhz), 0);  // lower edge exclusive
  }
}

TEST(BandName, NormalAndCompactForms) {
  struct Case {
    BandCode code;
    const char* normal;
    const char* compact;
  };
  const Case cases[] = {
      {'a', "160 m", "160m"}, {'j', "6 m", "6m"},      {'l', "70 cm", "70cm"},
      {'p', "6 cm", "6cm"},   {'r', "2189m", "2189m"}, {'s', "1.2cm", "1.2cm"},
      {'0', "all", "all"},    {'t', "???", "???"},     {'A', "???", "???"},
      {'\0', "???", "???"},   {' ', "???", "???"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BandName(c.code), c.normal) << c.code;
    EXPECT_EQ(BandName(c.code, true), c.compact) << c.code;
  }
}

TEST(BandCodeFromText, AcceptsTheWrittenFormsOfEachBand) {
  struct Case {
    const char* text;
    BandCode code;
  };
  // Blanks and tabs around the text are ignored and the unit may be in either case, a lone "c"
  // meaning cm; a bare number is metres where such a band exists and centimetres otherwise, as
  // "70" and "9" show. Trailing characters such as the dot in "80 m." reject the text.
  const Case cases[] = {
      {"6", 'j'},  // a bare 6 is 6 m here
      {" 70cm ", 'l'},
      {"70", 'l'},  // there is no 70 m band
      {"1,2", 's'},
      {"1.2", 's'},
      {"1,2 c", 's'},
      {"1.2 CM", 's'},
      {"\t80 m\t", 'b'},
      {"80M", 'b'},
      {"160", 'a'},
      {"2189", 'r'},
      {"2189 m", 'r'},
      {"6 c", 'p'},
      {"6cm", 'p'},
      {"9", 'o'},
      {"3", 'q'},
      {"23 Cm", 'm'},
      {"13c", 'n'},
      {"2 m", 'k'},
      {"10", 'i'},
      // No band:
      {"", kNoBand},
      {"   ", kNoBand},
      {"14", kNoBand},
      {"6 mm", kNoBand},
      {"80 m.", kNoBand},
      {"1.2 M", kNoBand},
      {"2189 cm", kNoBand},
      {"6\xE4", kNoBand},  // "6ä": upper-cased to "6Ä", which names no band
      {"all", kNoBand},
  };
  for (const auto& c : cases) EXPECT_EQ(BandCodeFromText(c.text), c.code) << '"' << c.text << '"';
  EXPECT_EQ(BandCodeFromText(std::string(300, '8')), kNoBand);
  // A 300-digit number names no band, yet 300 leading blanks are still skipped and the "40m" after
  // them is read.
  EXPECT_EQ(BandCodeFromText(std::string(300, ' ') + "40m"), 'c');
}

TEST(BandFrequencyFromText, TestsCentimetreBandsFirst) {
  struct Case {
    const char* text;
    double mhz;
  };
  // Bare numbers are tried as centimetre bands first, so "6" gives 5650 and "3" 10000, while "2"
  // and "10" fall back to metres; unreadable text gives 0.
  const Case cases[] = {
      {"6", 5650},  // 6 cm here, unlike BandCodeFromText
      {"3", 10000},     {"6 m", 50},     {"6M", 50},        {"2", 144},       {"10", 28},
      {"12 m", 24.89},  {"17m", 18.1},   {"160", 1.815},    {"80 m", 3.5},    {"2189 m", 0.137},
      {"2189m", 0.137}, {"1,2c", 24000}, {"1.2 cm", 24000}, {" 70 cm ", 430}, {"23", 1240},
      {"13 CM", 2400},  {"9c", 3400},    {"", 0},           {"14", 0},        {"two", 0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(BandFrequencyFromText(c.text), c.mhz) << '"' << c.text << '"';
  }
}

TEST(BandNominalFrequency, AcceptsWavelengthsAndTypedBandNumbers) {
  struct Case {
    double value;
    double mhz;
  };
  // A value is matched both as metres and as a typed band number: 0.7 and 70 both give 430, 0.012
  // and 1.2 both 24000. Matching is to five decimals, so 80.000001 counts as 80 but 6.00001 does
  // not count as 6.
  const Case cases[] = {
      {0.7, 430},   {70, 430},    {0.012, 24000}, {1.2, 24000},     {0.03, 10000}, {3, 10000},
      {0.06, 5650}, {9, 3400},    {0.23, 1240},   {2, 144},         {6, 50},       {10, 28},
      {80, 3.5},    {160, 1.815}, {2189, 0.137},  {80.000001, 3.5},  // equal in five decimals
      {14, 0},      {0, 0},       {6.00001, 0},   {-80, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(BandNominalFrequency(c.value), c.mhz) << c.value;
}

TEST(NormaliseFrequency, ReadsBandNumbersKilohertzAndMegahertz) {
  struct Case {
    double typed;
    double mhz;
  };
  // Numbers inside a kilohertz window are divided by 1000, as 3550 becomes 3.55; numbers that are
  // neither band numbers nor kilohertz are kept as megahertz.
  const Case cases[] = {
      {0, 0},
      {80, 3.5},
      {10, 28},
      {2189, 0.137},  // band numbers
      {18, 18.1},
      {1.8, 1.815},
      {24.8, 24.89},
      {24, 24.89},
      {3550, 3.55},
      {28500, 28.5},
      {144300, 144.3},
      {1999, 1.999},
      {7100, 7.1},
      {10100, 10.1},
      {10501, 10.501},
      {23999, 23.999},
      {24251, 24.251},
      // Lower bounds of the kilohertz windows are exclusive, upper ones inclusive.
      {1814, 1814},
      {10099, 10099},
      {10500, 10500},
      {24250, 24250},
      // Already MHz.
      {14, 14},
      {14.074, 14.074},
      {10368, 10368},
      {1296, 1296},
      {2320, 2320},
      {3400, 3400},
      {5760, 5760},
      {24048, 24048},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(NormaliseFrequency(c.typed), c.mhz) << c.typed;
}

TEST(BandMetresFromFrequency, LowerEdgeIsExclusiveUpperEdgeInclusive) {
  struct Case {
    double mhz;
    double metres;
  };
  // 1.809 is not above the lower edge of 160 m and gives 0 while 1.8091 is inside; 2.0 is the
  // inclusive top and 2.00001 is out. Zero and negative values give 0.
  const Case cases[] = {
      {1.809, 0},    {1.8091, 160}, {2.0, 160},    {2.00001, 0},   {3.4999, 0},
      {3.8, 80},     {5.0, 0},      {0.137, 2189}, {0.1357, 2189}, {24250, 0.012},
      {24250.01, 0}, {1296, 0.23},  {10368, 0.03}, {0, 0},         {-14, 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(BandMetresFromFrequency(c.mhz), c.metres) << c.mhz;
}

// A QSO keeps its frequency as a 4-byte float: 14.35 comes back as 14.3500003814..., which
// must still be the upper edge of 20 m; 0.1357, the first frequency of 2189 m, lies within five
// decimals of that band's lower edge 0.1356999 and must still be inside.
TEST(BandMetresFromFrequency, FrequenciesStoredAsFloatMeetTheirEdges) {
  EXPECT_DOUBLE_EQ(BandMetresFromFrequency(static_cast<float>(14.35)), 20);
  EXPECT_DOUBLE_EQ(BandMetresFromFrequency(static_cast<float>(0.1357)), 2189);
  EXPECT_DOUBLE_EQ(BandMetresFromFrequency(static_cast<float>(0.1378)), 2189);
  EXPECT_DOUBLE_EQ(BandMetresFromFrequency(static_cast<float>(29.7)), 10);
  // 7.1 as a float is not exactly 7.1, yet it still yields the 40 m code.
  EXPECT_EQ(BandCodeFromFrequency(static_cast<float>(7.1)), 'c');
}

TEST(BandCodeFromFrequency, GivesTheBandOrABlank) {
  EXPECT_EQ(BandCodeFromFrequency(5.0), kBandOutside);
  EXPECT_EQ(BandCodeFromFrequency(14.074), 'e');
  EXPECT_EQ(BandCodeFromFrequency(1296.2), 'm');
  EXPECT_EQ(BandCodeFromFrequency(0.1365), 'r');
  EXPECT_EQ(BandCodeFromFrequency(24048), 's');
  EXPECT_EQ(BandCodeFromFrequency(2320.1), 'n');
  EXPECT_EQ(BandCodeFromFrequency(50.15), 'j');
  EXPECT_EQ(BandCodeFromFrequency(5760), 'p');
}

// Values are equal when they agree to five decimals: 1.2 and 1.20001 differ by 0.00001 and are not
// equal. Sign counts, and values near 1e300 are still told apart.
TEST(SameValue5, ComparesFiveDecimals) {
  EXPECT_TRUE(SameValue5(1.2, 1.2000001));
  EXPECT_TRUE(SameValue5(0.7, 0.7 + 1e-12));
  EXPECT_TRUE(SameValue5(14.35, static_cast<float>(14.35)));
  EXPECT_FALSE(SameValue5(1.2, 1.20001));
  EXPECT_FALSE(SameValue5(0.7, -0.7));
  EXPECT_FALSE(SameValue5(1e300, 2e300));
  EXPECT_TRUE(SameValue5(1e300, 1e300));
}

TEST(CoupleFrequencyToBand, MovesTheBandOrFallsBackToTheNominalFrequency) {
  struct Case {
    const char* name;
    double entered;
    BandCode selected;
    const char* listed;
    double mhz;
    BandCode band;
    bool changed;
    bool replaced;
  };
  // Each row gives the entered frequency, the selected band and the contest's listed codes. A
  // frequency in another listed band moves the band, after kilohertz and band numbers are
  // normalised; a frequency outside every band, an empty field or a band not listed keeps the band
  // and takes its nominal, such as 14 for 'e'.
  const Case cases[] = {
      {"kHz of another listed band", 3550, 'e', "abcde", 3.55, 'b', true, false},
      {"MHz of the selected band", 14.074, 'e', "abcde", 14.074, 'e', false, false},
      {"a band number", 80, 'e', "abcde", 3.5, 'b', true, false},
      {"outside every band", 5.0, 'e', "abcde", 14, 'e', false, true},
      {"empty field", 0, 'b', "abcde", 3.5, 'b', false, true},
      {"band the contest does not have", 144.3, 'e', "abcde", 14, 'e', false, true},
      {"2189 m nominal", 5.0, 'r', "rab", 0.137, 'r', false, true},
      {"1.2 cm nominal", 5.0, 's', "klmnopqs", 24000, 's', false, true},
      {"microwave MHz", 10368.2, 'k', "klmnopqs", 10368.2, 'q', true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FrequencyBandChoice r = CoupleFrequencyToBand(c.entered, c.selected, c.listed);
    EXPECT_DOUBLE_EQ(r.frequency_mhz, c.mhz);
    EXPECT_EQ(r.band, c.band);
    EXPECT_EQ(r.band_changed, c.changed);
    EXPECT_EQ(r.frequency_replaced, c.replaced);
  }
}

// The frequency is kept only when it lies in the new band, otherwise it becomes the band's
// nominal; for '0' the result is 0.
TEST(CoupleBandToFrequency, KeepsAFrequencyOfTheNewBandOnly) {
  EXPECT_DOUBLE_EQ(CoupleBandToFrequency('e', 14.074), 14.074);
  EXPECT_DOUBLE_EQ(CoupleBandToFrequency('b', 14.074), 3.5);
  EXPECT_DOUBLE_EQ(CoupleBandToFrequency('l', 0), 430);
  EXPECT_DOUBLE_EQ(CoupleBandToFrequency('p', 1.0), 5650);  // "6 cm", not 6 m
  EXPECT_DOUBLE_EQ(CoupleBandToFrequency('j', 7), 50);
  EXPECT_DOUBLE_EQ(CoupleBandToFrequency('0', 7), 0);
}

}  // namespace
}  // namespace korvelant
