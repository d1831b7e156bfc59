// Helpers shared by the file-object tests and the reliability tests: a temporary directory, a
// small file definition with the shapes that matter (auto-numbered unique key, a duplicates key,
// a unique text key), the storage system started for one test, and a recorder that stands in for
// the end of the program after a fatal error.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "storage/coding.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_definition.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/retry_decision.h"
#include "storage/fileobjects/storage_system.h"

namespace korvelant {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvfo.XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The test file "TFILE" (64-byte records):
//
//   OFFSET  SIZE  FIELD
//   0       4     active mark
//   4       4     i32 number (auto-numbered through key 1)
//   8       11    text[10] name
//   19      7     text[6] code
//   26      1     group character
//
//   key  length  dups  built as
//   1    5       no    NumberToKey(number)
//   2    10      yes   name, blank-padded to 10
//   3    6       no    code, blank-padded to 6
//   4    6       no    group + NumberToKey(number)  (auto-number per group when chosen)
inline constexpr int kTestRecordLength = 64;

inline std::string Padded(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

inline std::string BuildTestKey(int key, std::span<const uint8_t> r) {
  if (r.size() < 27) return {};
  switch (key) {
    case 1:
      return NumberToKey(GetI32(r.data() + 4));
    case 2:
      return Padded(GetText(r.data() + 8, 10), 10);
    case 3:
      return Padded(GetText(r.data() + 19, 6), 6);
    case 4:
      return std::string(1, static_cast<char>(r[26])) + NumberToKey(GetI32(r.data() + 4));
    default:
      return {};
  }
}

inline FileDefinition TestDefinition(const std::string& name = "TFILE") {
  FileDefinition d;
  d.name = name;
  d.record_length = kTestRecordLength;
  d.keys = {{5, false}, {10, true}, {6, false}, {6, false}};
  d.auto_number_key = 1;
  d.auto_number_offset = 4;
  d.flush_after_write = true;
  d.build_key = BuildTestKey;
  return d;
}

// Fills the work buffer of `o` with a test record.
inline void FillTest(FileObject* o, const std::string& name, const std::string& code,
                     char group = 'A', int32_t number = 0) {
  o->ClearBuffer();
  uint8_t* r = o->buffer();
  PutI32(r + 4, number);
  PutText(r + 8, 10, name);
  PutText(r + 19, 6, code);
  r[26] = static_cast<uint8_t>(group);
}

inline std::string NameOf(const FileObject* o) {
  return GetText(o->image().data() + 8, 10);
}
inline int32_t NumberOf(const FileObject* o) {
  return GetI32(o->image().data() + 4);
}

// Records every fatal error handling instead of ending the process.
class FatalRecorder {
 public:
  FatalRecorder() {
    SetProgramEnd([this](int error) { errors_.push_back(error); });
  }
  ~FatalRecorder() { SetProgramEnd(nullptr); }
  const std::vector<int>& errors() const { return errors_; }

 private:
  std::vector<int> errors_;
};

// The storage system started for one test, with its trail file in the test's directory, silent
// retries that do not sleep, and scripted message boxes.
class StorageScope {
 public:
  explicit StorageScope(const std::string& trail_dir, engine::OsFileSystem* fs = nullptr)
      : dialogs_(false), scoped_dialogs_(&dialogs_) {
    SetTrailDirectory(trail_dir);
    SetRetrySleep([](std::chrono::milliseconds) {});
    started_ = StartStorage(fs).ok();
    EndStorageStartup();
  }
  ~StorageScope() {
    StopStorage();
    SetRetrySleep(nullptr);
    SetTrailDirectory("");
  }
  bool started() const { return started_; }
  ScriptedDialogs& dialogs() { return dialogs_; }
  // Restarts the engine after a fatal error stopped it.
  bool Restart(engine::OsFileSystem* fs = nullptr) {
    StopStorage();
    started_ = StartStorage(fs).ok();
    EndStorageStartup();
    return started_;
  }

 private:
  ScriptedDialogs dialogs_;
  ScopedDialogs scoped_dialogs_;
  FatalRecorder fatal_;
  bool started_ = false;

 public:
  const FatalRecorder& fatal() const { return fatal_; }
};

// Opens the file set at `path` read-only through the engine and runs its structure check.
// Returns the faults found ("open: <error>" when it cannot be opened); empty means consistent.
inline std::vector<std::string> CheckOnDisk(const std::string& path) {
  engine::Fileblock* fb = nullptr;
  engine::OpenOptions options;
  options.read_only = true;
  int e = engine::OpenFileblock(path, options, &fb);
  if (e != 0) return {"open: " + std::to_string(e)};
  std::vector<std::string> faults;
  e = engine::CheckFileblock(fb, faults);
  if (e != 0 && faults.empty()) faults.push_back("check: " + std::to_string(e));
  (void)engine::CloseFileblock(fb);
  return faults;
}

}  // namespace korvelant
