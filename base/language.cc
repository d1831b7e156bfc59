/*
 * Keeps the interface language in one process-wide atomic flag, starting at German; readers and
 * LanguageText consult it on every call, and ScopedInterfaceLanguage saves and restores it around
 * a scope.
 */
#include "base/language.h"

#include <atomic>

namespace korvelant {
namespace {

std::atomic<int> g_language{kLanguageGerman};

}  // namespace

void SetInterfaceLanguage(int flag) {
  // Values above German are clamped (5 becomes 1), while negative values are stored as given and
  // read as English.
  g_language.store(flag > kLanguageGerman ? kLanguageGerman : flag, std::memory_order_relaxed);
}

int InterfaceLanguage() {
  return g_language.load(std::memory_order_relaxed);
}

bool IsGermanInterface() {
  return InterfaceLanguage() == kLanguageGerman;
}

std::string LanguageText(std::string_view german, std::string_view english) {
  return std::string(IsGermanInterface() ? german : english);
}

int LanguageOfLocale(std::string_view locale_name) {
  // The language part ends at the territory, the code set or the modifier.
  const size_t end = locale_name.find_first_of("_-.@");
  // Without a separator, find gives npos and the whole name is the language part, so "C" is
  // English.
  const std::string_view language = locale_name.substr(0, end);
  const bool german = language.size() == 2 && (language[0] == 'd' || language[0] == 'D') &&
                      (language[1] == 'e' || language[1] == 'E');
  return german ? kLanguageGerman : kLanguageEnglish;
}

ScopedInterfaceLanguage::ScopedInterfaceLanguage(int flag) : previous_(InterfaceLanguage()) {
  SetInterfaceLanguage(flag);
}

ScopedInterfaceLanguage::~ScopedInterfaceLanguage() {
  SetInterfaceLanguage(previous_);
}

}  // namespace korvelant
