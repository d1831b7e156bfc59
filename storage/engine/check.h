// The structural check behind CheckFileblock (see engine.h for what it verifies).
#pragma once

#include <string>
#include <vector>

#include "storage/engine/fileblock.h"

namespace korvelant::engine {

// Appends nothing when the set is consistent; else one line per fault. Returns an error number
// only when the files cannot be read.
[[nodiscard]] int CheckFileSet(Fileblock& fb, std::vector<std::string>& faults);

}  // namespace korvelant::engine
