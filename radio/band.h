// Bands: the one-character band code of every QSO, contest type and per-band summary, the band
// texts shown, written and accepted, the nominal frequencies and band edges that tie a
// frequency to a band, and the coupling of the frequency field with the band selection.
//
// Frequencies are MHz throughout. A band value or a frequency equals a fixed number when
// SameValue5 says so; a frequency on a band's upper edge counts as on it also when it is off only
// in the sixth decimal (a frequency kept as a 4-byte float). All functions are pure.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace korvelant {

// 'a' (160 m) .. 's' (1.2 cm); '0' stands for all bands.
using BandCode = char;

inline constexpr BandCode kAllBands = '0';
// The result of BandCodeFromText when the text names no band.
inline constexpr BandCode kNoBand = '\0';
// The result of BandCodeFromFrequency for a frequency outside every band.
inline constexpr BandCode kBandOutside = ' ';

// One row of the band table.
struct BandInfo {
  BandCode code;
  std::string_view name;  // display text, "160 m" .. "1.2cm"
  double metres;          // band value: wavelength in metres (0.7 for 70 cm)
  double nominal_mhz;     // nominal frequency
  double lower_mhz;       // band edges: lower exclusive ...
  double upper_mhz;       // ... upper inclusive
};

inline constexpr size_t kBandCount = 19;

// The band table in its fixed code order 'a'..'s': the order of all band lists and band-by-band
// loops. 'r' (2189 m) and 's' (1.2 cm) come last although they are the lowest and the highest
// band: code order is not frequency order.
const std::array<BandInfo, kBandCount>& BandTable();

// The row of a band code, or nullptr for '0' and any character that is no band code.
const BandInfo* FindBand(BandCode code);

// True when the values written with 5 decimal places give the same digits.
bool SameValue5(double a, double b);

// The display text ("160 m", "70 cm", "2189m", "1.2cm"); with `compact` every blank is
// removed ("160m", "70cm"). "all" for '0', "???" for any other code.
std::string BandName(BandCode code, bool compact = false);

// The band named by a text as a user or a file writes it ("80", "80m", "80 M", " 70cm ", "1,2"),
// or kNoBand. The text is trimmed of blanks and tabs and upper-cased first. A bare number is
// read in metres except for 70, 23, 13, 9, 3 (no metre band of that number) and 1.2: "6" is 6 m.
BandCode BandCodeFromText(std::string_view text);

// The nominal frequency of the band named by a text, or 0. Same preparation of the text, but
// the centimetre bands are tested first, so the bare "6" and "3" mean 6 cm (5650) and 3 cm
// (10000) here, unlike BandCodeFromText. Used with a BandName to get a band's nominal frequency.
double BandFrequencyFromText(std::string_view text);

// The nominal frequency for a band value: either the wavelength in metres (0.7) or the number
// a user types for the band (70 for 70 cm, 1.2 for 1.2 cm, 80 for 80 m); 0 for anything else.
double BandNominalFrequency(double value);

// Turns what a user typed into the frequency field into MHz: 0 stays 0; a band number gives the
// band's nominal frequency (80 gives 3.5, 10 gives 28); 18, 1.8, 24.8 and 24 give 18.1, 1.815,
// 24.89, 24.89; a value in one of the kilohertz windows (1814..1999, 3499.9..3800,
// 6999.9..7100, 10099..10200, 10500..23999, lower bound exclusive) or above 24250 is taken as
// kHz; anything else is already MHz (14 stays 14, 10368 stays 10368).
double NormaliseFrequency(double value);

// The band value in metres of the band whose edges hold the frequency (lower edge exclusive,
// upper edge inclusive), or 0 outside every band.
double BandMetresFromFrequency(double mhz);

// The band code of the band that holds the frequency, or kBandOutside (a blank).
BandCode BandCodeFromFrequency(double mhz);

// The nominal frequency of a band as the entry fields use it: BandFrequencyFromText of its
// BandName. 0 for '0' and unknown codes.
double NominalFrequencyOfBand(BandCode code);

// Coupling of frequency and band while a QSO is entered or edited.
struct FrequencyBandChoice {
  double frequency_mhz;     // the frequency the field shows afterwards
  BandCode band;            // the band selected afterwards
  bool band_changed;        // the band selection moved
  bool frequency_replaced;  // the frequency became the selected band's nominal frequency
};

// A frequency has been entered while `selected` is the selected band and `listed_bands` are the
// codes the band selection offers (the contest's bands, in any order). The value is normalised
// (NormaliseFrequency). When it lies in a band that is listed, that band becomes the selection.
// When it lies in no band, or in a band the selection does not offer (a QSO must never carry a
// frequency of another band than its own), the frequency becomes the nominal frequency of the
// selected band.
FrequencyBandChoice CoupleFrequencyToBand(double entered, BandCode selected,
                                          std::string_view listed_bands);

// The band selection changed to `band`: the frequency stays when it lies in that band, else it
// becomes the band's nominal frequency (also for a frequency of 0).
double CoupleBandToFrequency(BandCode band, double frequency_mhz);

}  // namespace korvelant
