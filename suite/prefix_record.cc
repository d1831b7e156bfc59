#include "suite/prefix_record.h"

#include <cstdio>
#include <cstring>

#include "storage/coding.h"
#include "storage/files/key_encoding.h"

namespace korvelant {
namespace {

// Field offsets, see the table in the header.
constexpr int kOffId = 4;
constexpr int kOffLookup = 8;
constexpr int kOffLimit = 23;
constexpr int kOffSecondId = 24;
constexpr int kOffMark = 28;
constexpr int kOffValidFrom = 29;
constexpr int kOffValidTo = 33;
constexpr int kOffRedirect[3] = {37, 44, 51};
constexpr int kOffChoice = 58;
constexpr int kOffDxcc = 59;
constexpr int kOffDxccPrefix = 61;
constexpr int kOffSpecialPrefix = 68;
constexpr int kOffContinent = 75;
constexpr int kOffCq = 78;
constexpr int kOffItu = 79;
constexpr int kOffName = 80;
constexpr int kOffRemark = 113;
constexpr int kOffLatitude = 134;
constexpr int kOffLongitude = 138;
constexpr int kOffUtcOffset = 142;

constexpr int kSecondIdCapacity = 3;
constexpr int kContinentCapacity = 2;

// Limits of the numeric fields. Day 3,000,000 lies in the 97th century; a larger one can only
// come from a damaged record.
constexpr int kMaxDxcc = 999;
constexpr int kMaxCqZone = 40;
constexpr int kMaxItuZone = 90;
constexpr int32_t kMaxDay = 3000000;
constexpr int kMaxUtcOffset = 14 * 60;

bool TextFits(std::string_view text, int capacity) {
  if (static_cast<int>(text.size()) > capacity) return false;
  for (char c : text) {
    if (static_cast<uint8_t>(c) < 0x20) return false;
  }
  return true;
}

// Reads a text field strictly: a length above the capacity or a control character inside the
// text means the record was not written by this layout.
bool ReadText(std::span<const uint8_t> bytes, int offset, int capacity, std::string* out) {
  int n = bytes[offset];
  if (n > capacity) return false;
  out->assign(reinterpret_cast<const char*>(bytes.data() + offset + 1), n);
  return TextFits(*out, capacity);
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

bool PrefixRecord::ValidOn(int32_t day) const {
  if (day <= 0) return true;
  if (valid_from > 0 && day < valid_from) return false;
  if (valid_to > 0 && day > valid_to) return false;
  return true;
}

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

PrefixRecordFault ReadPrefixRecord(std::span<const uint8_t> bytes, PrefixRecord* out) {
  if (bytes.size() < static_cast<size_t>(kPrefixDataRecordLength))
    return PrefixRecordFault::kTooShort;
  if (GetI32(bytes.data()) != 0) return PrefixRecordFault::kNotLive;
  PrefixRecord r;
  r.id = GetI32(bytes.data() + kOffId);
  bool texts_ok =
      ReadText(bytes, kOffLookup, kPrefixRecordLookupCapacity, &r.lookup) &&
      ReadText(bytes, kOffSecondId, kSecondIdCapacity, &r.second_id) &&
      ReadText(bytes, kOffDxccPrefix, kPrefixRecordShortCapacity, &r.dxcc_prefix) &&
      ReadText(bytes, kOffSpecialPrefix, kPrefixRecordShortCapacity, &r.special_prefix) &&
      ReadText(bytes, kOffContinent, kContinentCapacity, &r.continent) &&
      ReadText(bytes, kOffName, kPrefixRecordNameCapacity, &r.name) &&
      ReadText(bytes, kOffRemark, kPrefixRecordRemarkCapacity, &r.remark);
  for (int i = 0; i < 3 && texts_ok; ++i) {
    texts_ok = ReadText(bytes, kOffRedirect[i], kPrefixRecordShortCapacity, &r.redirections[i]);
  }
  if (!texts_ok) return PrefixRecordFault::kBadText;
  uint8_t limit = bytes[kOffLimit];
  uint8_t mark = bytes[kOffMark];
  if ((limit != 0 && limit < 0x20) || (mark != 0 && mark < 0x20)) {
    return PrefixRecordFault::kBadText;
  }
  r.limit = static_cast<char>(limit);
  r.mark = mark == ' ' ? 0 : static_cast<char>(mark);
  r.valid_from = GetI32(bytes.data() + kOffValidFrom);
  r.valid_to = GetI32(bytes.data() + kOffValidTo);
  r.choice = bytes[kOffChoice] != 0;
  r.dxcc = GetU16(bytes.data() + kOffDxcc);
  r.cq_zone = bytes[kOffCq];
  r.itu_zone = bytes[kOffItu];
  r.latitude = GetI32(bytes.data() + kOffLatitude);
  r.longitude = GetI32(bytes.data() + kOffLongitude);
  r.utc_offset = GetI16(bytes.data() + kOffUtcOffset);
  PrefixRecordFault fault = CheckPrefixRecord(r);
  if (fault != PrefixRecordFault::kNone) return fault;
  *out = std::move(r);
  return PrefixRecordFault::kNone;
}

PrefixRecordFault CheckPrefixRecord(const PrefixRecord& r) {
  if (r.lookup.empty()) return PrefixRecordFault::kEmptyLookup;
  if (!TextFits(r.lookup, kPrefixRecordLookupCapacity) ||
      !TextFits(r.second_id, kSecondIdCapacity) ||
      !TextFits(r.dxcc_prefix, kPrefixRecordShortCapacity) ||
      !TextFits(r.special_prefix, kPrefixRecordShortCapacity) ||
      !TextFits(r.continent, kContinentCapacity) || !TextFits(r.name, kPrefixRecordNameCapacity) ||
      !TextFits(r.remark, kPrefixRecordRemarkCapacity)) {
    return PrefixRecordFault::kBadText;
  }
  for (const auto& redirection : r.redirections) {
    if (!TextFits(redirection, kPrefixRecordShortCapacity)) return PrefixRecordFault::kBadText;
  }
  for (size_t i = 0; i + 1 < r.lookup.size(); ++i) {
    if (IsPatternChar(r.lookup[i])) return PrefixRecordFault::kMisplacedPattern;
  }
  if (r.dxcc < 0 || r.dxcc > kMaxDxcc || r.cq_zone < 0 || r.cq_zone > kMaxCqZone ||
      r.itu_zone < 0 || r.itu_zone > kMaxItuZone || r.valid_from < 0 || r.valid_from > kMaxDay ||
      r.valid_to < 0 || r.valid_to > kMaxDay || r.utc_offset < -kMaxUtcOffset ||
      r.utc_offset > kMaxUtcOffset || r.latitude < -9000 || r.latitude > 9000 ||
      r.longitude < -18000 || r.longitude > 18000) {
    return PrefixRecordFault::kBadNumber;
  }
  return PrefixRecordFault::kNone;
}

void WritePrefixRecord(const PrefixRecord& r, std::span<uint8_t> bytes) {
  std::memset(bytes.data(), 0, kPrefixDataRecordLength);
  uint8_t* p = bytes.data();
  PutI32(p + kOffId, r.id);
  PutText(p + kOffLookup, kPrefixRecordLookupCapacity, r.lookup);
  p[kOffLimit] = static_cast<uint8_t>(r.limit);
  PutText(p + kOffSecondId, kSecondIdCapacity, r.second_id);
  p[kOffMark] = static_cast<uint8_t>(r.mark);
  PutI32(p + kOffValidFrom, r.valid_from);
  PutI32(p + kOffValidTo, r.valid_to);
  for (int i = 0; i < 3; ++i)
    PutText(p + kOffRedirect[i], kPrefixRecordShortCapacity, r.redirections[i]);
  p[kOffChoice] = r.choice ? 1 : 0;
  PutU16(p + kOffDxcc, static_cast<uint16_t>(r.dxcc));
  PutText(p + kOffDxccPrefix, kPrefixRecordShortCapacity, r.dxcc_prefix);
  PutText(p + kOffSpecialPrefix, kPrefixRecordShortCapacity, r.special_prefix);
  PutText(p + kOffContinent, kContinentCapacity, r.continent);
  p[kOffCq] = static_cast<uint8_t>(r.cq_zone);
  p[kOffItu] = static_cast<uint8_t>(r.itu_zone);
  PutText(p + kOffName, kPrefixRecordNameCapacity, r.name);
  PutText(p + kOffRemark, kPrefixRecordRemarkCapacity, r.remark);
  PutI32(p + kOffLatitude, r.latitude);
  PutI32(p + kOffLongitude, r.longitude);
  PutI16(p + kOffUtcOffset, static_cast<int16_t>(r.utc_offset));
}

std::string PrefixLookupKey3(std::string_view lookup) {
  return FixedWidth(lookup, 6);
}
std::string PrefixLookupKey8(std::string_view lookup) {
  return FixedWidth(lookup, 14);
}

}  // namespace korvelant
