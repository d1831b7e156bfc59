/*
 * Converts field values to the text a field shows and entered text back to values, choosing by
 * data type. Integer and real values go through FormatPicture or FormatRealPicture when a picture
 * is given, with surrounding blanks and tabs trimmed. The Store routines return 0 for text they
 * cannot read.
 */
#include "base/typed_value.h"

#include <cstdio>
#include <string>

#include "base/picture.h"
#include "base/text.h"

namespace korvelant {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool IsIntegerType(qveditdatatype t) {
  return t == dtInteger || t == dtWord || t == dtByte || t == dtLongint;
}

bool IsRealType(qveditdatatype t) {
  return t == dtReal || t == dtSingle || t == dtDouble || t == dtExtended;
}

std::string NormalisePictureMask(std::string_view mask) {
  std::string s(mask);
  for (char& c : s) {
    if (c == '9') c = '#';
  }
  return s;
}

std::string IntegerFieldText(int64_t value, std::string_view picture) {
  if (picture.empty()) return std::to_string(value);
  return std::string(Trim(FormatPicture(value, picture)));
}

std::string RealFieldText(double value, std::string_view picture, bool decimal_comma) {
  if (picture.empty()) {
    char buf[64];
    // With no picture, 15 significant digits: 2.5 gives "2.5", or "2,5" with a decimal comma; 1e20
    // gives "1e+20".
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string s(buf);
    if (decimal_comma) {
      for (char& c : s) {
        if (c == '.') c = ',';
      }
    }
    return s;
  }
  return std::string(Trim(FormatRealPicture(value, picture, decimal_comma)));
}

std::string CharFieldText(char c) {
  return c == 0 ? std::string() : std::string(1, c);
}

int64_t StoreIntegerText(std::string_view text, int64_t min, int64_t max) {
  std::string_view t = Trim(text);
  if (t.empty()) return 0;
  bool negative = false;
  if (t.front() == '+' || t.front() == '-') {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  // Eighteen digits at most, so v * 10 cannot overflow int64_t. A lone sign also gives 0.
  if (t.empty() || t.size() > 18) return 0;
  int64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  // A value outside [min, max] gives 0 and is not clamped: "-42" with min 0 gives 0.
  if (v < min || v > max) return 0;
  return v;
}

// Only blanks are skipped, not tabs; empty or all-blank text gives 0.
char StoreCharText(std::string_view text) {
  for (char c : text) {
    if (c != ' ') return c;
  }
  return 0;
}

double StoreRealText(std::string_view text) {
  std::string_view t = Trim(text);
  // One trailing comma is dropped: "12,5," becomes "12,5", which reads as 12.5 instead of failing
  // on the second comma.
  if (!t.empty() && t.back() == ',') t.remove_suffix(1);
  // ParseDecimal splits at the first comma (else the first point), reads both parts as whole
  // numbers, lets the sign apply to the whole value and gives 0 for anything else.
  return TextToReal(t);
}

}  // namespace korvelant
