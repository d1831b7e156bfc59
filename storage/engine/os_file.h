// The operating-system file layer of the engine. Every file of a file set is reached through an
// OsFileSystem, so that tests can put a fault-injecting layer (fault_file.h) in its place.
//
// Every call returns an OsStatus: on failure it carries the engine error number the failure maps
// to, the kind of call (the FirstOsCall code) and the operating system's errno. Short transfers
// are not failures of the layer: Read and Write report how many bytes were transferred and the
// engine turns a short read into 10070 and a short write into 10075.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace korvelant::engine {

// Kinds of calls, as reported in FirstOsCall.
inline constexpr uint16_t kOsCallClose = 0x3E00;
inline constexpr uint16_t kOsCallRead = 0x3F00;
inline constexpr uint16_t kOsCallWrite = 0x4000;  // also setting the end of a file
inline constexpr uint16_t kOsCallDelete = 0x4100;
inline constexpr uint16_t kOsCallSeekStart = 0x4200;
inline constexpr uint16_t kOsCallSeekCurrent = 0x4201;
inline constexpr uint16_t kOsCallSeekEnd = 0x4202;
inline constexpr uint16_t kOsCallAttributes = 0x4300;  // existence test
inline constexpr uint16_t kOsCallRename = 0x5600;
inline constexpr uint16_t kOsCallFlush = 0x6800;
inline constexpr uint16_t kOsCallOpen = 0x6C00;

struct OsStatus {
  int error = 0;      // engine error number; 0 = success
  uint16_t call = 0;  // kOsCall* of the failed call
  int os_error = 0;   // errno of the failed call
  bool ok() const { return error == 0; }
};

// Maps an errno of a call to the engine's error number: ENOENT 9903 (9900 when a directory of the
// path is missing, decided by the caller through `path_missing`), ENOTDIR 9900, EMFILE/ENFILE
// 9901, EBADF 9904, EACCES/EPERM/EROFS 9908, ENOSPC/EDQUOT 10075, anything else (also a lock held
// by another open) 10140.
int MapErrno(int err, bool path_missing = false);
OsStatus OsFailure(uint16_t call, int err, bool path_missing = false);

class OsFile {
 public:
  virtual ~OsFile() = default;
  // Reads up to `size` bytes at `offset`; `done` < size at the end of the file.
  [[nodiscard]] virtual OsStatus Read(uint64_t offset, uint8_t* data, size_t size,
                                      size_t& done) = 0;
  // Writes `size` bytes at `offset` (extending the file as needed); `done` < size on a short
  // write that the system reported without an error.
  [[nodiscard]] virtual OsStatus Write(uint64_t offset, const uint8_t* data, size_t size,
                                       size_t& done) = 0;
  [[nodiscard]] virtual OsStatus Size(uint64_t& size) = 0;
  [[nodiscard]] virtual OsStatus Truncate(uint64_t size) = 0;
  // Makes everything written so far durable (fdatasync).
  [[nodiscard]] virtual OsStatus Sync() = 0;
  // Releases the file and its lock. Further calls fail (9904).
  [[nodiscard]] virtual OsStatus Close() = 0;
};

enum class OsOpenMode {
  kExisting,          // open an existing file; missing: 9903 (9900 when the directory is missing)
  kExistingReadOnly,  // the same, without write access
  kCreate,            // create the file, or empty an existing one
};

class OsFileSystem {
 public:
  virtual ~OsFileSystem() = default;
  // Opens a file for exclusive use: it holds an exclusive advisory lock (flock) on the file until
  // Close, and fails with 10140 when another open file (of this or another process) holds it.
  [[nodiscard]] virtual OsStatus Open(const std::string& path, OsOpenMode mode,
                                      std::unique_ptr<OsFile>& file) = 0;
  [[nodiscard]] virtual OsStatus Delete(const std::string& path) = 0;
  [[nodiscard]] virtual OsStatus Rename(const std::string& from, const std::string& to) = 0;
  // `exists` false when the path does not exist; a failure of the test itself is an error.
  [[nodiscard]] virtual OsStatus Exists(const std::string& path, bool& exists) = 0;
  // Makes the directory entries of the directory holding `path` durable (fsync of the directory).
  [[nodiscard]] virtual OsStatus SyncDirectoryOf(const std::string& path) = 0;
};

// The POSIX layer (open/pread/pwrite/ftruncate/fdatasync/flock/rename/unlink). One per process.
OsFileSystem* PosixFileSystem();

}  // namespace korvelant::engine
