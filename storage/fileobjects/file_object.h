// File objects: the only way the module's windows and core classes reach a file set.
//
// A file object holds one file set's definition, its path, three record buffers (the work buffer
// that callers fill and read, the image of the record as last read or written, and a scratch
// buffer), the current record number and the positioning state. It opens its file set on the
// first operation that needs it: a missing file set is created empty (create-if-missing), one
// left changed by a crash or stored with other keys is rebuilt from its data file first, without
// asking. Every engine call is repeated while the retry decision says so; every failure is
// recorded in the error trail, and a failure of class 3 or above ends in the fatal error handling
// (error_report.h).
//
// Objects live in one process-wide list (the storage system, like the engine, is one per
// process) and are found by alias; AcquireFileObject / ReleaseFileObject share an object between
// several users by a use count.
//
// Buffers: work_buffer(), image() and scratch() are BufferSize() bytes long and live as long as
// the object. Reading operations fill the work buffer and the image; on failure they leave both
// unchanged (a failed read never leaves half a record behind).
//
// Everything runs on one thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/fileobjects/error_trail.h"
#include "storage/fileobjects/file_definition.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant::engine {
class Fileblock;
}

namespace korvelant {

// Where DeleteCurrent moves after deleting.
enum class FollowUp { kNone, kNext, kPrevious, kFirst, kLast };

// What the last opening of the file set did.
enum class OpenOutcome { kNotOpened, kOpened, kCreated, kRebuilt };

struct RebuildReport {
  int64_t records_kept = 0;     // live records in the rebuilt data file
  int64_t records_removed = 0;  // records removed because a unique key repeated (see the MSG file)
  int64_t slots_skipped = 0;    // deleted slots and continuation sections left out
  int64_t keys_added = 0;       // index entries built
  bool message_file_written = false;
};

class FileOperationScope;

class FileObject {
 public:
  // Use CreateFileObject / AcquireFileObject; the constructor only stores the definition.
  FileObject(FileDefinition definition, std::string path);
  ~FileObject();
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  const std::string& alias() const { return definition_.name; }
  const std::string& path() const { return path_; }
  const FileDefinition& definition() const { return definition_; }
  int use_count() const { return use_count_; }

  // The record buffers, BufferSize() bytes each.
  std::span<uint8_t> work_buffer() { return work_; }
  uint8_t* buffer() { return work_.data(); }
  std::span<const uint8_t> image() const { return image_; }
  std::span<uint8_t> scratch() { return scratch_; }

  // Length of the record in the work buffer. Fixed-length files: always the record length.
  // Variable-length files: set by every read; set it before InsertCurrent / UpdateCurrent
  // (1..BufferSize()). Only that many bytes are written and handed to the key builder.
  int record_size() const { return record_size_; }
  void set_record_size(int size);

  // Number of the current record (the one last read or written), -1 when there is none.
  int32_t current_record() const { return current_record_; }
  // The open engine file set (nullptr while closed), for the suite's prefix store, which reads
  // ranges of an index directly. It must not be used to change the file.
  engine::Fileblock* fileblock() const { return fb_; }

  // Opens the file set if it is not open yet (with creation or rebuild as needed). The other
  // operations call it themselves.
  FileStatus Open();
  bool is_open() const;
  OpenOutcome last_open_outcome() const { return last_open_outcome_; }
  // Valid when last_open_outcome() is kRebuilt.
  const RebuildReport& last_rebuild() const { return last_rebuild_; }

  // Writes the headers with a clean DirtyFlag and pushes both files to the disk.
  FileStatus Flush();
  // Whether every insert, update and delete ends with a Flush (the definition's choice when the
  // object was created). A bulk writer turns it off, calls Flush at the end of every batch and
  // turns it on again; a crash in between leaves the file set marked changed, so that the next
  // open rebuilds it with every record that reached the data file.
  bool flush_after_write() const { return definition_.flush_after_write; }
  void set_flush_after_write(bool flush) { definition_.flush_after_write = flush; }
  // Closes the file set (flushing it, unless an operation left it half-changed: then it stays
  // marked changed on disk and the next open rebuilds it). The object stays usable; the next
  // operation opens the file set again.
  FileStatus Close();

  // Fills the work buffer with zero bytes (and sets record_size() to the record length).
  void ClearBuffer();

  // Key `key_number` of the work buffer as the key builder makes it; "" for numbers outside
  // 1..number of keys.
  std::string BuildKey(int key_number) const;

  // Adds the work buffer as a new record with all its keys. Its first 4 bytes must be 0 (else
  // 0x7011, nothing written). The auto-numbered field gets the next number first. On success the
  // new record is the current one and the image equals the buffer.
  FileStatus InsertCurrent();

  // Writes the work buffer over the current record (0x7013 without one; 0x7014 if its first 4
  // bytes are not 0). Only keys whose built string changed are removed and added again; a buffer
  // equal to the image writes nothing.
  FileStatus UpdateCurrent();

  // Deletes the current record and all its keys (0x7016 without a current record, 0x7050 when
  // the work buffer differs from the image). A key already missing from its index is tolerated.
  // Afterwards reads the record that `follow` names in index `key_number` (a failing follow-up
  // read, e.g. an empty file, does not make the delete fail; current_record() is then -1).
  FileStatus DeleteCurrent(FollowUp follow = FollowUp::kNone, int key_number = 0);

  // Positioned reads through index `key_number`. Each fills the work buffer and the image and
  // makes the record current. Not found: class-1 errors (10200 no such key, 10210 none at or
  // after, 10250 end of index, 10260 start of index).
  FileStatus ReadFirst(int key_number);
  FileStatus ReadLast(int key_number);
  // The entry after / before the one last read (through any index or by number).
  FileStatus ReadNext(int key_number);
  FileStatus ReadPrevious(int key_number);
  FileStatus ReadAtOrAfter(int key_number, std::string_view key);
  // The entry equal to `key` (in a duplicates index the one with the lowest record number).
  FileStatus ReadExact(int key_number, std::string_view key);

  // Records in use.
  FileStatus CountRecords(int64_t* count);

  // Reads record `record_number`; a deleted slot gives 0x3001 and leaves the buffers unchanged.
  FileStatus ReadRecordNumber(int32_t record_number);

  // The key and record number the object last positioned on (for callers that walk an index
  // themselves, such as the browse grid).
  int last_key_number() const { return last_key_number_; }
  const std::string& last_key() const { return last_key_; }

  // ---- Walking an index without reading records ----
  // For the browse grid, which keeps only the lines on the screen and reads a record only to
  // build its line. These calls leave the buffers, the current record and the positioning state
  // alone; each is a file-object operation like the others (opening, retries, error trail, fatal
  // error handling). `key` and `recno` are the entry to start from and receive the entry found;
  // on failure they are unchanged. Not found: the class-1 errors of the reads above.

  // The first entry with a key >= *key (10210 when there is none).
  FileStatus SeekEntry(int key_number, std::string* key, int32_t* recno);
  // The first entry with a key >= *key, or the last entry of the index when there is none
  // (10210 only for an empty index).
  FileStatus SeekEntryOrLast(int key_number, std::string* key, int32_t* recno);
  // The entry (key, recno) itself, or, when it is gone, its neighbour in `direction` (1 after,
  // -1 before); 10250 / 10260 at the end.
  FileStatus FindEntryOrNeighbour(int key_number, int direction, std::string* key, int32_t* recno);
  // The entry after (direction 1) or before (-1) the entry (key, recno), which must exist.
  FileStatus StepEntry(int key_number, int direction, std::string* key, int32_t* recno);
  // Where the entry (key, recno) stands in its index, scaled to 0..scale.
  FileStatus EstimateEntryPosition(int key_number, const std::string& key, int32_t recno,
                                   uint16_t scale, uint16_t* position);

 private:
  friend FileStatus CreateFileObject(const FileDefinition&, const std::string&, FileObject**);
  friend FileStatus AcquireFileObject(const FileDefinition&, const std::string&, FileObject**);
  friend FileStatus ReleaseFileObject(FileObject*);
  friend void AbandonAllFileObjects(int error);

  // The start of every operation that works on the file set: a failure still pending refuses it;
  // then `checks` (the operation's own checks of its arguments and the buffer, made before the
  // file set is opened, so that a refused call creates no files) in order; then the file set is
  // opened.
  struct Check {
    int error;  // 0: the check passed
    int key_number;
    int32_t record_number;
    FailedStep step;
  };
  // Refuse is the same without the opening, for an operation that may end before it (an update
  // that changes nothing).
  FileStatus Refuse(FileOperationScope& op, std::initializer_list<Check> checks);
  FileStatus Begin(FileOperationScope& op, std::initializer_list<Check> checks = {});
  // The end of a change that failed half-way: takes back what was done (`undo` returns whether
  // that worked), records the failure, and when the file set could not be restored keeps the
  // failure pending, so that nothing more is done with the file set until it is closed.
  template <typename Undo>
  FileStatus FailChange(FileOperationScope& op, Undo&& undo, int error, int key_number,
                        int32_t record_number, FailedStep step);
  // The end of a successful change: the work buffer becomes the image.
  void TakeBufferAsImage();

  // Opening (file_object_open.cc).
  FileStatus OpenFile(FileOperationScope& op);
  int CheckDefinition();
  int CheckDataFreeChain();
  int CheckIndexEnds();
  // Closes the file set without touching its files' state further and refuses every later
  // operation with `error` until Close (fatal error handling).
  void Abandon(int error);

  std::string ImageKey(int key_number) const;
  int CheckKeyNumber(int key_number) const;
  bool BufferEqualsImage() const;
  int LoadRecord(int32_t recno);
  int LoadPositioned(int key_number, int32_t recno, std::string key);
  FileStatus PositionedRead(FileOperation kind, int key_number, std::string_view search);
  int StepFromPosition(int key_number, bool forward, int32_t* recno, std::string* key);
  int NextAutoNumber(int32_t* number);
  int FlushAfterWrite();
  template <typename Call>
  FileStatus WalkIndex(FileOperation kind, int key_number, Call&& call);

  FileDefinition definition_;
  std::string path_;
  std::vector<uint8_t> work_;
  std::vector<uint8_t> image_;
  std::vector<uint8_t> scratch_;
  // Where reads land first, so that a failed read leaves the work buffer and the image alone.
  std::vector<uint8_t> read_buffer_;
  int record_size_ = 0;
  int image_size_ = 0;
  int32_t current_record_ = -1;
  int last_key_number_ = 0;
  std::string last_key_;
  int32_t last_record_ = 0;
  int use_count_ = 0;
  OpenOutcome last_open_outcome_ = OpenOutcome::kNotOpened;
  RebuildReport last_rebuild_;
  engine::Fileblock* fb_ = nullptr;
  // A failure that may have left the file set half-changed: every operation is refused with it
  // until the object is closed (the next open then rebuilds the file set if needed).
  int pending_error_ = 0;
  // An index entry led to a deleted slot: the index no longer matches the data file. Closing
  // removes the index file, so that the next open rebuilds it from the data file.
  bool index_damaged_ = false;
};

// ---- The list of file objects --------------------------------------------------------------

// Returns the object with this alias (compared with ASCII upper-casing plus the three German
// umlauts of the DOS code page), or nullptr.
FileObject* FindFileObject(std::string_view alias);

// Checks `definition` and creates an object with use count 1, path = data_directory + "/" + name
// (data_directory "" means the working directory). The file set is not opened yet. Fails with
// 0x7038 when the alias is taken, 91 when 32 objects exist already, and with 0x7005..0x7043 for
// a definition that cannot work.
FileStatus CreateFileObject(const FileDefinition& definition, const std::string& data_directory,
                            FileObject** object);

// If an object with the definition's alias exists, increases its use count and returns it.
// Otherwise creates it and opens the file set; on any failure nothing is left behind and
// *object is nullptr.
FileStatus AcquireFileObject(const FileDefinition& definition, const std::string& data_directory,
                             FileObject** object);

// Decreases the use count; at zero the file set is closed and the object destroyed. `object`
// must not be used afterwards. Returns the close status.
FileStatus ReleaseFileObject(FileObject* object);

// Closes every file object's file set and destroys every object (fatal error handling, end of
// the program).
void CloseAllFileObjects();

// The error trail of the last file-object operation (error_trail.h).
class ErrorTrail;
const ErrorTrail& CurrentErrorTrail();

// Upper-cases an alias for comparison: ASCII letters, and the DOS code page umlauts
// 129 -> 154, 132 -> 142, 148 -> 153.
std::string AliasUpper(std::string_view alias);

}  // namespace korvelant
