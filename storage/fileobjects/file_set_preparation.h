// What a file object does to the files of a file set before it opens them.
//
//   - A data file of 0 bytes is deleted (it holds not even a header; the file set is then
//     created anew).
//   - A saved data file ("SAV") without a data file is what a reorganisation that did not finish
//     leaves: it is the data, so it is moved back to the data file name, and the index goes.
//   - A replacement data file (".ALT") left by another program of the suite becomes the data
//     file, and the index goes. The index is deleted before the rename, so that no crash can
//     leave the new data file with the old index.
//   - A working file set left by an interrupted rebuild (name + "~") is deleted; the rebuild
//     never leaves the only copy of anything there.
//
// Every step goes through the engine's file layer and syncs the directory after it.
#pragma once

#include <string>

namespace korvelant {

// Returns 0 or the engine error number of the step that failed.
[[nodiscard]] int PrepareFileSet(const std::string& path);

}  // namespace korvelant
