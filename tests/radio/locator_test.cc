/*
 * Tests the Maidenhead locator helpers: validation of partial texts, conversion to subsquare
 * centres in decimal and degree-minute-second form, distance and bearing between two locators, and
 * the half-even rounding that gives a QSO distance in whole kilometres. Short locators are tested
 * by comparing their coordinates with those of completed six-character forms.
 */
#include "radio/locator.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelant {
namespace {

// Only the characters present are checked: positions 1–2 must be upper-case A–R, 3–4 digits, 5–6
// upper-case A–X, with nothing past the sixth. So the empty text and every prefix of a good
// locator pass.
TEST(IsValidLocator, ChecksEachPresentPosition) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"J", true},
      {"JO", true},
      {"JO3", true},
      {"JO31", true},
      {"JO31M", true},
      {"JO31MM", true},
      {"RR99XX", true},
      {"AA00AA", true},
      {"jo31", false},
      {"JO31mm", false},
      {"JS", false},
      {"SA", false},
      {"JO3A", false},
      {"JOA1", false},
      {"JO31MY", false},
      {"JO31MMA", false},
      {" JO31", false},
      {"J\xD6"
       "31",
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidLocator(c.text), c.valid) << '"' << c.text << '"';
}

void ExpectSameCoordinates(std::string_view a, std::string_view b) {
  LocatorCoordinates ca;
  LocatorCoordinates cb;
  ASSERT_TRUE(LocatorToCoordinates(a, true, &ca)) << a;
  ASSERT_TRUE(LocatorToCoordinates(b, true, &cb)) << b;
  EXPECT_DOUBLE_EQ(ca.latitude, cb.latitude) << a << " " << b;
  EXPECT_DOUBLE_EQ(ca.longitude, cb.longitude) << a << " " << b;
}

// Missing positions are filled with the subsquare nearest the centre of what is given. Lower case
// is upper-cased before conversion.
TEST(LocatorToCoordinates, CompletesShortLocatorsAndUpperCases) {
  ExpectSameCoordinates("JO", "JO44XX");
  ExpectSameCoordinates("JO3", "JO34MX");
  ExpectSameCoordinates("JO31", "JO31MM");
  ExpectSameCoordinates("JO31M", "JO31MM");
  ExpectSameCoordinates("jo31mm", "JO31MM");
}

// Conversion needs at least the two field letters, so "" and "J" fail even though IsValidLocator
// accepts them. The sentinel latitude 99 shows that the output is left untouched.
TEST(LocatorToCoordinates, RejectsWrongLengthsAndInvalidCompletions) {
  const char* bad[] = {"", "J", "JO31MMA", "JS31", "JO3A", "JO31MY", "12"};
  for (const char* text : bad) {
    LocatorCoordinates c;
    c.latitude = 99;
    EXPECT_FALSE(LocatorToCoordinates(text, true, &c)) << text;
    EXPECT_EQ(c.latitude, 99) << "left untouched on failure";
  }
}

// JO31MM traced: J (9) gives 9·20−180 = 0°, 3 adds 6°, M (12) adds 12·5′ = 1°, and half a
// subsquare adds 2′30″, so 7°2′30″E. O (14) gives 14·10−90 = 50°, 1 adds 1°, M adds 30′, and half
// adds 1′15″, so 51°31′15″N. With true, longitudes stay east in 0..360 (FN31PR: 360 − 72°42′30″);
// false gives the magnitude with the hemisphere letter.
TEST(LocatorToCoordinates, DegreesMinutesSecondsAndHemispheres) {
  struct Case {
    const char* locator;
    double lat;
    double lon_keep_east;
    double lon_plain;
    int lat_d, lat_m, lat_s;
    char ns;
    int lon_d, lon_m, lon_s;
    char ew;
  };
  const Case cases[] = {
      {"JO31MM", 51 + 31 / 60.0 + 15 / 3600.0, 7 + 2 / 60.0 + 30 / 3600.0,
       7 + 2 / 60.0 + 30 / 3600.0, 51, 31, 15, 'N', 7, 2, 30, 'E'},
      {"AA00AA", -(89 + 58 / 60.0 + 45 / 3600.0), 180 + 2 / 60.0 + 30 / 3600.0,
       179 + 57 / 60.0 + 30 / 3600.0, 89, 58, 45, 'S', 179, 57, 30, 'W'},
      {"RR99XX", 89 + 58 / 60.0 + 45 / 3600.0, 179 + 57 / 60.0 + 30 / 3600.0,
       179 + 57 / 60.0 + 30 / 3600.0, 89, 58, 45, 'N', 179, 57, 30, 'E'},
      {"FN31PR", 41 + 43 / 60.0 + 45 / 3600.0, 360 - (72 + 42 / 60.0 + 30 / 3600.0),
       72 + 42 / 60.0 + 30 / 3600.0, 41, 43, 45, 'N', 72, 42, 30, 'W'},
      {"JJ00AA", 1 / 60.0 + 15 / 3600.0, 2 / 60.0 + 30 / 3600.0, 2 / 60.0 + 30 / 3600.0, 0, 1, 15,
       'N', 0, 2, 30, 'E'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locator);
    LocatorCoordinates east;
    LocatorCoordinates plain;
    ASSERT_TRUE(LocatorToCoordinates(c.locator, true, &east));
    ASSERT_TRUE(LocatorToCoordinates(c.locator, false, &plain));
    EXPECT_NEAR(east.latitude, c.lat, 1e-9);
    EXPECT_NEAR(east.longitude, c.lon_keep_east, 1e-9);
    EXPECT_NEAR(plain.longitude, c.lon_plain, 1e-9);
    // The degree-minute-second fields must not depend on the longitude form.
    for (const auto* p : {&east, &plain}) {
      EXPECT_EQ(p->latitude_degrees, c.lat_d);
      EXPECT_EQ(p->latitude_minutes, c.lat_m);
      EXPECT_EQ(p->latitude_seconds, c.lat_s);
      EXPECT_EQ(p->latitude_hemisphere, c.ns);
      EXPECT_EQ(p->longitude_degrees, c.lon_d);
      EXPECT_EQ(p->longitude_minutes, c.lon_m);
      EXPECT_EQ(p->longitude_seconds, c.lon_s);
      EXPECT_EQ(p->longitude_hemisphere, c.ew);
    }
  }
}

TEST(LocatorDistance, DistanceAndBearing) {
  struct Case {
    const char* from;
    const char* to;
    double km;
    double bearing;
  };
  // Bearings run clockwise from north in 0..360. On a great circle the return bearing is not the
  // outward one plus 180.
  const Case cases[] = {
      {"JO31MM", "JO62QM", 446.9405, 73.1264},
      {"JO62QM", "JO31MM", 446.9405, 258.1207},  // westwards: above 180
      {"JO31MM", "FN31PR", 5874.3647, 292.8990},
      {"JO31MM", "PM95VQ", 9275.8248, 36.8923},
      {"jo31mm", "JO31", 0, 0},          // the same point: no bearing
      {"AA00AA", "JR09AX", 20001.6, 0},  // antipodes: no bearing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    LocatorPath p = LocatorDistance(c.from, c.to);
    EXPECT_TRUE(p.ok);
    EXPECT_NEAR(p.distance_km, c.km, 1e-3);
    EXPECT_NEAR(p.bearing_deg, c.bearing, 1e-3);
  }
}

TEST(LocatorDistance, TheSamePointIsZeroWithoutBearingEverywhere) {
  const std::string fields = "AJRAMCQ";
  for (size_t i = 0; i < fields.size(); ++i) {
    for (char sub : std::string("AMX")) {
      // Pairs such as AA, JM, RC and QR reach the field edges. Zero distance and bearing must be
      // exact, not merely near.
      std::string loc = {fields[i], fields[(i + 3) % fields.size()], '5', '7', sub, sub};
      LocatorPath p = LocatorDistance(loc, loc);
      EXPECT_TRUE(p.ok) << loc;
      EXPECT_EQ(p.distance_km, 0) << loc;
      EXPECT_EQ(p.bearing_deg, 0) << loc;
    }
  }
}

// Any operand that fails conversion gives ok false with zero distance and bearing.
TEST(LocatorDistance, FailsWhenEitherLocatorDoesNotConvert) {
  for (auto [a, b] : {std::pair{"JO31MM", "XX"}, std::pair{"", "JO31"}, std::pair{"JO31", "J"}}) {
    LocatorPath p = LocatorDistance(a, b);
    EXPECT_FALSE(p.ok) << a << " " << b;
    EXPECT_EQ(p.distance_km, 0);
    EXPECT_EQ(p.bearing_deg, 0);
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double value;
    int64_t rounded;
  };
  // Halves go to the even neighbour on either side of zero; 446.9405 from the first path becomes
  // 447.
  const Case cases[] = {{0.5, 0},        {1.5, 2},    {2.5, 2},    {3.5, 4},
                        {446.9405, 447}, {2.4999, 2}, {2.5001, 3}, {-0.5, 0},
                        {-1.5, -2},      {-2.5, -2},  {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(QsoDistanceKm, RoundsTheDistanceOrGivesZero) {
  EXPECT_EQ(QsoDistanceKm("JO31MM", "JO62QM"), 447);
  EXPECT_EQ(QsoDistanceKm("JO31MM", "FN31PR"), 5874);
  EXPECT_EQ(QsoDistanceKm("JO31MM", "JO31MM"), 0);
  EXPECT_EQ(QsoDistanceKm("JO31MM", ""), 0);
  EXPECT_EQ(QsoDistanceKm("", "JO62QM"), 0);
  // The antipodal 20001.6 km rounds to 20002, and failed conversions give 0.
  EXPECT_EQ(QsoDistanceKm("AA00AA", "JR09AX"), 20002);
}

}  // namespace
}  // namespace korvelant
