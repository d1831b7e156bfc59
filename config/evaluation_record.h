// The evaluation record: the per-band statistics and two logging options of one contest (file
// KVKZ), 11,608 bytes, keyed by the contest number.
//
// As with the contest record, the record is held as its stored bytes and every accessor works on
// one field at its offset; the large tail that this module does not use is carried unchanged.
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

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace korvelant {

inline constexpr size_t kEvaluationRecordSize = 11608;

// Number of band positions of the per-band arrays.
inline constexpr int kEvaluationPositions = 100;

class EvaluationRecord {
 public:
  // A record of zero bytes (a cleared buffer).
  EvaluationRecord() = default;

  // Takes a stored record. Returns nullopt unless `bytes` holds exactly 11,608 bytes.
  static std::optional<EvaluationRecord> FromBytes(std::span<const uint8_t> bytes);

  // The stored form; valid as long as this record lives.
  const std::array<uint8_t, kEvaluationRecordSize>& Bytes() const { return bytes_; }
  // Copies the stored form into `out`, which must hold at least 11,608 bytes (false otherwise).
  [[nodiscard]] bool CopyTo(std::span<uint8_t> out) const;

  void Clear() { bytes_.fill(0); }

  int32_t ContestNumber() const;
  void SetContestNumber(int32_t v);

  // Per-band values, `position` 1..100 (the position in the contest type's band list). Reading
  // a position outside 1..100 gives 0; writing one does nothing.
  int32_t EvalQso(int position) const;
  void SetEvalQso(int position, int32_t v);
  int32_t EvalMulti(int position) const;
  void SetEvalMulti(int position, int32_t v);
  int32_t EvalPoints(int position) const;
  void SetEvalPoints(int position, int32_t v);
  // Extra-column multipliers, `column` 1..3; outside 1..3 as for an invalid position.
  int16_t EvalColumnMulti(int column, int position) const;
  void SetEvalColumnMulti(int column, int position, int16_t v);
  // Sets all per-band arrays to zero (before a recomputation); the options stay.
  void ClearStatistics();

  bool RstNotLocked() const;
  void SetRstNotLocked(bool on);
  bool LogUncountedDupes() const;
  void SetLogUncountedDupes(bool on);

  friend bool operator==(const EvaluationRecord&, const EvaluationRecord&) = default;

 private:
  std::array<uint8_t, kEvaluationRecordSize> bytes_{};
};

}  // namespace korvelant
