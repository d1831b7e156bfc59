// Splitting a call sign written with designators ("PA/DL1ABC", "DL1ABC/P", "W1ABC/4") into its
// home call (the base call that duplicate checks, call checks, call-book look-ups and the QSO
// file keys use) and the other part (the designator that goes with it).
//
// The splitting rules:
//  - The call is upper-cased (a..z and ä, ö, ü). Every character other than 0-9 and A-Z is a
//    separator (normally "/"). Separators at the end and doubled ones are removed one at a
//    time ("DL1ABC/" -> "DL1ABC", "DL1ABC//P" -> "DL1ABC/P"); a leading one stays.
//  - Without a separator both parts are the whole (upper-cased) call.
//  - Two parts P1/P2: a designator pair stays whole ("SV1ABC/A"); a suffix from the suffix table
//    is dropped ("DL1ABC/P" -> "DL1ABC", and the other part is then "DL1ABC" too); otherwise the
//    two parts are weighed.
//  - Three parts: when P1/P2 are a designator pair, a suffix P3 is dropped, else "P1/P2" is
//    weighed against P3. Otherwise P1 is weighed against P2 and P3 is ignored.
//  - Four or more parts: handled like three parts; parts after the third are ignored
//    ("SV1ABC/A/P/QRP" -> "SV1ABC/A", "DL/W1ABC/P/M" -> "W1ABC").
//  - Weighing X (first) against Y (second), both trimmed and cut to 20 characters: an empty
//    part loses. A part "looks like a word" when it ends in three or more letters, or ends in
//    three or more digits (QRP, 100). When Y is shorter than X, Y is dropped when it looks like
//    a word; the home part is X, unless X is one of the first 513 prefixes of the DXCC entity
//    table, then it is Y. When Y is at least as long as X, X is dropped when it looks like a
//    word; the home part is Y, unless Y is one of those prefixes, then it is X. A part that was
//    dropped never becomes the home part while the other part is not empty.
//  - Single-digit rule (after the dropping): when one part is one digit d and the other part
//    has a digit at or after its second character, the one-digit part becomes the other part's
//    characters before that digit followed by d ("W1ABC/4": other part "W4").
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace korvelant {

// One entry of the suffix table: a suffix dropped from a call, with its flag.
struct CallSuffix {
  std::string_view suffix;  // empty in unused entries
  bool flag;
};

inline constexpr size_t kCallSuffixCapacity = 16;

// "A", "AM", "M" (flag), "MM", "P" (flag), "LH" (flag), "LGT" (flag), then 9 empty entries.
const std::array<CallSuffix, kCallSuffixCapacity>& CallSuffixTable();

// The suffix table entry equal to `part`, or nullptr.
const CallSuffix* FindCallSuffix(std::string_view part);

// True when `first` and `second` (the first two parts of a call) form a designator pair that
// stays whole: "SV"+"A", "JW"+"B"/"S", "3Y"+"B"/"P", "FR"+"B"/"E"/"G"/"J"/"T",
// "FO"+"A"/"C"/"F"/"M", "3D2"+"C"/"R", "VQ9"+"A"/"D"/"F", "ZK1"+"N"/"S", "GM"+"SH"/"SC" (the
// leading characters of the first part, the whole second part).
bool IsDesignatorPair(std::string_view first, std::string_view second);

struct CallParts {
  std::string home;   // what BaseCall returns
  std::string other;  // what OtherCallPart returns
  // The flag of the suffix that was dropped (false when none was dropped).
  bool suffix_flag = false;
};

CallParts SplitCall(std::string_view call);

// The home call of a call sign: "PA/DL1ABC" and "DL1ABC/P" give "DL1ABC", "DL/W1ABC/P" gives
// "W1ABC", "SV1ABC/A" stays, "/DL1ABC" gives "DL1ABC".
std::string BaseCall(std::string_view call);

// The designator that goes with the home call: "PA" for "PA/DL1ABC", "W4" for "W1ABC/4"; the
// whole call when there is no separator or a suffix was dropped; empty when the other part
// was dropped as a word ("DL1ABC/QRP").
std::string OtherCallPart(std::string_view call);

}  // namespace korvelant
