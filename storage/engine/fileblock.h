// The in-memory state of an open file set and the file-level work on it: opening, creating,
// header maintenance with the dirty flag, slot and page allocation, page I/O, flush and close.
//
// Durability protocol (the reason for the order of every write below):
// 1. The first change of a "dirty period" (after open or after a complete flush) writes
//    DirtyFlag = 1 into byte 20 of the data file. Before anything that a clean set counts is
//    written - a page, a key header, a row of the index file, a record slot up to NumRecs as the
//    clean header has it, a free-chain link - the data file is fdatasynced (SecureDirtyFlag).
//    Records appended past those slots need not wait: they go out in that same sync, which the
//    next flush makes at the latest. A crash during it may keep such a record and lose the flag;
//    the set is then clean with bytes past its counted slots, which belong to no record and are
//    cut off when the set is next opened for writing. Once the flag is durable, records, pages,
//    free-chain links and appended rows may reach the disk in any order: should the machine
//    stop, the next open sees DirtyFlag 1 and fails with 10010, and the set is rebuilt from its
//    data file.
// 2. A flush writes the changed pages and key headers and fdatasyncs the data file when records
//    were written: from here on every record the flush acknowledges survives any crash (after a
//    rebuild if need be). Then it is either complete or short:
//    - Complete: it fdatasyncs the index file (when it was written) and only then writes the
//      data header with DirtyFlag 0, without a sync of its own. The clean header may reach the
//      disk at any later moment - but only after everything it vouches for is durable, so
//      whenever it is on disk the set is consistent. The next dirty period's sync (step 1)
//      carries it along; close syncs it explicitly. The dirty period ends.
//    - Short: it writes the changed pages and headers (the data header with DirtyFlag 1) without
//      syncing the index file and stops after the data sync. DirtyFlag 1 stays on disk and the
//      dirty period goes on. A crash now costs a rebuild of the indexes, but loses nothing that a
//      flush acknowledged.
//    During short flushes the data file keeps spare slots past NumRecs (marked -1 like removed
//    slots, written in one piece, about 64 KiB at a time), so that the records of the next
//    inserts overwrite bytes already there and their fdatasync need not commit a change of the
//    file's size; a rebuild skips such slots as it skips removed ones. A complete flush cuts them
//    off again before its data sync, so a set marked clean has exactly NumRecs + 1 slots.
//    A flush is short when the previous flush of the set made changes durable less than the
//    burst window ago (SetFlushBurstWindow; 0 by default, so that by default every flush is
//    complete) and changes were made since. So a
//    flush after an isolated change (a QSO logged by hand) leaves the set clean, and only a burst
//    of durable changes (an import, a benchmark) runs on short flushes; a flush with nothing new,
//    a flush after a pause and close complete the dirty period.
// Cost in fdatasyncs: an isolated insert of a record with its keys followed by a flush needs two
// (dirty flag with the appended record, index); three when the record reuses a removed slot or
// the change removes or rewrites a record (dirty flag, data, index). In a burst the second flush
// needs two (dirty flag with the record, data header) and every further one needs one (data); a
// flush with nothing changed since the last complete flush needs none. The writes of a flush are
// plain pwrites of the changed pages.
// A set opened with OpenOptions::private_build (a copy nobody relies on before its close
// succeeded, then put in place by a rename) skips step 1's sync, and its close writes the pages,
// the key headers and the clean data header and then syncs the data file and the index file
// once each: until then its files count for nothing, whatever their flag says.
// 3. When an operation fails half-way (a write error, a split that could not be completed) the
//    set is marked damaged: later flushes sync what they can but never write the clean flag, so
//    the next open fails with 10010 and the set is rebuilt.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/engine/engine.h"
#include "storage/engine/format.h"
#include "storage/engine/os_file.h"

namespace korvelant::engine {

struct Level {
  int32_t page = 0;
  int pos = 0;  // inner levels: the child descended into; top level: the item the cursor is at
};

struct TreePath {
  std::array<Level, kMaxTreeDepth> lv{};
  int depth = 0;  // 0 = before the first (and after the last) entry
};

struct Cursor {
  TreePath path;
  bool valid = false;  // false after a change of the index: rebuild from the caller's pair
};

struct IndexState {
  KeyHeader header;
  bool header_changed = false;
  int key_length = 0;
  int capacity = 0;
  int64_t slot_offset = 0;  // Off(k)
  Cursor cursor;
};

inline constexpr uint32_t kFileblockMarker = 0x4B564642;  // "KVFB"

class Fileblock {
 public:
  uint32_t marker = kFileblockMarker;
  FileSetPaths paths;
  std::unique_ptr<OsFile> data;
  std::unique_ptr<OsFile> index;
  DataHeader dh;
  // keys[k] for index k = 1..n; keys[0] is unused so that index numbers need no translation.
  std::vector<IndexState> keys;
  int64_t row_bytes = 0;  // R
  int32_t rows = 0;       // largest NumPages: the file holds rows + 1 rows (row 0 = headers)
  bool read_only = false;
  // Built privately (OpenOptions::private_build): no sync before close, and close syncs each
  // file once, behind the clean header.
  bool private_build = false;
  bool changed = false;     // in a dirty period: DirtyFlag 1 written, the period not completed
  bool unflushed = false;   // changes since the last flush (complete or short)
  bool burst_open = false;  // the last flush made changes durable, at `last_flush`
  std::chrono::steady_clock::time_point last_flush{};
  uint8_t disk_dirty = 0;       // DirtyFlag as last written (or about to be)
  bool clean_unsynced = false;  // the clean header was written but not yet synced
  // DirtyFlag 1 was written for this dirty period but is not yet known to be durable; until it
  // is, nothing may be written to the index file, nor to the data file before `clean_end` (the
  // end of the slots that the clean set counts).
  bool flag_pending = false;
  bool flag_rewrite = false;  // a sync failed meanwhile: write the flag again before the next
  int64_t clean_end = 0;
  bool data_written = false;   // records written and not yet synced
  bool index_written = false;  // index file written and not yet synced
  bool damaged = false;        // a change failed half-way: never write the clean flag again
  // Spare slots past NumRecs (see the protocol): the slots the data file holds as far as known
  // (-1: not asked yet), and whether spare slots were written in this dirty period.
  int64_t data_file_slots = -1;
  bool spare_written = false;
  uint64_t page_mods = 0;  // counts page modifications (to tell whether a failure hurt)
  RecordHook hook;
  std::vector<uint8_t> scratch;  // one record or section
  // Where the index operations put the key an entry holds before handing it to the caller (by
  // swap, so that the caller's key is changed only on success and no step allocates).
  std::string step_key;
  // A read-ahead window over the data file: records read in file order (a walk in entry or date
  // order) then cost one read per window instead of one per record. Writes keep it current.
  std::vector<uint8_t> window;
  int64_t window_start = 0;
  size_t window_len = 0;
  int64_t last_read_end = 0;  // where the previous read of the data file ended

  int num_keys() const { return static_cast<int>(keys.size()) - 1; }
  int64_t SlotOffset(int32_t slot) const { return static_cast<int64_t>(slot) * dh.rec_len; }
  int64_t PageOffset(int index_no, int32_t page) const {
    return static_cast<int64_t>(page) * row_bytes + keys[index_no].slot_offset;
  }
};

// ---- I/O helpers: record the first failing OS call in FirstOsCall / FirstOsError ---------------

void NoteOsFailure(const OsStatus& s);
// Reads exactly `size` bytes; a short read is 10070.
[[nodiscard]] int ReadExact(OsFile& f, int64_t offset, uint8_t* data, size_t size);
// Reads up to `size` bytes, `done` receives the count.
[[nodiscard]] int ReadSome(OsFile& f, int64_t offset, uint8_t* data, size_t size, size_t& done);
// Writes exactly `size` bytes; a short write is 10075.
[[nodiscard]] int WriteExact(OsFile& f, int64_t offset, const uint8_t* data, size_t size);
[[nodiscard]] int SyncFile(OsFile& f);
// Reads and writes of the data file of a set go through these, which keep the read window.
[[nodiscard]] int ReadData(Fileblock& fb, int64_t offset, uint8_t* data, size_t size);
[[nodiscard]] int WriteData(Fileblock& fb, int64_t offset, const uint8_t* data, size_t size);
// Every write of the index file goes through this one.
[[nodiscard]] int WriteIndex(Fileblock& fb, int64_t offset, const uint8_t* data, size_t size);

// ---- File set life cycle ----------------------------------------------------------------------

// With `sync_names` false the directory is not synced (CreateOptions::private_build).
[[nodiscard]] int CreateFileSet(std::string_view name, int32_t rec_len,
                                std::span<const KeyDefinition> keys, bool sync_names = true);
[[nodiscard]] int OpenFileSet(std::string_view name, const OpenOptions& options,
                              std::unique_ptr<Fileblock>& out);
// Flush as described above. With `final` (close) the flush is complete and the clean header is
// synced as well.
[[nodiscard]] int FlushFileSet(Fileblock& fb, bool final);
// Flushes, closes both files and forgets the set's cached pages. The files are closed also when
// the flush fails.
[[nodiscard]] int CloseFileSet(Fileblock& fb);
// Closes both files without writing anything (changes since the last flush are dropped).
[[nodiscard]] int AbandonFileSet(Fileblock& fb);
[[nodiscard]] int EraseFileSet(std::string_view name);

// Starts a dirty period if none is running (step 1 above): writes DirtyFlag 1 without a sync.
// Every changing operation calls it before it writes or modifies anything.
[[nodiscard]] int BeginChange(Fileblock& fb);
// Makes the dirty period's DirtyFlag durable if it is not yet (one sync of the data file). Every
// write of the index file and of counted data slots passes here first.
[[nodiscard]] int SecureDirtyFlag(Fileblock& fb);

// ---- Allocation -------------------------------------------------------------------------------

// Takes a data slot: the free chain's head, or NumRecs + 1. `old_link` receives the link the slot
// held (-2 when it came from the end), for RollbackSlot. 10170 when the chain is damaged.
[[nodiscard]] int AllocateSlot(Fileblock& fb, int32_t& slot, int32_t& old_link);
// Puts a slot at the head of the free chain (writes the link into its first 4 bytes).
[[nodiscard]] int ReleaseSlot(Fileblock& fb, int32_t slot);
// Takes a page of index k (free chain or NumPages + 1, appending a row when needed).
[[nodiscard]] int AllocatePage(Fileblock& fb, int index_no, int32_t& page);
// Puts a page at the head of its index's free chain.
[[nodiscard]] int ReleasePage(Fileblock& fb, int index_no, int32_t page);

// ---- Page I/O (used by the page cache) --------------------------------------------------------

// Reads and unpacks page `page` of index `index_no` into `mem` and checks it (10070 when it is
// damaged or missing).
[[nodiscard]] int ReadPageFromDisk(Fileblock& fb, int index_no, int32_t page, uint8_t* mem);
// Packs and writes a page (its significant bytes only).
[[nodiscard]] int WritePageToDisk(Fileblock& fb, int index_no, int32_t page, const uint8_t* mem);

}  // namespace korvelant::engine
