/*
 * Maps a mode text to its one-character class by scanning kModeClasses in order, and to its EDI
 * and ADIF export values through kExportModes; each function trims the text with TrimBlanks first
 * and compares case-sensitively.
 */
#include "radio/mode.h"

#include <initializer_list>

#include "base/text.h"

namespace korvelant {
namespace {

struct ModeClass {
  ModeCode code;
  std::initializer_list<std::string_view> modes;
};

// Tested in this order; the first class that lists the text wins.
const ModeClass kModeClasses[] = {
    {'a', {"CW", "A1A", "A1"}},
    {'b', {"SSB", "USB", "J3E", "LSB"}},
    {'c', {"AM", "A3E", "A3"}},
    {'d', {"FM", "F3E", "F3"}},
    {'e', {"RTTY", "HELL", "MFSK", "FSK", "WSJT", "FSK441", "MT63", "RY"}},
    {'f', {"AMTOR"}},
    {'g', {"PACTOR", "TOR"}},
    {'h', {"FAX"}},
    {'i', {"ATV"}},
    {'j', {"SSTV"}},
    {'k', {"SAT"}},
    {'l', {"PSK", "PSK31", "PSK-31"}},
    {'m', {"PACKET", "PKT", "PR"}},
};

struct ExportMode {
  std::string_view mode;
  std::string_view edi_digit;
  std::string_view adif;
};

// Only these six modes have export values; "PR" is the one whose ADIF value differs from its text.
const ExportMode kExportModes[] = {
    {"SSB", "1", "SSB"}, {"CW", "2", "CW"},     {"AM", "5", "AM"},
    {"FM", "6", "FM"},   {"RTTY", "7", "RTTY"}, {"PR", "0", "PKT"},
};

}  // namespace

ModeCode ModeCodeOf(std::string_view mode) {
  // The "2x" check comes before trimming: "2x CW" trims to "CW" and gives 'a', but " 2xCW" keeps
  // its prefix and gives kOtherMode.
  if (mode.size() >= 2 && mode[0] == '2' && (mode[1] == 'x' || mode[1] == 'X')) {
    mode.remove_prefix(2);
  }
  std::string_view t = TrimBlanks(mode);
  for (const auto& cls : kModeClasses) {
    for (auto m : cls.modes) {
      if (m == t) return cls.code;
    }
  }
  return kOtherMode;
}

std::string EdiModeDigit(std::string_view mode) {
  std::string_view t = TrimBlanks(mode);
  for (const auto& e : kExportModes) {
    if (e.mode == t) return std::string(e.edi_digit);
  }
  return "0";
}

std::string AdifModeValue(std::string_view mode) {
  std::string_view t = TrimBlanks(mode);
  for (const auto& e : kExportModes) {
    if (e.mode == t) return std::string(e.adif);
  }
  // Unlisted modes go out as their trimmed text.
  return std::string(t);
}

}  // namespace korvelant
