// The QSO log of contest 1 as a crash leaves it: the data file with every record written through
// the engine, its dirty flag set, so that the first open rebuilds the indexes (not timed by the
// benchmarks that start from it).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "storage/engine/engine.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::bench {

// `bytes_of(record)` gives a record's bytes. A failing step ends the program with a line naming
// `program`, the step and the engine's error.
template <typename Records, typename BytesOf>
void WriteCrashedQsoLog(const char* program, const std::string& dir, const Records& records,
                        BytesOf bytes_of) {
  auto fail = [program](const char* what, int error) {
    std::fprintf(stderr, "%s: %s failed with %d\n", program, what, error);
    std::exit(1);
  };
  const std::string path = dir + "/" + QsoLogFileName(1);
  const FileDefinition def = QsoLogDefinition(1);
  std::vector<engine::KeyDefinition> keys;
  for (const auto& k : def.keys) keys.push_back({k.length, k.duplicates});
  if (int e = engine::CreateFileblock(path, def.record_length, keys)) fail("create", e);
  engine::Fileblock* fb = nullptr;
  if (int e = engine::OpenFileblock(path, false, &fb)) fail("open", e);
  for (const auto& r : records) {
    int32_t recno = 0;
    if (int e = engine::InsertRecord(fb, std::span<const uint8_t>(bytes_of(r)), recno)) {
      fail("insert", e);
    }
  }
  if (int e = engine::CloseFileblock(fb)) fail("close", e);
  std::FILE* f = std::fopen((path + ".DAT").c_str(), "r+b");
  if (f == nullptr) fail("mark", 0);
  std::fseek(f, 20, SEEK_SET);  // the data file header's dirty flag
  std::fputc(1, f);
  std::fclose(f);
}

}  // namespace korvelant::bench
