// The built-in DXCC entity table and the DXCC entity number of a prefix.
//
// The number of a prefix comes from a few special prefixes, then the built-in table, and last
// from the suite's prefix data. The prefix data live in the storage layer, which this library
// does not know: the prefix layer installs a DxccPrefixData lookup (InstallDxccPrefixData),
// and DxccNumberOf consults it for the final step. Without one installed that step finds
// nothing.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace korvelant {

inline constexpr int kDxccEntityCount = 516;
// Only the first 513 entries take part in weighing the parts of a call (call_sign.h).
inline constexpr int kDxccEntitiesForCallSplitting = 513;
inline constexpr size_t kDxccPrefixWidth = 5;

// Entry n (1..516) is the prefix of DXCC entity number n, blank-filled to 5 characters; 120
// numbers have no entry and hold five blanks. Index 0 is unused (five blanks).
const std::array<std::string_view, kDxccEntityCount + 1>& DxccEntityTable();

// The prefix of entity n without blanks; empty for numbers without an entry and out of range.
std::string_view DxccEntityPrefix(int n);

// The suite's prefix data, as far as the entity number of a prefix is concerned.
class DxccPrefixData {
 public:
  virtual ~DxccPrefixData() = default;
  // The entity number recorded for exactly this prefix (already stripped of blanks), looked up
  // in the exception files first and then the prefix file; nullopt when none records it.
  virtual std::optional<int> EntityNumberOf(std::string_view prefix) = 0;
};

// Installs the prefix data lookup used by DxccNumberOf (nullptr removes it) and returns the
// previous one. The caller keeps ownership and keeps the object alive while it is installed.
DxccPrefixData* InstallDxccPrefixData(DxccPrefixData* data);
DxccPrefixData* InstalledDxccPrefixData();

// The DXCC entity number of a prefix as text, or the empty text:
//  1. the prefix is stripped of blanks and tabs; an empty prefix gives "";
//  2. special prefixes give fixed numbers ("3D2C" 489, "3D2R" 460, "3Y0" 199, "3Y5" 24,
//     "CE0A" 47, "KC6" 22, "PY0P" 253, "R1F" 61, "R1M" 151, "RA1346" 54, "RA890" 15, "FO0" 36,
//     "XX" 152, "VR6" 172, "FO" 175, "IS" 225, "ZB" 233, "ZC" 283);
//  3. otherwise the first entry of DxccEntityTable equal to the prefix gives its number
//     ("DL" gives "230"), and the answer is final;
//  4. after a special prefix, or when the table had no entry, the prefix data (when `data` is
//     not null) may know the prefix: their number, right-aligned in 3 positions with leading
//     blanks (" 25"), replaces the result.
// The prefix is compared as given (case matters): prefixes come upper-case from the prefix
// data and the call splitting.
std::string DxccNumberOf(std::string_view prefix, DxccPrefixData* data);
// The same with the installed prefix data.
std::string DxccNumberOf(std::string_view prefix);

}  // namespace korvelant
