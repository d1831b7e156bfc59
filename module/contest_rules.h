// Where the rules of each contest type are found: an RTF document in the data directory, or the
// organiser's web page.
#pragma once

#include <string>
#include <string_view>

namespace korvelant {

struct RulesSource {
  bool web = false;
  std::string document;  // the RTF file name when !web
  std::string address;   // the web page when web
};

// The rules of contest type `code`. For 'j' the web page depends on the answer to "English?"
// (`english`). A code without an entry shows "MVPR.RTF".
RulesSource RulesFor(char code, bool english = false);

// Whether the rules of `code` are a web page whose language must be asked first.
bool RulesAskLanguage(char code);

// A web page or address as the shell gets it: every "Ø" becomes "0"; a text with "@" that does
// not contain "MAILTO" (in any case) gets "mailto:" in front.
std::string WebTarget(std::string_view text);

}  // namespace korvelant
