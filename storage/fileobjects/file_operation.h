// Inside the file-object layer: one public operation of a file object and its error trail, and
// the retry loop around engine calls. Only the file-object layer includes this header.
#pragma once

#include <string>

#include "storage/fileobjects/error_trail.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/retry_decision.h"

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

// One public operation of a file object. Operations nest (opening runs inside the operation that
// needed it, a rebuild inside the opening); the outermost one starts the error trail and, when it
// ends with failures recorded, writes the trail (class 2) or runs the fatal error handling
// (class 3 and above). The trail and the nesting depth are process-wide, like the storage system.
class FileOperationScope {
 public:
  FileOperationScope(FileObject& object, FileOperation op);
  ~FileOperationScope();
  FileOperationScope(const FileOperationScope&) = delete;
  FileOperationScope& operator=(const FileOperationScope&) = delete;

  // Records a failure in the trail and returns it as a status.
  FileStatus Fail(int error, int key_number, int32_t record_number, FailedStep step);
  // Ends the operation with `status` (see above).
  FileStatus Finish(FileStatus status);

 private:
  FileObject& object_;
  FileOperation op_;
};

// Fatal error handling: closes every object's file set (a half-changed one stays marked changed
// on disk) and makes every object refuse further work with `error` until it is closed. The
// objects stay in the list, so that callers still holding them do not hold dangling pointers.
void AbandonAllFileObjects(int error);

}  // namespace korvelant
