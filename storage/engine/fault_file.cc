/*
 * Wraps another file layer so that tests can fail, shorten or crash its calls. Each FaultFile asks
 * its FaultFileSystem's Intercept before acting. Intercept counts calls and write points, fires
 * planned failures and shortenings, and at the planned write point runs Crash. Crash walks
 * open_files_ and lets each file apply only part of its pending changes before closing it. A file
 * removes itself from open_files_ when destroyed, and the file system's destructor detaches the
 * files still listed so they stop reaching back. Once crashed, every intercepted call returns EIO.
 */
#include "storage/engine/fault_file.h"

#include <errno.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace korvelant::engine {

// One file opened through the fault layer. Writes and truncations are kept in order in memory
// until Sync applies them to the file underneath; reads see them.
class FaultFile : public OsFile {
 public:
  // base_size_ and size_ both start at the size read at open; size_ then follows queued writes and
  // truncations at once, while base_size_ follows only what Apply has put underneath.
  FaultFile(FaultFileSystem* fs, std::unique_ptr<OsFile> base, uint64_t size)
      : fs_(fs), base_(std::move(base)), base_size_(size), size_(size) {}
  // Leaving the list keeps a later Crash from touching a destroyed file; after Detach there is no
  // list to leave.
  ~FaultFile() override {
    if (fs_) {
      auto& v = fs_->open_files_;
      v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
  }

  // A planned shortening lowers keep and so n. Bytes the file underneath lacks stay zero from the
  // memset.
  OsStatus Read(uint64_t offset, uint8_t* data, size_t size, size_t& done) override {
    done = 0;
    size_t keep = SIZE_MAX;
    if (int err = Gate(FaultOp::kRead, &keep)) return OsFailure(kOsCallRead, err);
    if (offset >= size_) return {};
    size_t n = static_cast<size_t>(std::min<uint64_t>(size, size_ - offset));
    n = std::min(n, keep);
    // What the file underneath holds, then every pending change in order.
    std::memset(data, 0, n);
    if (offset < base_size_) {
      size_t from_base = static_cast<size_t>(std::min<uint64_t>(n, base_size_ - offset));
      size_t got = 0;
      OsStatus s = base_->Read(offset, data, from_base, got);
      if (!s.ok()) return s;
    }
    for (const Pending& p : pending_) {
      // Replaying in queue order makes later changes win. A truncate to 10 followed by a 4-byte
      // write at 20 gives size_ 24; a read of 0..24 zeroes 10..24, then copies 20..24 back, so
      // 10..19 read as zero, as on a real file.
      if (p.truncate) {
        if (p.offset < offset + n) {
          uint64_t from = std::max(p.offset, offset);
          std::memset(data + (from - offset), 0, static_cast<size_t>(offset + n - from));
        }
        continue;
      }
      uint64_t end = p.offset + p.bytes.size();
      uint64_t lo = std::max(p.offset, offset);
      uint64_t hi = std::min(end, offset + n);
      if (lo < hi) {
        std::memcpy(data + (lo - offset), p.bytes.data() + (lo - p.offset),
                    static_cast<size_t>(hi - lo));
      }
    }
    done = n;
    return {};
  }

  // The bytes go only to the queue. A shortened write stores just the first keep bytes and reports
  // success with done = n.
  OsStatus Write(uint64_t offset, const uint8_t* data, size_t size, size_t& done) override {
    done = 0;
    size_t keep = SIZE_MAX;
    if (int err = Gate(FaultOp::kWrite, &keep)) return OsFailure(kOsCallWrite, err);
    size_t n = std::min(size, keep);
    if (n > 0) {
      pending_.push_back(Pending{false, offset, std::vector<uint8_t>(data, data + n)});
      size_ = std::max<uint64_t>(size_, offset + n);
    }
    done = n;
    return {};
  }

  OsStatus Size(uint64_t& size) override {
    if (int err = Gate(FaultOp::kSize, nullptr)) return OsFailure(kOsCallSeekEnd, err);
    size = size_;
    return {};
  }

  // Queued like a write so that a crash can lose it too; size_ takes the new size at once, smaller
  // or larger.
  OsStatus Truncate(uint64_t size) override {
    if (int err = Gate(FaultOp::kTruncate, nullptr)) return OsFailure(kOsCallWrite, err);
    pending_.push_back(Pending{true, size, {}});
    size_ = size;
    return {};
  }

  // If one change fails, Apply returns before erasing anything, so the whole queue stays pending.
  OsStatus Sync() override {
    if (int err = Gate(FaultOp::kSync, nullptr)) return OsFailure(kOsCallFlush, err);
    OsStatus s = Apply(pending_.size());
    if (!s.ok()) return s;
    if (fs_ && fs_->skip_disk_sync_) return {};
    return base_->Sync();
  }

  OsStatus Close() override {
    if (!base_) return OsFailure(kOsCallClose, EBADF);
    // The gate's error is held back until the base close has run, so even a failed close releases
    // the file.
    int err = Gate(FaultOp::kClose, nullptr);
    // Closing never makes data durable: what was not synced stays pending in memory and is
    // dropped with the file, as a crash right after the close would.
    OsStatus s = base_->Close();
    base_.reset();
    pending_.clear();
    if (err) return OsFailure(kOsCallClose, err);
    return s;
  }

  // At the crash: what part of the pending writes reaches the disk, then the file is dead.
  void Crash(CrashLoss loss, std::mt19937& rng) {
    if (!base_) return;
    std::vector<Pending> kept;
    // kKeepPrefix keeps the first n changes, n uniform in 0..size; with 3 pending, from 0 to all 3
    // survive, in order. kRandomSubset keeps each change on one random bit. kDropAll keeps
    // nothing.
    if (loss == CrashLoss::kKeepPrefix) {
      size_t n = std::uniform_int_distribution<size_t>(0, pending_.size())(rng);
      kept.assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    } else if (loss == CrashLoss::kRandomSubset) {
      for (Pending& p : pending_) {
        if (rng() & 1) kept.push_back(std::move(p));
      }
    }
    // Apply and close failures are dropped. With base_ null afterwards, every later call gets
    // EBADF from Gate.
    pending_ = std::move(kept);
    (void)Apply(pending_.size());
    (void)base_->Close();
    base_.reset();
    pending_.clear();
  }

  // After this, Gate lets every call through to the base without counting it.
  void Detach() { fs_ = nullptr; }

 private:
  struct Pending {
    bool truncate;
    uint64_t offset;  // truncate: the new size
    std::vector<uint8_t> bytes;
  };

  // A closed file fails with EBADF before anything is counted.
  int Gate(FaultOp op, size_t* keep) {
    if (!base_) return EBADF;
    if (!fs_) return 0;
    return fs_->Intercept(op, keep);
  }

  // Applies the first n pending changes to the file underneath.
  OsStatus Apply(size_t n) {
    // base_size_ grows only by bytes actually written, so Read knows where the file underneath
    // ends.
    for (size_t i = 0; i < n; ++i) {
      const Pending& p = pending_[i];
      OsStatus s;
      if (p.truncate) {
        s = base_->Truncate(p.offset);
        base_size_ = p.offset;
      } else {
        size_t done = 0;
        s = base_->Write(p.offset, p.bytes.data(), p.bytes.size(), done);
        base_size_ = std::max<uint64_t>(base_size_, p.offset + done);
      }
      if (!s.ok()) return s;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    return {};
  }

  FaultFileSystem* fs_;
  std::unique_ptr<OsFile> base_;
  uint64_t base_size_;
  uint64_t size_;
  std::vector<Pending> pending_;
};

FaultFileSystem::FaultFileSystem(OsFileSystem* base) : base_(base) {}

FaultFileSystem::~FaultFileSystem() {
  for (FaultFile* f : open_files_) f->Detach();
}

// ops is a bit mask, so kAny matches every kind. FailNth(kWrite, 2, ...) lets the next write
// through and fails the one after it.
void FaultFileSystem::FailNth(FaultOp ops, int64_t n, int err, bool persistent) {
  fails_.push_back(Fail{static_cast<uint32_t>(ops), n, err, persistent});
}

void FaultFileSystem::ShortenNth(FaultOp ops, int64_t n, size_t keep) {
  shortens_.push_back(Shorten{static_cast<uint32_t>(ops), n, keep});
}

// Intercept counts crash_at_ down at each write point; 0 plans nothing.
void FaultFileSystem::CrashAtWritePoint(int64_t n, CrashLoss loss, uint32_t seed) {
  crash_at_ = n;
  crash_loss_ = loss;
  crash_seed_ = seed;
}

void FaultFileSystem::CrashNow(CrashLoss loss, uint32_t seed) {
  Crash(loss, seed);
}

// crashed_ is kept: a crash that happened stays in force.
void FaultFileSystem::ClearFaults() {
  fails_.clear();
  shortens_.clear();
  crash_at_ = 0;
}

int64_t FaultFileSystem::calls(FaultOp op) const {
  auto it = counts_.find(static_cast<uint32_t>(op));
  return it == counts_.end() ? 0 : it->second;
}

// crashed_ is set first, so any call intercepted during the crash gets EIO and a second crash does
// nothing. All files draw from one generator, so one seed reproduces the whole crash.
void FaultFileSystem::Crash(CrashLoss loss, uint32_t seed) {
  if (crashed_) return;
  crashed_ = true;
  std::mt19937 rng(seed);
  std::vector<FaultFile*> files = open_files_;
  for (FaultFile* f : files) f->Crash(loss, rng);
}

int FaultFileSystem::Intercept(FaultOp op, size_t* keep, bool open_creates) {
  // Calls are counted even after a crash. The planned crash is checked before the failures, so it
  // wins when both fall on the same call.
  ++counts_[static_cast<uint32_t>(op)];
  if (crashed_) return EIO;
  const uint32_t bit = static_cast<uint32_t>(op);
  constexpr uint32_t kWritePoints =
      static_cast<uint32_t>(FaultOp::kWrite) | static_cast<uint32_t>(FaultOp::kTruncate) |
      static_cast<uint32_t>(FaultOp::kSync) | static_cast<uint32_t>(FaultOp::kDelete) |
      static_cast<uint32_t>(FaultOp::kRename) | static_cast<uint32_t>(FaultOp::kSyncDir);
  if ((bit & kWritePoints) || (op == FaultOp::kOpen && open_creates)) {
    ++write_points_;
    if (crash_at_ > 0 && --crash_at_ == 0) {
      Crash(crash_loss_, crash_seed_);
      return EIO;
    }
  }
  for (Fail& f : fails_) {
    if (!(f.ops & bit)) continue;
    if (f.fired) {
      if (f.persistent) return f.err;
      continue;
    }
    // An n of 0 or 1 fires on the next matching call.
    if (--f.n <= 0) {
      f.fired = true;
      return f.err;
    }
  }
  if (keep) {
    for (Shorten& s : shortens_) {
      if (!(s.ops & bit) || s.n <= 0) continue;
      // keep is set only when the count reaches exactly zero; a later matching entry that reaches
      // zero on the same call overrides it.
      if (--s.n == 0) *keep = s.keep;
    }
  }
  return 0;
}

OsStatus FaultFileSystem::Open(const std::string& path, OsOpenMode mode,
                               std::unique_ptr<OsFile>& file) {
  file.reset();
  // Only creating a file changes the disk; opening an existing one is not a write point.
  if (int err = Intercept(FaultOp::kOpen, nullptr, mode == OsOpenMode::kCreate)) {
    return OsFailure(kOsCallOpen, err);
  }
  std::unique_ptr<OsFile> base;
  OsStatus s = base_->Open(path, mode, base);
  if (!s.ok()) return s;
  uint64_t size = 0;
  // The base size is taken at open so that Read knows where the base bytes end.
  s = base->Size(size);
  if (!s.ok()) return s;
  auto f = std::make_unique<FaultFile>(this, std::move(base), size);
  // Registered so that Crash can reach the file.
  open_files_.push_back(f.get());
  file = std::move(f);
  return {};
}

OsStatus FaultFileSystem::Delete(const std::string& path) {
  // Directory changes are not queued: a crash cannot undo a delete or rename that already
  // returned.
  if (int err = Intercept(FaultOp::kDelete, nullptr)) return OsFailure(kOsCallDelete, err);
  return base_->Delete(path);
}

OsStatus FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  if (int err = Intercept(FaultOp::kRename, nullptr)) return OsFailure(kOsCallRename, err);
  return base_->Rename(from, to);
}

OsStatus FaultFileSystem::Exists(const std::string& path, bool& exists) {
  if (int err = Intercept(FaultOp::kExists, nullptr)) return OsFailure(kOsCallAttributes, err);
  return base_->Exists(path, exists);
}

OsStatus FaultFileSystem::SyncDirectoryOf(const std::string& path) {
  // Still counted as a write point even when the disk sync is skipped.
  if (int err = Intercept(FaultOp::kSyncDir, nullptr)) return OsFailure(kOsCallFlush, err);
  if (skip_disk_sync_) return {};
  return base_->SyncDirectoryOf(path);
}

}  // namespace korvelant::engine
