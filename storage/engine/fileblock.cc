#include "storage/engine/fileblock.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "storage/engine/engine_state.h"
#include "storage/engine/journal.h"
#include "storage/engine/page_cache.h"

namespace korvelant::engine {

namespace {

// Records longer than this are taken as a damaged header (the longest record of the suite is
// about 50 KB); it also bounds the engine's own record buffers.
constexpr int32_t kMaxRecLen = 1 << 24;

OsFileSystem& Fs() {
  return *State().fs;
}

std::string StripExtension(std::string_view s) {
  size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) return std::string(s);
  std::string_view ext = s.substr(dot + 1);
  // "dir.d/NAME" has no extension: the part after the dot must not contain a separator.
  if (ext.find('/') != std::string_view::npos || ext.find('\\') != std::string_view::npos) {
    return std::string(s);
  }
  return std::string(s.substr(0, dot));
}

// Opens an existing file only to hold its lock while the set is replaced or erased, so that a
// set in use elsewhere is refused (10140) instead of being cut away under its user.
int HoldIfExists(const std::string& path, std::unique_ptr<OsFile>& hold) {
  bool exists = false;
  OsStatus s = Fs().Exists(path, exists);
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  if (!exists) return kOk;
  s = Fs().Open(path, OsOpenMode::kExistingReadOnly, hold);
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  return kOk;
}

int DeleteIfExists(const std::string& path) {
  OsStatus s = Fs().Delete(path);
  if (s.ok() || s.error == kErrFileNotFound) return kOk;
  NoteOsFailure(s);
  return s.error;
}

int CloseFile(std::unique_ptr<OsFile>& f) {
  if (!f) return kOk;
  OsStatus s = f->Close();
  f.reset();
  if (!s.ok()) {
    NoteOsFailure(s);
    return kErrCloseFailed;
  }
  return kOk;
}

int WriteDataHeader(Fileblock& fb) {
  uint8_t b[kDataHeaderBytes];
  fb.dh.Encode(b);
  return WriteData(fb, 0, b, sizeof b);
}

int WriteKeyHeader(Fileblock& fb, int k) {
  uint8_t b[kKeyHeaderBytes];
  fb.keys[k].header.Encode(b);
  return WriteIndex(fb, fb.keys[k].slot_offset, b, sizeof b);
}

// Headers of a set that was closed cleanly always satisfy these; anything else means the set was
// damaged or written by something broken, and is rebuilt like a set left changed.
bool HeadersConsistent(Fileblock& fb) {
  const DataHeader& d = fb.dh;
  if (d.num_recs < 0 || d.number_free < 0 || d.number_free > d.num_recs) return false;
  if (d.first_free == -1 ? d.number_free != 0
                         : (d.first_free < 1 || d.first_free > d.num_recs || d.number_free < 1)) {
    return false;
  }
  uint64_t size = 0;
  OsStatus s = fb.data->Size(size);
  if (!s.ok() || size < static_cast<uint64_t>(d.num_recs + 1LL) * d.rec_len) return false;
  for (int k = 1; k <= fb.num_keys(); ++k) {
    const KeyHeader& h = fb.keys[k].header;
    if (h.num_pages < 0 || h.number_free_pages < 0 || h.number_free_pages > h.num_pages) {
      return false;
    }
    if (h.first_free_page == -1 ? h.number_free_pages != 0
                                : (h.first_free_page < 1 || h.first_free_page > h.num_pages ||
                                   h.number_free_pages < 1)) {
      return false;
    }
    if (h.root_page < 0 || h.root_page > h.num_pages || h.key_count < 0) return false;
    if ((h.root_page == 0) != (h.key_count == 0)) return false;
  }
  if (fb.num_keys() > 0) {
    s = fb.index->Size(size);
    if (!s.ok() || size < static_cast<uint64_t>(fb.rows + 1LL) * fb.row_bytes) return false;
  }
  return true;
}

}  // namespace

FileSetPaths FileSetPathsFor(std::string_view name) {
  size_t semi = name.find(';');
  std::string_view data_part = name.substr(0, semi);
  std::string_view index_part = semi == std::string_view::npos ? name : name.substr(semi + 1);
  if (index_part.empty()) index_part = data_part;
  std::string base = StripExtension(data_part);
  std::string index_base = StripExtension(index_part);
  return FileSetPaths{base + ".DAT", index_base + ".IX", base + ".DIA", base + ".SAV"};
}

// ---- I/O helpers ------------------------------------------------------------------------------

void NoteOsFailure(const OsStatus& s) {
  if (!s.ok() && FirstOsCall == 0 && FirstOsError == 0) {
    FirstOsCall = s.call;
    FirstOsError = s.os_error;
  }
}

int ReadSome(OsFile& f, int64_t offset, uint8_t* data, size_t size, size_t& done) {
  done = 0;
  if (offset < 0) return kErrShortRead;
  OsStatus s = f.Read(static_cast<uint64_t>(offset), data, size, done);
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  return kOk;
}

int ReadExact(OsFile& f, int64_t offset, uint8_t* data, size_t size) {
  size_t done = 0;
  int e = ReadSome(f, offset, data, size, done);
  if (e) return e;
  return done == size ? kOk : kErrShortRead;
}

int WriteExact(OsFile& f, int64_t offset, const uint8_t* data, size_t size) {
  if (offset < 0) return kErrShortWrite;
  size_t done = 0;
  OsStatus s = f.Write(static_cast<uint64_t>(offset), data, size, done);
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  return done == size ? kOk : kErrShortWrite;
}

int SyncFile(OsFile& f) {
  OsStatus s = f.Sync();
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  return kOk;
}

namespace {
// Large enough that the records a walk in date order meets out of file order (QSOs typed in late
// lie a few hundred slots further on) are mostly inside the window already.
constexpr size_t kWindowBytes = 64 * 1024;
}  // namespace

int ReadData(Fileblock& fb, int64_t offset, uint8_t* data, size_t size) {
  const int64_t req_end = offset + static_cast<int64_t>(size);
  if (fb.window_len && offset >= fb.window_start &&
      req_end <= fb.window_start + static_cast<int64_t>(fb.window_len)) {
    std::memcpy(data, fb.window.data() + (offset - fb.window_start), size);
    fb.last_read_end = req_end;
    return kOk;
  }
  // Only reads that continue the previous read or the window are read ahead (a walk in file
  // order, also one that met a record out of order in between); scattered reads of single
  // records would only pay for bytes nobody wants. Only the slots the header counts are read
  // ahead.
  const int64_t end = (fb.dh.num_recs + 1LL) * fb.dh.rec_len;
  const int64_t near = 2LL * fb.dh.rec_len;
  auto follows = [&](int64_t at) { return offset + near >= at && offset <= at + near; };
  const bool sequential =
      follows(fb.last_read_end) ||
      (fb.window_len && follows(fb.window_start + static_cast<int64_t>(fb.window_len)));
  fb.last_read_end = req_end;
  if (!sequential || size * 4 > kWindowBytes || offset < fb.dh.rec_len || req_end > end) {
    return ReadExact(*fb.data, offset, data, size);
  }
  fb.window.resize(kWindowBytes);
  size_t want = static_cast<size_t>(std::min<int64_t>(kWindowBytes, end - offset));
  size_t done = 0;
  fb.window_len = 0;
  int e = ReadSome(*fb.data, offset, fb.window.data(), want, done);
  if (e) return e;
  if (done < size) return kErrShortRead;
  fb.window_start = offset;
  fb.window_len = done;
  std::memcpy(data, fb.window.data(), size);
  return kOk;
}

int WriteData(Fileblock& fb, int64_t offset, const uint8_t* data, size_t size) {
  // Bytes a clean set counts may only change behind a durable DirtyFlag; slots appended past them
  // may go out together with the flag (step 1 of the protocol).
  if (fb.flag_pending && offset < fb.clean_end) {
    int e = SecureDirtyFlag(fb);
    if (e) return e;
  }
  fb.data_written = true;
  int e = WriteExact(*fb.data, offset, data, size);
  if (fb.window_len) {
    int64_t lo = std::max(offset, fb.window_start);
    int64_t hi = std::min(offset + static_cast<int64_t>(size),
                          fb.window_start + static_cast<int64_t>(fb.window_len));
    if (e) {
      fb.window_len = 0;  // what the file holds now is unknown
    } else if (lo < hi) {
      std::memcpy(fb.window.data() + (lo - fb.window_start), data + (lo - offset),
                  static_cast<size_t>(hi - lo));
    }
  }
  return e;
}

int WriteIndex(Fileblock& fb, int64_t offset, const uint8_t* data, size_t size) {
  int e = SecureDirtyFlag(fb);
  if (e) return e;
  fb.index_written = true;
  return WriteExact(*fb.index, offset, data, size);
}

// ---- Creation ---------------------------------------------------------------------------------

int CreateFileSet(std::string_view name, int32_t rec_len, std::span<const KeyDefinition> keys,
                  bool sync_names) {
  if (rec_len < kMinRecLen) return kErrRecLenTooSmall;
  if (rec_len > kMaxRecLen) return kErrNoMemoryFileset;
  if (keys.size() > static_cast<size_t>(kMaxKeys)) return kErrTooManyKeys;
  for (const KeyDefinition& k : keys) {
    if (k.key_length < 1 || k.key_length > kMaxKeyLength) return kErrBadKeyLength;
  }
  FileSetPaths paths = FileSetPathsFor(name);
  std::unique_ptr<OsFile> hold_data, hold_index;
  int e = HoldIfExists(paths.data, hold_data);
  if (!e) e = HoldIfExists(paths.index, hold_index);
  if (!e) e = DeleteIfExists(paths.index);
  if (!e) e = DeleteIfExists(paths.journal);
  if (!e) e = DeleteIfExists(paths.data);
  // The holds end here (the files are gone); a failed close of a deleted file changes nothing.
  if (hold_index) (void)hold_index->Close();
  if (hold_data) (void)hold_data->Close();
  if (e) return e;

  // Data file: slot 0 of RecLen zero bytes carrying the header.
  std::unique_ptr<OsFile> f;
  OsStatus s = Fs().Open(paths.data, OsOpenMode::kCreate, f);
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  std::vector<uint8_t> slot0(static_cast<size_t>(rec_len), 0);
  DataHeader dh;
  dh.rec_len = rec_len;
  dh.num_keys_raw = static_cast<int32_t>(keys.size());
  dh.Encode(slot0.data());
  e = WriteExact(*f, 0, slot0.data(), slot0.size());
  if (!e) e = SyncFile(*f);
  int ce = CloseFile(f);
  if (!e) e = ce;
  if (e) return e;

  if (!keys.empty()) {
    // Index file: row 0 of R zero bytes carrying every key header at its slot offset.
    int64_t row = 0;
    for (const KeyDefinition& k : keys) row += PageBytesFor(k.key_length);
    std::vector<uint8_t> row0(static_cast<size_t>(row), 0);
    int64_t off = 0;
    for (const KeyDefinition& k : keys) {
      KeyHeader kh;
      kh.page_bytes = PageBytesFor(k.key_length);
      kh.allow_dups = k.allow_dups ? 1 : 0;
      kh.stored_capacity = kPageCapacity;
      kh.Encode(row0.data() + off);
      off += kh.page_bytes;
    }
    s = Fs().Open(paths.index, OsOpenMode::kCreate, f);
    if (!s.ok()) {
      NoteOsFailure(s);
      return s.error;
    }
    e = WriteExact(*f, 0, row0.data(), row0.size());
    if (!e) e = SyncFile(*f);
    ce = CloseFile(f);
    if (!e) e = ce;
    if (e) return e;
  }
  if (!sync_names) return kOk;
  // The new names must survive a crash as well as the bytes.
  s = Fs().SyncDirectoryOf(paths.data);
  if (s.ok() && !keys.empty()) s = Fs().SyncDirectoryOf(paths.index);
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  return kOk;
}

// ---- Opening ----------------------------------------------------------------------------------

namespace {

// Records appended in a dirty period go out together with its DirtyFlag; a crash in that sync
// can leave them on disk behind a set that is still marked clean. Such bytes past the counted
// slots belong to no record, but a later dirty period that ended in a crash would let a rebuild
// (which reads the whole file) take them for records: they are cut off before anything else.
int DropUncountedTail(Fileblock& fb) {
  uint64_t size = 0;
  OsStatus s = fb.data->Size(size);
  const uint64_t counted = static_cast<uint64_t>(fb.dh.num_recs + 1LL) * fb.dh.rec_len;
  if (s.ok() && size > counted) {
    s = fb.data->Truncate(counted);
    if (s.ok()) s = fb.data->Sync();
  }
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  return kOk;
}

}  // namespace

int OpenFileSet(std::string_view name, const OpenOptions& options,
                std::unique_ptr<Fileblock>& out) {
  out.reset();
  auto fb = std::make_unique<Fileblock>();
  fb->paths = FileSetPathsFor(name);
  fb->read_only = options.read_only || options.allow_dirty;
  fb->private_build = options.private_build && !fb->read_only;
  OsOpenMode mode = fb->read_only ? OsOpenMode::kExistingReadOnly : OsOpenMode::kExisting;
  OsStatus s = Fs().Open(fb->paths.data, mode, fb->data);
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  // From here on every return closes what is open (the unique_ptrs do).
  uint8_t hb[kDataHeaderBytes];
  int e = ReadExact(*fb->data, 0, hb, sizeof hb);
  if (e) return e;
  fb->dh = DataHeader::Decode(hb);
  int nk = fb->dh.num_keys();
  if (nk > kMaxKeys) return kErrBadNumKeys;
  if (fb->dh.rec_len < kMinRecLen || fb->dh.rec_len > kMaxRecLen) return kErrDirty;
  fb->keys.resize(static_cast<size_t>(nk) + 1);
  if (nk > 0) {
    s = Fs().Open(fb->paths.index, mode, fb->index);
    if (!s.ok()) {
      NoteOsFailure(s);
      // A missing index is rebuilt from the data file; other failures are what they are.
      return s.error == kErrFileNotFound || s.error == kErrPathNotFound ? kErrDirty : s.error;
    }
    int64_t off = 0;
    for (int k = 1; k <= nk; ++k) {
      uint8_t kb[kKeyHeaderBytes];
      e = ReadExact(*fb->index, off, kb, sizeof kb);
      if (e == kErrShortRead) return kErrDirty;
      if (e) return e;
      IndexState& st = fb->keys[k];
      st.header = KeyHeader::Decode(kb);
      e = DeriveKeyLength(st.header.page_bytes, st.header.stored_capacity, st.capacity,
                          st.key_length);
      if (e) return e;
      st.slot_offset = off;
      off += st.header.page_bytes;
      fb->rows = std::max(fb->rows, st.header.num_pages);
    }
    fb->row_bytes = off;
  }
  e = ReplayJournalIfPresent(*fb);
  if (e) return e;
  if (!options.allow_dirty) {
    if (fb->dh.dirty_flag != 0) return kErrDirty;
    if (!HeadersConsistent(*fb)) return kErrDirty;
  }
  if (!fb->read_only) {
    e = DropUncountedTail(*fb);
    if (e) return e;
  }
  fb->disk_dirty = fb->dh.dirty_flag;
  fb->scratch.resize(static_cast<size_t>(fb->dh.rec_len));
  out = std::move(fb);
  return kOk;
}

// ---- Dirty period, flush, close ---------------------------------------------------------------

int BeginChange(Fileblock& fb) {
  if (fb.read_only) return kErrReadOnly;
  fb.unflushed = true;
  if (fb.changed) return kOk;
  // From the moment this write is issued the byte may be 1 on disk; close must clear it again.
  // Not through WriteData: the header lies outside the read window, and this write is the one
  // that the others wait for.
  fb.disk_dirty = 1;
  const uint8_t one = 1;
  int e = WriteExact(*fb.data, kDhDirtyFlag, &one, 1);
  if (e) return e;  // nothing else was written: the next change simply tries again
  fb.dh.dirty_flag = 1;
  fb.changed = true;
  fb.clean_unsynced = false;
  fb.flag_pending = !fb.private_build;  // a private set's flag needs no sync (see fileblock.h)
  fb.flag_rewrite = false;
  fb.clean_end = (fb.dh.num_recs + 1LL) * fb.dh.rec_len;
  return kOk;
}

int SecureDirtyFlag(Fileblock& fb) {
  if (!fb.flag_pending) return kOk;
  int e = kOk;
  if (fb.flag_rewrite) {
    // A sync failed since the flag was written, and the kernel may have dropped the page it could
    // not write: write the byte again, so that the sync below really carries it.
    const uint8_t one = 1;
    e = WriteExact(*fb.data, kDhDirtyFlag, &one, 1);
  }
  if (!e) e = SyncFile(*fb.data);
  if (e) {
    fb.flag_rewrite = true;
    // Records written before the failed sync may be gone while the set thinks them written.
    if (fb.data_written) fb.damaged = true;
    return e;
  }
  fb.flag_pending = false;
  fb.flag_rewrite = false;
  fb.data_written = false;  // the sync carried every record written so far as well
  return kOk;
}

namespace {

// A failed fdatasync may have let the kernel drop the pages it could not write, and a second
// fdatasync would report success: after one, the set can no longer be vouched for.
int SyncOrDamage(Fileblock& fb, OsFile& f) {
  int e = SyncFile(f);
  if (e) fb.damaged = true;
  return e;
}

}  // namespace

namespace {

constexpr int64_t kSpareBytes = 64 * 1024;
constexpr int64_t kMinSpareSlots = 8;

// Short flush, after its data sync: makes sure the next insert finds a spare slot past NumRecs
// (see fileblock.h). A failed write leaves at most a shorter run of spare slots (each begins
// with its mark), which the next complete flush cuts off like any other.
void EnsureSpareSlots(Fileblock& fb) {
  const int64_t rec_len = fb.dh.rec_len;
  if (fb.data_file_slots < 0) {
    uint64_t size = 0;
    if (!fb.data->Size(size).ok()) return;
    fb.data_file_slots = static_cast<int64_t>(size / static_cast<uint64_t>(rec_len));
  }
  const int64_t used = fb.dh.num_recs + 1LL;
  if (fb.data_file_slots > used) return;
  const int64_t count = std::max(kMinSpareSlots, kSpareBytes / rec_len);
  std::vector<uint8_t> spare(static_cast<size_t>(count * rec_len), 0);
  for (int64_t i = 0; i < count; ++i) PutI32(&spare[static_cast<size_t>(i * rec_len)], -1);
  fb.data_written = true;
  fb.spare_written = true;
  // Not through WriteData: the read window covers counted slots only, and a failure here is no
  // failure of the flush (FirstOsCall stays as it is).
  size_t done = 0;
  OsStatus s =
      fb.data->Write(static_cast<uint64_t>(used * rec_len), spare.data(), spare.size(), done);
  fb.data_file_slots = s.ok() && done == spare.size() ? used + count : -1;
}

// Complete flush: cuts the spare slots off again.
int DropSpareSlots(Fileblock& fb) {
  if (!fb.spare_written) return kOk;
  const int64_t used = fb.dh.num_recs + 1LL;
  OsStatus s = fb.data->Truncate(static_cast<uint64_t>(used * fb.dh.rec_len));
  if (!s.ok()) {
    NoteOsFailure(s);
    fb.data_file_slots = -1;
    return s.error;
  }
  fb.data_written = true;
  fb.spare_written = false;
  fb.data_file_slots = used;
  return kOk;
}

// The close of a privately built set that changed, its pages and key headers written: the clean
// header goes out first, then each file written is synced once. Nothing relies on the files
// before this returns.
int ClosePrivateBuild(Fileblock& fb) {
  fb.dh.dirty_flag = 0;
  int e = WriteDataHeader(fb);
  if (e) {
    fb.dh.dirty_flag = 1;
    return e;
  }
  e = SyncOrDamage(fb, *fb.data);
  if (!e && fb.index_written) e = SyncOrDamage(fb, *fb.index);
  if (e) return e;
  fb.data_written = false;
  fb.index_written = false;
  fb.disk_dirty = 0;
  fb.changed = false;
  fb.unflushed = false;
  fb.clean_unsynced = false;
  return kOk;
}

}  // namespace

int FlushFileSet(Fileblock& fb, bool final) {
  if (fb.read_only) return kOk;
  if (fb.changed) {
    const auto now = std::chrono::steady_clock::now();
    const bool short_flush = !final && fb.unflushed && fb.burst_open &&
                             now - fb.last_flush < FlushBurstWindow() && !fb.damaged;
    // Step 1 of the protocol, when the dirty period has not needed it yet: one sync of the data
    // file makes the flag and the records appended so far durable.
    int e = SecureDirtyFlag(fb);
    if (e) return e;
    // Every changed page and header goes to the files, in both kinds of flush: what the files
    // hold after a flush is the set as it is (only the sync of the index file may be missing).
    e = Cache().WriteOwner(fb);
    for (int k = 1; !e && k <= fb.num_keys(); ++k) {
      if (!fb.keys[k].header_changed) continue;
      e = WriteKeyHeader(fb, k);
      if (!e) fb.keys[k].header_changed = false;
    }
    if (!e && short_flush) {
      e = WriteDataHeader(fb);  // DirtyFlag 1, as it is on disk
      fb.data_written = true;
    } else if (!e) {
      e = DropSpareSlots(fb);
    }
    if (e) return e;
    if (fb.private_build && final && !fb.damaged) return ClosePrivateBuild(fb);
    // The records (step 2 of the protocol).
    if (fb.data_written) {
      e = SyncOrDamage(fb, *fb.data);
      if (e) return e;
      fb.data_written = false;
    }
    if (fb.damaged) return kErrDirty;
    fb.burst_open = fb.unflushed;
    fb.unflushed = false;
    fb.last_flush = now;
    if (short_flush) {
      // Only now, behind the records just made durable: written before them, the spare slots
      // could reach the disk while a record in front of them does not, leaving a hole of zero
      // bytes that a rebuild would take for a record. The flush's work is done either way.
      EnsureSpareSlots(fb);
      return kOk;
    }
    if (fb.index_written) {
      e = SyncOrDamage(fb, *fb.index);
      if (e) return e;
      fb.index_written = false;
    }
    // Everything the clean header vouches for is durable now; the header itself needs no sync
    // here (see the protocol in fileblock.h).
    fb.dh.dirty_flag = 0;
    e = WriteDataHeader(fb);
    if (e) {
      fb.dh.dirty_flag = 1;
      return e;
    }
    fb.disk_dirty = 0;
    fb.changed = false;
    fb.clean_unsynced = true;
    fb.data_written = false;  // the clean header alone: clean_unsynced keeps track of it
  } else if (fb.disk_dirty != 0 && !fb.damaged) {
    // A dirty period that never got going (its first write failed): undo the flag.
    int e = WriteDataHeader(fb);
    if (e) return e;
    fb.disk_dirty = 0;
    fb.clean_unsynced = true;
    fb.data_written = false;
  }
  if (fb.damaged) return kErrDirty;
  if (final && fb.clean_unsynced) {
    int e = SyncFile(*fb.data);
    if (e) return e;
    fb.clean_unsynced = false;
  }
  return kOk;
}

int CloseFileSet(Fileblock& fb) {
  int e = FlushFileSet(fb, true);
  Cache().DropOwner(fb);
  int ce = CloseFile(fb.index);
  int de = CloseFile(fb.data);
  if (!e) e = ce ? ce : de;
  return e;
}

int AbandonFileSet(Fileblock& fb) {
  Cache().DropOwner(fb);
  int ce = CloseFile(fb.index);
  int de = CloseFile(fb.data);
  return ce ? ce : de;
}

int EraseFileSet(std::string_view name) {
  FileSetPaths paths = FileSetPathsFor(name);
  std::unique_ptr<OsFile> hold_data, hold_index;
  int e = HoldIfExists(paths.data, hold_data);
  if (!e) e = HoldIfExists(paths.index, hold_index);
  if (!e) e = DeleteIfExists(paths.index);
  if (!e) e = DeleteIfExists(paths.journal);
  if (!e) e = DeleteIfExists(paths.data);
  if (hold_index) (void)hold_index->Close();
  if (hold_data) (void)hold_data->Close();
  return e;
}

// ---- Allocation -------------------------------------------------------------------------------

int AllocateSlot(Fileblock& fb, int32_t& slot, int32_t& old_link) {
  DataHeader& h = fb.dh;
  if (h.first_free == -1) {
    if (h.num_recs == std::numeric_limits<int32_t>::max()) return kErrShortWrite;
    slot = h.num_recs + 1;
    h.num_recs = slot;
    old_link = -2;
    return kOk;
  }
  // The chain head and its link come from disk: check both before trusting them.
  int32_t head = h.first_free;
  if (head <= 0 || head > h.num_recs || h.number_free <= 0) return kErrFreeChain;
  uint8_t b[4];
  int e = ReadData(fb, fb.SlotOffset(head), b, 4);
  if (e) return e == kErrShortRead ? kErrFreeChain : e;
  int32_t link = GetI32(b);
  if (link == 0 || link < -1 || link > h.num_recs) return kErrFreeChain;
  h.first_free = link;
  --h.number_free;
  slot = head;
  old_link = link;
  return kOk;
}

int ReleaseSlot(Fileblock& fb, int32_t slot) {
  uint8_t b[4];
  PutI32(b, fb.dh.first_free);
  fb.data_written = true;
  int e = WriteData(fb, fb.SlotOffset(slot), b, 4);
  if (e) return e;
  fb.dh.first_free = slot;
  ++fb.dh.number_free;
  return kOk;
}

int AllocatePage(Fileblock& fb, int index_no, int32_t& page) {
  IndexState& st = fb.keys[index_no];
  KeyHeader& h = st.header;
  if (h.first_free_page == -1) {
    if (h.num_pages == std::numeric_limits<int32_t>::max()) return kErrShortWrite;
    int32_t p = h.num_pages + 1;
    if (p > fb.rows) {
      // The page lies beyond the last row: append one row of zeros. Only when that worked is the
      // counter raised, so a full disk leaves the header as it was.
      std::vector<uint8_t> zeros(static_cast<size_t>(fb.row_bytes), 0);
      int e = WriteIndex(fb, (fb.rows + 1LL) * fb.row_bytes, zeros.data(), zeros.size());
      if (e) return e;
      fb.rows = p;
    }
    h.num_pages = p;
    st.header_changed = true;
    page = p;
    return kOk;
  }
  int32_t head = h.first_free_page;
  if (head <= 0 || head > h.num_pages || h.number_free_pages <= 0) return kErrFreeChain;
  uint8_t b[4];
  int e = ReadExact(*fb.index, fb.PageOffset(index_no, head), b, 4);
  if (e) return e == kErrShortRead ? kErrFreeChain : e;
  int32_t link = GetI32(b);
  if (link == 0 || link < -1 || link > h.num_pages) return kErrFreeChain;
  h.first_free_page = link;
  --h.number_free_pages;
  st.header_changed = true;
  page = head;
  return kOk;
}

int ReleasePage(Fileblock& fb, int index_no, int32_t page) {
  IndexState& st = fb.keys[index_no];
  uint8_t b[4];
  PutI32(b, st.header.first_free_page);
  int e = WriteIndex(fb, fb.PageOffset(index_no, page), b, 4);
  if (e) return e;
  st.header.first_free_page = page;
  ++st.header.number_free_pages;
  st.header_changed = true;
  return kOk;
}

// ---- Page I/O ---------------------------------------------------------------------------------

int ReadPageFromDisk(Fileblock& fb, int index_no, int32_t page, uint8_t* mem) {
  const IndexState& st = fb.keys[index_no];
  if (page < 1 || page > st.header.num_pages) return kErrShortRead;
  static uint8_t disk[kMemPageBytes];
  size_t want = static_cast<size_t>(st.header.page_bytes);
  size_t done = 0;
  int e = ReadSome(*fb.index, fb.PageOffset(index_no, page), disk, want, done);
  if (e) return e;
  // Only the significant bytes of a page need to be there; a page that does not fit its own item
  // count, or that breaks the rules every stored page keeps, is damage.
  if (!UnpackPage(disk, done, st.key_length, mem)) return kErrShortRead;
  if (!PageIsSound(mem, st.capacity, st.key_length, st.header.num_pages)) return kErrShortRead;
  return kOk;
}

int WritePageToDisk(Fileblock& fb, int index_no, int32_t page, const uint8_t* mem) {
  const IndexState& st = fb.keys[index_no];
  static uint8_t disk[kMemPageBytes];
  size_t n = PackPage(mem, st.key_length, disk);
  return WriteIndex(fb, fb.PageOffset(index_no, page), disk, n);
}

}  // namespace korvelant::engine
