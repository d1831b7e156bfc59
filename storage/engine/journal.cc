/*
 * Reads a leftover journal whole into memory and writes its before-images back over the data and
 * index files, then cuts the journal to its one-byte resting state and deletes it.
 * ReplayJournalIfPresent handles the files and screens out the cases with nothing to replay: no
 * journal, a journal of one byte or less, or the shared-access control file. A read-only set with
 * a journal to replay fails instead. Replay walks the records in order and checks each one against
 * the open Fileblock's headers and row count before any write, then syncs both files. Header
 * records replace fb.dh or an index's KeyHeader in memory as well as on disk.
 */
#include "storage/engine/journal.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "storage/engine/engine_state.h"
#include "storage/engine/fileblock.h"
#include "storage/engine/page_cache.h"

namespace korvelant::engine {

namespace {

constexpr int16_t kTagHeader = 1000;
constexpr int16_t kTagEnd = 2000;
constexpr int kHeaderRecordBytes = 36;           // tag, index, 28 header bytes, link
// Caps the size read into one buffer; a larger file counts as a failed replay and is never
// allocated.
constexpr uint64_t kMaxJournalBytes = 1u << 28;  // far beyond any real journal

// Puts the records back; every failure is 10180 (the OS call is noted by the helpers).
int Replay(Fileblock& fb, const std::vector<uint8_t>& j) {
  const size_t size = j.size();
  size_t pos = 1;  // byte 0 carries nothing
  while (pos < size) {
    if (pos + 2 > size) return kErrReplay;  // a torn tag
    int16_t tag = GetI16(&j[pos]);
    if (tag == kTagEnd) break;
    if (tag >= 1 && tag <= kPageCapacity) {
      // Page before-image: the packed page with its index number over the low half of
      // LeftChild, followed by the page number and the full LeftChild.
      if (pos + 4 > size) return kErrReplay;
      int ix = GetI16(&j[pos + 2]);
      if (ix < 1 || ix > fb.num_keys()) return kErrReplay;
      const IndexState& st = fb.keys[ix];
      if (tag > st.capacity) return kErrReplay;
      // The record size is page_len + 8: the tag (2), the index number (2), the page from offset 4
      // on (page_len - 4), the page number (4) and the LeftChild (4).
      size_t page_len =
          kPageHeaderBytes +
          static_cast<size_t>(tag) * (static_cast<size_t>(st.key_length) + kItemFixedBytes);
      size_t rec_len = 8 + page_len;
      if (pos + rec_len > size) return kErrReplay;
      const uint8_t* r = &j[pos];
      // Both trailing i32 values sit right after the page bytes, at r + page_len and r + page_len
      // + 4.
      int32_t page = GetI32(r + 2 + page_len - 4 + 2);
      int32_t left = GetI32(r + 2 + page_len - 4 + 6);
      // Pages are checked against fb.rows as it stood before the replay; the loop never raises it,
      // and it grows only after all records are done.
      if (page < 1 || page > fb.rows) return kErrReplay;
      std::vector<uint8_t> img(page_len);
      // The image is rebuilt as the item count, then the full LeftChild, then the page bytes from
      // offset 6. Journal bytes 4..5 hold the other half of the LeftChild, which the full value
      // already covers.
      PutU16(img.data(), static_cast<uint16_t>(tag));
      PutI32(img.data() + 2, left);
      std::memcpy(img.data() + 6, r + 4 + 2, page_len - 6);
      if (WriteExact(*fb.index, fb.PageOffset(ix, page), img.data(), img.size())) {
        return kErrReplay;
      }
      pos += rec_len;
    } else if (tag == kTagHeader) {
      if (pos + kHeaderRecordBytes > size) return kErrReplay;
      const uint8_t* r = &j[pos];
      int ix = GetI16(r + 2);
      const uint8_t* image = r + 4;
      // A header record is 36 bytes: the tag at 0, the index number at 2, 28 header bytes at 4 and
      // the link at 32.
      int32_t link = GetI32(r + 32);
      if (ix == 0) {
        DataHeader h = DataHeader::Decode(image);
        if (h.rec_len != fb.dh.rec_len || h.num_keys() != fb.num_keys()) return kErrReplay;
        if (link != -2) {
          // The operation took a slot from the free chain: put the link back into that slot.
          int32_t slot = h.first_free;
          // The slot may lie past either the journalled record count or the current one, so the
          // larger of the two bounds it.
          if (slot < 1 || slot > std::max(h.num_recs, fb.dh.num_recs)) return kErrReplay;
          uint8_t b[4];
          PutI32(b, link);
          if (WriteData(fb, fb.SlotOffset(slot), b, 4)) return kErrReplay;
        }
        // The restored header is marked clean, both in fb.dh and on disk.
        h.dirty_flag = 0;
        fb.dh = h;
        uint8_t b[kDataHeaderBytes];
        fb.dh.Encode(b);
        if (WriteData(fb, 0, b, sizeof b)) return kErrReplay;
      } else {
        if (ix < 1 || ix > fb.num_keys()) return kErrReplay;
        IndexState& st = fb.keys[ix];
        KeyHeader h = KeyHeader::Decode(image);
        if (h.page_bytes != st.header.page_bytes) return kErrReplay;
        if (link != -2) {
          int32_t page = h.first_free_page;
          if (page < 1 || page > fb.rows) return kErrReplay;
          uint8_t b[4];
          PutI32(b, link);
          if (WriteExact(*fb.index, fb.PageOffset(ix, page), b, 4)) return kErrReplay;
        }
        st.header = h;
        uint8_t b[kKeyHeaderBytes];
        st.header.Encode(b);
        if (WriteExact(*fb.index, st.slot_offset, b, sizeof b)) return kErrReplay;
      }
      pos += kHeaderRecordBytes;
    } else {
      return kErrReplay;
    }
  }
  // Restored index headers may name more pages than fb.rows knew, so rows grows to the largest
  // num_pages; it never shrinks.
  int32_t rows = 0;
  for (int k = 1; k <= fb.num_keys(); ++k) rows = std::max(rows, fb.keys[k].header.num_pages);
  fb.rows = std::max(fb.rows, rows);
  if (SyncFile(*fb.data)) return kErrReplay;
  if (fb.index && SyncFile(*fb.index)) return kErrReplay;
  return kOk;
}

}  // namespace

bool IsSharedAccessControlFile(uint64_t size, int16_t tag, int num_keys) {
  if (size < 3 || tag != kTagEnd) return false;
  // Worked example: with 7 keys a unit is 8 / 8 + 1 = 2 bytes, so a 7-byte file (3 + 2 * 2) with
  // tag 2000 qualifies and a 6-byte one does not.
  uint64_t unit = static_cast<uint64_t>((num_keys + 1) / 8 + 1);
  uint64_t rest = size - 3;
  return rest >= unit && rest % unit == 0;
}

int ReplayJournalIfPresent(Fileblock& fb) {
  OsFileSystem& fs = *State().fs;
  bool exists = false;
  OsStatus s = fs.Exists(fb.paths.journal, exists);
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  if (!exists) return kOk;
  std::unique_ptr<OsFile> jf;
  s = fs.Open(fb.paths.journal,
              fb.read_only ? OsOpenMode::kExistingReadOnly : OsOpenMode::kExisting, jf);
  if (!s.ok()) {
    NoteOsFailure(s);
    return s.error;
  }
  uint64_t size = 0;
  s = jf->Size(size);
  if (!s.ok()) {
    NoteOsFailure(s);
    (void)jf->Close();
    return kErrReplay;
  }
  // The resting state of another program's journal: nothing to do, and not ours to remove.
  if (size <= 1) return jf->Close().ok() ? kOk : kErrCloseFailed;
  if (size > kMaxJournalBytes) {
    (void)jf->Close();
    return kErrReplay;
  }
  std::vector<uint8_t> j(static_cast<size_t>(size));
  if (ReadExact(*jf, 0, j.data(), j.size())) {
    (void)jf->Close();
    return kErrReplay;
  }
  // Only the file's size and the tag at bytes 1..2 decide this. The control file is closed
  // untouched and counts as no journal.
  if (size >= 3 && IsSharedAccessControlFile(size, GetI16(&j[1]), fb.num_keys())) {
    (void)jf->Close();
    return kOk;
  }
  if (fb.read_only) {
    (void)jf->Close();
    return kErrReplayReadOnly;
  }
  // Replay writes straight to the files, so this set's cached pages are dropped before it runs.
  Cache().DropOwner(fb);
  int e = Replay(fb, j);
  if (e) {
    (void)jf->Close();
    return e;
  }
  // Back to the resting state, then away with it: this engine does not run in journal mode.
  s = jf->Truncate(1);
  if (s.ok()) s = jf->Sync();
  OsStatus cs = jf->Close();
  if (s.ok()) s = cs;
  if (s.ok()) s = fs.Delete(fb.paths.journal);
  if (s.ok()) s = fs.SyncDirectoryOf(fb.paths.journal);
  if (!s.ok()) {
    NoteOsFailure(s);
    return kErrReplay;
  }
  return kOk;
}

}  // namespace korvelant::engine
