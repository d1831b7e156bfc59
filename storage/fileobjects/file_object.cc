/*
 * Implements the file object: a handle on one file set with a work buffer the caller edits, an
 * image of the record as last read or written, and a read buffer. Each public call opens a
 * FileOperationScope, runs its checks through Refuse or Begin, makes engine calls through
 * WithRetry, and records each failure with Fail before ending in Finish. A shared trail, a nesting
 * depth and a fatal-handling flag are kept per process, so only the outermost operation reports.
 * Changes that fail halfway are undone through FailChange. If that undo fails, the error is
 * remembered and every later call on the object returns it.
 */
#include "storage/fileobjects/file_object.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "storage/coding.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_operation.h"

namespace korvelant {

// ---- Operation bookkeeping -----------------------------------------------------------------

namespace {

// One trail for the whole process, shared by nested operations and read afterwards through
// CurrentErrorTrail.
ErrorTrail& CurrentTrail() {
  static ErrorTrail trail;
  return trail;
}
// Counts the scopes that are open. Only the outermost one begins the trail and decides how it is
// reported.
int& OperationDepth() {
  static int depth = 0;
  return depth;
}
// Set while HandleFatalError runs, so that an operation finishing during that handling cannot
// start a second handling.
bool& InFatalHandling() {
  static bool in_fatal = false;
  return in_fatal;
}

}  // namespace

FileOperationScope::FileOperationScope(FileObject& object, FileOperation op)
    : object_(object), op_(op) {
  // The post-increment begins the trail only when no scope was open. A nested scope on another
  // object keeps the outer object as the initial one, so the inner object's entries print under
  // their own Fileblock lines.
  if (OperationDepth()++ == 0) CurrentTrail().Begin(&object, object.path());
}

FileOperationScope::~FileOperationScope() {
  // The trail is not cleared here; it stays readable until the next outermost scope begins.
  --OperationDepth();
}

FileStatus FileOperationScope::Finish(FileStatus status) {
  // Inner scopes pass the status through unchanged, so a nested failure is reported once, together
  // with the whole trail.
  if (OperationDepth() != 1) return status;
  const ErrorTrail& trail = CurrentTrail();
  if (trail.empty()) return status;
  // Trails of class 3 or higher go to fatal handling, and class 2 trails are only appended to the
  // trail file. Lower classes leave no record.
  if (trail.worst_class() >= 3) {
    if (!InFatalHandling()) {
      InFatalHandling() = true;
      // Comes back only when the program-end function returns, as in tests; the failing status is
      // then returned to the caller.
      HandleFatalError(trail);
      InFatalHandling() = false;
    }
  } else if (trail.worst_class() == 2) {
    (void)AppendErrorTrail(trail);
  }
  return status;
}

FileStatus FileOperationScope::Fail(int error, int key_number, int32_t record_number,
                                    FailedStep step) {
  // The operating system's "too many open files" reaches the user as error 91.
  if (error == engine::kErrTooManyOpenFiles) error = kErrTooManyFiles;
  TrailEntry entry;
  entry.error = error;
  entry.key_number = key_number;
  entry.record_number = record_number;
  entry.operation = op_;
  entry.step = step;
  // The engine's first failing system call is copied when the failure is recorded.
  entry.first_os_call = engine::FirstOsCall;
  entry.first_os_error = engine::FirstOsError;
  entry.file = &object_;
  entry.file_path = object_.path();
  CurrentTrail().Record(std::move(entry));
  // The caller gets the real error even when the trail has replaced it with the overflow entry.
  return FileStatus(error);
}

const ErrorTrail& CurrentErrorTrail() {
  return CurrentTrail();
}

// ---- The object ----------------------------------------------------------------------------

FileObject::FileObject(FileDefinition definition, std::string path)
    : definition_(std::move(definition)), path_(std::move(path)) {
  // A negative buffer size gives empty buffers. All four buffers have the same size.
  size_t size = static_cast<size_t>(std::max(definition_.BufferSize(), 0));
  work_.assign(size, 0);
  image_.assign(size, 0);
  scratch_.assign(size, 0);
  read_buffer_.assign(size, 0);
  // A variable-length record starts empty; a fixed one always has the definition's length.
  record_size_ = definition_.variable_length ? 0 : definition_.record_length;
  image_size_ = record_size_;
}

FileObject::~FileObject() {
  if (fb_ != nullptr) (void)engine::CloseFileblock(fb_);
}

void FileObject::set_record_size(int size) {
  if (!definition_.variable_length) return;
  // Fixed-length objects ignore this. For example, with a 100-byte buffer, 150 becomes 100 and -3
  // becomes 0.
  record_size_ = std::clamp(size, 0, static_cast<int>(work_.size()));
}

bool FileObject::is_open() const {
  return fb_ != nullptr;
}

void FileObject::ClearBuffer() {
  std::fill(work_.begin(), work_.end(), 0);
  record_size_ = definition_.variable_length ? 0 : definition_.record_length;
}

std::string FileObject::BuildKey(int key_number) const {
  if (key_number < 1 || key_number > definition_.KeyCount() || !definition_.build_key) return {};
  // Only the current logical length is passed, so for variable-length files the builder never sees
  // stale bytes past it.
  return definition_.build_key(key_number, std::span<const uint8_t>(work_.data(), record_size_));
}

std::string FileObject::ImageKey(int key_number) const {
  // The key of the record as stored, which locates its existing index entries even after the
  // caller has edited the work buffer.
  return definition_.build_key(key_number, std::span<const uint8_t>(image_.data(), image_size_));
}

int FileObject::CheckKeyNumber(int key_number) const {
  if (key_number < 1) return kErrKeyNotDefined;
  if (key_number > definition_.KeyCount()) return kErrKeyNumberTooHigh;
  return 0;
}

bool FileObject::BufferEqualsImage() const {
  // The sizes are compared first, so memcmp never reads past the shorter record.
  return record_size_ == image_size_ &&
         std::memcmp(work_.data(), image_.data(), static_cast<size_t>(record_size_)) == 0;
}

FileStatus FileObject::Refuse(FileOperationScope& op, std::initializer_list<Check> checks) {
  // After an undo has failed, every call returns that error before any check and adds no new trail
  // entry.
  if (pending_error_ != 0) return FileStatus(pending_error_);
  // The first non-zero check wins, so list order decides which error is reported. In
  // DeleteCurrent, a changed buffer is reported before a missing current record.
  for (const Check& c : checks) {
    if (c.error != 0) return op.Fail(c.error, c.key_number, c.record_number, c.step);
  }
  return FileStatus();
}

FileStatus FileObject::Begin(FileOperationScope& op, std::initializer_list<Check> checks) {
  FileStatus s = Refuse(op, checks);
  // OpenFile is reached only when every check has passed.
  return s.ok() ? OpenFile(op) : s;
}

template <typename Undo>
FileStatus FileObject::FailChange(FileOperationScope& op, Undo&& undo, int error, int key_number,
                                  int32_t record_number, FailedStep step) {
  // The undo runs before the failure is recorded, as the trail notes the engine's first failing
  // system call of the whole change.
  bool undone = undo();
  FileStatus failed = op.Fail(error, key_number, record_number, step);
  // A failed undo blocks the object: Refuse returns this error from now on.
  if (!undone) pending_error_ = error;
  return failed;
}

void FileObject::TakeBufferAsImage() {
  // Only record_size_ bytes are copied. Image bytes past that length keep older contents, which
  // BufferEqualsImage never compares.
  std::copy(work_.begin(), work_.begin() + record_size_, image_.begin());
  image_size_ = record_size_;
  // Clearing the index position makes the next ReadNext or ReadPrevious start from this record's
  // own entry.
  last_key_number_ = 0;
}

// ---- Reading -------------------------------------------------------------------------------

// Reads record `recno` into the work buffer and the image (via the read buffer, so that a
// failure leaves both as they were) and makes it current.
int FileObject::LoadRecord(int32_t recno) {
  std::vector<uint8_t>& buf = read_buffer_;
  // Fixed-length reads keep record_length. The variable-length read takes this length by
  // reference, and the clamp below bounds the result to the buffer.
  int32_t length = definition_.record_length;
  int error = WithRetry(alias(), [&] {
    return definition_.variable_length ? engine::ReadVarRecord(fb_, recno, buf, length)
                                       : engine::ReadRecord(fb_, recno, buf);
  });
  if (error != 0) return error;
  // A non-zero active mark means the slot holds a deleted record.
  if (GetI32(buf.data()) != 0) return kErrRecordDeleted;
  length = std::clamp<int32_t>(length, 0, static_cast<int32_t>(buf.size()));
  // Bytes past a variable-length record are zero, so that a caller who lengthens the record
  // finds no remains of an earlier one there.
  std::copy(buf.begin(), buf.begin() + length, work_.begin());
  std::fill(work_.begin() + length, work_.end(), 0);
  std::copy(buf.begin(), buf.begin() + length, image_.begin());
  std::fill(image_.begin() + length, image_.end(), 0);
  record_size_ = length;
  image_size_ = length;
  current_record_ = recno;
  return 0;
}

int FileObject::LoadPositioned(int key_number, int32_t recno, std::string key) {
  // The position is updated only after a successful load, so a failed read keeps the previous one.
  if (int e = LoadRecord(recno)) return e;
  last_key_number_ = key_number;
  last_key_ = std::move(key);
  last_record_ = recno;
  return 0;
}

FileStatus FileObject::PositionedRead(FileOperation kind, int key_number, std::string_view search) {
  FileOperationScope op(*this, kind);
  FileStatus s = Begin(op, {{CheckKeyNumber(key_number), key_number, 0, FailedStep::kKeyNumber}});
  if (!s.ok()) return op.Finish(s);
  int32_t recno = 0;
  // Holds the search key for seeks; the engine's calls overwrite it with the key they found.
  std::string key(search);
  int error = 0;
  auto call = [&](auto&& f) { return WithRetry(alias(), f); };
  switch (kind) {
    case FileOperation::kReadFirst:
    case FileOperation::kReadLast:
      // Resetting and then stepping forward gives the index's first entry; stepping back gives its
      // last.
      error = call([&] { return engine::ResetCursor(fb_, key_number); });
      if (error == 0) {
        error = call([&] {
          return kind == FileOperation::kReadFirst
                     ? engine::StepNext(fb_, key_number, recno, key)
                     : engine::StepPrevious(fb_, key_number, recno, key);
        });
      }
      break;
    case FileOperation::kReadAtOrAfter:
      error = call([&] { return engine::SeekKey(fb_, key_number, recno, key); });
      break;
    case FileOperation::kReadExact:
      error = call([&] { return engine::LocateKey(fb_, key_number, recno, key); });
      break;
    case FileOperation::kReadNext:
    case FileOperation::kReadPrevious:
      error = StepFromPosition(key_number, kind == FileOperation::kReadNext, &recno, &key);
      break;
    default:
      break;
  }
  if (error == 0) {
    error = LoadPositioned(key_number, recno, key);
    // A live index entry that leads to a deleted slot marks the index as damaged.
    if (error == kErrRecordDeleted) index_damaged_ = true;
  }
  // Every failure here, including a failed seek, is recorded with the step kReadRecord.
  if (error != 0) return op.Finish(op.Fail(error, key_number, recno, FailedStep::kReadRecord));
  return op.Finish(FileStatus());
}

// The entry after (before) the current position in index `key_number`. The position is the last
// entry read through this index; after a read through another index or by number, or after a
// change, it is the current record's own entry in this index.
int FileObject::StepFromPosition(int key_number, bool forward, int32_t* recno, std::string* key) {
  auto step = [&] {
    return WithRetry(alias(), [&] {
      return forward ? engine::StepNext(fb_, key_number, *recno, *key)
                     : engine::StepPrevious(fb_, key_number, *recno, *key);
    });
  };
  // The last read went through this same index, so stepping starts from the entry remembered then.
  if (last_key_number_ == key_number) {
    *recno = last_record_;
    *key = last_key_;
    return step();
  }
  // With no current record, the cursor is reset, so ReadNext gives the first entry and
  // ReadPrevious the last.
  if (current_record_ < 1) {
    int e = WithRetry(alias(), [&] { return engine::ResetCursor(fb_, key_number); });
    return e != 0 ? e : step();
  }
  // Built from the image, so that edits to the work buffer cannot change the entry being looked
  // for.
  const std::string own_key = ImageKey(key_number);
  *recno = current_record_;
  *key = own_key;
  int e = WithRetry(alias(), [&] {
    return engine::LocateKeyRef(fb_, key_number, *recno, *key, forward ? 1 : -1);
  });
  if (e != 0) return e;
  // Found the record's own entry: the wanted one is its neighbour. Otherwise the entry was
  // missing and LocateKeyRef already moved to the neighbour.
  if (*recno == current_record_ && *key == own_key) return step();
  return 0;
}

FileStatus FileObject::ReadFirst(int key_number) {
  return PositionedRead(FileOperation::kReadFirst, key_number, {});
}
FileStatus FileObject::ReadLast(int key_number) {
  return PositionedRead(FileOperation::kReadLast, key_number, {});
}
FileStatus FileObject::ReadNext(int key_number) {
  return PositionedRead(FileOperation::kReadNext, key_number, {});
}
FileStatus FileObject::ReadPrevious(int key_number) {
  return PositionedRead(FileOperation::kReadPrevious, key_number, {});
}
FileStatus FileObject::ReadAtOrAfter(int key_number, std::string_view key) {
  return PositionedRead(FileOperation::kReadAtOrAfter, key_number, key);
}
FileStatus FileObject::ReadExact(int key_number, std::string_view key) {
  return PositionedRead(FileOperation::kReadExact, key_number, key);
}

FileStatus FileObject::CountRecords(int64_t* count) {
  FileOperationScope op(*this, FileOperation::kCountRecords);
  FileStatus s = Begin(op);
  if (!s.ok()) return op.Finish(s);
  int32_t n = 0;
  int e = 0;
  if (definition_.variable_length && definition_.KeyCount() > 0) {
    // Slots in use count continuation sections too; every record has one entry in index 1.
    e = WithRetry(alias(), [&] { return engine::IndexSize(fb_, 1, n); });
  } else {
    e = WithRetry(alias(), [&] { return engine::RecordsInUse(fb_, n); });
  }
  if (e != 0) return op.Finish(op.Fail(e, 0, 0, FailedStep::kCountRecords));
  *count = n;
  return op.Finish(FileStatus());
}

FileStatus FileObject::ReadRecordNumber(int32_t record_number) {
  FileOperationScope op(*this, FileOperation::kReadRecordNumber);
  FileStatus s = Begin(op);
  if (!s.ok()) return op.Finish(s);
  int32_t slots = 0;
  int e = WithRetry(alias(), [&] { return engine::SlotCount(fb_, slots); });
  if (e != 0) return op.Finish(op.Fail(e, 0, record_number, FailedStep::kSlotCount));
  // No record lives outside the file: such a number is "not there", like a deleted slot, not a
  // damaged file (reading past the end would otherwise report a short read).
  if (record_number < 1 || record_number >= slots) {
    return op.Finish(op.Fail(kErrRecordDeleted, 0, record_number, FailedStep::kOutsideFile));
  }
  int32_t mark = 0;
  e = WithRetry(alias(), [&] { return engine::ReadRecordMark(fb_, record_number, mark); });
  // The mark is read before the record, so a deleted slot is reported without loading it.
  if (e == 0 && mark != 0) e = kErrRecordDeleted;
  if (e == 0) e = LoadRecord(record_number);
  if (e != 0) return op.Finish(op.Fail(e, 0, record_number, FailedStep::kReadRecord));
  // After a read by number, the next ReadNext or ReadPrevious steps from this record's own entry.
  last_key_number_ = 0;
  return op.Finish(FileStatus());
}

// ---- Walking an index ------------------------------------------------------------------------

template <typename Call>
FileStatus FileObject::WalkIndex(FileOperation kind, int key_number, Call&& call) {
  FileOperationScope op(*this, kind);
  FileStatus s = Begin(op, {{CheckKeyNumber(key_number), key_number, 0, FailedStep::kKeyNumber}});
  if (!s.ok()) return op.Finish(s);
  int32_t recno = 0;
  // The call gets recno so that it can set the record number the trail reports if it fails.
  int e = WithRetry(alias(), [&] { return call(recno); });
  if (e != 0) return op.Finish(op.Fail(e, key_number, recno, FailedStep::kFindEntry));
  return op.Finish(FileStatus());
}

FileStatus FileObject::SeekEntry(int key_number, std::string* key, int32_t* recno) {
  return WalkIndex(FileOperation::kWalkIndex, key_number, [&](int32_t& failed_at) {
    std::string k = *key;
    int32_t r = 0;
    int e = engine::SeekKey(fb_, key_number, r, k);
    // The caller's key and record number are replaced only on success.
    if (e == 0) *key = std::move(k), *recno = r;
    return e;
  });
}

FileStatus FileObject::SeekEntryOrLast(int key_number, std::string* key, int32_t* recno) {
  return WalkIndex(FileOperation::kWalkIndex, key_number, [&](int32_t& failed_at) {
    std::string k = *key;
    int32_t r = 0;
    int e = engine::SeekKeyOrLast(fb_, key_number, r, k);
    if (e == 0) *key = std::move(k), *recno = r;
    return e;
  });
}

FileStatus FileObject::FindEntryOrNeighbour(int key_number, int direction, std::string* key,
                                            int32_t* recno) {
  return WalkIndex(FileOperation::kWalkIndex, key_number, [&](int32_t& failed_at) {
    std::string k = *key;
    int32_t r = *recno;
    failed_at = r;
    int e = engine::LocateKeyRef(fb_, key_number, r, k, direction);
    if (e == 0) *key = std::move(k), *recno = r;
    return e;
  });
}

FileStatus FileObject::StepEntry(int key_number, int direction, std::string* key, int32_t* recno) {
  return WalkIndex(FileOperation::kWalkIndex, key_number, [&](int32_t& failed_at) {
    // The engine steps from its index cursor: put it on the entry first.
    std::string k = *key;
    int32_t r = *recno;
    failed_at = r;
    int e = engine::LocateKeyRef(fb_, key_number, r, k, direction);
    // The entry was found exactly, so the engine steps on from it. If it was missing, LocateKeyRef
    // has already moved to the neighbour.
    if (e == 0 && r == *recno && k == *key) {
      e = direction > 0 ? engine::StepNext(fb_, key_number, r, k)
                        : engine::StepPrevious(fb_, key_number, r, k);
    }
    if (e == 0) *key = std::move(k), *recno = r;
    return e;
  });
}

FileStatus FileObject::EstimateEntryPosition(int key_number, const std::string& key, int32_t recno,
                                             uint16_t scale, uint16_t* position) {
  return WalkIndex(FileOperation::kWalkIndex, key_number, [&](int32_t& failed_at) {
    // Set before the call, so a failure is recorded against the given record.
    failed_at = recno;
    return engine::EstimatePosition(fb_, key_number, recno, key, scale, *position);
  });
}

// ---- Changing ------------------------------------------------------------------------------

int FileObject::NextAutoNumber(int32_t* number) {
  const int k = definition_.auto_number_key;
  std::string key = BuildKey(k);
  // A key shorter than its number part has no prefix to search under.
  if (key.size() < kNumberKeyLength) return kErrKeyNotDefined;
  std::string prefix = key.substr(0, key.size() - kNumberKeyLength);
  // The last entry at or below prefix + 0xFF...: the highest number under this prefix, if any.
  std::string probe = prefix;
  probe.resize(kMaxKeyLength, '\xFF');
  // Together with the probe of 0xFF bytes, the highest record number puts the search after every
  // entry that shares the prefix.
  int32_t recno = std::numeric_limits<int32_t>::max();
  int e = WithRetry(alias(), [&] { return engine::LocateKeyRef(fb_, k, recno, probe, -1); });
  *number = 1;
  // No entry lies at or below the probe, so numbering starts at 1.
  if (e == engine::kErrStartOfIndex) return 0;
  if (e != 0) return e;
  // The entry found must have exactly this prefix and full length. An entry under a smaller prefix
  // leaves the number at 1.
  if (probe.size() == prefix.size() + kNumberKeyLength &&
      probe.compare(0, prefix.size(), prefix) == 0) {
    // A number part that KeyToNumber cannot convert also leaves 1.
    if (std::optional<int32_t> last = KeyToNumber(std::string_view(probe).substr(prefix.size()))) {
      if (*last == std::numeric_limits<int32_t>::max()) return kErrAutoNumberOverflow;
      *number = *last + 1;
    }
  }
  return 0;
}

int FileObject::FlushAfterWrite() {
  if (!definition_.flush_after_write) return 0;
  return WithRetry(alias(), [&] { return engine::FlushFileblock(fb_); });
}

FileStatus FileObject::InsertCurrent() {
  FileOperationScope op(*this, FileOperation::kInsert);
  // A variable-length record must at least hold the four-byte active mark.
  const bool too_small = definition_.variable_length && record_size_ < kActiveMarkSize;
  FileStatus s = Begin(
      op,
      {{GetI32(work_.data()) != 0 ? kErrInsertMarkedDeleted : 0, 0, 0, FailedStep::kDeletedMark},
       {too_small ? kErrVariableSectionTooSmall : 0, 0, 0, FailedStep::kSectionTooSmall}});
  if (!s.ok()) return op.Finish(s);
  const int auto_key = definition_.auto_number_key;
  int32_t saved_number = 0;
  if (auto_key > 0) {
    int32_t number = 0;
    if (int e = NextAutoNumber(&number)) {
      return op.Finish(op.Fail(e, auto_key, 0, FailedStep::kAutoNumber));
    }
    // The caller's own value of the field is kept so a failed insert can put it back.
    saved_number = GetI32(work_.data() + definition_.auto_number_offset);
    PutI32(work_.data() + definition_.auto_number_offset, number);
  }
  // A failed insert gives the caller its buffer back as it was.
  auto restore_number = [&] {
    if (auto_key > 0) PutI32(work_.data() + definition_.auto_number_offset, saved_number);
  };
  // The span views work_, so it includes the number just written.
  std::span<const uint8_t> record(work_.data(), static_cast<size_t>(record_size_));
  int32_t recno = 0;
  int e = WithRetry(alias(), [&] {
    return definition_.variable_length ? engine::InsertVarRecord(fb_, record, recno)
                                       : engine::InsertRecord(fb_, record, recno);
  });
  if (e != 0) {
    restore_number();
    return op.Finish(op.Fail(e, 0, 0, FailedStep::kWriteRecord));
  }
  // Keys are kept in the order they were built; the last one is the key whose insert failed.
  std::vector<std::string> keys;
  // Takes the half-added record out again, so that the file set stays as it was.
  auto undo = [&] {
    bool undone = true;
    // Starting one below the end skips the key that failed, which was never added. For example, a
    // failure at key 3 removes key 2, then key 1.
    for (int j = static_cast<int>(keys.size()) - 1; j >= 1; --j) {
      // The engine call comes before && undone, so one failed removal does not stop the rest.
      undone = engine::RemoveKey(fb_, j, recno, keys[j - 1]) == 0 && undone;
    }
    undone = (definition_.variable_length ? engine::RemoveVarRecord(fb_, recno)
                                          : engine::RemoveRecord(fb_, recno)) == 0 &&
             undone;
    restore_number();
    return undone;
  };
  for (int k = 1; k <= definition_.KeyCount(); ++k) {
    keys.push_back(BuildKey(k));
    e = WithRetry(alias(), [&] { return engine::InsertKey(fb_, k, recno, keys.back()); });
    if (e != 0) return op.Finish(FailChange(op, undo, e, k, recno, FailedStep::kAddKey));
  }
  // A failed flush is recorded but not undone: the record and its keys stay in the file set.
  if (int f = FlushAfterWrite()) {
    return op.Finish(op.Fail(f, 0, recno, FailedStep::kFlushAfterWrite));
  }
  // The image now holds the inserted record, including its auto number.
  TakeBufferAsImage();
  current_record_ = recno;
  return op.Finish(FileStatus());
}

FileStatus FileObject::UpdateCurrent() {
  FileOperationScope op(*this, FileOperation::kUpdate);
  const bool too_small = definition_.variable_length && record_size_ < kActiveMarkSize;
  // Refuse rather than Begin: the file set is opened only once it is known that something changed.
  FileStatus s = Refuse(
      op, {{current_record_ < 1 ? kErrUpdateNoCurrent : 0, 0, 0, FailedStep::kNoCurrentRecord},
           {GetI32(work_.data()) != 0 ? kErrUpdateMarkedDeleted : 0, 0, current_record_,
            FailedStep::kDeletedMark},
           {too_small ? kErrVariableSectionTooSmall : 0, 0, current_record_,
            FailedStep::kSectionTooSmall}});
  if (!s.ok()) return op.Finish(s);
  // Nothing changed: nothing to write, and no reason to open the file set.
  if (BufferEqualsImage()) return op.Finish(FileStatus());
  s = OpenFile(op);
  if (!s.ok()) return op.Finish(s);
  const int32_t recno = current_record_;
  struct Change {
    int key;
    std::string old_key;
    std::string new_key;
    bool old_removed = false;
    bool new_added = false;
  };
  std::vector<Change> changes;
  for (int k = 1; k <= definition_.KeyCount(); ++k) {
    std::string old_key = ImageKey(k);
    std::string new_key = BuildKey(k);
    // Only keys whose value changes get index work.
    if (old_key != new_key) changes.push_back({k, std::move(old_key), std::move(new_key)});
  }
  // Puts back the index entries as they were before the update, last change first.
  auto undo = [&] {
    bool undone = true;
    // Changes are reversed newest first, removing each new entry before putting its old entry
    // back.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
      if (it->new_added) {
        undone = engine::RemoveKey(fb_, it->key, recno, it->new_key) == 0 && undone;
      }
      if (it->old_removed) {
        undone = engine::InsertKey(fb_, it->key, recno, it->old_key) == 0 && undone;
      }
    }
    return undone;
  };
  for (auto& c : changes) {
    int e = WithRetry(alias(), [&] { return engine::RemoveKey(fb_, c.key, recno, c.old_key); });
    // An entry that is already missing is what the removal wants anyway.
    if (e == 0) c.old_removed = true;
    // A missing old entry counts as removed, but old_removed stays false, so the undo does not
    // insert an entry that was never there.
    if (e == engine::kErrDeleteKeyNotFound) e = 0;
    if (e == 0) {
      e = WithRetry(alias(), [&] { return engine::InsertKey(fb_, c.key, recno, c.new_key); });
      if (e == 0) c.new_added = true;
    }
    if (e != 0) return op.Finish(FailChange(op, undo, e, c.key, recno, FailedStep::kReplaceKey));
  }
  std::span<const uint8_t> record(work_.data(), static_cast<size_t>(record_size_));
  // The record is written only after all index entries are replaced; a failed write undoes those
  // index changes.
  int e = WithRetry(alias(), [&] {
    return definition_.variable_length ? engine::WriteVarRecord(fb_, recno, record)
                                       : engine::WriteRecord(fb_, recno, record);
  });
  if (e != 0) return op.Finish(FailChange(op, undo, e, 0, recno, FailedStep::kWriteRecord));
  if (int f = FlushAfterWrite()) {
    return op.Finish(op.Fail(f, 0, recno, FailedStep::kFlushAfterWrite));
  }
  TakeBufferAsImage();
  return op.Finish(FileStatus());
}

FileStatus FileObject::DeleteCurrent(FollowUp follow, int key_number) {
  FileOperationScope op(*this, FileOperation::kDelete);
  // The key number is checked only when a follow-up will use it.
  const int key_error = follow != FollowUp::kNone ? CheckKeyNumber(key_number) : 0;
  FileStatus s = Begin(
      op, {{!BufferEqualsImage() ? kErrBufferChanged : 0, 0, current_record_,
            FailedStep::kBufferChanged},
           {current_record_ < 1 ? kErrNoCurrentRecord : 0, 0, 0, FailedStep::kNoCurrentRecord},
           {key_error, key_number, current_record_, FailedStep::kKeyNumber}});
  if (!s.ok()) return op.Finish(s);
  const int32_t recno = current_record_;
  std::vector<std::string> keys;
  std::vector<bool> removed;
  // Puts back the index entries already removed.
  auto undo = [&] {
    bool undone = true;
    for (size_t i = 0; i < removed.size(); ++i) {
      if (removed[i]) {
        undone = engine::InsertKey(fb_, static_cast<int>(i) + 1, recno, keys[i]) == 0 && undone;
      }
    }
    return undone;
  };
  for (int k = 1; k <= definition_.KeyCount(); ++k) {
    keys.push_back(ImageKey(k));
    int e = WithRetry(alias(), [&] { return engine::RemoveKey(fb_, k, recno, keys.back()); });
    // Records which entries were really removed, so the undo puts back only those.
    removed.push_back(e == 0);
    if (e == engine::kErrDeleteKeyNotFound) e = 0;
    if (e != 0) return op.Finish(FailChange(op, undo, e, k, recno, FailedStep::kRemoveKey));
  }
  int e = WithRetry(alias(), [&] {
    return definition_.variable_length ? engine::RemoveVarRecord(fb_, recno)
                                       : engine::RemoveRecord(fb_, recno);
  });
  if (e != 0) return op.Finish(FailChange(op, undo, e, 0, recno, FailedStep::kRemoveRecord));
  if (int f = FlushAfterWrite()) {
    return op.Finish(op.Fail(f, 0, recno, FailedStep::kFlushAfterWrite));
  }
  // Clearing these values leaves no current record and no index position.
  current_record_ = -1;
  last_key_number_ = 0;
  if (follow == FollowUp::kNone) return op.Finish(FileStatus());
  // Move on from where the deleted record stood. A follow-up that finds nothing (the file is
  // empty, the record was the last) leaves no current record; the delete itself succeeded.
  int32_t next = recno;
  // The deleted record's key in the follow-up index. Its entry is gone, so LocateKeyRef moves to
  // its neighbour in the given direction.
  std::string key = keys[key_number - 1];
  int f = 0;
  switch (follow) {
    case FollowUp::kNext:
    case FollowUp::kPrevious:
      f = WithRetry(alias(), [&] {
        return engine::LocateKeyRef(fb_, key_number, next, key, follow == FollowUp::kNext ? 1 : -1);
      });
      break;
    case FollowUp::kFirst:
    case FollowUp::kLast:
      f = WithRetry(alias(), [&] { return engine::ResetCursor(fb_, key_number); });
      if (f == 0) {
        f = WithRetry(alias(), [&] {
          return follow == FollowUp::kFirst ? engine::StepNext(fb_, key_number, next, key)
                                            : engine::StepPrevious(fb_, key_number, next, key);
        });
      }
      break;
    case FollowUp::kNone:
      break;
  }
  // Loading the neighbour makes it the current record and the new index position.
  if (f == 0) f = LoadPositioned(key_number, next, key);
  // A class 1 follow-up error leaves no current record, yet the delete is reported as successful.
  // Other errors are recorded even though the record is already gone.
  if (f != 0 && ErrorClassOf(f) != 1) {
    return op.Finish(op.Fail(f, key_number, next, FailedStep::kFollowUp));
  }
  return op.Finish(FileStatus());
}

}  // namespace korvelant
