// Checking file sets without changing them: the engine's structural check (headers, free
// chains, every B-tree page, every index against the live records), and for the files of the
// module file set also the stored definition and the contents of every index (each live record
// must be found in each index under exactly the key the file's key builder makes for it).
//
// A file set is opened read-only for the check; one left marked changed by a crash is still
// checked (and reported as such, since the next open by the program rebuilds it). Nothing is
// written: no journal replay, no rebuild. The engine must be started.
#pragma once

#include <string>
#include <vector>

#include "storage/fileobjects/file_definition.h"

namespace korvelant {

struct FileSetCheck {
  std::string name;  // the file-set name, without directory and extension
  // An engine error that kept the check from opening or reading the set (0 = none); the set is
  // then reported as faulty with this number.
  int error = 0;
  // One line per fault found; at most kMaxFaultLines, then a line saying how many more there are.
  std::vector<std::string> faults;
  // A leftover working copy of an interrupted rebuild ("NAME~"): not a file set of its own, it is
  // reported but is no fault (the next rebuild of NAME replaces it).
  bool rebuild_leftover = false;

  bool ok() const { return error == 0 && faults.empty(); }
};

inline constexpr size_t kMaxFaultLines = 50;

// Checks the file set `path` (without extension). `definition` may be nullptr (a file set the
// module does not know): then only the structure is checked.
FileSetCheck CheckFileSet(const std::string& path, const FileDefinition* definition);

// Checks every file set of `directory` (every "*.DAT" file), in name order, with the module's
// definition where the name is one of the module file set. A saved data file ("*.SAV") that an
// unfinished reorganisation left behind is reported as a fault of its file set, also when the
// set has no data file any more. `error` receives a failure to read
// the directory itself (errno; 0 when it was read).
std::vector<FileSetCheck> CheckDirectory(const std::string& directory, int* error);

}  // namespace korvelant
