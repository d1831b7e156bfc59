// The numbers a new QSO gets when the entry row is prepared for it: the running QSO number of the
// contest, the two sequence numbers within its band and the sequence number within its mode
// class. They are looked up in the indexes of the open QSO log that keep the highest number of
// each kind first (or last), so that preparing an entry costs a few index look-ups whatever the
// size of the log.
//
//   QsoNo     last entry of index 13 (QSO number) + 1; 1 in an empty log
//   BandSeqA  first entry at or after the band code in index 11 (band, descending BandSeqA):
//             its BandSeqA + 1 when that record is on the same band, else 1
//   BandSeqB  the same with index 12 and BandSeqB
//   ModeSeq   first entry at or after the mode code in index 24 (mode code, descending
//             ModeSeq): its ModeSeq + 1 when that record's mode has the same mode code, else 1
//
// The mode sequence number counts per mode code, not per mode text: "USB" after "SSB" continues
// the count of mode code 'b', exactly as renumbering counts the QSOs of a mode code. It is a
// 16-bit field; once it reaches 65535 it stays there.
//
// The numbers are computed when the entry is prepared and written into the record when it is
// inserted; they are not recomputed at saving.
#pragma once

#include <cstdint>
#include <string_view>

#include "logging/qso_log_index.h"
#include "logging/qso_record.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

struct QsoNumbers {
  int32_t qso_no = 0;
  int32_t band_seq_a = 0;
  int32_t band_seq_b = 0;
  uint16_t mode_seq = 0;

  friend bool operator==(const QsoNumbers&, const QsoNumbers&) = default;
};

// Each of these stores the next number into *next and returns ok, or returns the status of a
// failed read (a read that finds nothing is no failure) and leaves *next unchanged. A stored
// QSO or band sequence number of 2147483647 has no successor: 0x6010 (auto-number overflow).
[[nodiscard]] FileStatus NextQsoNo(QsoLogIndex& log, int32_t* next);
[[nodiscard]] FileStatus NextBandSeqA(QsoLogIndex& log, char band, int32_t* next);
[[nodiscard]] FileStatus NextBandSeqB(QsoLogIndex& log, char band, int32_t* next);
[[nodiscard]] FileStatus NextModeSeq(QsoLogIndex& log, std::string_view mode, uint16_t* next);

// All four numbers of a new QSO on band `band` in mode `mode`.
[[nodiscard]] FileStatus NextQsoNumbers(QsoLogIndex& log, char band, std::string_view mode,
                                        QsoNumbers* next);

// Writes the four numbers into a record (BandSeqA, BandSeqB, QsoNo and ModeSeq).
void ApplyQsoNumbers(const QsoNumbers& numbers, QsoRecord& record);

}  // namespace korvelant
