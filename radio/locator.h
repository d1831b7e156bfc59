// Maidenhead locators: checking a locator text, its geographic coordinates, the great-circle
// distance and bearing between two locators, and the rounded QSO distance.
//
// A locator has up to 6 characters: field letters 'A'..'R' (positions 1, 2), square digits
// (3, 4) and subsquare letters 'A'..'X' (5, 6). A locator is placed at the centre of its
// subsquare; shorter ones are completed to the middle of their field or square.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvelant {

// True for the empty text and for 1..6 characters that are each in the range of their position.
// The text is not upper-cased: lower-case letters are invalid here.
bool IsValidLocator(std::string_view text);

struct LocatorCoordinates {
  double latitude = 0;       // degrees, south negative
  double longitude = 0;      // degrees; see LocatorToCoordinates for the two forms
  int latitude_degrees = 0;  // the parts, always positive, with their hemisphere letter
  int latitude_minutes = 0;
  int latitude_seconds = 0;
  char latitude_hemisphere = 'N';  // 'N' or 'S'
  int longitude_degrees = 0;
  int longitude_minutes = 0;
  int longitude_seconds = 0;
  char longitude_hemisphere = 'E';  // 'E' or 'W'
};

// Converts a locator of 2..6 characters (upper-cased first, ä/ö/ü included) to coordinates.
// Shorter locators are completed: 2 characters with "44XX", 3 with "4MX", 4 with "MM", 5 with
// "M" ("JO" is JO44XX, "JO31" is JO31MM). Fails for other lengths and for a completed text
// that is no valid locator; `out` is then left as it was.
// Longitudes are counted eastwards from Greenwich in 0..360; a point west of Greenwich (above
// 180) has its parts and the letter 'W' computed from 360 - longitude, and, unless `keep_east`
// is set, its longitude becomes that positive western value (still with the letter 'W').
// "AA00AA" is 180.0417 with keep_east and 179 deg 57' 30" W.
[[nodiscard]] bool LocatorToCoordinates(std::string_view locator, bool keep_east,
                                        LocatorCoordinates* out);

struct LocatorPath {
  bool ok = false;         // both locators converted
  double distance_km = 0;  // great-circle distance, 111.12 km per degree of arc
  double bearing_deg = 0;  // bearing from the first to the second locator, 0..360
};

// Distance and bearing from `from` to `to`. Distance and bearing are 0 when either locator does
// not convert. The bearing is computed only for distances strictly between 0 and 20000 km; it
// is 0 for identical and antipodal points (ok stays true).
LocatorPath LocatorDistance(std::string_view from, std::string_view to);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int64_t RoundHalfEven(double value);

// The QSO's distance in whole km from the own locator to the QSO's locator (halves to even);
// 0 when it cannot be computed.
int32_t QsoDistanceKm(std::string_view own_locator, std::string_view qso_locator);

}  // namespace korvelant
