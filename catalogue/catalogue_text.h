// The few text conversions the catalogue needs: day numbers and "dd.mm.yyyy" texts, the "@"/"#"
// number pictures, and the conversion of the catalogue's own texts (written as UTF-8 in the
// source) into the Windows-1252 bytes every record text holds.
//
// These stay private to the catalogue and its command; the radio layer's general routines take
// their place once they are in (the picture formatting and the date texts of the general
// routines, the code page helpers of radio/code_page.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvelant::catalogue {

// Day numbers count days from 1 January 1600 (day 0). Calendar work goes through <chrono>.

// The day number of a calendar date, or nullopt when the date does not exist or lies before
// 1 January 1600 or after 31 December 9999.
std::optional<int32_t> DayNumberOf(int year, int month, int day);

// "dd.mm.yyyy" of a day number; nullopt for a day before 1 January 1600 or after 31 December 9999
// (such a number is taken as damaged, never formatted into a five-digit year).
std::optional<std::string> DateText(int32_t day_number);

// The year of a day number, within the same range as DateText.
std::optional<int> YearOf(int32_t day_number);

// Parses exactly "dd.mm.yyyy" (two, two and four digits) into a day number; nullopt for any other
// form or a date that does not exist.
std::optional<int32_t> ParseDateText(std::string_view text);

// Formats a whole number that is not negative by a picture of digit positions: the digits fill
// the positions from the right; '@' shows "0" and '#' a blank where the number has no digit left.
// A number with more digits than positions shows "*" in every position. (7, "@@") is "07",
// (1000, "@@@") is "***". A negative number shows "*" in every position.
std::string FormatByPicture(int64_t number, std::string_view picture);

// UTF-8 to Windows-1252. The catalogue's texts are Latin letters with German umlauts; a
// character Windows-1252 cannot hold, and every byte of a malformed sequence, becomes '?'.
std::string Utf8To1252(std::string_view utf8);

// Windows-1252 to UTF-8 for printing. The five codes Windows-1252 leaves undefined become U+FFFD.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace korvelant::catalogue
