// Layout of a station profile record (KVPRO): one variable-length record per station the operator
// works from (home, portable, club station ...). Records are stored in sections of 14699 bytes and
// may be up to 54699 bytes long; everything past the name belongs to the other programs of the
// suite and is left as it is. The station profiles (suite/station_profile.h), the file's key
// builder and the test fixtures use these descriptors.
//
//   OFFSET  SIZE  FIELD
//        0     4  active mark
//        4     4  i32 profile number (auto-numbered; key 1 is its number key)
//        8    21  text[20] profile name (key 2)
#pragma once

#include <cstddef>

#include "storage/record_fields.h"

namespace korvelant::station {

inline constexpr size_t kSectionSize = 14699;
inline constexpr size_t kMaxRecordSize = 54699;

inline constexpr I32Field kActiveMark{0};
inline constexpr I32Field kNumber{4};
inline constexpr TextField kName{8, 20};

static_assert(FieldsFit(kSectionSize, kActiveMark, kNumber, kName));

}  // namespace korvelant::station
