// The ISAM engine: file sets of a data file with fixed-length records and an index file holding
// one B-tree per key, a page cache shared by all open file sets, and one global result.
//
// Contracts that hold for every operation below:
// - Every operation sets the globals `EngineOk` and `EngineError` before it returns and clears
//   `FirstOsCall` / `FirstOsError` when it starts (they then name the first operating-system
//   call that failed during the operation). The returned int is the same number as
//   `EngineError`: 0 on success, else one of the error numbers below.
// - Every operation fails with kErrNotStarted (10455) before `EngineStart`, with
//   kErrReentered (10446) when called from inside another operation (for instance from a
//   record-conversion hook), and with kErrInvalidFileblock (10445) when the `Fileblock*` is not an
//   open file set of this engine (a closed one, or any other pointer; such pointers are never
//   dereferenced). Operations naming an index require 1 <= index <= number of keys (10164);
//   operations that change anything fail on a read-only file set with kErrReadOnly (10065).
// - An operation that fails leaves the in-memory headers as they were before it. When a failure
//   may have left the index or the data file inconsistent (a write that failed half-way, a page
//   split that could not be completed), the file set stays marked changed on disk: every later
//   flush and close keeps `DirtyFlag` 1 and reports kErrDirty (10010), so that the next open
//   detects it and the set is rebuilt from its data file.
// - Everything read from disk is range-checked; a damaged page or header becomes an error number
//   (kErrShortRead 10070 for a damaged index page, kErrFreeChain 10170 for a damaged free chain,
//   kErrDirty 10010 for inconsistent headers on open), never a crash or an endless loop.
// - Single-threaded: the engine keeps no locks of its own and must only be used from one thread.
//
// Durability: a file set is used exclusively (a second open, also from another process, fails
// with kErrOsOther 10140). `FlushFileblock` makes every record change durable with fdatasync
// before it returns. The data file's `DirtyFlag` is 1 on disk (synced) before the first changed
// page or record of a change reaches the disk, so a crash at any moment leaves either a
// consistent file set or one whose next open fails with kErrDirty (10010) and that is then
// rebuilt from its data file; either way nothing a flush acknowledged is lost. The order of the
// writes and syncs is described in storage/engine/fileblock.h. In short, per flush:
//   1. fdatasync the data file (the records);
//   2. unless the flush is short: write the changed index pages and key headers, fdatasync the
//      index file, write the data header with DirtyFlag 0 (synced by the next change's DirtyFlag
//      sync or by close).
// By default every flush is complete and leaves the set clean, as the format's state rule asks
// (open clean again after each flush). Bulk work may open a burst window (SetFlushBurstWindow):
// a flush is then short - it leaves DirtyFlag 1 on disk and the index pages in the cache - when
// it follows, within the window, a flush that made changes durable: a burst of durable
// inserts then costs one fdatasync each, and a crash during a burst costs a rebuild of the
// indexes. During a burst the data file carries spare slots past the last record (marked like
// removed slots), so that those fdatasyncs need not commit a growth of the file; they are cut
// off again when the set is marked clean. An isolated flush, a flush with nothing new since the
// last one, and close leave the set clean on disk, with exactly NumRecs + 1 slots.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvelant::engine {

class OsFileSystem;  // storage/engine/os_file.h
class Fileblock;     // an open file set; owned by the engine, valid until it is closed

// ---- Global result ----------------------------------------------------------------------------

extern bool EngineOk;         // true when the last operation succeeded
extern int EngineError;       // 0 or the error number of the last operation
extern uint16_t FirstOsCall;  // kind of the first failing OS call (kOsCall* in os_file.h), or 0
extern int FirstOsError;      // its errno, or 0

// Groups an error number: 0 ok, 1 not found, 2 retry may help, 3 restored from the journal,
// 4 any other engine error; numbers 0x3000..0x7FFF (file-object layer) map bits 12..15 minus 2,
// anything above gives 99.
int ErrorClass(int error);

// ---- Error numbers ----------------------------------------------------------------------------

inline constexpr int kOk = 0;
// Operating system
inline constexpr int kErrPathNotFound = 9900;
inline constexpr int kErrTooManyOpenFiles = 9901;
inline constexpr int kErrFileNotFound = 9903;
inline constexpr int kErrInvalidHandle = 9904;
inline constexpr int kErrInvalidAccess = 9908;
inline constexpr int kErrOsOther = 10140;  // any other OS failure, also "file set in use"
// Engine
inline constexpr int kErrTooFewBuffers = 10000;
inline constexpr int kErrRestoredAddRecord = 10001;  // journal mode only; never produced here
inline constexpr int kErrRestoredDeleteRecord = 10002;
inline constexpr int kErrRestoredAddKey = 10003;
inline constexpr int kErrRestoredDeleteKey = 10004;
inline constexpr int kErrDirty = 10010;  // marked changed (not cleanly closed), or no index file
inline constexpr int kErrRecLenTooSmall = 10020;
inline constexpr int kErrNoMemoryDescriptors = 10030;
inline constexpr int kErrNoMemorySection = 10040;
inline constexpr int kErrTooManyKeys = 10050;
inline constexpr int kErrBadKeyLength = 10055;  // on creation: key length 0 or above 50
inline constexpr int kErrBadNumKeys = 10060;    // on open: more than 110 keys
inline constexpr int kErrReadOnly = 10065;
inline constexpr int kErrShortRead = 10070;   // short read, read past the end, damaged page
inline constexpr int kErrShortWrite = 10075;  // short write (disk full)
inline constexpr int kErrNotOpen = 10080;
inline constexpr int kErrNoMemoryFileset = 10090;
inline constexpr int kErrNoMemoryRegistration = 10100;
inline constexpr int kErrPageBytes = 10120;       // page size not an exact multiple
inline constexpr int kErrKeyLengthRange = 10121;  // derived key length outside 1..50
inline constexpr int kErrCapacity = 10122;        // page capacity above 62
inline constexpr int kErrKeyTooLong = 10125;
inline constexpr int kErrRecordZero = 10130;
inline constexpr int kErrRecordRange = 10135;
inline constexpr int kErrFlushTooManyFiles = 10150;  // journal mode only; never produced here
inline constexpr int kErrCloseFailed = 10160;
inline constexpr int kErrIndexRange = 10164;
inline constexpr int kErrFreeChain = 10170;
inline constexpr int kErrReplay = 10180;
inline constexpr int kErrKeyNotFound = 10200;
inline constexpr int kErrRecordPartial = 10205;
inline constexpr int kErrNoKeyAtOrAfter = 10210;
inline constexpr int kErrDeleteKeyNotFound = 10220;
inline constexpr int kErrKeyNotAdded = 10230;
inline constexpr int kErrEndOfIndex = 10250;
inline constexpr int kErrNoCursorNext = 10255;
inline constexpr int kErrStartOfIndex = 10260;
inline constexpr int kErrNoCursorPrevious = 10265;
inline constexpr int kErrPairNotFound = 10270;
inline constexpr int kErrPositionEmpty = 10280;  // KeyAtPosition on an empty index
inline constexpr int kErrEstimateEmpty = 10285;  // EstimatePosition on an empty index
inline constexpr int kErrPositionScale = 10420;  // KeyAtPosition: scale 0 or position > scale
inline constexpr int kErrEstimateScale = 10425;  // EstimatePosition: scale 0
inline constexpr int kErrReplayReadOnly = 10430;
inline constexpr int kErrJournalMissing = 10440;
inline constexpr int kErrInvalidFileblock = 10445;
inline constexpr int kErrReentered = 10446;
inline constexpr int kErrStartedTwice = 10450;
inline constexpr int kErrTooFewRequested = 10451;
inline constexpr int kErrNotStarted = 10455;

// ---- Limits of the format ---------------------------------------------------------------------

inline constexpr int kMaxKeys = 110;
inline constexpr int kMaxKeyLength = 50;
inline constexpr int kMinRecLen = 21;
inline constexpr int kPageCapacity = 62;  // items per page of every index this engine creates
inline constexpr int kDefaultPageBuffers = 160;

// ---- Engine -----------------------------------------------------------------------------------

// Starts the engine with up to `page_buffers` page buffers (as many as memory allows; each holds
// one index page of any key length) in one ring shared by all file sets. `fs` is the file layer
// every file set goes through; nullptr means the POSIX layer. The layer must outlive the engine.
// Errors: page_buffers <= 7: 10451; already started: 10450; fewer than 8 obtained: 10000.
[[nodiscard]] int EngineStart(int page_buffers, OsFileSystem* fs = nullptr);
// Closes every open file set (as CloseFileblock) and frees the buffers. Not started: 10455.
// Runs automatically at program exit when the engine is still started.
int EngineStop();
bool EngineStarted();
// The version of the engine and its file format, as the file-object layer checks it at start-up.
std::string_view EngineVersion();
int EngineBufferCount();           // buffers obtained by EngineStart (0 when stopped)
OsFileSystem* EngineFileSystem();  // the layer given to EngineStart (nullptr when stopped)

// ---- File names -------------------------------------------------------------------------------

// A file set is named by a path without extension. An extension the name carries (the part after
// the last "." when it contains no "/" or "\") is removed; a ";" splits the name into the base of
// the data file and journal (before) and of the index file (after).
struct FileSetPaths {
  std::string data;     // base + ".DAT"
  std::string index;    // index base + ".IX"
  std::string journal;  // base + ".DIA"
  std::string saved;    // base + ".SAV" (the data file during a reorganisation)
};
FileSetPaths FileSetPathsFor(std::string_view name);

// ---- File sets --------------------------------------------------------------------------------

struct KeyDefinition {
  int key_length = 0;  // 1..50
  bool allow_dups = false;
};

// Creates a new, empty file set (replacing index, journal and data file of that name), synced to
// disk, and leaves it closed. Errors: rec_len < 21: 10020; more than 110 keys: 10050; a key length
// of 0 or above 50: 10055; OS errors.
[[nodiscard]] int CreateFileblock(std::string_view name, int32_t rec_len,
                                  std::span<const KeyDefinition> keys);
struct CreateOptions {
  // The new names are not synced (the files are): for a set that is then opened with
  // OpenOptions::private_build and put in place by a rename, whose directory sync carries the
  // name that counts.
  bool private_build = false;
};
[[nodiscard]] int CreateFileblock(std::string_view name, int32_t rec_len,
                                  std::span<const KeyDefinition> keys,
                                  const CreateOptions& options);

struct OpenOptions {
  bool read_only = false;  // every changing operation fails with 10065; a journal found: 10430
  // For inspection tools only (implies read-only): open a set whose DirtyFlag is 1 instead of
  // failing with 10010, so that its headers and structure can be looked at.
  bool allow_dirty = false;
  // For a set built privately from scratch that nobody relies on before it is closed (a copy
  // that a rename puts in place only after its close succeeded): changes wait for no sync of
  // the DirtyFlag, and close writes every page and header, the clean header included, and then
  // makes the data file and the index file durable with one sync each. A crash or a failure
  // before close returns leaves files that may look clean but be incomplete: they must be
  // thrown away, never opened. Ignored for read-only opens.
  bool private_build = false;
};

// Opens a file set for exclusive use. On success `*out` is the open set; on failure `*out` is
// nullptr and nothing stays open. A journal left by another program is replayed and removed; a
// shared-access control file of the suite in its place is left alone. Errors: 9903 data file
// missing, 10010 DirtyFlag set / index file missing / inconsistent headers, 10060, 10120, 10121,
// 10122 (see the format), 10140 in use by another process or this one, other OS errors, 10180
// journal replay failed, 10430 journal found on a read-only open.
[[nodiscard]] int OpenFileblock(std::string_view name, const OpenOptions& options, Fileblock** out);
[[nodiscard]] int OpenFileblock(std::string_view name, bool read_only, Fileblock** out);

// Writes every changed page and header, makes them durable and marks the set clean (DirtyFlag 0),
// then closes its files and frees the Fileblock (the pointer is invalid afterwards, also when an
// error is returned). A pointer that is not an open set: 10080; close failures: 10160.
[[nodiscard]] int CloseFileblock(Fileblock* fb);
// The fatal-error path: closes the files of the set without writing anything more. Changed pages
// and headers are dropped, and a set changed since its last complete flush keeps DirtyFlag 1 on
// disk, so that its next open fails with 10010 and it is rebuilt. The pointer is invalid
// afterwards.
// A pointer that is not an open set: 10080.
[[nodiscard]] int AbandonFileblock(Fileblock* fb);
// Makes every change so far durable and marks the set clean (see "Durability" above): one
// fdatasync of the data file for the records, one of the index file for the pages. A short flush
// (a flush that follows a flush with changes within the burst window) stops after the records
// and leaves the set marked changed on disk until a later complete flush or close. Costs nothing
// when nothing changed since the last complete flush.
[[nodiscard]] int FlushFileblock(Fileblock* fb);
// The burst window of FlushFileblock, for every file set (default 0: every flush is complete).
// Not an engine operation: it may be set at any time and leaves the result alone.
inline constexpr std::chrono::milliseconds kDefaultFlushBurstWindow{0};
void SetFlushBurstWindow(std::chrono::milliseconds window);
std::chrono::milliseconds FlushBurstWindow();
// Deletes the index, journal and data file of the name (missing files are not an error).
[[nodiscard]] int EraseFileblock(std::string_view name);

// Record-conversion hook: called with direction 0 on a copy of the record just before it is
// written and with direction 1 on the caller's buffer just after a record is read. Default: none.
// It must not call the engine (10446).
using RecordHook = std::function<void(std::span<uint8_t> record, int direction)>;
[[nodiscard]] int SetRecordHook(Fileblock* fb, RecordHook hook);

// Header values as they are in memory (DirtyFlag: as it is on disk now).
struct DataHeaderInfo {
  int32_t first_free = -1;
  int32_t number_free = 0;
  int32_t num_recs = 0;
  int32_t rec_len = 0;
  int32_t num_keys = 0;
  int dirty_flag = 0;
};
struct KeyHeaderInfo {
  int32_t first_free_page = -1;
  int32_t number_free_pages = 0;
  int32_t num_pages = 0;
  int32_t page_bytes = 0;
  int32_t root_page = 0;
  bool allow_dups = false;
  int32_t key_count = 0;
  int page_capacity = 0;  // as used (a stored 0 reads as 62)
  int key_length = 0;     // derived from page_bytes and page_capacity
};
[[nodiscard]] int ReadDataHeader(Fileblock* fb, DataHeaderInfo& out);
[[nodiscard]] int ReadKeyHeader(Fileblock* fb, int index, KeyHeaderInfo& out);

// ---- Records (fixed length) -------------------------------------------------------------------
// Record numbers start at 1. A record's first 4 bytes are the active mark and must be 0; the
// caller keeps them 0 (the engine stores the free-chain link there when a record is removed).

// Adds a record in the first free slot (the most recently removed one) or at the end. `record`
// holds the record; a shorter span is filled up with zero bytes, bytes past RecLen are ignored.
[[nodiscard]] int InsertRecord(Fileblock* fb, std::span<const uint8_t> record, int32_t& recno);
// Overwrites record `recno` (same length rules). 0: 10130; outside 1..NumRecs, or a removed slot
// (whose first 4 bytes hold the free chain): 10135, nothing written.
[[nodiscard]] int WriteRecord(Fileblock* fb, int32_t recno, std::span<const uint8_t> record);
// Reads RecLen bytes of record `recno` into `buffer` (at least RecLen bytes, else 10205).
// Outside 1..NumRecs: 10070. A removed slot is read as it is (see ReadRecordMark).
[[nodiscard]] int ReadRecord(Fileblock* fb, int32_t recno, std::span<uint8_t> buffer);
// Puts the slot into the free chain. Outside 1..NumRecs, or a slot that holds no live record
// (removing it twice would make the chain loop): 10135, nothing changes.
[[nodiscard]] int RemoveRecord(Fileblock* fb, int32_t recno);
// The first 4 bytes of slot `recno` (0 = live record). Outside 1..NumRecs: 10070.
[[nodiscard]] int ReadRecordMark(Fileblock* fb, int32_t recno, int32_t& mark);
[[nodiscard]] int RecordsInUse(Fileblock* fb, int32_t& count);  // NumRecs - NumberFree
[[nodiscard]] int SlotCount(Fileblock* fb, int32_t& count);     // NumRecs + 1
[[nodiscard]] int SlotLength(Fileblock* fb, int32_t& length);   // RecLen

// ---- Records (variable length) ----------------------------------------------------------------
// RecLen is the section length S; a record is a chain of sections (the first holds S-6 record
// bytes, each continuation S-7). Keys refer to the first section. A section count is 16 bits, so
// a RecLen above 65541 cannot hold sections: 10040. Write and remove of a slot that holds no live
// record: 10135.

[[nodiscard]] int InsertVarRecord(Fileblock* fb, std::span<const uint8_t> record, int32_t& recno);
// Writes the new continuation chain, releases the old one, then overwrites the first section.
[[nodiscard]] int WriteVarRecord(Fileblock* fb, int32_t recno, std::span<const uint8_t> record);
// Reads the record into `buffer` (its size is the maximum length); `length` is the number of
// bytes read. A record longer than the buffer is read up to the buffer's size. A broken chain
// (link out of range, a loop, a section count out of range): 10205.
[[nodiscard]] int ReadVarRecord(Fileblock* fb, int32_t recno, std::span<uint8_t> buffer,
                                int32_t& length);
[[nodiscard]] int RemoveVarRecord(Fileblock* fb, int32_t recno);

// ---- Keys -------------------------------------------------------------------------------------
// A key is a byte string of 0..50 bytes (std::string holding the bytes). Keys compare bytewise
// unsigned, a shorter prefix first. In an index with duplicates an entry is the pair (key, record
// number), equal keys ordered by record number; in a unique index the record number takes no part
// in comparisons. Search keys may be longer than the index's key length (they then simply compare
// greater than every stored key they start with).
//
// Each index has one cursor. Operations that position it (LocateKey, SeekKey, SeekKeyOrLast,
// LocateKeyRef, StepNext, StepPrevious) leave it on the entry they return. InsertKey and RemoveKey
// invalidate it; the next step then rebuilds it from the key and record number the caller passes
// (the last entry the caller saw), so stepping over a changing index continues correctly.

[[nodiscard]] int IndexSize(Fileblock* fb, int index, int32_t& count);  // KeyCount
// Adds the entry. Key longer than the key length: 10125; already present (same key in a unique
// index, same key and record number with duplicates): 10230.
[[nodiscard]] int InsertKey(Fileblock* fb, int index, int32_t recno, std::string_view key);
// One entry for BulkLoadKeys.
struct BulkKey {
  int32_t recno = 0;
  std::string_view key;
};
// Gives the entries of index `index` (1..number of keys, asked in that order) in the index's
// order: ascending keys, equal keys (duplicates only) by ascending record number. The span must
// stay valid until the next call. Returns 0, or an error that ends the load. It must not call
// the engine (10446).
using BulkKeySource = std::function<int(int index, std::span<const BulkKey>& entries)>;
// Builds every index of a set being filled from scratch in one pass from all its entries: the
// same entries in the same order as InsertKey of each one would give (pages fuller), every page
// written once, the index file in large writes. No index may ever have held a page (a freshly
// created set), else 10230. A key longer than the key length: 10125; entries out of order, or
// the same key twice in a unique index: 10230; an error of the source ends the load with it: in
// these cases nothing is written. A write that fails half-way marks the set damaged (see the
// contracts above). Durable with the next flush or close, like inserts. The pages are held in
// memory until they are written: about the size of the index file.
[[nodiscard]] int BulkLoadKeys(Fileblock* fb, const BulkKeySource& source);
// Removes the entry (with duplicates: the exact pair). Not present: 10220.
[[nodiscard]] int RemoveKey(Fileblock* fb, int index, int32_t recno, std::string_view key);
// Exact key; with duplicates the entry with the smallest record number. None: 10200 (the cursor
// then stands so that StepNext returns the first entry greater than the key).
[[nodiscard]] int LocateKey(Fileblock* fb, int index, int32_t& recno, std::string_view key);
// First entry >= key; `key` and `recno` receive it. None: 10210.
[[nodiscard]] int SeekKey(Fileblock* fb, int index, int32_t& recno, std::string& key);
// First entry >= key, or the last entry when none is >=. Empty index: 10210.
[[nodiscard]] int SeekKeyOrLast(Fileblock* fb, int index, int32_t& recno, std::string& key);
// Exact pair (key, recno) (unique index: the key). If absent: direction >= 1 takes the next
// entry (none: 10250), < 0 the previous one (none: 10260), 0 fails with 10270.
[[nodiscard]] int LocateKeyRef(Fileblock* fb, int index, int32_t& recno, std::string& key,
                               int direction);
// Next / previous entry. At the end 10250 / 10260 and the cursor goes before the first entry
// (after the last), so the following call returns the first (last) entry again.
[[nodiscard]] int StepNext(Fileblock* fb, int index, int32_t& recno, std::string& key);
[[nodiscard]] int StepPrevious(Fileblock* fb, int index, int32_t& recno, std::string& key);
// Puts the cursor before the first (and after the last) entry.
[[nodiscard]] int ResetCursor(Fileblock* fb, int index);
// Whether the entry exists; the record number takes part only when it is non-zero and the index
// allows duplicates. Does not move the cursor.
[[nodiscard]] int HasKey(Fileblock* fb, int index, int32_t recno, std::string_view key,
                         bool& present);
// Estimated place 0..scale of the pair in the index, for scroll bars, from the first two levels
// of the tree. scale 0: 10425; empty index: 10285. Does not move the cursor.
[[nodiscard]] int EstimatePosition(Fileblock* fb, int index, int32_t recno, std::string_view key,
                                   uint16_t scale, uint16_t& position);
// The inverse: an entry near place `position` of 0..scale (the empty key and record number 0 for
// "before the first"). scale 0 or position > scale: 10420; empty index: 10280. The cursor is
// rebuilt from the returned pair on the next step.
[[nodiscard]] int KeyAtPosition(Fileblock* fb, int index, uint16_t position, uint16_t scale,
                                int32_t& recno, std::string& key);

// ---- Structure check --------------------------------------------------------------------------

// Verifies the whole open file set against its files: headers, the data file's and every index's
// free chain, every page (item count, order, child references, equal leaf depth), key order
// across pages, KeyCount, every entry pointing at a live record and every live record present in
// every index, no page both used and free or lost, the index file's row count. Changed pages in
// the cache are taken into account. Returns one line per fault; empty means consistent. `faults`
// is also filled when the check itself cannot read the files (the returned int is then the
// error). Read-only: changes nothing, moves no cursor.
[[nodiscard]] int CheckFileblock(Fileblock* fb, std::vector<std::string>& faults);

}  // namespace korvelant::engine
