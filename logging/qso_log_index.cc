#include "logging/qso_log_index.h"

#include <span>

#include "storage/fileobjects/file_object.h"

namespace korvelant {
namespace {

// Copies the record the object has just read out of its work buffer. A buffer shorter than a QSO
// record means the object is not a QSO log: 0x600F (record length differs).
FileStatus TakeRecord(FileObject* log, QsoRecord* record) {
  std::span<const uint8_t> buffer = log->work_buffer();
  if (buffer.size() < kQsoRecordSize) return FileStatus(kErrRecordLengthDiffers);
  *record = *QsoRecord::FromBytes(buffer.first(kQsoRecordSize));
  return FileStatus::Ok();
}

}  // namespace

FileStatus FileObjectQsoLogIndex::ReadLast(int key_number, QsoRecord* record) {
  FileStatus status = log_->ReadLast(key_number);
  if (!status.ok()) return status;
  return TakeRecord(log_, record);
}

FileStatus FileObjectQsoLogIndex::ReadAtOrAfter(int key_number, std::string_view key,
                                                QsoRecord* record) {
  FileStatus status = log_->ReadAtOrAfter(key_number, key);
  if (!status.ok()) return status;
  return TakeRecord(log_, record);
}

}  // namespace korvelant
