// The reads of the open QSO log that preparing a new entry needs, as a small interface, and its
// implementation over the QSO log's file object.
#pragma once

#include <string_view>

#include "logging/qso_record.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

class FileObject;

// What the numbering reads of the open QSO log. A read that finds nothing (an empty index, no
// entry at or after the key) answers with a status of class 1 (not found); any other failure
// with its error number.
class QsoLogIndex {
 public:
  virtual ~QsoLogIndex() = default;
  // The record of the last entry of index `key_number`.
  virtual FileStatus ReadLast(int key_number, QsoRecord* record) = 0;
  // The record of the first entry of index `key_number` whose key is at or after `key`.
  virtual FileStatus ReadAtOrAfter(int key_number, std::string_view key, QsoRecord* record) = 0;
};

// The QSO log's file object as a QsoLogIndex. The reads go through the object: they move its
// current record and overwrite its work buffer and image, so callers prepare the numbers before
// they fill the work buffer with a new entry.
class FileObjectQsoLogIndex : public QsoLogIndex {
 public:
  explicit FileObjectQsoLogIndex(FileObject* log) : log_(log) {}
  FileStatus ReadLast(int key_number, QsoRecord* record) override;
  FileStatus ReadAtOrAfter(int key_number, std::string_view key, QsoRecord* record) override;

 private:
  FileObject* log_;
};

}  // namespace korvelant
