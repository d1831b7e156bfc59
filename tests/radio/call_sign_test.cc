#include "radio/call_sign.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelant {
namespace {

struct SplitCase {
  const char* call;
  const char* base;
  const char* other;
};

TEST(SplitCall, BaseCallAndOtherPart) {
  const SplitCase cases[] = {
      {"DL1ABC", "DL1ABC", "DL1ABC"},  // no separator: both are the whole call
      {"dl1abc", "DL1ABC", "DL1ABC"},
      {"DL1ABC/P", "DL1ABC", "DL1ABC"},  // a suffix is dropped
      {"dl1abc/p", "DL1ABC", "DL1ABC"},
      {"DL1ABC/", "DL1ABC", "DL1ABC"},    // trailing separator removed
      {"DL1ABC//P", "DL1ABC", "DL1ABC"},  // doubled separator removed
      {"DL1ABC/MM", "DL1ABC", "DL1ABC"},
      {"DL1ABC/LGT", "DL1ABC", "DL1ABC"},
      {"DL1ABC P", "DL1ABC", "DL1ABC"},  // any non-alphanumeric character separates
      {"DL1ABC/QRP", "DL1ABC", ""},      // a word is dropped
      {"DL1ABC/100", "DL1ABC", ""},
      {"PA/DL1ABC", "DL1ABC", "PA"},
      {"/DL1ABC", "DL1ABC", ""},      // the leading separator stays: an empty first part
      {"DL/W1ABC/P", "W1ABC", "DL"},  // three parts: the third is ignored
      {"W1ABC/4", "W1ABC", "W4"},     // single-digit rule
      {"4/W1ABC", "W1ABC", "W4"},
      {"3DA0XY/4", "3DA0XY", "3DA4"},  // the digit looked for starts at the second character
      {"KH6/W1ABC", "W1ABC", "KH6"},
      {"W1ABC/KH6", "W1ABC", "KH6"},
      {"VQ9A/W1A", "W1A", "VQ9A"},           // the longer part is an entity prefix
      {"KH8S/W1A", "KH8S", "W1A"},           // KH8S is entity 515, past the 513 that count
      {"W1/OE", "W1", "OE"},                 // the longer-or-equal part is an entity prefix
      {"W1/4O", "4O", "W1"},                 // 4O is entity 514
      {"SV1ABC/A", "SV1ABC/A", "SV1ABC/A"},  // designator pairs stay whole
      {"FR5AB/T", "FR5AB/T", "FR5AB/T"},
      {"3D2AB/R", "3D2AB/R", "3D2AB/R"},
      {"GM3ABC/SH", "GM3ABC/SH", "GM3ABC/SH"},
      {"GM3ABC/S", "GM3ABC", "S"},
      {"JW1ABC/C", "JW1ABC", "C"},
      {"SV1ABC/A/P", "SV1ABC/A", "SV1ABC/A"},  // pair, then a suffix
      {"SV1ABC/A/QRP", "SV1ABC/A", ""},        // pair weighed against a word
      {"SV1ABC/A/5", "SV1ABC/A", "SV5"},
      {"DL/W1ABC/P/QRP", "W1ABC", "DL"},  // four parts: the fourth is ignored
      {"SV1ABC/A/P/M", "SV1ABC/A", "SV1ABC/A"},
      {"DL1ABC/\xE4", "DL1ABC", "DL1ABC"},  // "ä" upper-cases to "Ä", a separator
      {"", "", ""},
      {"///", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    EXPECT_EQ(BaseCall(c.call), c.base);
    EXPECT_EQ(OtherCallPart(c.call), c.other);
  }
}

// A part dropped as a word must never come out as an empty base call; otherwise every call of
// that shape would be a duplicate of every other.
TEST(SplitCall, NeverReturnsAnEmptyBaseCallForACallWithLetters) {
  EXPECT_EQ(BaseCall("ABC/DLDM"), "DLDM");
  EXPECT_EQ(BaseCall("XYZ/OKOM"), "OKOM");
  EXPECT_EQ(BaseCall("QRP/DL1ABC"), "DL1ABC");
}

TEST(SplitCall, ReportsTheFlagOfTheDroppedSuffix) {
  EXPECT_TRUE(SplitCall("DL1ABC/P").suffix_flag);
  EXPECT_TRUE(SplitCall("DL1ABC/M").suffix_flag);
  EXPECT_FALSE(SplitCall("DL1ABC/MM").suffix_flag);
  EXPECT_FALSE(SplitCall("DL1ABC/A").suffix_flag);
  EXPECT_TRUE(SplitCall("SV1ABC/A/LH").suffix_flag);
  EXPECT_FALSE(SplitCall("PA/DL1ABC").suffix_flag);
}

TEST(SplitCall, LongPartsAreWeighedByTheirFirstTwentyCharacters) {
  std::string call = "PA/" + std::string(300, 'B') + "1";
  std::string base = BaseCall(call);
  EXPECT_EQ(base, std::string(20, 'B'));
  // A suffix is dropped whatever the length of the call.
  EXPECT_EQ(BaseCall(std::string(300, 'K') + "/P"), std::string(300, 'K'));
}

TEST(CallTables, SuffixesAndDesignatorPairs) {
  int used = 0;
  for (const auto& s : CallSuffixTable()) used += s.suffix.empty() ? 0 : 1;
  EXPECT_EQ(used, 7);
  EXPECT_EQ(FindCallSuffix(""), nullptr);
  EXPECT_EQ(FindCallSuffix("QRP"), nullptr);
  ASSERT_NE(FindCallSuffix("LH"), nullptr);
  EXPECT_TRUE(FindCallSuffix("LH")->flag);

  EXPECT_TRUE(IsDesignatorPair("SV2XYZ", "A"));
  EXPECT_TRUE(IsDesignatorPair("3Y0", "P"));
  EXPECT_TRUE(IsDesignatorPair("ZK1ABC", "N"));
  EXPECT_TRUE(IsDesignatorPair("VQ9X", "D"));
  EXPECT_FALSE(IsDesignatorPair("SV2XYZ", "B"));
  EXPECT_FALSE(IsDesignatorPair("S", "A"));
  EXPECT_FALSE(IsDesignatorPair("3D", "C"));
  EXPECT_FALSE(IsDesignatorPair("GM3ABC", "S"));
}

}  // namespace
}  // namespace korvelant
