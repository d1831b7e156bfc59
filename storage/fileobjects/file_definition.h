// The description of one file set as the program defines it: name, record length, keys, the
// auto-numbered key, flushing and the key builder. A file object (file_object.h) is created from
// one of these; the module's and the suite's definitions live in storage/files.
//
// The definition must match the file set on disk exactly: opening a file set whose record length,
// number of keys, key lengths or duplicates flags differ fails (record length) or rebuilds the
// file set with this definition (keys).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace korvelant {

// Largest key an index can hold (the key string's length byte is not counted).
inline constexpr int kMaxKeyLength = 50;
// Largest number of indexes of one file set.
inline constexpr int kMaxKeys = 110;
// Longest alias name and longest file-set path that a file object keeps.
inline constexpr size_t kMaxAliasLength = 40;
inline constexpr size_t kMaxPathLength = 192;
// Every record starts with this many bytes that the engine owns (0 in a live record).
inline constexpr int kActiveMarkSize = 4;

// One index of a file set.
struct KeyDefinition {
  int length = 0;           // 1..50 bytes
  bool duplicates = false;  // equal keys allowed (told apart by record number)
};

// Builds key `key_number` (1..number of keys) of a record. `record` is the whole record buffer as
// stored (for variable-length files: the logical record, as long as it currently is). Returns the
// key string without length byte; numbers outside the file's key range give "". A result longer
// than the index's key length is an error of the builder (the insert fails with the engine's
// "key too long" number); the file object never cuts keys itself.
using KeyBuilder = std::function<std::string(int key_number, std::span<const uint8_t> record)>;

// Called by a rebuild after each record: (key number being built, records read, keys added).
// Returning false stops the rebuild (error 10460). Key number 0 stands for the copying of the
// records before the indexes are built.
using RebuildProgress =
    std::function<bool(int key_number, int64_t records_read, int64_t keys_added)>;

struct FileDefinition {
  // File name without extension, e.g. "KVKK" or "KVLK0007". It is also the alias by which the
  // file object is found (at most 40 characters) and, behind the data directory, the path of the
  // file set (at most 192 characters in all).
  std::string name;

  // Fixed-length files: the record length (at least 21). Variable-length files: the length S of
  // one section; records may then be up to `max_record_length` bytes.
  int record_length = 0;
  // Size of the record buffers. 0 means `record_length`; for variable-length files it must be at
  // least record_length - 6.
  int max_record_length = 0;
  bool variable_length = false;

  // The indexes, key 1 first.
  std::vector<KeyDefinition> keys;

  // Key whose last 5 bytes are the number key of an i32 field that InsertCurrent fills with the
  // next free number (highest number with the same key prefix + 1, or 1). 0 = no auto-number.
  int auto_number_key = 0;
  // Byte offset of that i32 field inside the record.
  int auto_number_offset = 4;

  // Flush the file set (headers written, DirtyFlag cleared, data on disk) after every insert,
  // update and delete, so that an acknowledged change survives a crash.
  bool flush_after_write = true;

  // A file set that does not exist is created empty with this definition on opening. Without it
  // opening a missing file set fails with 0x3023.
  bool create_if_missing = true;

  // Opened without write access: never created, rebuilt or changed (a rebuild need fails 0x405E).
  bool read_only = false;

  KeyBuilder build_key;

  // Optional; called during a rebuild of this file set.
  RebuildProgress progress;

  int BufferSize() const { return max_record_length > 0 ? max_record_length : record_length; }
  int KeyCount() const { return static_cast<int>(keys.size()); }
};

}  // namespace korvelant
