// The B-tree of one index: search, insertion with neighbour balancing and split, deletion with
// rotation and merge, and the cursor steps over a search path.
//
// A page holds up to 2N items (N = capacity div 2, 31 for 62); every page but the root keeps at
// least N. Insertion into a full page first tries to share the items with one neighbour (the right
// one unless the page is its parent's last child), and only splits when that neighbour is full as
// well, so pages stay well filled and splits are rare. Deletion refills a page that fell below N
// from its neighbour (rotation) or merges the two.
//
// Every page number met on the way is range-checked by the page cache, and no descent goes deeper
// than 8 levels, so a damaged tree (even one whose child references form a cycle) ends in 10070.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/engine/fileblock.h"

namespace korvelant::engine {

// What a search looks for: a key and, when `use_ref`, a record number that decides between
// equal keys (indexes with duplicates).
struct SearchPair {
  std::string_view key;
  int32_t ref = 0;
  bool use_ref = false;
};

// Binary search of the pair in one page: true and `pos` = the matching item, or false and `pos` =
// the item after which the pair belongs (0 = before the first).
bool SearchPage(const uint8_t* page, const SearchPair& pair, int& pos);

// Searches the pair from the root. On a match the path ends at the matching page with pos = the
// item; else it ends at a leaf with pos = the item after which the pair would go (0 = before the
// first). An empty index gives an empty path. `found` tells which.
[[nodiscard]] int SearchPath(Fileblock& fb, int index_no, const SearchPair& pair, TreePath& path,
                             bool& found);
// After a failed search: drops trailing levels at position 0, so that a StepNext gives the first
// entry greater than the pair.
void PrepareNextAfterMiss(TreePath& path);
// After a failed search: makes a StepPrevious give the last entry smaller than the pair.
void PreparePreviousAfterMiss(TreePath& path);

// The next / previous entry from the path (depth 0: the first / last one). At the end: 10250 /
// 10260 with depth 0. On success the path stands on the entry returned.
[[nodiscard]] int StepNextOnPath(Fileblock& fb, int index_no, TreePath& path, int32_t& ref,
                                 std::string& key);
[[nodiscard]] int StepPreviousOnPath(Fileblock& fb, int index_no, TreePath& path, int32_t& ref,
                                     std::string& key);
// The entry the path stands on (after a successful search or step).
[[nodiscard]] int EntryAtPath(Fileblock& fb, int index_no, const TreePath& path, int32_t& ref,
                              std::string& key);

// InsertKey / RemoveKey without the engine's entry checks.
[[nodiscard]] int TreeInsert(Fileblock& fb, int index_no, int32_t ref, std::string_view key);
[[nodiscard]] int TreeRemove(Fileblock& fb, int index_no, int32_t ref, std::string_view key);

}  // namespace korvelant::engine
