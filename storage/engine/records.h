// Records of the data file: fixed-length records in slots, and variable-length records as chains
// of sections (layout in format.h). The engine's entry checks are done by the caller (engine.cc).
//
// Records are written straight to the data file (only index pages are cached); the dirty period
// is started before the first write. A failed insert gives its slots back and leaves the header as
// it was; a failed overwrite or removal may have torn a slot and marks the set damaged.
#pragma once

#include <cstdint>
#include <span>

#include "storage/engine/fileblock.h"

namespace korvelant::engine {

[[nodiscard]] int RecordInsert(Fileblock& fb, std::span<const uint8_t> record, int32_t& recno);
[[nodiscard]] int RecordWrite(Fileblock& fb, int32_t recno, std::span<const uint8_t> record);
[[nodiscard]] int RecordRead(Fileblock& fb, int32_t recno, std::span<uint8_t> buffer);
[[nodiscard]] int RecordRemove(Fileblock& fb, int32_t recno);
[[nodiscard]] int RecordMark(Fileblock& fb, int32_t recno, int32_t& mark);

[[nodiscard]] int VarRecordInsert(Fileblock& fb, std::span<const uint8_t> record, int32_t& recno);
[[nodiscard]] int VarRecordWrite(Fileblock& fb, int32_t recno, std::span<const uint8_t> record);
[[nodiscard]] int VarRecordRead(Fileblock& fb, int32_t recno, std::span<uint8_t> buffer,
                                int32_t& length);
[[nodiscard]] int VarRecordRemove(Fileblock& fb, int32_t recno);

}  // namespace korvelant::engine
