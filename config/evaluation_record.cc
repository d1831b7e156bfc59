#include "config/evaluation_record.h"

#include <algorithm>

#include "storage/coding.h"

namespace korvelant {
namespace {

constexpr size_t kOffContestNumber = 4;
constexpr size_t kOffEvalQso = 8;
constexpr size_t kOffEvalMulti = 408;
constexpr size_t kOffEvalPoints = 808;
constexpr size_t kOffEvalColumnMulti[3] = {1208, 1408, 1608};
constexpr size_t kOffRstNotLocked = 1808;
constexpr size_t kOffLogUncountedDupes = 1809;

bool ValidPosition(int position) {
  return position >= 1 && position <= kEvaluationPositions;
}
bool ValidColumn(int column) {
  return column >= 1 && column <= 3;
}

size_t I32At(size_t base, int position) {
  return base + 4 * static_cast<size_t>(position - 1);
}
size_t I16At(size_t base, int position) {
  return base + 2 * static_cast<size_t>(position - 1);
}

}  // namespace

std::optional<EvaluationRecord> EvaluationRecord::FromBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() != kEvaluationRecordSize) return std::nullopt;
  EvaluationRecord r;
  std::copy(bytes.begin(), bytes.end(), r.bytes_.begin());
  return r;
}

bool EvaluationRecord::CopyTo(std::span<uint8_t> out) const {
  if (out.size() < kEvaluationRecordSize) return false;
  std::copy(bytes_.begin(), bytes_.end(), out.begin());
  return true;
}

int32_t EvaluationRecord::ContestNumber() const {
  return GetI32(&bytes_[kOffContestNumber]);
}
void EvaluationRecord::SetContestNumber(int32_t v) {
  PutI32(&bytes_[kOffContestNumber], v);
}

int32_t EvaluationRecord::EvalQso(int position) const {
  return ValidPosition(position) ? GetI32(&bytes_[I32At(kOffEvalQso, position)]) : 0;
}
void EvaluationRecord::SetEvalQso(int position, int32_t v) {
  if (ValidPosition(position)) PutI32(&bytes_[I32At(kOffEvalQso, position)], v);
}
int32_t EvaluationRecord::EvalMulti(int position) const {
  return ValidPosition(position) ? GetI32(&bytes_[I32At(kOffEvalMulti, position)]) : 0;
}
void EvaluationRecord::SetEvalMulti(int position, int32_t v) {
  if (ValidPosition(position)) PutI32(&bytes_[I32At(kOffEvalMulti, position)], v);
}
int32_t EvaluationRecord::EvalPoints(int position) const {
  return ValidPosition(position) ? GetI32(&bytes_[I32At(kOffEvalPoints, position)]) : 0;
}
void EvaluationRecord::SetEvalPoints(int position, int32_t v) {
  if (ValidPosition(position)) PutI32(&bytes_[I32At(kOffEvalPoints, position)], v);
}
int16_t EvaluationRecord::EvalColumnMulti(int column, int position) const {
  if (!ValidColumn(column) || !ValidPosition(position)) return 0;
  return GetI16(&bytes_[I16At(kOffEvalColumnMulti[column - 1], position)]);
}
void EvaluationRecord::SetEvalColumnMulti(int column, int position, int16_t v) {
  if (!ValidColumn(column) || !ValidPosition(position)) return;
  PutI16(&bytes_[I16At(kOffEvalColumnMulti[column - 1], position)], v);
}
void EvaluationRecord::ClearStatistics() {
  std::fill(bytes_.begin() + kOffEvalQso, bytes_.begin() + kOffRstNotLocked, 0);
}

bool EvaluationRecord::RstNotLocked() const {
  return bytes_[kOffRstNotLocked] != 0;
}
void EvaluationRecord::SetRstNotLocked(bool on) {
  bytes_[kOffRstNotLocked] = on ? 255 : 0;
}
bool EvaluationRecord::LogUncountedDupes() const {
  return bytes_[kOffLogUncountedDupes] != 0;
}
void EvaluationRecord::SetLogUncountedDupes(bool on) {
  bytes_[kOffLogUncountedDupes] = on ? 255 : 0;
}

}  // namespace korvelant
