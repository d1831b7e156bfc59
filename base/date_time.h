// Dates and times in their stored forms (day numbers: days since 1 January 1600, that day being
// day 0; times: seconds since midnight), their texts by the pictures the module uses, and the
// completion of shortened date and time input.
//
// Date pictures are made of "dd", "mm", "yy" / "yyyy" and literal characters ("dd.mm.yyyy",
// "dd.mm.yy", "ddmmyy", "yymmdd", "yyyymmdd"); time pictures of "hh", "mm", "ss" and literal
// characters ("hh:mm", "hh:mm:ss", "hhmm"). All calendar work is done by <chrono>.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"

namespace korvelant {

inline constexpr int32_t kSecondsPerDay = 86400;
// Two-digit years below this become 20yy, the others 19yy, when a date text is read.
inline constexpr int kDefaultCenturyLimit = 50;

// Day numbers and calendar dates. DayNumberOf returns nullopt for a date that does not exist
// (31.02.) or lies outside the years 1600..9999.
std::optional<int32_t> DayNumberOf(int year, unsigned month, unsigned day);
int32_t DayNumberOf(std::chrono::sys_days day);
std::chrono::sys_days SysDaysOf(int32_t day_number);
std::chrono::year_month_day DateOf(int32_t day_number);

// The text of a day number by a date picture. A day number below 1 (not set) gives as many
// blanks as the picture is long. Years are written with the picture's year digits (the last two
// for "yy"). "dd.mm.yyyy" of 2009-03-12 is "12.03.2009".
std::string DateText(int32_t day_number, std::string_view picture);

// Reads a date text by a date picture (blanks and tabs around it are ignored). With literal
// characters in the picture, each number may have fewer digits than its picture part
// ("1.3.2009") and the year may have 2 digits where the picture has 4 (then it becomes 20yy
// below `century_limit`, else 19yy); without them the digits are taken by position. nullopt
// for a text that does not match or a date that does not exist.
std::optional<int32_t> ParseDateText(std::string_view text, std::string_view picture,
                                     int century_limit = kDefaultCenturyLimit);

// The text of a time of day by a time picture ("hh:mm:ss" of 34200 is "09:30:00"). A value
// outside 0..86399 (none, or damaged) gives as many blanks as the picture is long.
std::string TimeText(int32_t seconds, std::string_view picture);

// Reads a time text by a time picture; parts missing from the picture count 0. Hours 0..23,
// minutes and seconds 0..59; nullopt otherwise.
std::optional<int32_t> ParseTimeText(std::string_view text, std::string_view picture);

// Completes shortened date input so that it reads "dd.mm.yyyy": "13" gives "01.03.<year>",
// "1.3.09" gives "01.03.2009", "12399" gives "12.03.1999". The text is trimmed of blanks and
// tabs first; the rules go by its length and the place of its first "." and take the characters
// by position whatever they are; a text no rule fits (a single digit, a complete date) is
// returned trimmed. A two-digit year starting with '4' or lower gets the first two digits of
// `current_year`, the others "19".
std::string CompleteDate(std::string_view text, int current_year);
// The same with the current year of the installed clock's local date.
std::string CompleteDate(std::string_view text);

// Completes shortened time input so that it reads "hh:mm": "0930", "9:30", "9.30" and "930"
// give "09:30". The text is trimmed of blanks and tabs first; a text no rule fits is returned
// trimmed.
std::string CompleteTime(std::string_view text);

}  // namespace korvelant
