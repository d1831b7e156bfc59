// Layout of the record of the suite's prefix file KVPREFIX and of its two exception files KVPREFEE
// and KVPREFES: 181 bytes, one layout for all three. The prefix record (suite/prefix_record.h),
// the prefix files' key builder and the test fixtures use these descriptors.
//
//   OFFSET  SIZE  FIELD
//        0     4  active mark, i32 (0 in a live record; owned by the engine)
//        4     4  identifying number, i32 (1, 2, ... in the order the records were written)
//        8    15  lookup text, text[14]: in KVPREFIX a prefix of up to 6 characters whose last
//                 character may be a pattern character ('#' a digit, '?' a letter A-Z, '~' any
//                 character); in the exception files a whole call or a leading part of calls
//       23     1  limit character of a pattern: the call's character at the pattern position
//                 must not be below it (0 = no limit)
//       24     4  second identifier, text[3] (tells records of one lookup text apart; key 3)
//       28     1  mark: 'J' = an exception that holds for every call beginning with the lookup
//                 text; 0 or blank = only for the whole call
//       29     4  valid from, i32 day number (days since 1 January 1600; 0 = no lower limit)
//       33     4  valid to, i32 day number (0 = no upper limit)
//       37     7  redirection prefix 1, text[6]
//       44     7  redirection prefix 2, text[6]
//       51     7  redirection prefix 3, text[6]
//       58     1  choice flag: non-zero = the user chooses among the entities of this prefix
//       59     2  DXCC entity number, u16 (0 = none)
//       61     7  DXCC prefix, text[6] (what a DXCC multiplier counts, e.g. "DL", "UA9")
//       68     7  special prefix, text[6] (e.g. the WAE area "IT9"; empty = none)
//       75     3  continent, text[2] ("EU", "AS", ...)
//       78     1  CQ zone, u8 (0 = unknown)
//       79     1  ITU zone, u8 (0 = unknown)
//       80    33  country name, text[32]
//      113    21  remark, text[20]
//      134     4  latitude, i32, hundredths of a degree, north positive
//      138     4  longitude, i32, hundredths of a degree, east positive
//      142     2  offset of local time from UTC, i16, minutes, east positive
//      144    37  reserved, 0
#pragma once

#include <cstddef>

#include "storage/record_fields.h"

namespace korvelant::prefix {

inline constexpr size_t kRecordSize = 181;

inline constexpr I32Field kActiveMark{0};
inline constexpr I32Field kId{4};
inline constexpr TextField kLookup{8, 14};
inline constexpr U8Field kLimit{23};
inline constexpr TextField kSecondId{24, 3};
inline constexpr U8Field kMark{28};
inline constexpr I32Field kValidFrom{29};
inline constexpr I32Field kValidTo{33};
inline constexpr TextField kRedirections[3] = {{37, 6}, {44, 6}, {51, 6}};
inline constexpr U8Field kChoice{58};
inline constexpr U16Field kDxcc{59};
inline constexpr TextField kDxccPrefix{61, 6};
inline constexpr TextField kSpecialPrefix{68, 6};
inline constexpr TextField kContinent{75, 2};
inline constexpr U8Field kCqZone{78};
inline constexpr U8Field kItuZone{79};
inline constexpr TextField kName{80, 32};
inline constexpr TextField kRemark{113, 20};
inline constexpr I32Field kLatitude{134};
inline constexpr I32Field kLongitude{138};
inline constexpr I16Field kUtcOffset{142};

static_assert(FieldsFit(kRecordSize, kActiveMark, kId, kLookup, kLimit, kSecondId, kMark,
                        kValidFrom, kValidTo, kRedirections[0], kRedirections[1], kRedirections[2],
                        kChoice, kDxcc, kDxccPrefix, kSpecialPrefix, kContinent, kCqZone, kItuZone,
                        kName, kRemark, kLatitude, kLongitude, kUtcOffset));

}  // namespace korvelant::prefix
