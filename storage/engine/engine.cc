// The engine's public operations: the global result, the entry checks every operation makes
// (started, not re-entered, a valid file set, index in range, not read-only) and the dispatch to
// the file, record and index code.
#include "storage/engine/engine.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "storage/engine/btree.h"
#include "storage/engine/bulk_load.h"
#include "storage/engine/check.h"
#include "storage/engine/engine_state.h"
#include "storage/engine/fileblock.h"
#include "storage/engine/index_ops.h"
#include "storage/engine/os_file.h"
#include "storage/engine/records.h"

namespace korvelant::engine {

// The result of the most recent operation; each Operation resets all four on entry.
bool EngineOk = true;
int EngineError = 0;
uint16_t FirstOsCall = 0;
int FirstOsError = 0;

EngineState g_engine_state;

// One page cache serves every open file set.
PageCache& Cache() {
  return State().cache;
}

// A linear search of the open sets; thanks to the short-circuit in Enter, a pointer that was never
// opened or is already closed is rejected before its marker is read.
bool IsRegistered(const Fileblock* fb) {
  const auto& v = State().open_sets;
  return fb != nullptr && std::find(v.begin(), v.end(), fb) != v.end();
}

// Zero gives 0. From 0x3000 to 0xFFFF the digit in bits 12 to 15 decides: 0x4A01 has digit 4 and
// gives class 2, while digits outside 3..7 and values above 0xFFFF give 99. Below that the listed
// numbers are tested before the ranges, and anything unmatched, negatives included, gives 4.
int ErrorClass(int error) {
  if (error == 0) return 0;
  if (error >= 0x3000) {
    int hi = (error >> 12) & 0xF;
    return hi >= 3 && hi <= 7 && error <= 0xFFFF ? hi - 2 : 99;
  }
  switch (error) {
    case 9900:
    case 10065:
    case 10110:
    case 10306:
    case 10330:
    case 10332:
    case 10335:
    case 10355:
    case 10360:
    case 10390:
    case 10397:
    case 10399:
      return 2;
    case 9903:
    case 10410:
      return 1;
    default:
      break;
  }
  if (error >= 10200 && error <= 10299) return 1;
  if (error >= 10001 && error <= 10009) return 3;
  return 4;
}

namespace {

// One engine operation: resets the result on entry, refuses re-entry, and sets the result on
// the way out.
class Operation {
 public:
  // in_operation is set unless an operation is already running in a started engine; before the
  // engine starts no call counts as re-entered.
  Operation() {
    EngineOk = true;
    EngineError = 0;
    FirstOsCall = 0;
    FirstOsError = 0;
    EngineState& s = State();
    if (s.started && s.in_operation) {
      reentered_ = true;
    } else {
      s.in_operation = true;
    }
  }
  ~Operation() {
    // Only the object that set the flag clears it, so a re-entered call leaves the outer operation
    // marked as running.
    if (!reentered_) State().in_operation = false;
  }
  Operation(const Operation&) = delete;
  Operation& operator=(const Operation&) = delete;

  // The checks of every operation on a file set; returns 0 or the error to finish with.
  int Enter(Fileblock* fb, int index = 0, bool writes = false, bool needs_index = false) {
    if (!State().started) return kErrNotStarted;
    if (reentered_) return kErrReentered;
    if (!IsRegistered(fb) || fb->marker != kFileblockMarker) return kErrInvalidFileblock;
    if (needs_index && (index < 1 || index > fb->num_keys())) return kErrIndexRange;
    if (writes && fb->read_only) return kErrReadOnly;
    return kOk;
  }
  // For calls that concern the engine and not one open file set.
  int EnterEngine() {
    if (!State().started) return kErrNotStarted;
    if (reentered_) return kErrReentered;
    return kOk;
  }
  // Every public function returns through Done, so EngineOk and EngineError always match the value
  // it returns.
  int Done(int e) {
    // A re-entered call must not overwrite the running operation's state beyond its own result.
    EngineOk = e == 0;
    EngineError = e;
    return e;
  }

 private:
  bool reentered_ = false;
};

void Unregister(Fileblock* fb) {
  auto& v = State().open_sets;
  v.erase(std::remove(v.begin(), v.end(), fb), v.end());
}

// Unregisters and deletes the set even when closing fails, and returns that failure; the pointer
// is invalid afterwards.
int CloseRegistered(Fileblock* fb) {
  int e = CloseFileSet(*fb);
  Unregister(fb);
  fb->marker = 0;
  delete fb;
  return e;
}

void StopAtExit() {
  // Installed with atexit, so sets still open at a normal exit are closed.
  if (State().started) (void)EngineStop();
}

}  // namespace

// ---- Engine -----------------------------------------------------------------------------------

int EngineStart(int page_buffers, OsFileSystem* fs) {
  Operation op;
  if (State().started) return op.Done(kErrStartedTwice);
  // At least 8 buffers must be asked for, and Init may grant fewer than asked, which also ends in
  // an error after the cache is shut down.
  if (page_buffers <= 7) return op.Done(kErrTooFewRequested);
  EngineState& s = State();
  if (s.cache.Init(page_buffers) < 8) {
    s.cache.Shutdown();
    return op.Done(kErrTooFewBuffers);
  }
  s.fs = fs ? fs : PosixFileSystem();
  s.started = true;
  // Installed once per process, even when the engine is stopped and started again.
  if (!s.exit_hook_installed) {
    s.exit_hook_installed = true;
    std::atexit(StopAtExit);
  }
  return op.Done(kOk);
}

int EngineStop() {
  Operation op;
  int e = op.EnterEngine();
  if (e) return op.Done(e);
  EngineState& s = State();
  // Close in reverse order of opening; the first failure is reported, every set is closed.
  int first = kOk;
  while (!s.open_sets.empty()) {
    // CloseRegistered removes the last set from open_sets, so the loop ends once every set is
    // closed.
    int ce = CloseRegistered(s.open_sets.back());
    if (!first) first = ce;
  }
  s.cache.Shutdown();
  s.fs = nullptr;
  s.started = false;
  return op.Done(first);
}

bool EngineStarted() {
  return State().started;
}

std::string_view EngineVersion() {
  return "05.53";
}

int EngineBufferCount() {
  return State().started ? State().cache.size() : 0;
}

OsFileSystem* EngineFileSystem() {
  return State().fs;
}

// ---- File sets --------------------------------------------------------------------------------

int CreateFileblock(std::string_view name, int32_t rec_len, std::span<const KeyDefinition> keys) {
  return CreateFileblock(name, rec_len, keys, CreateOptions{});
}

int CreateFileblock(std::string_view name, int32_t rec_len, std::span<const KeyDefinition> keys,
                    const CreateOptions& options) {
  Operation op;
  int e = op.EnterEngine();
  if (!e) e = CreateFileSet(name, rec_len, keys, !options.private_build);
  return op.Done(e);
}

int OpenFileblock(std::string_view name, const OpenOptions& options, Fileblock** out) {
  Operation op;
  // Cleared first, so the caller sees null on every failure.
  if (out) *out = nullptr;
  int e = op.EnterEngine();
  if (e) return op.Done(e);
  std::unique_ptr<Fileblock> fb;
  e = OpenFileSet(name, options, fb);
  if (e) return op.Done(e);
  // Registered before the pointer is handed out; with no place to put it the set is closed again
  // at once, the close result is dropped and the call still reports success.
  State().open_sets.push_back(fb.get());
  if (out)
    *out = fb.release();
  else
    (void)CloseRegistered(fb.release());  // nobody to hand it to
  return op.Done(kOk);
}

int OpenFileblock(std::string_view name, bool read_only, Fileblock** out) {
  OpenOptions options;
  options.read_only = read_only;
  return OpenFileblock(name, options, out);
}

int CloseFileblock(Fileblock* fb) {
  Operation op;
  int e = op.EnterEngine();
  if (e) return op.Done(e);
  // An unknown pointer gets kErrNotOpen without being dereferenced.
  if (!IsRegistered(fb)) return op.Done(kErrNotOpen);
  return op.Done(CloseRegistered(fb));
}

int AbandonFileblock(Fileblock* fb) {
  Operation op;
  int e = op.EnterEngine();
  if (e) return op.Done(e);
  if (!IsRegistered(fb)) return op.Done(kErrNotOpen);
  // As with closing, the set is unregistered and deleted even when abandoning it fails.
  e = AbandonFileSet(*fb);
  Unregister(fb);
  fb->marker = 0;
  delete fb;
  return op.Done(e);
}

int FlushFileblock(Fileblock* fb) {
  Operation op;
  int e = op.Enter(fb);
  if (!e) e = FlushFileSet(*fb, false);
  return op.Done(e);
}

namespace {
std::chrono::milliseconds g_flush_burst_window = kDefaultFlushBurstWindow;
}  // namespace

void SetFlushBurstWindow(std::chrono::milliseconds window) {
  // Negative windows become zero. Without an Operation this runs before EngineStart too and leaves
  // EngineOk and EngineError unchanged.
  g_flush_burst_window =
      window < std::chrono::milliseconds(0) ? std::chrono::milliseconds(0) : window;
}

std::chrono::milliseconds FlushBurstWindow() {
  return g_flush_burst_window;
}

int EraseFileblock(std::string_view name) {
  Operation op;
  int e = op.EnterEngine();
  if (!e) e = EraseFileSet(name);
  return op.Done(e);
}

int SetRecordHook(Fileblock* fb, RecordHook hook) {
  Operation op;
  int e = op.Enter(fb);
  if (!e) fb->hook = std::move(hook);
  return op.Done(e);
}

int ReadDataHeader(Fileblock* fb, DataHeaderInfo& out) {
  Operation op;
  int e = op.Enter(fb);
  if (!e) {
    const DataHeader& h = fb->dh;
    out.first_free = h.first_free;
    out.number_free = h.number_free;
    out.num_recs = h.num_recs;
    out.rec_len = h.rec_len;
    out.num_keys = h.num_keys();
    // dirty_flag comes from the open set's disk_dirty, not from the stored data header.
    out.dirty_flag = fb->disk_dirty;
  }
  return op.Done(e);
}

int ReadKeyHeader(Fileblock* fb, int index, KeyHeaderInfo& out) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) {
    const IndexState& st = fb->keys[index];
    const KeyHeader& h = st.header;
    out.first_free_page = h.first_free_page;
    out.number_free_pages = h.number_free_pages;
    out.num_pages = h.num_pages;
    out.page_bytes = h.page_bytes;
    out.root_page = h.root_page;
    out.allow_dups = h.allow_dups != 0;
    out.key_count = h.key_count;
    out.page_capacity = st.capacity;
    out.key_length = st.key_length;
  }
  return op.Done(e);
}

// ---- Records ----------------------------------------------------------------------------------

int InsertRecord(Fileblock* fb, std::span<const uint8_t> record, int32_t& recno) {
  Operation op;
  int e = op.Enter(fb, 0, true);
  if (!e) e = RecordInsert(*fb, record, recno);
  return op.Done(e);
}

int WriteRecord(Fileblock* fb, int32_t recno, std::span<const uint8_t> record) {
  Operation op;
  int e = op.Enter(fb, 0, true);
  if (!e) e = RecordWrite(*fb, recno, record);
  return op.Done(e);
}

int ReadRecord(Fileblock* fb, int32_t recno, std::span<uint8_t> buffer) {
  Operation op;
  int e = op.Enter(fb);
  if (!e) e = RecordRead(*fb, recno, buffer);
  return op.Done(e);
}

int RemoveRecord(Fileblock* fb, int32_t recno) {
  Operation op;
  int e = op.Enter(fb, 0, true);
  if (!e) e = RecordRemove(*fb, recno);
  return op.Done(e);
}

int ReadRecordMark(Fileblock* fb, int32_t recno, int32_t& mark) {
  Operation op;
  int e = op.Enter(fb);
  if (!e) e = RecordMark(*fb, recno, mark);
  return op.Done(e);
}

int RecordsInUse(Fileblock* fb, int32_t& count) {
  Operation op;
  int e = op.Enter(fb);
  // Slots on the free chain are not in use: with NumRecs 25 and 3 free slots, 22 are counted.
  if (!e) count = fb->dh.num_recs - fb->dh.number_free;
  return op.Done(e);
}

int SlotCount(Fileblock* fb, int32_t& count) {
  Operation op;
  int e = op.Enter(fb);
  // Slot 0 is counted as well, so NumRecs 25 gives 26.
  if (!e) count = fb->dh.num_recs + 1;
  return op.Done(e);
}

int SlotLength(Fileblock* fb, int32_t& length) {
  Operation op;
  int e = op.Enter(fb);
  if (!e) length = fb->dh.rec_len;
  return op.Done(e);
}

int InsertVarRecord(Fileblock* fb, std::span<const uint8_t> record, int32_t& recno) {
  Operation op;
  int e = op.Enter(fb, 0, true);
  if (!e) e = VarRecordInsert(*fb, record, recno);
  return op.Done(e);
}

int WriteVarRecord(Fileblock* fb, int32_t recno, std::span<const uint8_t> record) {
  Operation op;
  int e = op.Enter(fb, 0, true);
  if (!e) e = VarRecordWrite(*fb, recno, record);
  return op.Done(e);
}

int ReadVarRecord(Fileblock* fb, int32_t recno, std::span<uint8_t> buffer, int32_t& length) {
  Operation op;
  int e = op.Enter(fb);
  if (!e) e = VarRecordRead(*fb, recno, buffer, length);
  return op.Done(e);
}

int RemoveVarRecord(Fileblock* fb, int32_t recno) {
  Operation op;
  int e = op.Enter(fb, 0, true);
  if (!e) e = VarRecordRemove(*fb, recno);
  return op.Done(e);
}

// ---- Keys -------------------------------------------------------------------------------------

int IndexSize(Fileblock* fb, int index, int32_t& count) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) count = fb->keys[index].header.key_count;
  return op.Done(e);
}

int InsertKey(Fileblock* fb, int index, int32_t recno, std::string_view key) {
  Operation op;
  int e = op.Enter(fb, index, true, true);
  if (!e) e = TreeInsert(*fb, index, recno, key);
  return op.Done(e);
}

int BulkLoadKeys(Fileblock* fb, const BulkKeySource& source) {
  Operation op;
  // Index 0 without needs_index: the bulk load fills all of the set's indexes at once.
  int e = op.Enter(fb, 0, true, false);
  if (!e) e = TreeBulkLoad(*fb, source);
  return op.Done(e);
}

int RemoveKey(Fileblock* fb, int index, int32_t recno, std::string_view key) {
  Operation op;
  int e = op.Enter(fb, index, true, true);
  if (!e) e = TreeRemove(*fb, index, recno, key);
  return op.Done(e);
}

int LocateKey(Fileblock* fb, int index, int32_t& recno, std::string_view key) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) e = IndexLocateKey(*fb, index, recno, key);
  return op.Done(e);
}

int SeekKey(Fileblock* fb, int index, int32_t& recno, std::string& key) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) e = IndexSeekKey(*fb, index, recno, key);
  return op.Done(e);
}

int SeekKeyOrLast(Fileblock* fb, int index, int32_t& recno, std::string& key) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) e = IndexSeekKeyOrLast(*fb, index, recno, key);
  return op.Done(e);
}

int LocateKeyRef(Fileblock* fb, int index, int32_t& recno, std::string& key, int direction) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) e = IndexLocateKeyRef(*fb, index, recno, key, direction);
  return op.Done(e);
}

int StepNext(Fileblock* fb, int index, int32_t& recno, std::string& key) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) e = IndexStepNext(*fb, index, recno, key);
  return op.Done(e);
}

int StepPrevious(Fileblock* fb, int index, int32_t& recno, std::string& key) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) e = IndexStepPrevious(*fb, index, recno, key);
  return op.Done(e);
}

int ResetCursor(Fileblock* fb, int index) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) {
    // A path of depth 0 makes the next StepNext return the first entry and the next StepPrevious
    // the last.
    fb->keys[index].cursor.path.depth = 0;
    fb->keys[index].cursor.valid = true;
  }
  return op.Done(e);
}

int HasKey(Fileblock* fb, int index, int32_t recno, std::string_view key, bool& present) {
  Operation op;
  // Set before the entry checks, so present is false whenever an error is returned.
  present = false;
  int e = op.Enter(fb, index, false, true);
  if (!e) e = IndexHasKey(*fb, index, recno, key, present);
  return op.Done(e);
}

int EstimatePosition(Fileblock* fb, int index, int32_t recno, std::string_view key, uint16_t scale,
                     uint16_t& position) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) e = IndexEstimatePosition(*fb, index, recno, key, scale, position);
  return op.Done(e);
}

int KeyAtPosition(Fileblock* fb, int index, uint16_t position, uint16_t scale, int32_t& recno,
                  std::string& key) {
  Operation op;
  int e = op.Enter(fb, index, false, true);
  if (!e) e = IndexKeyAtPosition(*fb, index, position, scale, recno, key);
  return op.Done(e);
}

int CheckFileblock(Fileblock* fb, std::vector<std::string>& faults) {
  Operation op;
  // Cleared before the entry checks, so an invalid set or a call before start also leaves an empty
  // list.
  faults.clear();
  int e = op.Enter(fb);
  if (!e) e = CheckFileSet(*fb, faults);
  return op.Done(e);
}

}  // namespace korvelant::engine
