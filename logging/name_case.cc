/*
 * Converts typed names and QTHs byte by byte in Windows-1252. Lower-casing maps A..Z and the three
 * umlaut capitals, upper-casing uses UpperCase1252, and the capital-first rule lowers everything,
 * then raises the first byte that UpperChar1252 changes.
 */
#include "logging/name_case.h"

#include "base/code_page.h"

namespace korvelant {
namespace {

char LowerChar1252(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  switch (c) {
    case kUpperAUmlaut:
      return kLowerAUmlaut;
    case kUpperOUmlaut:
      return kLowerOUmlaut;
    case kUpperUUmlaut:
      return kLowerUUmlaut;
    default:
      return c;
  }
}

}  // namespace

std::string ApplyNameCase(std::string_view text, NameCase rule) {
  std::string out(text);
  switch (rule) {
    case NameCase::kAsTyped:
      break;
    case NameCase::kUpper:
      out = UpperCase1252(text);
      break;
    case NameCase::kLower:
      for (char& c : out) c = LowerChar1252(c);
      break;
    case NameCase::kCapitalFirst:
      for (char& c : out) c = LowerChar1252(c);
      // The first letter, not the first byte: " hans" becomes " Hans".
      for (char& c : out) {
        // After the lowering pass letters are lower case, so the first byte UpperChar1252 changes
        // is the first letter; blanks and digits before it stay.
        const char upper = UpperChar1252(c);
        if (upper != c) {
          c = upper;
          break;
        }
      }
      break;
  }
  return out;
}

}  // namespace korvelant
