/*
 * Computes the numbers a new QSO gets from the open log's indexes. NextQsoNo reads the last entry
 * of the QSO-number index. The band and mode sequences seek the first entry at or after a
 * one-character key in a descending index, then check that the record found still has the same
 * band or mode code. NextQsoNumbers runs the four look-ups in order and stops at the first
 * failure, so *next is either fully written or untouched. ApplyQsoNumbers then copies that set
 * into the record.
 */
#include "logging/qso_numbering.h"

#include <cstdint>
#include <limits>
#include <string>

#include "radio/mode.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// The ceiling at which NextModeSeq stops counting, so the 16-bit field never wraps to 0.
constexpr uint16_t kMaxModeSeq = std::numeric_limits<uint16_t>::max();

// The successor of a stored number, or 0x6010 when the number has none.
FileStatus Successor(int32_t stored, int32_t* next) {
  // The check comes before the addition to avoid signed overflow. A stored 41 gives 42, while a
  // stored maximum returns the error status and leaves *next unchanged.
  if (stored == std::numeric_limits<int32_t>::max()) return FileStatus(kErrAutoNumberOverflow);
  *next = stored + 1;
  return FileStatus::Ok();
}

// The highest band sequence number of `band` sits first in a descending index whose key starts
// with the band code; a key of the band code alone sorts before all of them.
FileStatus NextBandSeq(QsoLogIndex& log, int key_number, char band, const I32Field& field,
                       int32_t* next) {
  QsoRecord found;
  // A band with no QSOs makes this seek land on another band's record, or on nothing at all.
  FileStatus status = log.ReadAtOrAfter(key_number, std::string(1, band), &found);
  // A record of a different band means this band has no QSOs yet, so it is treated the same as not
  // found and counting starts at 1.
  if (status.not_found() || (status.ok() && found.Get(qso::kBand) != band)) {
    *next = 1;
    return FileStatus::Ok();
  }
  // Any other read failure is passed on, and *next is left as it was.
  if (!status.ok()) return status;
  return Successor(found.Get(field), next);
}

}  // namespace

FileStatus NextQsoNo(QsoLogIndex& log, int32_t* next) {
  QsoRecord last;
  // Not found happens only when the index holds no entries at all, which is the empty log that
  // starts at 1.
  FileStatus status = log.ReadLast(kQsoKeyQsoNumber, &last);
  if (status.not_found()) {
    *next = 1;
    return FileStatus::Ok();
  }
  if (!status.ok()) return status;
  return Successor(last.Get(qso::kQsoNo), next);
}

FileStatus NextBandSeqA(QsoLogIndex& log, char band, int32_t* next) {
  return NextBandSeq(log, kQsoKeyBandSeqADescending, band, qso::kBandSeqA, next);
}

FileStatus NextBandSeqB(QsoLogIndex& log, char band, int32_t* next) {
  return NextBandSeq(log, kQsoKeyBandSeqBDescending, band, qso::kBandSeqB, next);
}

FileStatus NextModeSeq(QsoLogIndex& log, std::string_view mode, uint16_t* next) {
  const ModeCode code = ModeCodeOf(mode);
  QsoRecord found;
  // The seek is keyed by mode code, so mode texts that share a code also share one count.
  FileStatus status = log.ReadAtOrAfter(kQsoKeyModeSeqDescending, std::string(1, code), &found);
  // The found record's mode text is coded again before comparing, because the index holds codes,
  // not texts.
  if (status.not_found() || (status.ok() && ModeCodeOf(found.Get(qso::kMode)) != code)) {
    *next = 1;
    return FileStatus::Ok();
  }
  if (!status.ok()) return status;
  uint16_t stored = found.Get(qso::kModeSeq);
  *next = stored == kMaxModeSeq ? kMaxModeSeq : static_cast<uint16_t>(stored + 1);
  return FileStatus::Ok();
}

FileStatus NextQsoNumbers(QsoLogIndex& log, char band, std::string_view mode, QsoNumbers* next) {
  // The numbers are collected in a local so that a failure part way through leaves the caller's
  // *next unchanged.
  QsoNumbers numbers;
  FileStatus status = NextQsoNo(log, &numbers.qso_no);
  if (status.ok()) status = NextBandSeqA(log, band, &numbers.band_seq_a);
  if (status.ok()) status = NextBandSeqB(log, band, &numbers.band_seq_b);
  if (status.ok()) status = NextModeSeq(log, mode, &numbers.mode_seq);
  if (status.ok()) *next = numbers;
  return status;
}

void ApplyQsoNumbers(const QsoNumbers& numbers, QsoRecord& record) {
  record.Set(qso::kQsoNo, numbers.qso_no);
  record.Set(qso::kBandSeqA, numbers.band_seq_a);
  record.Set(qso::kBandSeqB, numbers.band_seq_b);
  record.Set(qso::kModeSeq, numbers.mode_seq);
}

}  // namespace korvelant
