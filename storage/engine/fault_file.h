// A file layer for tests that injects faults into another layer (usually the POSIX one).
//
// - Fail the Nth call of a kind (or of any kind) with an errno, once or from then on.
// - Shorten the Nth read or write: only part of the bytes are transferred and the call reports
//   success with a short count, as a full disk does.
// - Crash at the Nth write point (write, truncate, sync, create, delete, rename, directory sync):
//   that call does not happen, every later call fails with EIO, and what was written but not yet
//   synced is lost (or, on request, partly kept in write order or in random order), as after a
//   power failure. The files underneath then hold exactly what a disk would hold after the crash,
//   so a test can reopen them through the POSIX layer and look.
//
// Data written through this layer is held in memory until the file is synced; Sync applies it to
// the file underneath and syncs that. Reads see the unsynced data. Directory operations (create,
// delete, rename) pass through at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/engine/os_file.h"

namespace korvelant::engine {

enum class FaultOp : uint32_t {
  kOpen = 1u << 0,
  kRead = 1u << 1,
  kWrite = 1u << 2,
  kSize = 1u << 3,
  kTruncate = 1u << 4,
  kSync = 1u << 5,
  kClose = 1u << 6,
  kDelete = 1u << 7,
  kRename = 1u << 8,
  kExists = 1u << 9,
  kSyncDir = 1u << 10,
  kAny = 0xFFFFFFFFu,
};

// What happens to written-but-unsynced data at a crash.
enum class CrashLoss {
  kDropAll,       // nothing unsynced survives
  kKeepPrefix,    // the unsynced writes of each file survive up to a random point, in order
  kRandomSubset,  // each unsynced write survives or not at random (any reordering)
};

class FaultFileSystem : public OsFileSystem {
 public:
  explicit FaultFileSystem(OsFileSystem* base);
  ~FaultFileSystem() override;

  // Fails the nth call (1-based, counted from now) whose kind is in `ops` with `err`; with
  // `persistent` every later such call fails as well.
  void FailNth(FaultOp ops, int64_t n, int err, bool persistent = false);
  // The nth read or write (per `ops`) from now transfers only `keep` bytes (at most its size).
  void ShortenNth(FaultOp ops, int64_t n, size_t keep);
  // The nth write point from now crashes the world (see above).
  void CrashAtWritePoint(int64_t n, CrashLoss loss = CrashLoss::kDropAll, uint32_t seed = 1);
  // Crashes now.
  void CrashNow(CrashLoss loss = CrashLoss::kDropAll, uint32_t seed = 1);
  // Forgets every planned fault (not a crash that happened).
  void ClearFaults();
  // With `skip`, a sync applies the data to the file underneath without asking the disk to make
  // it durable: the layer itself decides what a crash keeps, so tests need not wait for the disk.
  void SkipDiskSync(bool skip) { skip_disk_sync_ = skip; }

  bool crashed() const { return crashed_; }
  // Write points and calls seen since construction.
  int64_t write_points() const { return write_points_; }
  int64_t calls(FaultOp op) const;
  int64_t syncs() const { return calls(FaultOp::kSync); }

  OsStatus Open(const std::string& path, OsOpenMode mode, std::unique_ptr<OsFile>& file) override;
  OsStatus Delete(const std::string& path) override;
  OsStatus Rename(const std::string& from, const std::string& to) override;
  OsStatus Exists(const std::string& path, bool& exists) override;
  OsStatus SyncDirectoryOf(const std::string& path) override;

 private:
  friend class FaultFile;
  struct Fail {
    uint32_t ops;
    int64_t n;  // remaining calls until it fires
    int err;
    bool persistent;
    bool fired = false;
  };
  struct Shorten {
    uint32_t ops;
    int64_t n;
    size_t keep;
  };
  // Decides the fate of a call: returns an errno to fail with, or 0; sets `keep` for a shortened
  // transfer (SIZE_MAX = whole). Counts write points and crashes at the planned one.
  int Intercept(FaultOp op, size_t* keep, bool open_creates = false);
  void Crash(CrashLoss loss, uint32_t seed);

  OsFileSystem* base_;
  std::vector<Fail> fails_;
  std::vector<Shorten> shortens_;
  int64_t crash_at_ = 0;  // 0 = no crash planned
  CrashLoss crash_loss_ = CrashLoss::kDropAll;
  uint32_t crash_seed_ = 1;
  bool crashed_ = false;
  bool skip_disk_sync_ = false;
  int64_t write_points_ = 0;
  std::map<uint32_t, int64_t> counts_;
  std::vector<class FaultFile*> open_files_;
};

}  // namespace korvelant::engine
