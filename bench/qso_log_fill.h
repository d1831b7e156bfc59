// A contest's QSO log built from ready records through the file objects, as fast as they allow:
// no flush per record (the log is built, not logged), one flush at the end. The storage system
// must be started.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "storage/coding.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::bench {

// Inserts every record of `records` (each a byte array of the QSO record's length) into the QSO
// log of contest `contest_number` in `dir`. A failing step ends the program with a line naming
// `program`, the step and the error.
template <typename Records>
void FillQsoLog(const char* program, const std::string& dir, int32_t contest_number,
                const Records& records) {
  auto require = [program](const FileStatus& s, const char* what) {
    if (s.ok()) return;
    std::fprintf(stderr, "%s: %s failed (%d)\n", program, what, s.error());
    std::exit(1);
  };
  FileDefinition def = QsoLogDefinition(contest_number);
  def.flush_after_write = false;
  FileObject* log = nullptr;
  require(AcquireDefinedFile(dir, def, &log), "open log");
  for (const auto& r : records) {
    log->ClearBuffer();
    std::copy(r.begin(), r.end(), log->buffer());
    PutI32(log->buffer() + 4, 0);  // the file gives the record its number
    require(log->InsertCurrent(), "insert");
  }
  require(log->Flush(), "flush log");
  require(ReleaseFile(log), "close log");
}

}  // namespace korvelant::bench
