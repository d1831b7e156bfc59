#include "base/text.h"

#include <charconv>
#include <string>

namespace korvelant {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The 0-based index of the first non-digit in text[from, to), or `to`.
size_t FirstNonDigit(std::string_view text, size_t from, size_t to) {
  while (from < to && IsDigit(text[from])) ++from;
  return from;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

std::string PadCut(std::string_view text, int n) {
  if (n <= 0) return std::string();
  auto width = static_cast<size_t>(n);
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string PadLeft(std::string_view text, int n) {
  if (n <= 0 || text.size() >= static_cast<size_t>(n)) return std::string(text);
  std::string out(static_cast<size_t>(n) - text.size(), ' ');
  out.append(text);
  return out;
}

std::string FixedCharsToText(const char* chars, size_t n) {
  if (chars == nullptr || n == 0) return std::string();
  std::string out(chars, n);
  for (char& c : out) {
    if (c == '\0') c = ' ';
  }
  return std::string(TrimBlanks(out));
}

std::string CharToText(char c) {
  return c == '\0' ? std::string() : std::string(1, c);
}

std::string SlashZeros(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '0') c = '\xD8';
  }
  return out;
}

DecimalResult ParseDecimal(std::string_view text) {
  // Work on the trimmed text but report positions in the text as given.
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  if (b == e) return {};

  auto fail = [](size_t index) { return DecimalResult{0, static_cast<int>(index + 1)}; };

  bool negative = false;
  size_t start = b;
  if (text[start] == '+' || text[start] == '-') {
    negative = text[start] == '-';
    ++start;
  }
  size_t sep = text.substr(0, e).find(',', start);
  if (sep == std::string_view::npos) sep = text.substr(0, e).find('.', start);

  std::string number;  // the number in the form from_chars reads: digits[.digits]
  if (sep == std::string_view::npos) {
    size_t bad = FirstNonDigit(text, start, e);
    if (bad != e) return fail(bad);
    if (start == e) return fail(e);  // a sign without digits
    number.assign(text.substr(start, e - start));
  } else {
    size_t bad = FirstNonDigit(text, start, sep);
    if (bad != sep) return fail(bad);
    bad = FirstNonDigit(text, sep + 1, e);
    if (bad != e) return fail(bad);
    if (start == sep && sep + 1 == e) return fail(sep);  // a separator alone is no number
    // An empty integer or fraction part counts as 0.
    number = start == sep ? std::string("0") : std::string(text.substr(start, sep - start));
    if (sep + 1 < e) {
      number.push_back('.');
      number.append(text.substr(sep + 1, e - sep - 1));
    }
  }
  double value = 0;
  auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Only a number of more than 300 digits gets here; it is not a number a field can hold.
    return fail(start);
  }
  return {negative ? -value : value, 0};
}

double TextToReal(std::string_view text) {
  return ParseDecimal(text).value;
}

std::string NextKeyText(std::string_view text, int n) {
  std::string out = PadCut(text, n);
  for (size_t i = out.size(); i-- > 0;) {
    auto c = static_cast<unsigned char>(out[i]);
    if (c < static_cast<unsigned char>('z')) {
      out[i] = static_cast<char>(c + 1);
      return out;
    }
  }
  return std::string();
}

}  // namespace korvelant
