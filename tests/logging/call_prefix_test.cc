/*
 * Table test of CallOwnPrefix. The expected prefix is the first character plus everything through
 * the first run of digits after it, so a leading digit stays separate (9A2X gives 9A2). Anything
 * after a slash suffix is dropped, and the prefix is cut at six characters.
 */
#include "logging/call_prefix.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace korvelant {
namespace {

TEST(CallOwnPrefix, FirstCharacterThenUpToTheFirstRunOfDigits) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"DL1ABC", "DL1"},
      {"9A2X", "9A2"},
      {"DL10ABC", "DL10"},
      {"2E0ABC", "2E0"},
      {"S51A", "S51"},
      {"DA0HQ", "DA0"},
      {"4X4AB", "4X4"},
      {"DL1ABC/P", "DL1"},
      {"DL/PA1AB", "DL/PA1"},
      {"DLABCDEFG", "DLABCD"},
      {"DL123456789", "DL1234"},
      {"D", "D"},
      {"", ""},
  };
  for (const auto& [call, prefix] : cases) EXPECT_EQ(CallOwnPrefix(call), prefix) << call;
}

}  // namespace
}  // namespace korvelant
