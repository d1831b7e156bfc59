#include "base/picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace korvelant {
namespace {

bool IsIntegerDigitPosition(char c) {
  return c == '#' || c == '@' || c == '*';
}

// What a digit position shows where the number has no digit left.
char Fill(char position) {
  switch (position) {
    case '@':
      return '0';
    case '*':
      return '*';
    default:
      return ' ';
  }
}

constexpr std::string_view kNumberPartChars = "#@*$-+,.";

bool IsRealDigitPosition(char c) {
  return c == '#' || c == '@' || c == '*' || c == '$';
}

// The decimal digits of a non-negative value rounded to `decimals` places, halves away from zero.
// The value is first written with 15 significant digits, the precision a double holds for
// certain, so that 2.675 (stored as 2.67499999...) rounds as written, to 2.68.
void RoundedDecimal(double value, size_t decimals, std::string* int_digits,
                    std::string* frac_digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.14e", value);
  std::string_view t = text;
  size_t e = t.find('e');
  std::string digits;
  for (char c : t.substr(0, e)) {
    if (c != '.') digits.push_back(c);
  }
  long point = std::strtol(text + e + 1, nullptr, 10) + 1;  // digits before the decimal point
  if (point < 0) {
    digits.insert(0, static_cast<size_t>(-point), '0');
    point = 0;
  }
  if (static_cast<size_t>(point) > digits.size()) digits.resize(static_cast<size_t>(point), '0');
  size_t keep = static_cast<size_t>(point) + decimals;
  if (digits.size() < keep) digits.resize(keep, '0');
  bool round_up = digits.size() > keep && digits[keep] >= '5';
  digits.resize(keep);
  if (round_up) {
    size_t i = keep;
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(0, 1, '1');
      ++point;
    } else {
      ++digits[i - 1];
    }
  }
  *int_digits = digits.substr(0, static_cast<size_t>(point));
  *frac_digits = digits.substr(static_cast<size_t>(point));
  size_t nonzero = int_digits->find_first_not_of('0');
  int_digits->erase(0, nonzero == std::string::npos ? int_digits->size() : nonzero);
  if (int_digits->empty()) *int_digits = "0";
}

}  // namespace

std::string FormatPicture(int64_t number, std::string_view picture) {
  std::string out(picture);
  std::vector<size_t> positions;
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsIntegerDigitPosition(out[i])) positions.push_back(i);
  }
  const bool negative = number < 0;
  // The magnitude as unsigned, so that the most negative number has one too.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
  std::string digits = std::to_string(magnitude);
  size_t needed = digits.size() + (negative ? 1 : 0);
  if (needed > positions.size()) {
    for (size_t p : positions) out[p] = '*';
    return out;
  }
  // Fill from the right.
  size_t n = positions.size();
  for (size_t k = 0; k < n; ++k) {
    size_t p = positions[n - 1 - k];
    out[p] = k < digits.size() ? digits[digits.size() - 1 - k] : Fill(picture[p]);
  }
  if (negative) {
    // With a zero or star fill the sign leads the field ("-07"); with blanks it stands directly
    // before the digits ("  -7").
    char lead = picture[positions[0]];
    size_t p = (lead == '@' || lead == '*') ? positions[0] : positions[n - 1 - digits.size()];
    out[p] = '-';
  }
  return out;
}

std::string FormatRealPicture(double value, std::string_view picture, bool swap_separators) {
  size_t start = picture.find_first_of(kNumberPartChars);
  if (start == std::string_view::npos) return std::string(picture);
  size_t end = picture.find_first_not_of(kNumberPartChars, start);
  if (end == std::string_view::npos) end = picture.size();
  const std::string_view part = picture.substr(start, end - start);

  const size_t last_comma = part.rfind(',');
  const size_t last_dot = part.rfind('.');
  size_t point = std::string_view::npos;
  if (last_comma != std::string_view::npos) point = last_comma;
  if (last_dot != std::string_view::npos && (point == std::string_view::npos || last_dot > point)) {
    point = last_dot;
  }
  const size_t int_end = point == std::string_view::npos ? part.size() : point;

  std::vector<size_t> int_positions;
  std::vector<size_t> frac_positions;
  bool has_sign_position = false;
  bool has_currency = false;
  for (size_t i = 0; i < part.size(); ++i) {
    char c = part[i];
    if (IsRealDigitPosition(c)) (i < int_end ? int_positions : frac_positions).push_back(i);
    if (c == '+' || c == '-') has_sign_position = true;
    if (c == '$') has_currency = true;
  }

  std::string out(part);
  auto overflow = [&]() {
    for (size_t p : int_positions) out[p] = '*';
    for (size_t p : frac_positions) out[p] = '*';
  };

  // The rounded magnitude as digits before and after the point.
  std::string int_digits;
  std::string frac_digits;
  bool negative = false;
  bool fits = std::isfinite(value) && std::fabs(value) < 1e18;
  if (fits) {
    RoundedDecimal(std::fabs(value), frac_positions.size(), &int_digits, &frac_digits);
    bool all_zero = int_digits.find_first_not_of('0') == std::string::npos &&
                    frac_digits.find_first_not_of('0') == std::string::npos;
    negative = value < 0 && !all_zero;
    // A value below 1 keeps one "0" before the point, when there is a position for it.
    if (int_digits == "0" && int_positions.empty()) int_digits.clear();
    size_t floating = (has_currency ? 1 : 0) + (negative && !has_sign_position ? 1 : 0);
    fits = int_digits.size() + floating <= int_positions.size();
  }

  if (!fits) {
    overflow();
  } else {
    const size_t n = int_positions.size();
    for (size_t k = 0; k < n; ++k) {
      size_t p = int_positions[n - 1 - k];
      out[p] = k < int_digits.size() ? int_digits[int_digits.size() - 1 - k]
                                     : (part[p] == '$' ? ' ' : Fill(part[p]));
    }
    // Floating signs stand directly before the first digit: first the currency, then "-".
    size_t next = n - int_digits.size();  // positions left of the digits, counted from 0
    if (negative && !has_sign_position) out[int_positions[--next]] = '-';
    if (has_currency) out[int_positions[--next]] = '$';
    for (size_t k = 0; k < frac_positions.size(); ++k) {
      out[frac_positions[k]] = k < frac_digits.size() ? frac_digits[k] : '0';
    }
    // A group separator shows only with a digit on its left; else it takes the fill.
    const size_t first_digit = int_digits.empty() ? 0 : int_positions[n - int_digits.size()];
    for (size_t i = 0; i < int_end; ++i) {
      if (part[i] != ',' && part[i] != '.') continue;
      if (int_digits.empty() || i < first_digit) {
        char left = i > 0 ? out[i - 1] : ' ';
        out[i] = (left == '0' || left == '*') ? (left == '0' ? part[i] : '*') : ' ';
      }
    }
  }
  for (size_t i = 0; i < part.size(); ++i) {
    char c = part[i];
    if (c == '+') out[i] = negative ? '-' : '+';
    if (c == '-') out[i] = negative ? '-' : ' ';
  }
  if (swap_separators) {
    for (char& c : out) {
      if (c == ',') {
        c = '.';
      } else if (c == '.') {
        c = ',';
      }
    }
  }
  return std::string(picture.substr(0, start)) + out + std::string(picture.substr(end));
}

std::string DigitPicture(int n) {
  return n > 0 ? std::string(static_cast<size_t>(n), '#') : "";
}

}  // namespace korvelant
