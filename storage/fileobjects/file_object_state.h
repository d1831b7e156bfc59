// Inside a file object: its engine binding and the bookkeeping of one operation. Only the
// file-object layer includes this header.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/fileobjects/error_trail.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/retry_decision.h"

namespace korvelant::engine {
class Fileblock;
}

namespace korvelant {

// Makes an engine call, and makes it again while the retry decision says so. Returns the last
// call's error (0 on success), or 0x7058 when the retry question could not be asked.
template <typename Call>
inline int WithRetry(const std::string& alias, Call&& call) {
  RetryDecision retry(alias);
  for (;;) {
    int error = call();
    switch (retry.After(error)) {
      case RetryDecision::Verdict::kStop:
        return error;
      case RetryDecision::Verdict::kReentered:
        return kErrRetryReentered;
      case RetryDecision::Verdict::kRetry:
        break;
    }
  }
}

struct FileObject::State {
  // One public operation of a file object. The outermost one starts the error trail and, when
  // it ends with failures recorded, writes the trail (class 2) or runs the fatal error handling
  // (class 3 and above).
  class Operation {
   public:
    Operation(FileObject& object, FileOperation op);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    // Records a failure in the trail and returns it as a status.
    FileStatus Fail(int error, int key_number, int32_t record_number, int step);
    // Ends the operation with `status` (see above).
    FileStatus Finish(FileStatus status);

   private:
    FileObject& object_;
    FileOperation op_;
  };

  static ErrorTrail& CurrentTrail();
  static int& OperationDepth();
  static bool& InFatalHandling();

  static std::string ImageKey(const FileObject& o, int key_number);
  static int CheckKeyNumber(const FileObject& o, int key_number);
  static bool BufferEqualsImage(const FileObject& o);

  FileStatus OpenFile(FileObject& o, Operation& op);
  int CheckDefinition(FileObject& o);
  int CheckDataFreeChain(FileObject& o);
  int CheckIndexEnds(FileObject& o);
  // Closes the file set without touching its files' state further and refuses every later
  // operation with `error` until Close (fatal error handling).
  void Abandon(FileObject& o, int error);

  int LoadRecord(FileObject& o, int32_t recno);
  int LoadPositioned(FileObject& o, int key_number, int32_t recno, std::string key);
  FileStatus PositionedRead(FileObject& o, FileOperation kind, int key_number,
                            std::string_view search);
  int Step(FileObject& o, int key_number, bool forward, int32_t* recno, std::string* key);
  int NextAutoNumber(FileObject& o, int32_t* number);
  int FlushAfterWrite(FileObject& o);

  engine::Fileblock* fb = nullptr;
  // A failure that may have left the file set half-changed: every operation is refused with it
  // until the object is closed (the next open then rebuilds the file set if needed).
  int pending_error = 0;
  // An index entry led to a deleted slot: the index no longer matches the data file. Closing
  // removes the index file, so that the next open rebuilds it from the data file.
  bool index_damaged = false;
  std::vector<uint8_t> read_buffer;
};

// Fatal error handling: closes every object's file set (a half-changed one stays marked changed
// on disk) and makes every object refuse further work with `error` until it is closed. The
// objects stay in the list, so that callers still holding them do not hold dangling pointers.
void AbandonAllFileObjects(int error);

}  // namespace korvelant
