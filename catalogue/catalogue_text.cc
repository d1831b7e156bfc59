/*
 * Converts between day numbers counted from 1 January 1600 and calendar dates or "dd.mm.yyyy"
 * texts, fills digit pictures with a number, and translates texts between UTF-8 and Windows-1252.
 * The date functions all pass through DateOf or DayNumberOf, so the 1600..9999 range holds in both
 * directions. The two text converters share kHighControls, reading it in opposite directions for
 * the codes 0x80..0x9F.
 */
#include "catalogue/catalogue_text.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace korvelant::catalogue {
namespace {

using std::chrono::day;
using std::chrono::days;
using std::chrono::month;
using std::chrono::sys_days;
using std::chrono::year;
using std::chrono::year_month_day;

// Day 0. DayNumberOf(1601, 1, 1) is 366 because 1600 is a leap year.
constexpr sys_days kDayZero = sys_days{year{1600} / 1 / 1};
// This upper bound keeps every formatted year at four digits.
constexpr sys_days kLastDay = sys_days{year{9999} / 12 / 31};

// Negative numbers and numbers past kLastDay give nullopt; DateText and YearOf rely on this check
// alone.
std::optional<year_month_day> DateOf(int32_t day_number) {
  if (day_number < 0) return std::nullopt;
  sys_days d = kDayZero + days{day_number};
  if (d > kLastDay) return std::nullopt;
  return year_month_day{d};
}

// Unicode code points of Windows-1252 0x80..0x9F; 0 marks the five undefined codes.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Encodes one code point as one to three UTF-8 bytes; the callers here pass at most 0xFFFD, so no
// four-byte form is needed. Example: 0xE4 gives 0xC3 (0xC0 | 3), then 0xA4 (0x80 | 0x24).
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char CodePointTo1252(char32_t cp) {
  // ASCII and 0xA0..0xFF have the same number in both encodings, so they pass through unchanged.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  // Index i of kHighControls stands for the byte 0x80 + i; the zero entries are skipped.
  for (size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == cp) return static_cast<char>(0x80 + i);
  }
  // Code points outside the table end here, including every character decoded from a four-byte
  // sequence.
  return '?';
}

}  // namespace

std::optional<int32_t> DayNumberOf(int y, int m, int d) {
  // This coarse check keeps the unsigned casts in range; a day such as 31 in a 30-day month passes
  // it and is then rejected by ok().
  if (y < 1600 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  if (!ymd.ok()) return std::nullopt;
  // The distance from day 0, so 2 January 1600 gives 1.
  return static_cast<int32_t>((sys_days{ymd} - kDayZero).count());
}

std::optional<std::string> DateText(int32_t day_number) {
  auto ymd = DateOf(day_number);
  if (!ymd) return std::nullopt;
  char buf[16];
  // The fixed widths and the 9999 bound keep the text at ten characters plus NUL, well inside buf.
  std::snprintf(buf, sizeof buf, "%02u.%02u.%04d", static_cast<unsigned>(ymd->day()),
                static_cast<unsigned>(ymd->month()), static_cast<int>(ymd->year()));
  return std::string(buf);
}

std::optional<int> YearOf(int32_t day_number) {
  auto ymd = DateOf(day_number);
  if (!ymd) return std::nullopt;
  return static_cast<int>(ymd->year());
}

std::optional<int32_t> ParseDateText(std::string_view text) {
  // Length and both dots are checked before any digit is read, so the lambda never indexes past
  // the text.
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
  auto number = [&](size_t from, size_t count) -> int {
    int v = 0;
    for (size_t i = from; i < from + count; ++i) {
      // A non-digit returns -1, which the check below turns into nullopt.
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  int d = number(0, 2), m = number(3, 2), y = number(6, 4);
  if (d < 0 || m < 0 || y < 0) return std::nullopt;
  return DayNumberOf(y, m, d);
}

std::string FormatByPicture(int64_t number, std::string_view picture) {
  std::string out(picture);
  // Negative numbers are rejected before to_string, so a minus sign never lands in the picture.
  if (number < 0) return std::string(picture.size(), '*');
  std::string digits = std::to_string(number);
  if (digits.size() > picture.size()) return std::string(picture.size(), '*');
  size_t shown = 0;
  // Walks the picture from the right. Each position takes the next digit from the end; once the
  // digits run out, '@' gives '0' and any other character gives a blank. Example: (7, "#@#") gives
  // " 07".
  for (size_t i = out.size(); i-- > 0;) {
    if (shown < digits.size()) {
      out[i] = digits[digits.size() - 1 - shown];
      ++shown;
    } else {
      out[i] = picture[i] == '@' ? '0' : ' ';
    }
  }
  return out;
}

std::string Utf8To1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte decides the sequence length; a continuation byte or an invalid lead byte gives
    // 0.
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool ok = len != 0 && i + len <= s.size();
    // For len 0 this value is never used, because ok is already false.
    char32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; ok && k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // A bad sequence consumes only its first byte. Each following byte is then examined on its
    // own, so stray continuation bytes each become '?'.
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    out += CodePointTo1252(cp);
    i += len;
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else if (c < 0xA0) {
      // c - 0x80 lies in 0..31 here, which is exactly the table's index range.
      char32_t cp = kHighControls[c - 0x80];
      AppendUtf8(out, cp == 0 ? 0xFFFD : cp);
    } else {
      // 0xA0..0xFF map to the same code point, encoded as two bytes.
      AppendUtf8(out, c);
    }
  }
  return out;
}

}  // namespace korvelant::catalogue
