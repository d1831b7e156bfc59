// Layout of the evaluation record: the per-band statistics and two logging options of one contest
// (file KVKZ), 11,608 bytes, keyed by the contest number. The record class (EvaluationRecord), the
// file's key builder and the test fixtures use these descriptors. The large tail that this module
// does not use is carried unchanged.
//
//   OFFSET  SIZE FIELD
//        0     4 record mark (storage layer; 0 in a live record)
//        4     4 ContestNumber           i32, the number of the contest record
//        8   400 EvalQso 1..100          i32 x 100, QSOs per position of the band list
//      408   400 EvalMulti 1..100        i32 x 100, multipliers per position
//      808   400 EvalPoints 1..100       i32 x 100, points per position
//     1208   200 EvalColumnMulti1 1..100 i16 x 100, multipliers of extra column 1
//     1408   200 EvalColumnMulti2 1..100 i16 x 100, multipliers of extra column 2
//     1608   200 EvalColumnMulti3 1..100 i16 x 100, multipliers of extra column 3
//     1808     1 RstNotLocked            flag 0/255: the report fields stay editable
//     1809     1 LogUncountedDupes       flag 0/255: duplicates that do not count are logged
//     1810  9798 (not used by this module; zero in records it creates)
#pragma once

#include <cstddef>

#include "storage/record_fields.h"

namespace korvelant::evaluation {

inline constexpr size_t kRecordSize = 11608;

// Number of band positions of the per-band arrays (position = place in the band list).
inline constexpr int kPositions = 100;

inline constexpr I32Field kRecordMark{0};
inline constexpr I32Field kContestNumber{4};
inline constexpr FieldArray<I32Field> kEvalQso{8, kPositions};
inline constexpr FieldArray<I32Field> kEvalMulti{408, kPositions};
inline constexpr FieldArray<I32Field> kEvalPoints{808, kPositions};
inline constexpr FieldArray<I16Field> kEvalColumnMulti1{1208, kPositions};
inline constexpr FieldArray<I16Field> kEvalColumnMulti2{1408, kPositions};
inline constexpr FieldArray<I16Field> kEvalColumnMulti3{1608, kPositions};
inline constexpr FlagField kRstNotLocked{1808};
inline constexpr FlagField kLogUncountedDupes{1809};

static_assert(FieldsFit(kRecordSize, kRecordMark, kContestNumber, kEvalQso, kEvalMulti, kEvalPoints,
                        kEvalColumnMulti1, kEvalColumnMulti2, kEvalColumnMulti3, kRstNotLocked,
                        kLogUncountedDupes));

// The multipliers of extra column `column` (1..3). Any other column is an array without
// elements: reading it gives 0 and writing it does nothing.
constexpr FieldArray<I16Field> ColumnMulti(int column) {
  switch (column) {
    case 1:
      return kEvalColumnMulti1;
    case 2:
      return kEvalColumnMulti2;
    case 3:
      return kEvalColumnMulti3;
    default:
      return {0, 0};
  }
}

// The per-band statistics: from the first QSO count up to the options.
inline constexpr size_t kStatisticsBegin = kEvalQso.offset;
inline constexpr size_t kStatisticsEnd = kRstNotLocked.offset;

}  // namespace korvelant::evaluation
