// Modes: the mode texts the program names, the one-character mode class used by the QSO file's
// index of mode sequence numbers, and the mode values of the EDI and ADIF files.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace korvelant {

// 'a' CW .. 'm' packet; ' ' for every other mode.
using ModeCode = char;

inline constexpr ModeCode kOtherMode = ' ';

// The modes the program itself names; a QSO's mode is at most 6 upper-case characters.
inline constexpr std::array<std::string_view, 8> kProgramModes = {"CW",   "SSB", "FM",   "AM",
                                                                  "RTTY", "PR",  "DIGI", "FSK441"};
// A contest type's list of allowed modes may hold this; the configuration dialog shows "DIGI".
inline constexpr std::string_view kModeDigital = "DIGITAL";
inline constexpr size_t kModeTextMax = 6;

// The mode class of a mode text: a leading "2x" or "2X" is dropped, the rest is stripped of
// blanks and tabs and compared exactly (case matters): CW/A1A/A1 'a', SSB/USB/J3E/LSB 'b',
// AM/A3E/A3 'c', FM/F3E/F3 'd', RTTY/HELL/MFSK/FSK/WSJT/FSK441/MT63/RY 'e', AMTOR 'f',
// PACTOR/TOR 'g', FAX 'h', ATV 'i', SSTV 'j', SAT 'k', PSK/PSK31/PSK-31 'l', PACKET/PKT/PR 'm',
// anything else (also "DIGI", "DIGITAL") ' '.
ModeCode ModeCodeOf(std::string_view mode);

// The EDI mode digit: "1" SSB, "2" CW, "5" AM, "6" FM, "7" RTTY, "0" for PR and every other
// mode. The mode is compared without surrounding blanks, case matters.
std::string EdiModeDigit(std::string_view mode);

// The ADIF MODE value: "PKT" for "PR", else the mode text without surrounding blanks.
std::string AdifModeValue(std::string_view mode);

}  // namespace korvelant
