#include "logging/qso_log_search.h"

#include <span>

#include "storage/coding.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// Copies the record the object has just read out of its work buffer. A buffer shorter than a QSO
// record means the object is not a QSO log: 0x600F (record length differs).
FileStatus TakeRecord(FileObject* log, FileStatus status, QsoRecord* record) {
  if (!status.ok()) return status;
  std::span<const uint8_t> buffer = log->work_buffer();
  if (buffer.size() < kQsoRecordSize) return FileStatus(kErrRecordLengthDiffers);
  *record = *QsoRecord::FromBytes(buffer.first(kQsoRecordSize));
  return FileStatus::Ok();
}

}  // namespace

FileStatus FileObjectQsoLogSearch::ReadLast(int key_number, QsoRecord* record) {
  return TakeRecord(log_, log_->ReadLast(key_number), record);
}

FileStatus FileObjectQsoLogSearch::ReadAtOrAfter(int key_number, std::string_view key,
                                                 QsoRecord* record) {
  return TakeRecord(log_, log_->ReadAtOrAfter(key_number, key), record);
}

FileStatus FileObjectQsoLogSearch::ReadNext(int key_number, QsoRecord* record) {
  return TakeRecord(log_, log_->ReadNext(key_number), record);
}

FileStatus FileObjectQsoLogSearch::ReadRecordNumber(int32_t record_number, QsoRecord* record) {
  // RecordNo is the automatic number of index 4, not the record's slot in the data file: once a
  // deleted slot has been used again (a contest that sends its QSO numbers is never renumbered)
  // the two differ, and reading the slot would make another QSO the current record.
  return TakeRecord(log_, log_->ReadExact(kQsoKeyRecordNumber, NumberToKey(record_number)),
                    record);
}

}  // namespace korvelant
