// The suite's capitalisation of the names and QTHs of the stations worked. The logging window
// converts what is typed into the name and QTH fields by it before the QSO keeps them, so the
// log and the call-book hold them in one spelling however they were typed.
#pragma once

#include <string>
#include <string_view>

namespace korvelant {

enum class NameCase {
  kAsTyped,       // no conversion (no capitalisation setting is given)
  kUpper,         // "HANS"
  kLower,         // "hans"
  kCapitalFirst,  // lower case with a capital first letter: "Hans"
};

// `text` (Windows-1252) converted by `rule`. Letters are a..z and the umlauts ä, ö, ü with their
// capitals; every other byte stays as it is.
std::string ApplyNameCase(std::string_view text, NameCase rule);

}  // namespace korvelant
