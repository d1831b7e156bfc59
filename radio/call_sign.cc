#include "radio/call_sign.h"

#include <vector>

#include "base/code_page.h"
#include "radio/dxcc_entity.h"
#include "base/text.h"

namespace korvelant {
namespace {

// The longest part that takes part in weighing.
constexpr size_t kWeighedPartMax = 20;

constexpr std::array<CallSuffix, kCallSuffixCapacity> kSuffixes = {{
    {"A", false},
    {"AM", false},
    {"M", true},
    {"MM", false},
    {"P", true},
    {"LH", true},
    {"LGT", true},
}};

struct DesignatorPair {
  std::string_view first_begins;  // the leading characters of the first part
  std::initializer_list<std::string_view> seconds;
};

const DesignatorPair kPairs[] = {
    {"SV", {"A"}},
    {"JW", {"B", "S"}},
    {"3Y", {"B", "P"}},
    {"FR", {"B", "E", "G", "J", "T"}},
    {"FO", {"A", "C", "F", "M"}},
    {"3D2", {"C", "R"}},
    {"VQ9", {"A", "D", "F"}},
    {"ZK1", {"N", "S"}},
    {"GM", {"SH", "SC"}},
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsSeparator(char c) {
  return !IsDigit(c) && !IsLetter(c);
}

// Ends in three or more letters, or in three or more digits ("QRP", "100").
bool LooksLikeWord(std::string_view part) {
  size_t letters = 0;
  while (letters < part.size() && IsLetter(part[part.size() - 1 - letters])) ++letters;
  if (letters >= 3) return true;
  if (letters > 0) return false;
  size_t digits = 0;
  while (digits < part.size() && IsDigit(part[part.size() - 1 - digits])) ++digits;
  return digits >= 3;
}

// One of the entity prefixes that marks a part as the designator rather than the home call.
bool IsEntityPrefix(std::string_view part) {
  if (part.empty()) return false;
  for (int n = 1; n <= kDxccEntitiesForCallSplitting; ++n) {
    if (DxccEntityPrefix(n) == part) return true;
  }
  return false;
}

// When `digit_part` is one digit d and `other` has a digit at or after its second character,
// `digit_part` becomes the characters of `other` before that digit followed by d.
void ApplySingleDigit(std::string& digit_part, const std::string& other) {
  if (digit_part.size() != 1 || !IsDigit(digit_part[0])) return;
  for (size_t i = 1; i < other.size(); ++i) {
    if (IsDigit(other[i])) {
      digit_part = other.substr(0, i) + digit_part;
      return;
    }
  }
}

std::string PrepareWeighed(std::string_view part) {
  return std::string(TrimBlanks(part).substr(0, kWeighedPartMax));
}

CallParts Weigh(std::string_view first, std::string_view second) {
  std::string x = PrepareWeighed(first);
  std::string y = PrepareWeighed(second);
  if (x.empty()) return {y, std::string(), false};
  if (y.empty()) return {x, std::string(), false};

  CallParts parts;
  if (y.size() < x.size()) {
    if (LooksLikeWord(y)) y.clear();
    ApplySingleDigit(x, y);
    ApplySingleDigit(y, x);
    if (IsEntityPrefix(x)) {
      parts = {y, x, false};
    } else {
      parts = {x, y, false};
    }
  } else {
    if (LooksLikeWord(x)) x.clear();
    ApplySingleDigit(x, y);
    ApplySingleDigit(y, x);
    if (IsEntityPrefix(y)) {
      parts = {x, y, false};
    } else {
      parts = {y, x, false};
    }
  }
  // A part dropped as a word must not become the home call: an empty base call would make
  // every such call a duplicate of every other.
  if (parts.home.empty()) std::swap(parts.home, parts.other);
  return parts;
}

}  // namespace

const std::array<CallSuffix, kCallSuffixCapacity>& CallSuffixTable() {
  return kSuffixes;
}

const CallSuffix* FindCallSuffix(std::string_view part) {
  if (part.empty()) return nullptr;
  for (const auto& s : kSuffixes) {
    if (!s.suffix.empty() && s.suffix == part) return &s;
  }
  return nullptr;
}

bool IsDesignatorPair(std::string_view first, std::string_view second) {
  for (const auto& pair : kPairs) {
    if (!first.starts_with(pair.first_begins)) continue;
    for (auto s : pair.seconds) {
      if (s == second) return true;
    }
  }
  return false;
}

CallParts SplitCall(std::string_view call) {
  std::string upper = UpperCase1252(call);
  // Drop every separator that ends the call or is followed by another separator; what is left
  // is single separators between parts, and perhaps one at the start.
  std::string s;
  s.reserve(upper.size());
  bool has_separator = false;
  for (size_t i = 0; i < upper.size(); ++i) {
    if (IsSeparator(upper[i])) {
      if (i + 1 == upper.size() || IsSeparator(upper[i + 1])) continue;
      has_separator = true;
    }
    s.push_back(upper[i]);
  }
  if (!has_separator) return {s, s, false};

  std::vector<std::string> parts;
  size_t begin = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || IsSeparator(s[i])) {
      parts.push_back(s.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  // Parts after the third do not take part (see the header).
  const std::string& p1 = parts[0];
  const std::string& p2 = parts[1];
  if (IsDesignatorPair(p1, p2)) {
    std::string joined = p1 + "/" + p2;
    if (parts.size() == 2) return {joined, joined, false};
    if (const CallSuffix* suffix = FindCallSuffix(TrimBlanks(parts[2]))) {
      return {joined, joined, suffix->flag};
    }
    return Weigh(joined, parts[2]);
  }
  if (parts.size() == 2) {
    if (const CallSuffix* suffix = FindCallSuffix(TrimBlanks(p2))) {
      return {p1, p1, suffix->flag};
    }
  }
  return Weigh(p1, p2);
}

std::string BaseCall(std::string_view call) {
  return SplitCall(call).home;
}

std::string OtherCallPart(std::string_view call) {
  return SplitCall(call).other;
}

}  // namespace korvelant
