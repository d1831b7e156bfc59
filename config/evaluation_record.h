// The evaluation record: the per-band statistics and two logging options of one contest (file
// KVKZ), 11,608 bytes, keyed by the contest number. Its layout (OFFSET / SIZE / FIELD table and the
// field descriptors) is in storage/files/evaluation_layout.h; fields are read and written with the
// generic get and set: `evaluation.Get(evaluation::kEvalQso, position)`,
// `evaluation.Set(evaluation::kRstNotLocked, true)`.
//
// As with the contest record, the record is held as its stored bytes; the large tail that this
// module does not use is carried unchanged.
#pragma once

#include <cstddef>

#include "storage/files/evaluation_layout.h"
#include "storage/record_fields.h"

namespace korvelant {

inline constexpr size_t kEvaluationRecordSize = evaluation::kRecordSize;

// Number of band positions of the per-band arrays.
inline constexpr int kEvaluationPositions = evaluation::kPositions;

class EvaluationRecord : public FixedRecord<EvaluationRecord, kEvaluationRecordSize> {
 public:
  // A record of zero bytes (a cleared buffer).
  EvaluationRecord() = default;

  // Sets all per-band arrays to zero (before a recomputation); the options stay.
  void ClearStatistics();

  friend bool operator==(const EvaluationRecord&, const EvaluationRecord&) = default;
};

}  // namespace korvelant
