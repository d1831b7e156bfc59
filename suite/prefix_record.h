// The record of the suite's prefix file KVPREFIX and of its two exception files KVPREFEE and
// KVPREFES. All three hold records of 181 bytes with the same layout:
//
// Its layout (OFFSET / SIZE / FIELD table and the field descriptors) is in
// storage/files/prefix_layout.h.
//
// Redirections: a record that is not valid at the QSO date, or that carries no entity number
// of its own, stands for its redirection prefixes; the prefixes are looked up in turn (see
// prefix_resolver.h).
//
// Keys (built by BuildPrefixFileKey of storage/files/prefix_files.h; the same construction in
// all three files; KVPREFIX has keys 1..14, the exception files keys 1..12). "fixed n" is a text
// cut or filled with blanks to n characters; zones are two digits with a leading zero; flags are
// 'J' or a blank:
//
//   KEY  LENGTH  BUILT AS
//     1       6  number key of the identifying number + mark (unique in the exception files)
//     2      12  lookup text fixed 12
//     3       9  lookup text fixed 6 + second identifier fixed 3
//     4       8  continent fixed 2 + lookup text fixed 6
//     5       8  CQ zone + lookup text fixed 6
//     6       8  ITU zone + lookup text fixed 6
//     7      36  country name fixed 30 + lookup text fixed 6
//     8      14  lookup text fixed 14 (the whole-call key of the exception search)
//     9      13  DXCC prefix fixed 6 + lookup text fixed 7
//    10       7  redirection prefix 1 fixed 6 + choice flag
//    11       6  redirection prefix 2 fixed 6
//    12       6  redirection prefix 3 fixed 6
//    13       5  number key of the DXCC entity number
//    14       7  special prefix fixed 6 + limit character (blank when none)
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/files/prefix_files.h"  // file names, record length, key counts, definitions
#include "storage/files/prefix_layout.h"

namespace korvelant {

// Field capacities.
inline constexpr int kPrefixRecordLookupCapacity = static_cast<int>(prefix::kLookup.capacity);
// Prefixes of the prefix file, redirections.
inline constexpr int kPrefixRecordShortCapacity = static_cast<int>(prefix::kDxccPrefix.capacity);
inline constexpr int kPrefixRecordNameCapacity = static_cast<int>(prefix::kName.capacity);
inline constexpr int kPrefixRecordRemarkCapacity = static_cast<int>(prefix::kRemark.capacity);

// Key numbers the prefix search uses.
inline constexpr int kPrefixRecordKeyLookupWithId = 3;  // lookup text fixed 6 + second identifier
inline constexpr int kPrefixRecordKeyLookup14 = 8;      // lookup text fixed 14

// The pattern characters of a prefix's last position.
inline constexpr char kPatternDigit = '#';
inline constexpr char kPatternLetter = '?';
inline constexpr char kPatternAny = '~';
// The mark of an exception that holds for every call beginning with its lookup text.
inline constexpr char kLeadingPartMark = 'J';

bool IsPatternChar(char c);

struct PrefixRecord {
  int32_t id = 0;
  std::string lookup;  // prefix or call, upper case
  char limit = 0;
  std::string second_id;
  char mark = 0;  // kLeadingPartMark or 0
  int32_t valid_from = 0;
  int32_t valid_to = 0;
  std::array<std::string, 3> redirections;
  bool choice = false;
  int dxcc = 0;
  std::string dxcc_prefix;
  std::string special_prefix;
  std::string continent;
  int cq_zone = 0;
  int itu_zone = 0;
  std::string name;
  std::string remark;
  int32_t latitude = 0;   // hundredths of a degree
  int32_t longitude = 0;  // hundredths of a degree, east positive
  int utc_offset = 0;     // minutes, east positive

  bool HasRedirections() const;
  // True when the record holds at `day` (0 = no date given: every record holds).
  bool ValidOn(int32_t day) const;
  // The pattern character of the lookup text's last position, or 0.
  char Pattern() const;

  bool operator==(const PrefixRecord&) const = default;
};

// Why a stored record was not taken.
enum class PrefixRecordFault {
  kNone,
  kTooShort,          // fewer than 181 bytes
  kNotLive,           // the active mark is not 0
  kBadText,           // a text length above its field's capacity, or a control character
  kEmptyLookup,       // no lookup text
  kMisplacedPattern,  // a pattern character before the last position
  kBadNumber,         // DXCC number, zone, day number or UTC offset out of range
};

// A short English description of the fault, for messages ("text field too long" ...).
const char* PrefixRecordFaultText(PrefixRecordFault fault);

// Reads a record from its stored bytes. Every field is range-checked: a record whose bytes
// cannot have been written by WritePrefixRecord gives the fault and leaves `out` unspecified.
[[nodiscard]] PrefixRecordFault ReadPrefixRecord(std::span<const uint8_t> bytes, PrefixRecord* out);

// Writes the record into `bytes` (at least 181 bytes; the first 181 are all written, unused
// bytes as 0). Texts longer than their field are cut; numbers are stored as given.
void WritePrefixRecord(const PrefixRecord& record, std::span<uint8_t> bytes);

// Checks what WritePrefixRecord would lose or what a reader would refuse: an empty or too long
// lookup text, a pattern character before the last position, texts longer than their fields,
// numbers out of range. Returns kNone for a record that survives a round trip unchanged.
PrefixRecordFault CheckPrefixRecord(const PrefixRecord& record);

// The search key of key 3 for all records of one lookup text (fixed 6, the second identifier
// left out), and of key 8 (fixed 14).
std::string PrefixLookupKey3(std::string_view lookup);
std::string PrefixLookupKey8(std::string_view lookup);

}  // namespace korvelant
