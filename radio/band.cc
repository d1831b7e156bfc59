#include "radio/band.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/code_page.h"
#include "base/text.h"

namespace korvelant {
namespace {

constexpr std::array<BandInfo, kBandCount> kBands = {{
    {'a', "160 m", 160, 1.815, 1.809, 2.0},
    {'b', "80 m", 80, 3.5, 3.4999, 3.8},
    {'c', "40 m", 40, 7.0, 6.9999, 7.1},
    {'d', "30 m", 30, 10.1, 10.099, 10.2},
    {'e', "20 m", 20, 14.0, 13.9999, 14.35},
    {'f', "17 m", 17, 18.1, 18.0679, 18.168},
    {'g', "15 m", 15, 21.0, 20.9999, 21.45},
    {'h', "12 m", 12, 24.89, 24.889, 25.0},
    {'i', "10 m", 10, 28.0, 27.9999, 29.7},
    {'j', "6 m", 6, 50, 49.9999, 54},
    {'k', "2 m", 2, 144, 143.9999, 146},
    {'l', "70 cm", 0.7, 430, 429.9999, 440},
    {'m', "23 cm", 0.23, 1240, 1239.9999, 1300},
    {'n', "13 cm", 0.13, 2400, 2319.9999, 2450},
    {'o', "9 cm", 0.09, 3400, 3399.9999, 3475},
    {'p', "6 cm", 0.06, 5650, 5649.9999, 5850},
    {'q', "3 cm", 0.03, 10000, 9999.9999, 10500},
    {'r', "2189m", 2189, 0.137, 0.1356999, 0.1378},
    {'s', "1.2cm", 0.012, 24000, 23999.9999, 24250},
}};

// The order in which frequencies are matched against the band edges: by frequency, 2189 m first.
constexpr char kEdgeOrder[] = "rabcdefghijklmnopqs";

// Text forms accepted for each band, compared after trimming and upper-casing.
struct TextForms {
  BandCode code;
  std::initializer_list<std::string_view> forms;
};

const TextForms kCodeTexts[] = {
    {'a', {"160 M", "160M", "160"}},
    {'b', {"80 M", "80M", "80"}},
    {'c', {"40 M", "40M", "40"}},
    {'d', {"30 M", "30M", "30"}},
    {'e', {"20 M", "20M", "20"}},
    {'f', {"17 M", "17M", "17"}},
    {'g', {"15 M", "15M", "15"}},
    {'h', {"12 M", "12M", "12"}},
    {'i', {"10 M", "10M", "10"}},
    {'j', {"6 M", "6M", "6"}},
    {'k', {"2 M", "2M", "2"}},
    {'l', {"70 CM", "70CM", "70 C", "70C", "70"}},
    {'m', {"23 CM", "23CM", "23 C", "23C", "23"}},
    {'n', {"13 CM", "13CM", "13 C", "13C", "13"}},
    {'o', {"9 CM", "9CM", "9 C", "9C", "9"}},
    {'p', {"6 CM", "6CM", "6 C", "6C"}},
    {'q', {"3 CM", "3CM", "3 C", "3C", "3"}},
    {'r', {"2189 M", "2189M", "2189"}},
    {'s', {"1.2 CM", "1,2 CM", "1,2 C", "1.2CM", "1,2CM", "1,2C", "1.2", "1,2"}},
};

struct FrequencyForms {
  double mhz;
  std::initializer_list<std::string_view> forms;
};

// Centimetre bands first: here the bare "6" and "3" are 6 cm and 3 cm.
const FrequencyForms kFrequencyTexts[] = {
    {24000, {"1,2", "1.2", "1.2 CM", "1.2CM", "1.2 C", "1.2C", "1,2 CM", "1,2CM", "1,2 C", "1,2C"}},
    {10000, {"3 CM", "3CM", "3 C", "3C", "3"}},
    {5650, {"6 CM", "6CM", "6 C", "6C", "6"}},
    {3400, {"9 CM", "9CM", "9 C", "9C", "9"}},
    {2400, {"13 CM", "13CM", "13 C", "13C", "13"}},
    {1240, {"23 CM", "23CM", "23 C", "23C", "23"}},
    {430, {"70 CM", "70CM", "70 C", "70C", "70"}},
    {144, {"2 M", "2M", "2"}},
    {50, {"6 M", "6M", "6"}},
    {28, {"10 M", "10M", "10"}},
    {24.89, {"12 M", "12M", "12"}},
    {21, {"15 M", "15M", "15"}},
    {18.1, {"17 M", "17M", "17"}},
    {14, {"20 M", "20M", "20"}},
    {10.1, {"30 M", "30M", "30"}},
    {7, {"40 M", "40M", "40"}},
    {3.5, {"80 M", "80M", "80"}},
    {1.815, {"160 M", "160M", "160"}},
    {0.137, {"2189M", "2189", "2189 M"}},
};

// Band values as a user types them (wavelength in metres, or the band's number) and the
// nominal frequency they stand for, in the order they are tested.
struct NominalValue {
  std::initializer_list<double> values;
  double mhz;
};

const NominalValue kNominalValues[] = {
    {{0.012, 1.2}, 24000},
    {{0.03, 3}, 10000},
    {{0.06}, 5650},
    {{0.09, 9}, 3400},
    {{0.13, 13}, 2400},
    {{0.23, 23}, 1240},
    {{0.7, 70}, 430},
    {{2}, 144},
    {{6}, 50},
    {{10}, 28},
    {{12}, 24.89},
    {{15}, 21},
    {{17}, 18.1},
    {{20}, 14},
    {{30}, 10.1},
    {{40}, 7},
    {{80}, 3.5},
    {{160}, 1.815},
    {{2189}, 0.137},
};

// Kilohertz windows of NormaliseFrequency (lower bound exclusive, upper inclusive).
struct Window {
  double lower;
  double upper;
};
constexpr Window kKilohertzWindows[] = {
    {1814, 1999}, {3499.9, 3800}, {6999.9, 7100}, {10099, 10200}, {10500, 23999},
};

std::string PrepareBandText(std::string_view text) {
  return UpperCase1252(TrimBlanks(text));
}

bool IsAny(std::string_view text, std::initializer_list<std::string_view> forms) {
  for (auto f : forms) {
    if (f == text) return true;
  }
  return false;
}

// value in (lower, upper]. The upper edge is met also in five decimals: a frequency kept as a
// 4-byte float (14.35 comes back as 14.3500003...) still belongs to the band it was typed for.
// The lower edges lie just below the first frequency of a band (3.4999, 0.1356999), so there a
// plain comparison keeps that first frequency (0.1357) inside.
bool InRange(double value, double lower, double upper) {
  if (!(value > lower)) return false;
  return value < upper || SameValue5(value, upper);
}

}  // namespace

const std::array<BandInfo, kBandCount>& BandTable() {
  return kBands;
}

const BandInfo* FindBand(BandCode code) {
  for (const auto& b : kBands) {
    if (b.code == code) return &b;
  }
  return nullptr;
}

bool SameValue5(double a, double b) {
  if (a == b) return true;
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  // The digits written with 5 decimals, exactly as a formatted comparison sees them.
  char ta[64];
  char tb[64];
  int na = std::snprintf(ta, sizeof ta, "%.5f", a);
  int nb = std::snprintf(tb, sizeof tb, "%.5f", b);
  // Values too large for the buffer are far from every band value; compare them directly.
  if (na < 0 || nb < 0 || na >= static_cast<int>(sizeof ta) || nb >= static_cast<int>(sizeof tb)) {
    return false;
  }
  return std::strcmp(ta, tb) == 0;
}

std::string BandName(BandCode code, bool compact) {
  if (code == kAllBands) return "all";
  const BandInfo* band = FindBand(code);
  if (band == nullptr) return "???";
  std::string name(band->name);
  if (compact) std::erase(name, ' ');
  return name;
}

BandCode BandCodeFromText(std::string_view text) {
  std::string t = PrepareBandText(text);
  for (const auto& entry : kCodeTexts) {
    if (IsAny(t, entry.forms)) return entry.code;
  }
  return kNoBand;
}

double BandFrequencyFromText(std::string_view text) {
  std::string t = PrepareBandText(text);
  for (const auto& entry : kFrequencyTexts) {
    if (IsAny(t, entry.forms)) return entry.mhz;
  }
  return 0;
}

double BandNominalFrequency(double value) {
  for (const auto& entry : kNominalValues) {
    for (double v : entry.values) {
      if (SameValue5(value, v)) return entry.mhz;
    }
  }
  return 0;
}

double NormaliseFrequency(double value) {
  if (SameValue5(value, 0)) return 0;
  double nominal = BandNominalFrequency(value);
  if (nominal != 0) return nominal;
  if (SameValue5(value, 18)) return 18.1;
  if (SameValue5(value, 1.8)) return 1.815;
  if (SameValue5(value, 24.8) || SameValue5(value, 24)) return 24.89;
  for (const auto& w : kKilohertzWindows) {
    if (InRange(value, w.lower, w.upper)) return value / 1000;
  }
  if (value > 24250) return value / 1000;
  return value;
}

double BandMetresFromFrequency(double mhz) {
  for (const char* c = kEdgeOrder; *c != '\0'; ++c) {
    const BandInfo* band = FindBand(*c);
    if (InRange(mhz, band->lower_mhz, band->upper_mhz)) return band->metres;
  }
  return 0;
}

BandCode BandCodeFromFrequency(double mhz) {
  double metres = BandMetresFromFrequency(mhz);
  if (metres == 0) return kBandOutside;
  for (const auto& b : kBands) {
    if (SameValue5(b.metres, metres)) return b.code;
  }
  return kBandOutside;
}

double NominalFrequencyOfBand(BandCode code) {
  if (FindBand(code) == nullptr) return 0;
  return BandFrequencyFromText(BandName(code));
}

FrequencyBandChoice CoupleFrequencyToBand(double entered, BandCode selected,
                                          std::string_view listed_bands) {
  double mhz = NormaliseFrequency(entered);
  BandCode found = BandCodeFromFrequency(mhz);
  if (found != kBandOutside && listed_bands.find(found) != std::string_view::npos) {
    return {mhz, found, found != selected, false};
  }
  return {NominalFrequencyOfBand(selected), selected, false, true};
}

double CoupleBandToFrequency(BandCode band, double frequency_mhz) {
  if (BandCodeFromFrequency(frequency_mhz) == band) return frequency_mhz;
  return NominalFrequencyOfBand(band);
}

}  // namespace korvelant
