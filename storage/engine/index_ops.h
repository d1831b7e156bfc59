// The index operations on top of the B-tree: look-ups, the per-index cursor, and the position
// functions for scroll bars. The engine's entry checks (started, valid set, index range) are done
// by the caller (engine.cc).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/engine/fileblock.h"

namespace korvelant::engine {

[[nodiscard]] int IndexLocateKey(Fileblock& fb, int ix, int32_t& ref, std::string_view key);
[[nodiscard]] int IndexSeekKey(Fileblock& fb, int ix, int32_t& ref, std::string& key);
[[nodiscard]] int IndexSeekKeyOrLast(Fileblock& fb, int ix, int32_t& ref, std::string& key);
[[nodiscard]] int IndexLocateKeyRef(Fileblock& fb, int ix, int32_t& ref, std::string& key,
                                    int direction);
[[nodiscard]] int IndexStepNext(Fileblock& fb, int ix, int32_t& ref, std::string& key);
[[nodiscard]] int IndexStepPrevious(Fileblock& fb, int ix, int32_t& ref, std::string& key);
[[nodiscard]] int IndexHasKey(Fileblock& fb, int ix, int32_t ref, std::string_view key,
                              bool& present);
[[nodiscard]] int IndexEstimatePosition(Fileblock& fb, int ix, int32_t ref, std::string_view key,
                                        uint16_t scale, uint16_t& position);
[[nodiscard]] int IndexKeyAtPosition(Fileblock& fb, int ix, uint16_t position, uint16_t scale,
                                     int32_t& ref, std::string& key);

}  // namespace korvelant::engine
