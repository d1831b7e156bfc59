// The error trail of one file-object operation.
//
// The trail is reset when a file-object operation starts and collects the failures of that
// operation: at most 4 entries; a fifth empties it and records the single entry 0x703A instead.
// It remembers the file object the operation started with and the worst error class recorded.
// At the end of a failing operation the trail is appended to the trail file ("QV.ERR" during the
// storage system's start-up, "IFD.ERR" afterwards), in this form (every line ends in CR LF):
//
//   <empty line>
//   *->  dd/mm/yyyy  hh:mm
//        InitialFileblock  <path>     only when an entry concerns another object
//        Fileblock  <path>            per entry, when the entry names a file object
//        - Err: <number>              per entry; numbers >= 0x3000 as their low 12 bits
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvelant {

class FileObject;

// The file-object routine that failed (stored in trail entries).
enum class FileOperation : int {
  kNone = 0,
  kOpen = 1,
  kClose = 2,
  kFlush = 3,
  kInsert = 4,
  kUpdate = 5,
  kDelete = 6,
  kReadFirst = 7,
  kReadLast = 8,
  kReadNext = 9,
  kReadPrevious = 10,
  kReadAtOrAfter = 11,
  kReadExact = 12,
  kCountRecords = 13,
  kReadRecordNumber = 14,
  kCreateObject = 15,
  kRebuild = 16,
  kWalkIndex = 17,
};

// Where inside the routine the failure happened, for the developer reading a trail.
enum class FailedStep : int {
  kNone = 0,
  // Checks made before the file set is touched.
  kKeyNumber,
  kDeletedMark,      // the buffer's first four bytes are not 0
  kSectionTooSmall,  // a variable-length record shorter than its mark
  kNoCurrentRecord,
  kBufferChanged,  // the work buffer differs from the record as read
  // Opening the file set.
  kEngineNotStarted,
  kPrepareFiles,
  kReadOnlyNeedsRebuild,
  kRebuildRefused,
  kRebuild,
  kFileMissing,
  kCreateRefused,
  kCreate,
  kOpenFiles,
  // The work of the routine.
  kAutoNumber,
  kWriteRecord,
  kAddKey,
  kReplaceKey,
  kRemoveKey,
  kRemoveRecord,
  kFlushAfterWrite,
  kFollowUp,
  kFindEntry,
  kCountRecords,
  kSlotCount,
  kOutsideFile,
  kReadRecord,
  kFlush,
  kClose,
  // Making an object.
  kAliasTaken,
  kTooManyObjects,
  kDefinitionRejected,
  kNoMemory,
};

struct TrailEntry {
  int error_class = 0;
  int error = 0;
  int key_number = 0;
  int32_t record_number = 0;
  FileOperation operation = FileOperation::kNone;
  FailedStep step = FailedStep::kNone;
  int first_os_call = 0;   // the engine's first failing operating-system call, 0 if none
  int first_os_error = 0;  // and the operating system's error number
  // The file object concerned; nullptr when none. Only compared, never dereferenced: the path
  // is copied so that the entry stays printable after the object is gone.
  const FileObject* file = nullptr;
  std::string file_path;
};

class ErrorTrail {
 public:
  static constexpr size_t kMaxEntries = 4;

  // Starts the trail of a new operation on `initial` (may be nullptr).
  void Begin(const FileObject* initial, std::string initial_path);
  // Records a failure; the class is derived from the error number.
  void Record(TrailEntry entry);

  const std::vector<TrailEntry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  int worst_class() const { return worst_class_; }
  // The first entry with the highest class, or nullptr when the trail is empty.
  const TrailEntry* WorstEntry() const;
  const FileObject* initial_file() const { return initial_; }

  // The text appended to the trail file for this trail, with the given date and time.
  std::string FileText(int day, int month, int year, int hour, int minute) const;

 private:
  std::vector<TrailEntry> entries_;
  const FileObject* initial_ = nullptr;
  std::string initial_path_;
  int worst_class_ = 0;
};

}  // namespace korvelant
