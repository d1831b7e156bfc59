/*
 * Turns Maidenhead locator text into latitude and longitude, with degree, minute and second parts
 * and hemisphere letters, and derives a great-circle distance and bearing from two locators.
 * LocatorToCoordinates upper-cases the text, completes it and checks it with IsValidLocator before
 * decoding. LocatorDistance calls it with keep_east so that both longitudes lie on one eastward
 * 0..360 scale, and QsoDistanceKm rounds that distance to whole km with RoundHalfEven.
 */
#include "radio/locator.h"

#include <cmath>
#include <string>

#include "base/code_page.h"

namespace korvelant {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = 0.017453292519943295769;
// Kilometres per degree of central angle: half a great circle is 180 * 111.12 = 20001.6 km.
constexpr double kKmPerDegree = 111.12;

bool InRange(char c, char low, char high) {
  return c >= low && c <= high;
}

// Splits a non-negative angle into whole degrees, minutes and seconds, truncating each. All
// angles of a locator are whole seconds; the small allowance keeps a value such as 179.958333...
// (179 deg 57' 30") from losing a second to binary rounding.
void SplitAngle(double angle, int* degrees, int* minutes, int* seconds) {
  auto total = static_cast<long long>(std::floor(angle * 3600 + 1e-6));
  *degrees = static_cast<int>(total / 3600);
  *minutes = static_cast<int>(total / 60 % 60);
  *seconds = static_cast<int>(total % 60);
}

}  // namespace

bool IsValidLocator(std::string_view text) {
  if (text.size() > 6) return false;
  static constexpr char kLow[6] = {'A', 'A', '0', '0', 'A', 'A'};
  static constexpr char kHigh[6] = {'R', 'R', '9', '9', 'X', 'X'};
  for (size_t i = 0; i < text.size(); ++i) {
    if (!InRange(text[i], kLow[i], kHigh[i])) return false;
  }
  return true;
}

bool LocatorToCoordinates(std::string_view locator, bool keep_east, LocatorCoordinates* out) {
  if (locator.size() < 2 || locator.size() > 6) return false;
  std::string loc = UpperCase1252(locator);
  // A shorter locator stands for the middle of its field or square.
  static constexpr std::string_view kCompletion[] = {"", "", "44XX", "4MX", "MM", "M", ""};
  loc.append(kCompletion[loc.size()]);
  // Checked only after completion, so a wrong character in the given part still fails: "J3"
  // becomes "J344XX", and '3' is outside 'A'..'R'.
  if (!IsValidLocator(loc)) return false;

  LocatorCoordinates c;
  // Longitude, counted eastwards from Greenwich in 0..360 ('A'..'I' are 180..340).
  int lon_degrees = (loc[0] - 'A') * 20 + 180;
  if (loc[0] > 'I') lon_degrees -= 360;
  lon_degrees += (loc[2] - '0') * 2;
  // Each subsquare is 5 minutes wide with its middle 2' 30" in; from 'M' on the minutes pass 60
  // ('M' gives 62, so JO31MM is 7 deg 2' 30") and carry a degree.
  int lon_minutes = (loc[4] - 'A') * 5 + 2;
  int lon_seconds = 30;
  if (lon_minutes > 60) {
    lon_minutes -= 60;
    lon_degrees += 1;
  }
  // Latitude; the subsquare's middle is (letter * 2.5 + 1.25) minutes north of its edge.
  int lat_degrees = (loc[1] - 'A') * 10 - 90 + (loc[3] - '0');
  double lat_fraction = (loc[5] - 'A') * 2.5 + 1.25;
  int lat_minutes = static_cast<int>(lat_fraction);
  int lat_seconds = static_cast<int>((lat_fraction - lat_minutes) * 60);

  c.longitude = lon_degrees + lon_minutes / 60.0 + lon_seconds / 3600.0;
  c.latitude = lat_degrees + lat_minutes / 60.0 + lat_seconds / 3600.0;

  if (c.latitude < 0) {
    // The parts of a negative latitude cannot come from lat_degrees, whose minutes count
    // northwards, so they are split from its absolute value: AA00AA is -90 + 1' 15" = -89.979,
    // giving 89 deg 58' 45" S.
    SplitAngle(-c.latitude, &c.latitude_degrees, &c.latitude_minutes, &c.latitude_seconds);
    c.latitude_hemisphere = 'S';
  } else {
    c.latitude_degrees = lat_degrees;
    c.latitude_minutes = lat_minutes;
    c.latitude_seconds = lat_seconds;
    c.latitude_hemisphere = 'N';
  }
  if (c.longitude > 180) {
    double west = 360 - c.longitude;
    SplitAngle(west, &c.longitude_degrees, &c.longitude_minutes, &c.longitude_seconds);
    c.longitude_hemisphere = 'W';
    if (!keep_east) c.longitude = west;
  } else {
    c.longitude_degrees = lon_degrees;
    c.longitude_minutes = lon_minutes;
    c.longitude_seconds = lon_seconds;
    c.longitude_hemisphere = 'E';
  }
  *out = c;
  return true;
}

LocatorPath LocatorDistance(std::string_view from, std::string_view to) {
  LocatorCoordinates a;
  LocatorCoordinates b;
  if (!LocatorToCoordinates(from, true, &a) || !LocatorToCoordinates(to, true, &b)) return {};

  double phi1 = a.latitude * kRadiansPerDegree;
  double phi2 = b.latitude * kRadiansPerDegree;
  double delta_lambda = (b.longitude - a.longitude) * kRadiansPerDegree;

  double c =
      std::cos(delta_lambda) * std::cos(phi1) * std::cos(phi2) + std::sin(phi1) * std::sin(phi2);
  // Rounding can push the cosine just outside -1..1, where the square root of 1 - c * c below
  // would be taken of a negative number.
  if (c > 1) c = 1;
  if (c < -1) c = -1;
  // The same point gives exactly 1, not 1 less a rounding error that would leave a distance of
  // a few centimetres with an arbitrary bearing.
  if (a.latitude == b.latitude && a.longitude == b.longitude) c = 1;
  double root = std::sqrt(1 - c * c);
  double angle;
  if (root == 0) {
    angle = c > 0 ? 0 : kPi;
  } else {
    // acos(c) written as pi/2 - atan(c / root); the branch above avoids dividing by zero at c = 1
    // or -1. With c = 0 this is a quarter circle, 10000.8 km.
    angle = kPi / 2 - std::atan(c / root);
  }

  LocatorPath path;
  path.ok = true;
  path.distance_km = angle * kKmPerDegree * 180 / kPi;
  // sin(angle) is a divisor below, so 0 km is excluded; the antipode at 20001.6 km falls above the
  // 20000 bound.
  if (path.distance_km > 0 && path.distance_km < 20000) {
    double cos_bearing =
        (std::sin(phi2) - std::cos(angle) * std::sin(phi1)) / (std::sin(angle) * std::cos(phi1));
    if (cos_bearing > 1) cos_bearing = 1;
    if (cos_bearing < -1) cos_bearing = -1;
    path.bearing_deg = std::acos(cos_bearing) / kRadiansPerDegree;
    // acos yields 0..180; a negative longitude difference puts the target westwards, so 90 becomes
    // 270.
    if (std::sin(delta_lambda) < 0) path.bearing_deg = 360 - path.bearing_deg;
  }
  return path;
}

int64_t RoundHalfEven(double value) {
  if (!std::isfinite(value)) return 0;
  double floor = std::floor(value);
  double diff = value - floor;
  auto whole = static_cast<int64_t>(floor);
  if (diff > 0.5) return whole + 1;
  if (diff < 0.5) return whole;
  // Exact halves go to the even neighbour; % gives -1 for odd negatives, so -2.5 (floor -3) rounds
  // up to -2.
  return whole % 2 == 0 ? whole : whole + 1;
}

int32_t QsoDistanceKm(std::string_view own_locator, std::string_view qso_locator) {
  LocatorPath path = LocatorDistance(own_locator, qso_locator);
  if (!path.ok) return 0;
  return static_cast<int32_t>(RoundHalfEven(path.distance_km));
}

}  // namespace korvelant
