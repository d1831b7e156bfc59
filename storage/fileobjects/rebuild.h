// Rebuilding a file set from its data file: reorganising (copying the live records into a fresh
// data file, so the new file has no free chain) and reindexing (building every index anew from
// the records with the file's key builder).
//
// The data file is never changed in place. The new file set is built beside it under a working
// name (the file set's name followed by "~"), made durable, and then put in place:
//   1. delete the old index file (and a journal left behind); sync the directory;
//   2. rename the new data file over the old one; rename the new index file; sync the directory.
// A crash before step 2 leaves the old data file without an index, which the next open rebuilds
// again; a crash inside step 2 leaves the new data file without an index, which the next open
// rebuilds from the new data file. Either way nothing is lost and the next open succeeds. A
// failure before step 2 deletes the working set and leaves the old files as they were.
//
// Saved data file ("SAV"): a reorganisation by another program of the suite moves the data file
// to this name while it runs. If such a program failed and left both a saved file and a data
// file, the rebuild refuses with 10465 and touches nothing: which of the two holds the data only
// the user can tell. A saved file without a data file is moved back to the data file name first.
//
// Message file ("MSG", next to the file set): created at the first record removed because its
// key repeats in a unique index; per such record it holds
//   Key:<key> KeyNr: k Ref: n not added
//   Data record deleted - Dump follows
//   <the record's bytes>
// each line ending in CR LF. Of records sharing a unique key the one nearer the start of the data
// file stays.
#pragma once

#include <string>

#include "storage/fileobjects/file_definition.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

// Largest record (section) length a reorganisation can copy.
inline constexpr int kReorgBufferFixed = 65535;
inline constexpr int kReorgBufferVariable = 65520;

// Rebuilds the file set `path` (without extension) with `definition`. The file set must not be
// open. Uses the engine's file layer for every file access. Errors: 9903 no data file;
// 10465 saved and data file both exist; 0x600F the stored record length differs from the
// definition; 10412 record length above the reorganisation buffer; 10411 no memory; 10460 the
// progress callback said stop; 10470 the key builder made a key longer than its index allows;
// engine and operating-system errors. On success `report` (may be nullptr) tells what was kept.
FileStatus RebuildFileSet(const std::string& path, const FileDefinition& definition,
                          RebuildReport* report);

// The working name under which a rebuild builds the new file set.
std::string RebuildWorkingName(const std::string& path);

}  // namespace korvelant
