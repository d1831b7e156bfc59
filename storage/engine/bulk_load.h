// Building the indexes in one pass from its entries in order, for a file set that is being filled
// from scratch (a renumbered or rebuilt copy that nobody else sees until it is complete).
//
// Inserting N sorted entries one by one searches the tree N times and moves every item of a page
// several times while pages are shared and split. The bulk path instead lays the entries out
// bottom-up: it chooses the tree height, distributes the entries evenly over subtrees so that
// every page but the root holds between half and all of its capacity (the root at least one
// item, and at least two children when it is not a leaf), and writes each page once, in the
// index file's own format. The result is an ordinary B-tree of the format (only fuller than
// inserts leave it): the engine's searches, cursor steps, inserts and deletes, the structure
// check and the suite's other programs treat it like any other.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "storage/engine/engine.h"
#include "storage/engine/fileblock.h"

namespace korvelant::engine {

// BulkLoadKeys without the engine's entry checks.
[[nodiscard]] int TreeBulkLoad(Fileblock& fb, const BulkKeySource& source);

}  // namespace korvelant::engine
