#include "storage/files/prefix_files.h"

#include <cstdio>

#include "storage/files/key_encoding.h"
#include "storage/files/record_view.h"

namespace korvelant {

namespace {

// Offsets and capacities of the keyed fields (see the table in the header).
constexpr size_t kIdOffset = 4;
constexpr size_t kLookupOffset = 8;
constexpr size_t kLookupCapacity = 14;
constexpr size_t kLimitOffset = 23;
constexpr size_t kSecondIdOffset = 24;
constexpr size_t kSecondIdCapacity = 3;
constexpr size_t kMarkOffset = 28;
constexpr size_t kRedirectOffsets[3] = {37, 44, 51};
constexpr size_t kShortCapacity = 6;
constexpr size_t kChoiceOffset = 58;
constexpr size_t kDxccOffset = 59;
constexpr size_t kDxccPrefixOffset = 61;
constexpr size_t kSpecialPrefixOffset = 68;
constexpr size_t kContinentOffset = 75;
constexpr size_t kContinentCapacity = 2;
constexpr size_t kCqZoneOffset = 78;
constexpr size_t kItuZoneOffset = 79;
constexpr size_t kNameOffset = 80;
constexpr size_t kNameCapacity = 32;

std::string CharOrBlank(uint8_t c) {
  return std::string(1, c == 0 ? ' ' : static_cast<char>(c));
}

std::string TwoDigits(uint8_t value) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02d", value % 100);
  return buf;
}

std::string Width(const RecordView& r, size_t offset, size_t capacity, size_t width) {
  return FixedWidth(r.Text(offset, capacity), width);
}

FileDefinition PrefixData(const char* name, std::vector<KeyDefinition> keys, KeyBuilder builder) {
  FileDefinition d;
  d.name = name;
  d.record_length = kPrefixDataRecordLength;
  d.keys = std::move(keys);
  d.auto_number_key = 0;
  d.flush_after_write = false;
  d.build_key = std::move(builder);
  return d;
}

}  // namespace

std::string BuildPrefixFileKey(int key_number, std::span<const uint8_t> record) {
  const RecordView r(record);
  const std::string lookup = r.Text(kLookupOffset, kLookupCapacity);
  switch (key_number) {
    case 1:
      return NumberToKey(r.I32(kIdOffset)) + CharOrBlank(r.Byte(kMarkOffset));
    case 2:
      return FixedWidth(lookup, 12);
    case 3:
      return FixedWidth(lookup, 6) + Width(r, kSecondIdOffset, kSecondIdCapacity, 3);
    case 4:
      return Width(r, kContinentOffset, kContinentCapacity, 2) + FixedWidth(lookup, 6);
    case 5:
      return TwoDigits(r.Byte(kCqZoneOffset)) + FixedWidth(lookup, 6);
    case 6:
      return TwoDigits(r.Byte(kItuZoneOffset)) + FixedWidth(lookup, 6);
    case 7:
      return Width(r, kNameOffset, kNameCapacity, 30) + FixedWidth(lookup, 6);
    case 8:
      return FixedWidth(lookup, 14);
    case 9:
      return Width(r, kDxccPrefixOffset, kShortCapacity, 6) + FixedWidth(lookup, 7);
    case 10:
      return Width(r, kRedirectOffsets[0], kShortCapacity, 6) +
             (r.Byte(kChoiceOffset) != 0 ? "J" : " ");
    case 11:
      return Width(r, kRedirectOffsets[1], kShortCapacity, 6);
    case 12:
      return Width(r, kRedirectOffsets[2], kShortCapacity, 6);
    case 13:
      return NumberToKey(r.U16(kDxccOffset));
    case 14:
      return Width(r, kSpecialPrefixOffset, kShortCapacity, 6) + CharOrBlank(r.Byte(kLimitOffset));
    default:
      return {};
  }
}

std::string BuildPrefixExceptionFileKey(int key_number, std::span<const uint8_t> record) {
  if (key_number < 1 || key_number > kPrefixExceptionKeys) return {};
  return BuildPrefixFileKey(key_number, record);
}

FileDefinition PrefixFileDefinition() {
  return PrefixData(kPrefixFileName,
                    {{6, true},
                     {12, true},
                     {9, true},
                     {8, true},
                     {8, true},
                     {8, true},
                     {36, true},
                     {14, true},
                     {13, true},
                     {7, true},
                     {6, true},
                     {6, true},
                     {5, true},
                     {7, true}},
                    BuildPrefixFileKey);
}

FileDefinition PrefixExceptionFileDefinition(const char* name) {
  return PrefixData(name,
                    {{6, false},
                     {12, true},
                     {9, true},
                     {8, true},
                     {8, true},
                     {8, true},
                     {36, true},
                     {14, true},
                     {13, true},
                     {7, true},
                     {6, true},
                     {6, true}},
                    BuildPrefixExceptionFileKey);
}

}  // namespace korvelant
