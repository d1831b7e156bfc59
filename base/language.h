// The interface language: one process-wide flag, taken from the suite settings at start-up
// (1 = German, anything else English), and the choice between the German and the English form
// of a text. Callers choose message texts with LanguageText before they show them.
#pragma once

#include <string>
#include <string_view>

namespace korvelant {

inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageGerman = 1;

// Sets the flag. As when the suite settings are loaded, a value above 1 is taken as 1.
// Until it is set the flag is 1 (German), the suite's own language.
void SetInterfaceLanguage(int flag);
int InterfaceLanguage();
bool IsGermanInterface();

// The German text when the interface-language flag is 1, otherwise the English text.
std::string LanguageText(std::string_view german, std::string_view english);

// The interface language a locale name asks for ("de_DE.UTF-8", "de-AT", "en_GB", "C"): German
// when its language part is "de" (in any case), English for every other name, the empty one
// included.
int LanguageOfLocale(std::string_view locale_name);

// Sets the flag for a scope and restores the previous value (tests, command-line tools).
class ScopedInterfaceLanguage {
 public:
  explicit ScopedInterfaceLanguage(int flag);
  ~ScopedInterfaceLanguage();
  ScopedInterfaceLanguage(const ScopedInterfaceLanguage&) = delete;
  ScopedInterfaceLanguage& operator=(const ScopedInterfaceLanguage&) = delete;

 private:
  int previous_;
};

}  // namespace korvelant
