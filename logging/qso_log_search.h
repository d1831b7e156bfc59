// The reads of the open QSO log that the duplicate check and the QSO points need: besides the
// look-ups of the numbering (QsoLogIndex), stepping on through an index and going back to a
// stored QSO by its record number.
#pragma once

#include <cstdint>

#include "logging/qso_log_index.h"

namespace korvelant {

class FileObject;

// A read that finds nothing answers with a status of class 1 (not found); any other failure with
// its error number, and *record is then left as it was.
class QsoLogSearch : public QsoLogIndex {
 public:
  // The record of the entry after the one last read through index `key_number` (ReadAtOrAfter
  // or ReadNext on the same index). Class 1 at the end of the index.
  virtual FileStatus ReadNext(int key_number, QsoRecord* record) = 0;
  // The record whose RecordNo is `record_number` (index 4); it becomes the log's current record
  // again.
  virtual FileStatus ReadRecordNumber(int32_t record_number, QsoRecord* record) = 0;
};

// The QSO log's file object as a QsoLogSearch. Every read moves the object's current record and
// overwrites its work buffer and image: callers keep the entry they check in a QsoRecord of their
// own and copy it into the work buffer just before they insert or update it.
class FileObjectQsoLogSearch : public QsoLogSearch {
 public:
  explicit FileObjectQsoLogSearch(FileObject* log) : log_(log) {}
  FileStatus ReadLast(int key_number, QsoRecord* record) override;
  FileStatus ReadAtOrAfter(int key_number, std::string_view key, QsoRecord* record) override;
  FileStatus ReadNext(int key_number, QsoRecord* record) override;
  FileStatus ReadRecordNumber(int32_t record_number, QsoRecord* record) override;

 private:
  FileObject* log_;
};

}  // namespace korvelant
