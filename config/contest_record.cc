/*
 * Record helpers that write fixed values or groups of fields through the generic Set. None of them
 * reads the record first, so each overwrites its fields whatever they held.
 */
#include "config/contest_record.h"

namespace korvelant {

void ContestRecord::StampSaveMark() {
  Set(contest::kSaveMark, 'D');
}

void ContestRecord::StampCreationMarks() {
  Set(contest::kCreationMark71, 255);
  Set(contest::kCreationMark72, 1);
  Set(contest::kSaveMark, 'D');
  Set(contest::kCreationMark195, 255);
}

void ContestRecord::SetNoteGeometry(int16_t top, int16_t left, int16_t width, int16_t height) {
  Set(contest::kNoteTop, top);
  Set(contest::kNoteLeft, left);
  Set(contest::kNoteWidth, width);
  Set(contest::kNoteHeight, height);
}

void ContestRecord::ClearSlots() {
  // Slots are numbered from 1 to kContestSlots.
  for (int k = 1; k <= kContestSlots; ++k) {
    Set(contest::kSlotQso, k, 0);
    Set(contest::kSlotMulti, k, 0);
    Set(contest::kSlotPoints, k, 0);
    Set(contest::kSlotMulti2, k, 0);
    Set(contest::kSlotMulti3, k, 0);
  }
}

}  // namespace korvelant
