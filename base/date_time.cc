/*
 * Writes and reads date and time texts by picture and expands shortened input. SplitPicture turns
 * a picture into field runs and literals. DateText and TimeText format each run; ParseDateText and
 * ParseTimeText feed the runs to ReadByPicture, which fills one FieldValue slot per letter, and
 * then range-check the values. Day numbers count from kDayZero and are converted through <chrono>.
 * CompleteDate and CompleteTime go by length and position only and do not validate.
 */
#include "base/date_time.h"

#include <cstdio>
#include <vector>

#include "base/text.h"

namespace korvelant {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

constexpr sys_days kDayZero = sys_days{std::chrono::year{1600} / std::chrono::January / 1};
constexpr int kFirstYear = 1600;
constexpr int kLastYear = 9999;
// The last day whose date the texts can show (31 December 9999); beyond it a day number is
// damaged, and <chrono> years would overflow on the way.
const int32_t kLastDay = static_cast<int32_t>(
    (sys_days{std::chrono::year{kLastYear} / std::chrono::December / 31} - kDayZero).count());

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A picture split into runs: a run of one of the field letters, or one literal character.
struct PictureRun {
  char field;  // the field letter (lower case), or 0 for a literal
  char literal;
  int width;
};

// A letter of `fields`, in either case, starts a run that lasts while the very same character
// repeats, so "Dd" is two runs of width 1. Every other character is a literal run of width 1.
// "dd.mm.yyyy" gives d2, '.', m2, '.', y4.
std::vector<PictureRun> SplitPicture(std::string_view picture, std::string_view fields) {
  std::vector<PictureRun> runs;
  for (size_t i = 0; i < picture.size();) {
    char c = picture[i];
    char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (fields.find(lower) == std::string_view::npos) {
      runs.push_back({0, c, 1});
      ++i;
      continue;
    }
    size_t j = i;
    while (j < picture.size() && (picture[j] == c)) ++j;
    runs.push_back({lower, 0, static_cast<int>(j - i)});
    i = j;
  }
  return runs;
}

// `value` with at least `width` digits, zero-filled.
std::string Digits(long long value, int width) {
  char text[32];
  // The * takes the width from the arguments; a value with more digits than the width is written
  // in full.
  std::snprintf(text, sizeof text, "%0*lld", width, value);
  return text;
}

// Reads the numbers of `text` by the runs: with literals in the picture, a number has 1 up to
// `max_digits` digits (the year 1 to 4); without them it has exactly the run's width. Stores
// each value with its digit count; false when the text does not fit the picture.
struct FieldValue {
  long long value = -1;
  int digits = 0;
};

// `values` comes in unset (digits 0) and is indexed by field letter minus 'a'. The digit count
// later tells whether a field was read at all.
bool ReadByPicture(std::string_view text, const std::vector<PictureRun>& runs,
                   FieldValue values[26]) {
  bool has_literals = false;
  for (const auto& r : runs) has_literals |= r.field == 0;
  size_t pos = 0;
  for (const auto& r : runs) {
    if (r.field == 0) {
      if (pos >= text.size() || text[pos] != r.literal) return false;
      ++pos;
      continue;
    }
    // With literals, the next literal ends a field, so it may run to 2 digits and the year to 4.
    // Without them the widths alone split "120309" by "ddmmyy" into 12, 03 and 09.
    size_t max = has_literals ? (r.field == 'y' ? 4 : 2) : static_cast<size_t>(r.width);
    size_t begin = pos;
    while (pos < text.size() && pos - begin < max && IsDigit(text[pos])) ++pos;
    size_t n = pos - begin;
    if (n == 0 || (!has_literals && n != max)) return false;
    long long v = 0;
    for (size_t k = begin; k < pos; ++k) v = v * 10 + (text[k] - '0');
    FieldValue& slot = values[r.field - 'a'];
    if (slot.digits != 0) return false;  // a field twice in one picture
    slot = {v, static_cast<int>(n)};
  }
  // Characters left after the last run make the text not match.
  return pos == text.size();
}

}  // namespace

std::optional<int32_t> DayNumberOf(int year, unsigned month, unsigned day) {
  if (year < kFirstYear || year > kLastYear) return std::nullopt;
  // chrono's month and day hold one byte: range-check before they could wrap (month 257).
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  year_month_day ymd{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // ok() rejects days past the month's end, such as 29 February of a year that is not a leap year.
  if (!ymd.ok()) return std::nullopt;
  return DayNumberOf(sys_days{ymd});
}

int32_t DayNumberOf(sys_days day) {
  return static_cast<int32_t>((day - kDayZero).count());
}

sys_days SysDaysOf(int32_t day_number) {
  return kDayZero + days{day_number};
}

year_month_day DateOf(int32_t day_number) {
  return year_month_day{SysDaysOf(day_number)};
}

std::string DateText(int32_t day_number, std::string_view picture) {
  // Day 0 also counts as not set, so 1 January 1600 itself prints as blanks. The number of blanks
  // is the picture's length.
  if (day_number < 1 || day_number > kLastDay) return std::string(picture.size(), ' ');
  year_month_day ymd = DateOf(day_number);
  std::string out;
  for (const auto& r : SplitPicture(picture, "dmy")) {
    switch (r.field) {
      case 'd':
        out += Digits(static_cast<unsigned>(ymd.day()), r.width);
        break;
      case 'm':
        out += Digits(static_cast<unsigned>(ymd.month()), r.width);
        break;
      case 'y': {
        // The year's last `width` digits ("yy" of 2009 is "09").
        long long modulus = 1;
        // The cap of 9 digits keeps modulus within long long. "yy" of 2009 takes 2009 % 100 = 9,
        // padded to "09".
        for (int i = 0; i < r.width && i < 9; ++i) modulus *= 10;
        out += Digits(static_cast<int>(ymd.year()) % modulus, r.width);
        break;
      }
      default:
        out.push_back(r.literal);
    }
  }
  return out;
}

std::optional<int32_t> ParseDateText(std::string_view text, std::string_view picture,
                                     int century_limit) {
  FieldValue values[26];
  if (!ReadByPicture(TrimBlanks(text), SplitPicture(picture, "dmy"), values)) return std::nullopt;
  const FieldValue& d = values['d' - 'a'];
  const FieldValue& m = values['m' - 'a'];
  const FieldValue& y = values['y' - 'a'];
  // A three-digit year is refused, and so is a picture or text without a year.
  if (y.digits == 0 || y.digits == 3) return std::nullopt;
  long long year = y.value;
  // With century_limit 50, "yy" 49 becomes 2049 and 50 becomes 1950; four-digit years are kept as
  // written.
  if (y.digits <= 2) year += year < century_limit ? 2000 : 1900;
  // A picture without month or day fields gives 1 for them.
  long long month = m.digits != 0 ? m.value : 1;
  long long day = d.digits != 0 ? d.value : 1;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return DayNumberOf(static_cast<int>(year), static_cast<unsigned>(month),
                     static_cast<unsigned>(day));
}

std::string TimeText(int32_t seconds, std::string_view picture) {
  if (seconds < 0 || seconds >= kSecondsPerDay) return std::string(picture.size(), ' ');
  std::string out;
  for (const auto& r : SplitPicture(picture, "hms")) {
    switch (r.field) {
      case 'h':
        out += Digits(seconds / 3600, r.width);
        break;
      case 'm':
        out += Digits(seconds / 60 % 60, r.width);
        break;
      case 's':
        out += Digits(seconds % 60, r.width);
        break;
      default:
        out.push_back(r.literal);
    }
  }
  return out;
}

std::optional<int32_t> ParseTimeText(std::string_view text, std::string_view picture) {
  FieldValue values[26];
  if (!ReadByPicture(TrimBlanks(text), SplitPicture(picture, "hms"), values)) return std::nullopt;
  long long h = values['h' - 'a'].digits != 0 ? values['h' - 'a'].value : 0;
  long long m = values['m' - 'a'].digits != 0 ? values['m' - 'a'].value : 0;
  long long s = values['s' - 'a'].digits != 0 ? values['s' - 'a'].value : 0;
  if (h > 23 || m > 59 || s > 59) return std::nullopt;
  return static_cast<int32_t>(h * 3600 + m * 60 + s);
}

std::string CompleteDate(std::string_view text, int current_year) {
  std::string_view t = TrimBlanks(text);
  const size_t length = t.size();
  auto T = [&](size_t i) { return std::string(1, t[i - 1]); };  // i-th character, 1-based
  auto Ts = [&](size_t from, size_t to) { return std::string(t.substr(from - 1, to - from + 1)); };
  // The year is clamped to 0..9999 so that Digits always yields four characters and century takes
  // its first two.
  if (current_year < 0) current_year = 0;
  if (current_year > kLastYear) current_year = kLastYear;
  const std::string year = Digits(current_year, 4);
  const std::string century = year.substr(0, 2);
  // The century of a two-digit year by its first character: "0".."4" (and anything sorting
  // before "4") is this century, the rest the 1900s.
  auto P = [&](size_t i) {
    // This compares the byte, so any character up to '4' takes the current century. "12399" has
    // '9' at position 4, so it becomes 1999.
    return static_cast<unsigned char>(t[i - 1]) <= '4' ? century : std::string("19");
  };
  const size_t dot = t.find('.');
  const bool has_dot = dot != std::string_view::npos;
  // dot_pos is the first dot's 1-based place, or 0 without a dot, matching the 1-based rules
  // below.
  const size_t dot_pos = has_dot ? dot + 1 : 0;

  switch (length) {
    case 2:
      // Length 2 is read as a one-digit day and month: "13" gives "01.03." plus the year.
      return "0" + T(1) + ".0" + T(2) + "." + year;
    case 3:
      if (has_dot) return "0" + T(1) + ".0" + T(3) + "." + year;
      return Ts(1, 2) + ".0" + T(3) + "." + year;
    case 4:
      if (!has_dot) return Ts(1, 2) + "." + Ts(3, 4) + "." + year;
      if (dot_pos == 2) return "0" + T(1) + "." + Ts(3, 4) + "." + year;
      return Ts(1, 2) + ".0" + T(4) + "." + year;
    case 5:
      if (!has_dot) return Ts(1, 2) + ".0" + T(3) + "." + P(4) + Ts(4, 5);
      return std::string(t) + "." + year;
    case 6:
      if (dot_pos == 3) return std::string(t) + year;
      // For "1.3.09" this builds "0" + "1." + "0" + "3." + "20" + "09" = "01.03.2009".
      if (dot_pos == 2) return "0" + Ts(1, 2) + "0" + Ts(3, 4) + P(5) + Ts(5, 6);
      return Ts(1, 2) + "." + Ts(3, 4) + "." + P(5) + Ts(5, 6);
    case 7:
      if (dot_pos == 3) return Ts(1, 3) + "0" + Ts(4, 5) + P(6) + Ts(6, 7);
      if (dot_pos == 2) return "0" + Ts(1, 5) + P(6) + Ts(6, 7);
      return std::string(t);
    case 8:
      if (!has_dot) return Ts(1, 2) + "." + Ts(3, 4) + "." + Ts(5, 8);
      // Length 8 with a dot is taken as "dd.mm.yy" and gets the century before its last two
      // characters.
      return Ts(1, 6) + P(7) + Ts(7, 8);
    default:
      return std::string(t);
  }
}

std::string CompleteDate(std::string_view text) {
  return CompleteDate(text, CurrentClock().CurrentYear());
}

std::string CompleteTime(std::string_view text) {
  std::string_view t = TrimBlanks(text);
  auto Ts = [&](size_t from, size_t to) { return std::string(t.substr(from - 1, to - from + 1)); };
  if (t.size() == 4) {
    // A four-character text with a separator, such as "9:30" or "9.30", has a one-digit hour, and
    // the separator becomes ':'.
    if (t.find_first_of(":.") != std::string_view::npos) return "0" + Ts(1, 1) + ":" + Ts(3, 4);
    return Ts(1, 2) + ":" + Ts(3, 4);
  }
  if (t.size() == 3 && t.find(':') == std::string_view::npos) {
    return "0" + Ts(1, 1) + ":" + Ts(2, 3);
  }
  return std::string(t);
}

}  // namespace korvelant
