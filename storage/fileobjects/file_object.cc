#include "storage/fileobjects/file_object.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "storage/coding.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object_state.h"

namespace korvelant {

// ---- Operation bookkeeping -----------------------------------------------------------------

FileObject::State::Operation::Operation(FileObject& object, FileOperation op)
    : object_(object), op_(op) {
  if (OperationDepth()++ == 0) CurrentTrail().Begin(&object, object.path());
}

FileObject::State::Operation::~Operation() {
  --OperationDepth();
}

FileStatus FileObject::State::Operation::Finish(FileStatus status) {
  if (OperationDepth() != 1) return status;
  const ErrorTrail& trail = CurrentTrail();
  if (trail.empty()) return status;
  if (trail.worst_class() >= 3) {
    if (!InFatalHandling()) {
      InFatalHandling() = true;
      HandleFatalError(trail);
      InFatalHandling() = false;
    }
  } else if (trail.worst_class() == 2) {
    (void)AppendErrorTrail(trail);
  }
  return status;
}

FileStatus FileObject::State::Operation::Fail(int error, int key_number, int32_t record_number,
                                              int step) {
  // The operating system's "too many open files" reaches the user as error 91.
  if (error == engine::kErrTooManyOpenFiles) error = kErrTooManyFiles;
  TrailEntry entry;
  entry.error = error;
  entry.key_number = key_number;
  entry.record_number = record_number;
  entry.operation = op_;
  entry.step = step;
  entry.first_os_call = engine::FirstOsCall;
  entry.first_os_error = engine::FirstOsError;
  entry.file = &object_;
  entry.file_path = object_.path();
  CurrentTrail().Record(std::move(entry));
  return FileStatus(error);
}

ErrorTrail& FileObject::State::CurrentTrail() {
  static ErrorTrail trail;
  return trail;
}
int& FileObject::State::OperationDepth() {
  static int depth = 0;
  return depth;
}
bool& FileObject::State::InFatalHandling() {
  static bool in_fatal = false;
  return in_fatal;
}

const ErrorTrail& CurrentErrorTrail() {
  return FileObject::State::CurrentTrail();
}

// ---- The object ----------------------------------------------------------------------------

FileObject::FileObject(FileDefinition definition, std::string path)
    : definition_(std::move(definition)), path_(std::move(path)), state_(new State) {
  size_t size = static_cast<size_t>(std::max(definition_.BufferSize(), 0));
  work_.assign(size, 0);
  image_.assign(size, 0);
  scratch_.assign(size, 0);
  state_->read_buffer.assign(size, 0);
  record_size_ = definition_.variable_length ? 0 : definition_.record_length;
  image_size_ = record_size_;
}

FileObject::~FileObject() {
  if (state_ && state_->fb != nullptr) (void)engine::CloseFileblock(state_->fb);
}

void FileObject::set_record_size(int size) {
  if (!definition_.variable_length) return;
  record_size_ = std::clamp(size, 0, static_cast<int>(work_.size()));
}

bool FileObject::is_open() const {
  return state_->fb != nullptr;
}

void FileObject::ClearBuffer() {
  std::fill(work_.begin(), work_.end(), 0);
  record_size_ = definition_.variable_length ? 0 : definition_.record_length;
}

std::string FileObject::BuildKey(int key_number) const {
  if (key_number < 1 || key_number > definition_.KeyCount() || !definition_.build_key) return {};
  return definition_.build_key(key_number, std::span<const uint8_t>(work_.data(), record_size_));
}

std::string FileObject::State::ImageKey(const FileObject& o, int key_number) {
  return o.definition_.build_key(key_number,
                                 std::span<const uint8_t>(o.image_.data(), o.image_size_));
}

int FileObject::State::CheckKeyNumber(const FileObject& o, int key_number) {
  if (key_number < 1) return kErrKeyNotDefined;
  if (key_number > o.definition_.KeyCount()) return kErrKeyNumberTooHigh;
  return 0;
}

bool FileObject::State::BufferEqualsImage(const FileObject& o) {
  return o.record_size_ == o.image_size_ &&
         std::memcmp(o.work_.data(), o.image_.data(), static_cast<size_t>(o.record_size_)) == 0;
}

// ---- Reading -------------------------------------------------------------------------------

// Reads record `recno` into the work buffer and the image (via the read buffer, so that a
// failure leaves both as they were) and makes it current.
int FileObject::State::LoadRecord(FileObject& o, int32_t recno) {
  std::vector<uint8_t>& buf = read_buffer;
  int32_t length = o.definition_.record_length;
  int error = WithRetry(o.alias(), [&] {
    return o.definition_.variable_length ? engine::ReadVarRecord(fb, recno, buf, length)
                                         : engine::ReadRecord(fb, recno, buf);
  });
  if (error != 0) return error;
  if (GetI32(buf.data()) != 0) return kErrRecordDeleted;
  length = std::clamp<int32_t>(length, 0, static_cast<int32_t>(buf.size()));
  // Bytes past a variable-length record are zero, so that a caller who lengthens the record
  // finds no remains of an earlier one there.
  std::copy(buf.begin(), buf.begin() + length, o.work_.begin());
  std::fill(o.work_.begin() + length, o.work_.end(), 0);
  std::copy(buf.begin(), buf.begin() + length, o.image_.begin());
  std::fill(o.image_.begin() + length, o.image_.end(), 0);
  o.record_size_ = length;
  o.image_size_ = length;
  o.current_record_ = recno;
  return 0;
}

int FileObject::State::LoadPositioned(FileObject& o, int key_number, int32_t recno,
                                      std::string key) {
  if (int e = LoadRecord(o, recno)) return e;
  o.last_key_number_ = key_number;
  o.last_key_ = std::move(key);
  o.last_record_ = recno;
  return 0;
}

FileStatus FileObject::State::PositionedRead(FileObject& o, FileOperation kind, int key_number,
                                             std::string_view search) {
  Operation op(o, kind);
  if (pending_error != 0) return op.Finish(FileStatus(pending_error));
  if (int e = CheckKeyNumber(o, key_number)) return op.Finish(op.Fail(e, key_number, 0, 1));
  FileStatus s = OpenFile(o, op);
  if (!s.ok()) return op.Finish(s);
  int32_t recno = 0;
  std::string key(search);
  int error = 0;
  auto call = [&](auto&& f) { return WithRetry(o.alias(), f); };
  switch (kind) {
    case FileOperation::kReadFirst:
    case FileOperation::kReadLast:
      error = call([&] { return engine::ResetCursor(fb, key_number); });
      if (error == 0) {
        error = call([&] {
          return kind == FileOperation::kReadFirst
                     ? engine::StepNext(fb, key_number, recno, key)
                     : engine::StepPrevious(fb, key_number, recno, key);
        });
      }
      break;
    case FileOperation::kReadAtOrAfter:
      error = call([&] { return engine::SeekKey(fb, key_number, recno, key); });
      break;
    case FileOperation::kReadExact:
      error = call([&] { return engine::LocateKey(fb, key_number, recno, key); });
      break;
    case FileOperation::kReadNext:
    case FileOperation::kReadPrevious:
      error = Step(o, key_number, kind == FileOperation::kReadNext, &recno, &key);
      break;
    default:
      break;
  }
  if (error == 0) {
    error = LoadPositioned(o, key_number, recno, key);
    if (error == kErrRecordDeleted) index_damaged = true;
  }
  if (error != 0) return op.Finish(op.Fail(error, key_number, recno, 2));
  return op.Finish(FileStatus());
}

// The entry after (before) the current position in index `key_number`. The position is the last
// entry read through this index; after a read through another index or by number, or after a
// change, it is the current record's own entry in this index.
int FileObject::State::Step(FileObject& o, int key_number, bool forward, int32_t* recno,
                            std::string* key) {
  auto step = [&] {
    return WithRetry(o.alias(), [&] {
      return forward ? engine::StepNext(fb, key_number, *recno, *key)
                     : engine::StepPrevious(fb, key_number, *recno, *key);
    });
  };
  if (o.last_key_number_ == key_number) {
    *recno = o.last_record_;
    *key = o.last_key_;
    return step();
  }
  if (o.current_record_ < 1) {
    int e = WithRetry(o.alias(), [&] { return engine::ResetCursor(fb, key_number); });
    return e != 0 ? e : step();
  }
  const std::string own_key = ImageKey(o, key_number);
  *recno = o.current_record_;
  *key = own_key;
  int e = WithRetry(o.alias(), [&] {
    return engine::LocateKeyRef(fb, key_number, *recno, *key, forward ? 1 : -1);
  });
  if (e != 0) return e;
  // Found the record's own entry: the wanted one is its neighbour. Otherwise the entry was
  // missing and LocateKeyRef already moved to the neighbour.
  if (*recno == o.current_record_ && *key == own_key) return step();
  return 0;
}

FileStatus FileObject::ReadFirst(int key_number) {
  return state_->PositionedRead(*this, FileOperation::kReadFirst, key_number, {});
}
FileStatus FileObject::ReadLast(int key_number) {
  return state_->PositionedRead(*this, FileOperation::kReadLast, key_number, {});
}
FileStatus FileObject::ReadNext(int key_number) {
  return state_->PositionedRead(*this, FileOperation::kReadNext, key_number, {});
}
FileStatus FileObject::ReadPrevious(int key_number) {
  return state_->PositionedRead(*this, FileOperation::kReadPrevious, key_number, {});
}
FileStatus FileObject::ReadAtOrAfter(int key_number, std::string_view key) {
  return state_->PositionedRead(*this, FileOperation::kReadAtOrAfter, key_number, key);
}
FileStatus FileObject::ReadExact(int key_number, std::string_view key) {
  return state_->PositionedRead(*this, FileOperation::kReadExact, key_number, key);
}

FileStatus FileObject::CountRecords(int64_t* count) {
  State::Operation op(*this, FileOperation::kCountRecords);
  if (state_->pending_error != 0) return op.Finish(FileStatus(state_->pending_error));
  FileStatus s = state_->OpenFile(*this, op);
  if (!s.ok()) return op.Finish(s);
  int32_t n = 0;
  int e = 0;
  if (definition_.variable_length && definition_.KeyCount() > 0) {
    // Slots in use count continuation sections too; every record has one entry in index 1.
    e = WithRetry(alias(), [&] { return engine::IndexSize(state_->fb, 1, n); });
  } else {
    e = WithRetry(alias(), [&] { return engine::RecordsInUse(state_->fb, n); });
  }
  if (e != 0) return op.Finish(op.Fail(e, 0, 0, 1));
  *count = n;
  return op.Finish(FileStatus());
}

FileStatus FileObject::ReadRecordNumber(int32_t record_number) {
  State::Operation op(*this, FileOperation::kReadRecordNumber);
  if (state_->pending_error != 0) return op.Finish(FileStatus(state_->pending_error));
  FileStatus s = state_->OpenFile(*this, op);
  if (!s.ok()) return op.Finish(s);
  int32_t slots = 0;
  int e = WithRetry(alias(), [&] { return engine::SlotCount(state_->fb, slots); });
  if (e != 0) return op.Finish(op.Fail(e, 0, record_number, 1));
  // No record lives outside the file: such a number is "not there", like a deleted slot, not a
  // damaged file (reading past the end would otherwise report a short read).
  if (record_number < 1 || record_number >= slots) {
    return op.Finish(op.Fail(kErrRecordDeleted, 0, record_number, 2));
  }
  int32_t mark = 0;
  e = WithRetry(alias(), [&] { return engine::ReadRecordMark(state_->fb, record_number, mark); });
  if (e == 0 && mark != 0) e = kErrRecordDeleted;
  if (e == 0) e = state_->LoadRecord(*this, record_number);
  if (e != 0) return op.Finish(op.Fail(e, 0, record_number, 3));
  last_key_number_ = 0;
  return op.Finish(FileStatus());
}

// ---- Changing ------------------------------------------------------------------------------

int FileObject::State::NextAutoNumber(FileObject& o, int32_t* number) {
  const int k = o.definition_.auto_number_key;
  std::string key = o.BuildKey(k);
  if (key.size() < kNumberKeyLength) return kErrKeyNotDefined;
  std::string prefix = key.substr(0, key.size() - kNumberKeyLength);
  // The last entry at or below prefix + 0xFF...: the highest number under this prefix, if any.
  std::string probe = prefix;
  probe.resize(kMaxKeyLength, '\xFF');
  int32_t recno = std::numeric_limits<int32_t>::max();
  int e = WithRetry(o.alias(), [&] { return engine::LocateKeyRef(fb, k, recno, probe, -1); });
  *number = 1;
  if (e == engine::kErrStartOfIndex) return 0;
  if (e != 0) return e;
  if (probe.size() == prefix.size() + kNumberKeyLength &&
      probe.compare(0, prefix.size(), prefix) == 0) {
    if (std::optional<int32_t> last = KeyToNumber(std::string_view(probe).substr(prefix.size()))) {
      if (*last == std::numeric_limits<int32_t>::max()) return kErrAutoNumberOverflow;
      *number = *last + 1;
    }
  }
  return 0;
}

int FileObject::State::FlushAfterWrite(FileObject& o) {
  if (!o.definition_.flush_after_write) return 0;
  return WithRetry(o.alias(), [&] { return engine::FlushFileblock(fb); });
}

FileStatus FileObject::InsertCurrent() {
  State::Operation op(*this, FileOperation::kInsert);
  State& st = *state_;
  if (st.pending_error != 0) return op.Finish(FileStatus(st.pending_error));
  if (GetI32(work_.data()) != 0) return op.Finish(op.Fail(kErrInsertMarkedDeleted, 0, 0, 1));
  if (definition_.variable_length && record_size_ < kActiveMarkSize) {
    return op.Finish(op.Fail(kErrVariableSectionTooSmall, 0, 0, 2));
  }
  FileStatus s = st.OpenFile(*this, op);
  if (!s.ok()) return op.Finish(s);
  const int auto_key = definition_.auto_number_key;
  int32_t saved_number = 0;
  if (auto_key > 0) {
    int32_t number = 0;
    if (int e = st.NextAutoNumber(*this, &number)) return op.Finish(op.Fail(e, auto_key, 0, 3));
    saved_number = GetI32(work_.data() + definition_.auto_number_offset);
    PutI32(work_.data() + definition_.auto_number_offset, number);
  }
  auto restore_number = [&] {
    if (auto_key > 0) PutI32(work_.data() + definition_.auto_number_offset, saved_number);
  };
  std::span<const uint8_t> record(work_.data(), static_cast<size_t>(record_size_));
  int32_t recno = 0;
  int e = WithRetry(alias(), [&] {
    return definition_.variable_length ? engine::InsertVarRecord(st.fb, record, recno)
                                       : engine::InsertRecord(st.fb, record, recno);
  });
  if (e != 0) {
    restore_number();
    return op.Finish(op.Fail(e, 0, 0, 4));
  }
  std::vector<std::string> keys;
  for (int k = 1; k <= definition_.KeyCount(); ++k) {
    keys.push_back(BuildKey(k));
    e = WithRetry(alias(), [&] { return engine::InsertKey(st.fb, k, recno, keys.back()); });
    if (e != 0) {
      // Take the half-added record out again, so that the file set stays as it was.
      bool undone = true;
      for (int j = k - 1; j >= 1; --j) {
        undone = engine::RemoveKey(st.fb, j, recno, keys[j - 1]) == 0 && undone;
      }
      undone = (definition_.variable_length ? engine::RemoveVarRecord(st.fb, recno)
                                            : engine::RemoveRecord(st.fb, recno)) == 0 &&
               undone;
      restore_number();
      FileStatus failed = op.Fail(e, k, recno, 5);
      if (!undone) st.pending_error = e;
      return op.Finish(failed);
    }
  }
  if (int f = st.FlushAfterWrite(*this)) return op.Finish(op.Fail(f, 0, recno, 6));
  std::copy(work_.begin(), work_.begin() + record_size_, image_.begin());
  image_size_ = record_size_;
  current_record_ = recno;
  last_key_number_ = 0;
  return op.Finish(FileStatus());
}

FileStatus FileObject::UpdateCurrent() {
  State::Operation op(*this, FileOperation::kUpdate);
  State& st = *state_;
  if (st.pending_error != 0) return op.Finish(FileStatus(st.pending_error));
  if (current_record_ < 1) return op.Finish(op.Fail(kErrUpdateNoCurrent, 0, 0, 1));
  if (GetI32(work_.data()) != 0) {
    return op.Finish(op.Fail(kErrUpdateMarkedDeleted, 0, current_record_, 2));
  }
  if (definition_.variable_length && record_size_ < kActiveMarkSize) {
    return op.Finish(op.Fail(kErrVariableSectionTooSmall, 0, current_record_, 3));
  }
  if (State::BufferEqualsImage(*this)) return op.Finish(FileStatus());
  FileStatus s = st.OpenFile(*this, op);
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
    std::string old_key = State::ImageKey(*this, k);
    std::string new_key = BuildKey(k);
    if (old_key != new_key) changes.push_back({k, std::move(old_key), std::move(new_key)});
  }
  auto undo = [&] {
    bool undone = true;
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
      if (it->new_added) {
        undone = engine::RemoveKey(st.fb, it->key, recno, it->new_key) == 0 && undone;
      }
      if (it->old_removed) {
        undone = engine::InsertKey(st.fb, it->key, recno, it->old_key) == 0 && undone;
      }
    }
    return undone;
  };
  for (auto& c : changes) {
    int e = WithRetry(alias(), [&] { return engine::RemoveKey(st.fb, c.key, recno, c.old_key); });
    // An entry that is already missing is what the removal wants anyway.
    if (e == 0) c.old_removed = true;
    if (e == engine::kErrDeleteKeyNotFound) e = 0;
    if (e == 0) {
      e = WithRetry(alias(), [&] { return engine::InsertKey(st.fb, c.key, recno, c.new_key); });
      if (e == 0) c.new_added = true;
    }
    if (e != 0) {
      bool undone = undo();
      FileStatus failed = op.Fail(e, c.key, recno, 4);
      if (!undone) st.pending_error = e;
      return op.Finish(failed);
    }
  }
  std::span<const uint8_t> record(work_.data(), static_cast<size_t>(record_size_));
  int e = WithRetry(alias(), [&] {
    return definition_.variable_length ? engine::WriteVarRecord(st.fb, recno, record)
                                       : engine::WriteRecord(st.fb, recno, record);
  });
  if (e != 0) {
    bool undone = undo();
    FileStatus failed = op.Fail(e, 0, recno, 5);
    if (!undone) st.pending_error = e;
    return op.Finish(failed);
  }
  if (int f = st.FlushAfterWrite(*this)) return op.Finish(op.Fail(f, 0, recno, 6));
  std::copy(work_.begin(), work_.begin() + record_size_, image_.begin());
  image_size_ = record_size_;
  last_key_number_ = 0;
  return op.Finish(FileStatus());
}

FileStatus FileObject::DeleteCurrent(FollowUp follow, int key_number) {
  State::Operation op(*this, FileOperation::kDelete);
  State& st = *state_;
  if (st.pending_error != 0) return op.Finish(FileStatus(st.pending_error));
  if (!State::BufferEqualsImage(*this)) {
    return op.Finish(op.Fail(kErrBufferChanged, 0, current_record_, 1));
  }
  if (current_record_ < 1) return op.Finish(op.Fail(kErrNoCurrentRecord, 0, 0, 2));
  if (follow != FollowUp::kNone) {
    if (int e = State::CheckKeyNumber(*this, key_number)) {
      return op.Finish(op.Fail(e, key_number, current_record_, 3));
    }
  }
  FileStatus s = st.OpenFile(*this, op);
  if (!s.ok()) return op.Finish(s);
  const int32_t recno = current_record_;
  std::vector<std::string> keys;
  std::vector<bool> removed;
  auto undo = [&] {
    bool undone = true;
    for (size_t i = 0; i < removed.size(); ++i) {
      if (removed[i]) {
        undone = engine::InsertKey(st.fb, static_cast<int>(i) + 1, recno, keys[i]) == 0 && undone;
      }
    }
    return undone;
  };
  for (int k = 1; k <= definition_.KeyCount(); ++k) {
    keys.push_back(State::ImageKey(*this, k));
    int e = WithRetry(alias(), [&] { return engine::RemoveKey(st.fb, k, recno, keys.back()); });
    removed.push_back(e == 0);
    if (e == engine::kErrDeleteKeyNotFound) e = 0;
    if (e != 0) {
      bool undone = undo();
      FileStatus failed = op.Fail(e, k, recno, 4);
      if (!undone) st.pending_error = e;
      return op.Finish(failed);
    }
  }
  int e = WithRetry(alias(), [&] {
    return definition_.variable_length ? engine::RemoveVarRecord(st.fb, recno)
                                       : engine::RemoveRecord(st.fb, recno);
  });
  if (e != 0) {
    bool undone = undo();
    FileStatus failed = op.Fail(e, 0, recno, 5);
    if (!undone) st.pending_error = e;
    return op.Finish(failed);
  }
  if (int f = st.FlushAfterWrite(*this)) return op.Finish(op.Fail(f, 0, recno, 6));
  current_record_ = -1;
  last_key_number_ = 0;
  if (follow == FollowUp::kNone) return op.Finish(FileStatus());
  // Move on from where the deleted record stood. A follow-up that finds nothing (the file is
  // empty, the record was the last) leaves no current record; the delete itself succeeded.
  int32_t next = recno;
  std::string key = keys[key_number - 1];
  int f = 0;
  switch (follow) {
    case FollowUp::kNext:
    case FollowUp::kPrevious:
      f = WithRetry(alias(), [&] {
        return engine::LocateKeyRef(st.fb, key_number, next, key,
                                    follow == FollowUp::kNext ? 1 : -1);
      });
      break;
    case FollowUp::kFirst:
    case FollowUp::kLast:
      f = WithRetry(alias(), [&] { return engine::ResetCursor(st.fb, key_number); });
      if (f == 0) {
        f = WithRetry(alias(), [&] {
          return follow == FollowUp::kFirst ? engine::StepNext(st.fb, key_number, next, key)
                                            : engine::StepPrevious(st.fb, key_number, next, key);
        });
      }
      break;
    case FollowUp::kNone:
      break;
  }
  if (f == 0) f = st.LoadPositioned(*this, key_number, next, key);
  if (f != 0 && ErrorClassOf(f) != 1) return op.Finish(op.Fail(f, key_number, next, 7));
  return op.Finish(FileStatus());
}

}  // namespace korvelant
