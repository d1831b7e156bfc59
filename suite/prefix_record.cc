/*
 * Converts prefix records between their in-memory form and the stored 181-byte layout, and checks
 * them. ReadPrefixRecord refuses short or inactive byte blocks and reads each text through a
 * strict length and control-character test. It then runs CheckPrefixRecord, so every record it
 * returns also passes the checks a write is expected to survive. WritePrefixRecord zeroes the
 * record area and fills each field through the layout's descriptors. The key helpers pad or cut a
 * lookup text to the widths of keys 3 and 8.
 */
#include "suite/prefix_record.h"

#include <cstdio>
#include <cstring>

#include "storage/coding.h"
#include "storage/files/key_encoding.h"
#include "storage/files/prefix_layout.h"
#include "storage/record_fields.h"

namespace korvelant {
namespace {

// Limits of the numeric fields. Day 3,000,000 lies in the 97th century; a larger one can only
// come from a damaged record.
constexpr int kMaxDxcc = 999;
constexpr int kMaxCqZone = 40;
constexpr int kMaxItuZone = 90;
constexpr int32_t kMaxDay = 3000000;
// Minutes: 14 * 60 = 840, so offsets from -840 to +840 (±14 hours) are accepted.
constexpr int kMaxUtcOffset = 14 * 60;

// Bytes of 0x80 and above pass, because the comparison is made on the unsigned value; only bytes
// below 0x20 and texts longer than the capacity fail.
bool TextFits(std::string_view text, int capacity) {
  if (static_cast<int>(text.size()) > capacity) return false;
  for (char c : text) {
    if (static_cast<uint8_t>(c) < 0x20) return false;
  }
  return true;
}

// Reads a text field strictly: a length above the capacity or a control character inside the
// text means the record was not written by this layout.
bool ReadText(const RecordView& r, const TextField& field, std::string* out) {
  // The length byte at the field's offset is tested before the text is taken, so a damaged length
  // is refused as it stands.
  if (r.Byte(field.offset) > field.capacity) return false;
  *out = r.Get(field);
  // Repeats the length test and adds the control-character test on the text that was read.
  return TextFits(*out, static_cast<int>(field.capacity));
}

bool TextFits(std::string_view text, const TextField& field) {
  return TextFits(text, static_cast<int>(field.capacity));
}

}  // namespace

bool IsPatternChar(char c) {
  return c == kPatternDigit || c == kPatternLetter || c == kPatternAny;
}

bool PrefixRecord::HasRedirections() const {
  for (const auto& r : redirections) {
    if (!r.empty()) return true;
  }
  return false;
}

// A zero bound is open; for example, valid_from 150 and valid_to 0 refuse day 100 but accept day
// 5000.
bool PrefixRecord::ValidOn(int32_t day) const {
  if (day <= 0) return true;
  if (valid_from > 0 && day < valid_from) return false;
  if (valid_to > 0 && day > valid_to) return false;
  return true;
}

// For "DL#" this gives '#', for "DL" it gives 0.
char PrefixRecord::Pattern() const {
  if (lookup.empty()) return 0;
  char last = lookup.back();
  return IsPatternChar(last) ? last : 0;
}

const char* PrefixRecordFaultText(PrefixRecordFault fault) {
  switch (fault) {
    case PrefixRecordFault::kNone:
      return "no fault";
    case PrefixRecordFault::kTooShort:
      return "record shorter than 181 bytes";
    case PrefixRecordFault::kNotLive:
      return "record not marked active";
    case PrefixRecordFault::kBadText:
      return "text field damaged";
    case PrefixRecordFault::kEmptyLookup:
      return "empty prefix";
    case PrefixRecordFault::kMisplacedPattern:
      return "pattern character before the last position";
    case PrefixRecordFault::kBadNumber:
      return "number out of range";
  }
  return "unknown fault";
}

// The record is built in a local and moved into `out` only when every check passed, so `out` is
// not written on any fault.
PrefixRecordFault ReadPrefixRecord(std::span<const uint8_t> bytes, PrefixRecord* out) {
  if (bytes.size() < static_cast<size_t>(kPrefixDataRecordLength))
    return PrefixRecordFault::kTooShort;
  const RecordView v(bytes);
  // Any value other than 0 is refused as kNotLive.
  if (v.Get(prefix::kActiveMark) != 0) return PrefixRecordFault::kNotLive;
  PrefixRecord r;
  r.id = v.Get(prefix::kId);
  bool texts_ok = ReadText(v, prefix::kLookup, &r.lookup) &&
                  ReadText(v, prefix::kSecondId, &r.second_id) &&
                  ReadText(v, prefix::kDxccPrefix, &r.dxcc_prefix) &&
                  ReadText(v, prefix::kSpecialPrefix, &r.special_prefix) &&
                  ReadText(v, prefix::kContinent, &r.continent) &&
                  ReadText(v, prefix::kName, &r.name) && ReadText(v, prefix::kRemark, &r.remark);
  // `texts_ok` is part of the loop condition, so reading stops at the first damaged redirection.
  for (int i = 0; i < 3 && texts_ok; ++i) {
    texts_ok = ReadText(v, prefix::kRedirections[i], &r.redirections[i]);
  }
  if (!texts_ok) return PrefixRecordFault::kBadText;
  uint8_t limit = v.Get(prefix::kLimit);
  uint8_t mark = v.Get(prefix::kMark);
  // These are single bytes where 0 means none; any other byte below 0x20 is a control character.
  if ((limit != 0 && limit < 0x20) || (mark != 0 && mark < 0x20)) {
    return PrefixRecordFault::kBadText;
  }
  r.limit = static_cast<char>(limit);
  // A stored blank reads back as 0, the same as a record written with no mark.
  r.mark = mark == ' ' ? 0 : static_cast<char>(mark);
  r.valid_from = v.Get(prefix::kValidFrom);
  r.valid_to = v.Get(prefix::kValidTo);
  // Any non-zero byte counts as asking for a choice.
  r.choice = v.Get(prefix::kChoice) != 0;
  r.dxcc = v.Get(prefix::kDxcc);
  r.cq_zone = v.Get(prefix::kCqZone);
  r.itu_zone = v.Get(prefix::kItuZone);
  r.latitude = v.Get(prefix::kLatitude);
  r.longitude = v.Get(prefix::kLongitude);
  r.utc_offset = v.Get(prefix::kUtcOffset);
  PrefixRecordFault fault = CheckPrefixRecord(r);
  if (fault != PrefixRecordFault::kNone) return fault;
  *out = std::move(r);
  return PrefixRecordFault::kNone;
}

// The checks run in a fixed order, and that order decides which fault is reported: an empty lookup
// wins over a too-long text.
PrefixRecordFault CheckPrefixRecord(const PrefixRecord& r) {
  if (r.lookup.empty()) return PrefixRecordFault::kEmptyLookup;
  if (!TextFits(r.lookup, prefix::kLookup) || !TextFits(r.second_id, prefix::kSecondId) ||
      !TextFits(r.dxcc_prefix, prefix::kDxccPrefix) ||
      !TextFits(r.special_prefix, prefix::kSpecialPrefix) ||
      !TextFits(r.continent, prefix::kContinent) || !TextFits(r.name, prefix::kName) ||
      !TextFits(r.remark, prefix::kRemark)) {
    return PrefixRecordFault::kBadText;
  }
  for (int i = 0; i < 3; ++i) {
    if (!TextFits(r.redirections[i], prefix::kRedirections[i])) return PrefixRecordFault::kBadText;
  }
  // The last position is skipped, so "DL#" passes while "D#L" gives kMisplacedPattern.
  for (size_t i = 0; i + 1 < r.lookup.size(); ++i) {
    if (IsPatternChar(r.lookup[i])) return PrefixRecordFault::kMisplacedPattern;
  }
  // Coordinates are in hundredths of a degree: ±9000 is ±90°, ±18000 is ±180°.
  if (r.dxcc < 0 || r.dxcc > kMaxDxcc || r.cq_zone < 0 || r.cq_zone > kMaxCqZone ||
      r.itu_zone < 0 || r.itu_zone > kMaxItuZone || r.valid_from < 0 || r.valid_from > kMaxDay ||
      r.valid_to < 0 || r.valid_to > kMaxDay || r.utc_offset < -kMaxUtcOffset ||
      r.utc_offset > kMaxUtcOffset || r.latitude < -9000 || r.latitude > 9000 ||
      r.longitude < -18000 || r.longitude > 18000) {
    return PrefixRecordFault::kBadNumber;
  }
  return PrefixRecordFault::kNone;
}

// `bytes` must hold at least kRecordSize bytes; only that many are cleared and written.
void WritePrefixRecord(const PrefixRecord& r, std::span<uint8_t> bytes) {
  std::memset(bytes.data(), 0, prefix::kRecordSize);
  const std::span<uint8_t> b = bytes.first(prefix::kRecordSize);
  prefix::kId.Write(b, r.id);
  prefix::kLookup.Write(b, r.lookup);
  prefix::kLimit.Write(b, static_cast<uint8_t>(r.limit));
  prefix::kSecondId.Write(b, r.second_id);
  prefix::kMark.Write(b, static_cast<uint8_t>(r.mark));
  prefix::kValidFrom.Write(b, r.valid_from);
  prefix::kValidTo.Write(b, r.valid_to);
  for (int i = 0; i < 3; ++i) prefix::kRedirections[i].Write(b, r.redirections[i]);
  prefix::kChoice.Write(b, r.choice ? 1 : 0);
  // The narrowing casts keep only the low bits, so a value outside the ranges CheckPrefixRecord
  // enforces would not read back unchanged.
  prefix::kDxcc.Write(b, static_cast<uint16_t>(r.dxcc));
  prefix::kDxccPrefix.Write(b, r.dxcc_prefix);
  prefix::kSpecialPrefix.Write(b, r.special_prefix);
  prefix::kContinent.Write(b, r.continent);
  prefix::kCqZone.Write(b, static_cast<uint8_t>(r.cq_zone));
  prefix::kItuZone.Write(b, static_cast<uint8_t>(r.itu_zone));
  prefix::kName.Write(b, r.name);
  prefix::kRemark.Write(b, r.remark);
  prefix::kLatitude.Write(b, r.latitude);
  prefix::kLongitude.Write(b, r.longitude);
  prefix::kUtcOffset.Write(b, static_cast<int16_t>(r.utc_offset));
}

// Texts longer than 6 are cut and shorter ones filled with blanks, so "UA9ABCD" and "UA9ABC" give
// the same key.
std::string PrefixLookupKey3(std::string_view lookup) {
  return FixedWidth(lookup, 6);
}
std::string PrefixLookupKey8(std::string_view lookup) {
  return FixedWidth(lookup, 14);
}

}  // namespace korvelant
