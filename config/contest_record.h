// The contest record: one contest of the contest list (file KVKK), 379 bytes. Its layout
// (OFFSET / SIZE / FIELD table and the field descriptors) is in storage/files/contest_layout.h;
// fields are read and written with the generic get and set: `contest.Get(contest::kOwnCall)`,
// `contest.Set(contest::kOwnCall, "DL1ABC")`, `contest.Get(contest::kSlotQso, k)`.
//
// The record is held as its stored bytes; bytes that no caller sets are never touched, so a
// record read from a file written by another program of the suite is written back unchanged apart
// from the fields a caller set.
#pragma once

#include <cstddef>
#include <cstdint>

#include "storage/files/contest_layout.h"
#include "storage/record_fields.h"

namespace korvelant {

inline constexpr size_t kContestRecordSize = contest::kRecordSize;

// Number of summary band slots: slot k belongs to the k-th summary band of the contest type.
inline constexpr int kContestSlots = contest::kSlots;

// Bits of ManualTimes: a date or time the user changed by hand in the configuration dialog; such
// a value is no longer replaced by the preset of the chosen participation type.
enum ManualTime : uint8_t {
  kManualStartDate = 1 << 0,
  kManualEndDate = 1 << 1,
  kManualStartTime = 1 << 2,
  kManualEndTime = 1 << 3,
};

class ContestRecord : public FixedRecord<ContestRecord, kContestRecordSize> {
 public:
  // A record of 379 zero bytes (a cleared buffer).
  ContestRecord() = default;

  // Writes the 'D' at offset 194 that every save of the configuration dialog writes.
  void StampSaveMark();
  // Writes the constant bytes of a newly created record: 255 at 71, 1 at 72, 'D' at 194 and 255
  // at 195. Other programs of the suite may look at them; this module never reads them.
  void StampCreationMarks();

  // Stores the geometry of the contest note window.
  void SetNoteGeometry(int16_t top, int16_t left, int16_t width, int16_t height);

  bool IsManual(ManualTime bit) const { return (Get(contest::kManualTimes) & bit) != 0; }
  void MarkManual(ManualTime bit) {
    Set(contest::kManualTimes, static_cast<uint8_t>(Get(contest::kManualTimes) | bit));
  }

  // Sets every summary slot of 1..7 to zero (before a recomputation).
  void ClearSlots();

  friend bool operator==(const ContestRecord&, const ContestRecord&) = default;
};

}  // namespace korvelant
