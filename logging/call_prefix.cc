#include "logging/call_prefix.h"

namespace korvelant {
namespace {

constexpr size_t kMaxPrefixLength = 6;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string CallOwnPrefix(std::string_view call) {
  if (call.empty()) return {};
  // The first character always belongs to the prefix, also when it is a digit (9A2X).
  size_t end = 1;
  bool seen_digit = false;
  while (end < call.size()) {
    bool digit = IsDigit(call[end]);
    if (seen_digit && !digit) break;
    seen_digit = seen_digit || digit;
    ++end;
  }
  if (end > kMaxPrefixLength) end = kMaxPrefixLength;
  return std::string(call.substr(0, end));
}

}  // namespace korvelant
