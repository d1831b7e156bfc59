#include "base/language.h"

#include <atomic>

namespace korvelant {
namespace {

std::atomic<int> g_language{kLanguageGerman};

}  // namespace

void SetInterfaceLanguage(int flag) {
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

ScopedInterfaceLanguage::ScopedInterfaceLanguage(int flag) : previous_(InterfaceLanguage()) {
  SetInterfaceLanguage(flag);
}

ScopedInterfaceLanguage::~ScopedInterfaceLanguage() {
  SetInterfaceLanguage(previous_);
}

}  // namespace korvelant
