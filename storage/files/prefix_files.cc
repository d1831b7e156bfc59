/*
 * Builds the key strings and definitions of the prefix file and the two prefix exception files.
 * Every key is assembled from fixed-width pieces, so each key builder's output has the length its
 * KeyDefinition declares. Both definitions share one record length and one builder, with the
 * exception files limited to the leading keys.
 */
#include "storage/files/prefix_files.h"

#include <cstdio>

#include "storage/files/key_encoding.h"
#include "storage/files/prefix_layout.h"
#include "storage/record_fields.h"

namespace korvelant {

namespace {

// A zero byte becomes a blank so the key keeps its one-byte width.
std::string CharOrBlank(uint8_t c) {
  return std::string(1, c == 0 ? ' ' : static_cast<char>(c));
}

std::string TwoDigits(uint8_t value) {
  char buf[4];
  // Taking value % 100 keeps the output at two digits: 7 gives "07" and 123 gives "23". Four bytes
  // hold those digits plus the terminator.
  std::snprintf(buf, sizeof buf, "%02d", value % 100);
  return buf;
}

std::string Width(const RecordView& r, const TextField& field, size_t width) {
  return FixedWidth(r.Get(field), width);
}

// Prefix data files have no auto-numbered key and are not flushed after each write.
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

// Each case's width matches the definition. For key 5, CQ zone 5 with lookup "DL" gives "05" plus
// "DL" padded to six, eight bytes in all. Key 7 is 30 plus 6, giving 36.
std::string BuildPrefixFileKey(int key_number, std::span<const uint8_t> record) {
  const RecordView r(record);
  const std::string lookup = r.Get(prefix::kLookup);
  switch (key_number) {
    case 1:
      return NumberToKey(r.Get(prefix::kId)) + CharOrBlank(r.Get(prefix::kMark));
    case 2:
      return FixedWidth(lookup, 12);
    case 3:
      return FixedWidth(lookup, 6) + Width(r, prefix::kSecondId, 3);
    case 4:
      return Width(r, prefix::kContinent, 2) + FixedWidth(lookup, 6);
    case 5:
      return TwoDigits(r.Get(prefix::kCqZone)) + FixedWidth(lookup, 6);
    case 6:
      return TwoDigits(r.Get(prefix::kItuZone)) + FixedWidth(lookup, 6);
    case 7:
      return Width(r, prefix::kName, 30) + FixedWidth(lookup, 6);
    case 8:
      return FixedWidth(lookup, 14);
    case 9:
      return Width(r, prefix::kDxccPrefix, 6) + FixedWidth(lookup, 7);
    case 10:
      // The choice flag contributes "J" or a blank, so key 10 is always seven bytes.
      return Width(r, prefix::kRedirections[0], 6) + (r.Get(prefix::kChoice) != 0 ? "J" : " ");
    case 11:
      return Width(r, prefix::kRedirections[1], 6);
    case 12:
      return Width(r, prefix::kRedirections[2], 6);
    case 13:
      return NumberToKey(r.Get(prefix::kDxcc));
    case 14:
      return Width(r, prefix::kSpecialPrefix, 6) + CharOrBlank(r.Get(prefix::kLimit));
    default:
      return {};
  }
}

std::string BuildPrefixExceptionFileKey(int key_number, std::span<const uint8_t> record) {
  // Key numbers beyond the exception files' key count yield an empty key instead of a prefix-file
  // key.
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

// The exception files declare twelve keys, and key 1 is unique here, while the prefix file allows
// duplicates on it.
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
