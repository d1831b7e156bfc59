// Layout of the call-book record (KVCBUCH, 333 bytes): one record per base call with the
// operator's name, QTH, DOK and club member numbers. The call-book (suite/call_book.h), the file's
// key builder (storage/files/suite_files.h) and the test fixtures use these descriptors. Bytes
// not listed are carried unchanged and are zero in a record the module adds.
//
//   OFFSET  SIZE  FIELD                                 KEY
//   0       4     i32 active mark
//   4       11    text[10] call sign (the base call)    1: width 10, unique
//   15      7     text[6] not used by the module
//   22      7     text[6] AGCW member number            3: width 6
//   29      7     text[6] DIG member number             2: width 6
//   43      21    text[20] name                         5: width 20
//   64      21    text[20] QTH
//   85      11    text[10] not used by the module
//   96      11    text[10] not used by the module       4: width 10
//   107     5     text[4] Naval member number           6: blank-filled on the left to 4
//   112     121   text[120] not used by the module
//   233     11    text[10] not used by the module       8: width 6
//   244     11    text[10] not used by the module       9: width 6
//   255     11    text[10] not used by the module       10: width 6
//   266     11    text[10] not used by the module       11: width 6
//   277     11    text[10] not used by the module       12: width 6
//   288     11    text[10] not used by the module       13: width 6
//   299     9     text[8] DOK                           7: DOK width 8 + call width 10
//   308     25    not used by the module
#pragma once

#include <cstddef>

#include "storage/record_fields.h"

namespace korvelant::call_book {

inline constexpr size_t kRecordSize = 333;

inline constexpr I32Field kActiveMark{0};
inline constexpr TextField kCall{4, 10};
inline constexpr TextField kAgcw{22, 6};
inline constexpr TextField kDig{29, 6};
inline constexpr TextField kName{43, 20};
inline constexpr TextField kQth{64, 20};
inline constexpr TextField kText96{96, 10};
inline constexpr TextField kNaval{107, 4};
// The six texts of keys 8..13.
inline constexpr FieldList<TextField, 6> kExtras = SpacedFields<TextField, 6>({233, 10}, 11);
inline constexpr TextField kDok{299, 8};

static_assert(FieldsFit(kRecordSize, kActiveMark, kCall, kAgcw, kDig, kName, kQth, kText96, kNaval,
                        kExtras, kDok));

}  // namespace korvelant::call_book
