#include "storage/fileobjects/rebuild.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "storage/coding.h"
#include "storage/engine/engine.h"
#include "storage/engine/os_file.h"

namespace korvelant {
namespace {

using engine::Fileblock;
using engine::OsFile;
using engine::OsFileSystem;
using engine::OsOpenMode;
using engine::OsStatus;

// Layout of a section of a variable-length record (S = section length):
//
//   OFFSET  SIZE   FIELD
//   0       S-6    first section: record bytes (the first 4 are the active mark 0)
//   0       1      continuation section: 1 (marks the slot as no active record)
//   1       S-7    continuation section: record bytes
//   S-6     2      u16 number of record bytes in this section
//   S-4     4      i32 slot number of the next section, 0 if none
constexpr int kSectionTrailer = 6;

// Slots read from the old data file per read call.
constexpr size_t kReadChunkBytes = 1 << 20;

// The live records of the old data file, in slot order, as they went into the new one.
struct RecordStore {
  std::vector<uint8_t> bytes;
  std::vector<size_t> offsets;  // record i is bytes[offsets[i] .. offsets[i + 1])
  std::vector<int32_t> recnos;  // its number in the new data file
  std::vector<bool> alive;      // false once removed for a repeated unique key

  size_t size() const { return recnos.size(); }
  std::span<const uint8_t> record(size_t i) const {
    return {bytes.data() + offsets[i], offsets[i + 1] - offsets[i]};
  }
};

class Rebuilder {
 public:
  Rebuilder(const std::string& path, const FileDefinition& definition, OsFileSystem* fs)
      : path_(path), def_(definition), fs_(fs) {}

  FileStatus Run(RebuildReport* report);

 private:
  int Prepare();
  int CheckStoredRecordLength(OsFile* data);
  int Reorganise(OsFile* data, uint64_t data_size);
  int ReadVariableRecord(OsFile* data, uint64_t slots, int32_t first, const uint8_t* first_bytes,
                         std::vector<uint8_t>* record);
  int Reindex();
  int RemoveRecord(size_t i, int up_to_key);
  int WriteMessage(const std::string& text);
  int Commit();
  void Discard();

  const std::string& path_;
  const FileDefinition& def_;
  OsFileSystem* fs_;
  engine::FileSetPaths paths_;
  std::string work_name_;
  engine::FileSetPaths work_paths_;
  Fileblock* fb_ = nullptr;
  RecordStore store_;
  std::vector<bool> section_used_;  // continuation sections already part of a record
  std::unique_ptr<OsFile> message_;
  uint64_t message_size_ = 0;
  RebuildReport report_;
  int64_t records_read_ = 0;
};

bool Exists(OsFileSystem* fs, const std::string& path, int* error) {
  bool exists = false;
  OsStatus s = fs->Exists(path, exists);
  if (!s.ok()) *error = s.error;
  return exists;
}

// Reads exactly `size` bytes at `offset`; returns how many were there (fewer at the file's end).
int ReadAt(OsFile* file, uint64_t offset, uint8_t* data, size_t size, size_t* done) {
  *done = 0;
  while (*done < size) {
    size_t n = 0;
    OsStatus s = file->Read(offset + *done, data + *done, size - *done, n);
    if (!s.ok()) return s.error;
    if (n == 0) break;
    *done += n;
  }
  return 0;
}

int Progress(const FileDefinition& def, int key, int64_t read, int64_t added) {
  if (def.progress && !def.progress(key, read, added)) return kErrRebuildStopped;
  return 0;
}

}  // namespace

std::string RebuildWorkingName(const std::string& path) {
  size_t semicolon = path.find(';');
  if (semicolon == std::string::npos) return path + "~";
  return path.substr(0, semicolon) + "~;" + path.substr(semicolon + 1) + "~";
}

namespace {

int Rebuilder::Prepare() {
  paths_ = engine::FileSetPathsFor(path_);
  work_name_ = RebuildWorkingName(path_);
  work_paths_ = engine::FileSetPathsFor(work_name_);
  int error = 0;
  bool saved = Exists(fs_, paths_.saved, &error);
  bool data = Exists(fs_, paths_.data, &error);
  if (error != 0) return error;
  if (saved && data) return kErrSavedAndDataExist;
  if (saved) {
    // An earlier reorganisation moved the data away and did not finish: the saved file is the
    // data. Its index belongs to whatever came after, so it goes.
    bool index = Exists(fs_, paths_.index, &error);
    if (index) {
      OsStatus s = fs_->Delete(paths_.index);
      if (!s.ok()) return s.error;
    }
    OsStatus s = fs_->Rename(paths_.saved, paths_.data);
    if (!s.ok()) return s.error;
    s = fs_->SyncDirectoryOf(paths_.data);
    if (!s.ok()) return s.error;
    data = true;
  }
  if (!data) return kErrOsFileNotFound;
  int limit = def_.variable_length ? kReorgBufferVariable : kReorgBufferFixed;
  if (def_.record_length > limit) return kErrReorgRecordTooLong;
  return 0;
}

int Rebuilder::CheckStoredRecordLength(OsFile* data) {
  uint8_t header[21];
  size_t done = 0;
  if (int e = ReadAt(data, 0, header, sizeof header, &done)) return e;
  // A data file too short for its header holds no records anyway; the rebuild then makes an
  // empty file set. A stored record length that differs means the records are of another
  // layout: slicing them with ours would turn every record into garbage.
  if (done >= 16 && GetI32(header + 12) != def_.record_length) return kErrRecordLengthDiffers;
  return 0;
}

int Rebuilder::ReadVariableRecord(OsFile* data, uint64_t slots, int32_t first,
                                  const uint8_t* first_bytes, std::vector<uint8_t>* record) {
  const int s = def_.record_length;
  const size_t max_length = static_cast<size_t>(def_.BufferSize());
  record->clear();
  int count = GetU16(first_bytes + s - kSectionTrailer);
  if (count > s - kSectionTrailer) count = s - kSectionTrailer;
  record->insert(record->end(), first_bytes, first_bytes + count);
  int32_t next = GetI32(first_bytes + s - 4);
  std::vector<uint8_t> section(static_cast<size_t>(s));
  // A damaged link ends the record where it is: what could be read is kept. Every continuation
  // section belongs to one record only, so damaged links cannot make the records together larger
  // than the file.
  while (next != 0 && record->size() < max_length) {
    if (next < 1 || static_cast<uint64_t>(next) >= slots || section_used_[next] || next == first) {
      break;
    }
    size_t done = 0;
    if (int e =
            ReadAt(data, static_cast<uint64_t>(next) * s, section.data(), section.size(), &done)) {
      return e;
    }
    if (done < section.size() || section[0] != 1) break;
    section_used_[next] = true;
    count = GetU16(section.data() + s - kSectionTrailer);
    if (count > s - kSectionTrailer - 1) count = s - kSectionTrailer - 1;
    record->insert(record->end(), section.begin() + 1, section.begin() + 1 + count);
    next = GetI32(section.data() + s - 4);
  }
  if (record->size() > max_length) record->resize(max_length);
  return 0;
}

int Rebuilder::Reorganise(OsFile* data, uint64_t data_size) {
  const size_t rec_len = static_cast<size_t>(def_.record_length);
  const uint64_t slots = data_size / rec_len;
  if (def_.variable_length) section_used_.assign(static_cast<size_t>(slots), false);
  size_t per_chunk = std::max<size_t>(1, kReadChunkBytes / rec_len);
  std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[per_chunk * rec_len]);
  if (!chunk) return kErrReorgNoBuffers;
  std::vector<uint8_t> var_record;
  store_.offsets.push_back(0);
  for (uint64_t slot = 1; slot < slots;) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(per_chunk, slots - slot));
    size_t done = 0;
    if (int e = ReadAt(data, slot * rec_len, chunk.get(), want * rec_len, &done)) return e;
    size_t got = done / rec_len;
    if (got == 0) break;  // the file ended early: a short read ends the copy
    for (size_t i = 0; i < got; ++i, ++slot) {
      const uint8_t* bytes = chunk.get() + i * rec_len;
      if (GetI32(bytes) != 0) {
        // A deleted slot (its first 4 bytes hold the free chain) or a continuation section.
        ++report_.slots_skipped;
        continue;
      }
      // Every record of an auto-numbered file carries its number, so a slot of zero bytes is
      // space the file grew by whose record never reached the disk (a crash between the growth
      // and the write), not a record.
      if (def_.auto_number_key > 0 &&
          std::all_of(bytes, bytes + rec_len, [](uint8_t b) { return b == 0; })) {
        ++report_.slots_skipped;
        continue;
      }
      std::span<const uint8_t> record(bytes, rec_len);
      if (def_.variable_length) {
        if (int e =
                ReadVariableRecord(data, slots, static_cast<int32_t>(slot), bytes, &var_record)) {
          return e;
        }
        record = var_record;
      }
      int32_t recno = 0;
      int e = def_.variable_length ? engine::InsertVarRecord(fb_, record, recno)
                                   : engine::InsertRecord(fb_, record, recno);
      if (e != 0) return e;
      store_.bytes.insert(store_.bytes.end(), record.begin(), record.end());
      store_.offsets.push_back(store_.bytes.size());
      store_.recnos.push_back(recno);
      store_.alive.push_back(true);
      ++records_read_;
      if (int p = Progress(def_, 0, records_read_, 0)) return p;
    }
    if (got < want) break;
  }
  return 0;
}

int Rebuilder::WriteMessage(const std::string& text) {
  if (!message_) {
    std::string name = paths_.data.substr(0, paths_.data.size() - 3) + "MSG";
    OsStatus s = fs_->Open(name, OsOpenMode::kCreate, message_);
    if (!s.ok()) return s.error;
    message_size_ = 0;
    report_.message_file_written = true;
  }
  size_t done = 0;
  OsStatus s = message_->Write(message_size_, reinterpret_cast<const uint8_t*>(text.data()),
                               text.size(), done);
  if (!s.ok()) return s.error;
  if (done != text.size()) return kErrShortWrite;
  message_size_ += done;
  return 0;
}

// Takes record i out again after its key `up_to_key` repeated: its keys in the indexes before
// that one, then the record itself.
int Rebuilder::RemoveRecord(size_t i, int up_to_key) {
  std::span<const uint8_t> record = store_.record(i);
  int32_t recno = store_.recnos[i];
  for (int j = 1; j < up_to_key; ++j) {
    int e = engine::RemoveKey(fb_, j, recno, def_.build_key(j, record));
    if (e != 0) return e;
  }
  int e =
      def_.variable_length ? engine::RemoveVarRecord(fb_, recno) : engine::RemoveRecord(fb_, recno);
  if (e != 0) return e;
  store_.alive[i] = false;
  --report_.records_kept;
  ++report_.records_removed;
  return 0;
}

int Rebuilder::Reindex() {
  // The keys of one index, record i's at keys[i]; `order` sorts them. Sorting positions instead
  // of the strings themselves keeps the sort from moving strings around.
  std::vector<std::string> keys(store_.size());
  std::vector<uint32_t> order;
  order.reserve(store_.size());
  // The first 8 bytes of each key as a big-endian number, and its length, decide most
  // comparisons without touching the strings.
  struct SortItem {
    uint64_t head;
    uint32_t index;
    uint32_t length;
  };
  std::vector<SortItem> items;
  items.reserve(store_.size());
  int64_t keys_added = 0;
  for (int k = 1; k <= def_.KeyCount(); ++k) {
    const KeyDefinition& key_def = def_.keys[k - 1];
    order.clear();
    for (size_t i = 0; i < store_.size(); ++i) {
      if (!store_.alive[i]) continue;
      keys[i] = def_.build_key(k, store_.record(i));
      if (keys[i].size() > static_cast<size_t>(key_def.length)) return kErrKeyBuilderFailed;
      order.push_back(static_cast<uint32_t>(i));
    }
    // Adding the keys in index order keeps the B-tree's working pages in the cache and fills
    // pages densely; the result is the same index as adding them in record order. Records are
    // stored in slot order, so equal keys ordered by position are in record-number order, as
    // the index orders them.
    items.clear();
    for (uint32_t i : order) {
      uint64_t head = 0;
      const std::string& key = keys[i];
      for (size_t b = 0; b < 8; ++b) {
        head = (head << 8) | (b < key.size() ? static_cast<uint8_t>(key[b]) : 0);
      }
      items.push_back({head, i, static_cast<uint32_t>(key.size())});
    }
    std::sort(items.begin(), items.end(), [&](const SortItem& a, const SortItem& b) {
      if (a.head != b.head) return a.head < b.head;
      if (a.length <= 8 && b.length <= 8) {
        // Both keys lie wholly in their heads: equal heads leave the shorter one first.
        if (a.length != b.length) return a.length < b.length;
      } else if (int c = keys[a.index].compare(keys[b.index]); c != 0) {
        return c < 0;
      }
      return a.index < b.index;
    });
    for (size_t j = 0; j < items.size(); ++j) order[j] = items[j].index;
    if (!key_def.duplicates) {
      // Of equal keys the record found first (lowest number) stays; the others are removed
      // with their dump, in the order a scan of the data file meets them.
      std::vector<uint32_t> losers;
      for (size_t j = 1; j < order.size(); ++j) {
        if (keys[order[j]] == keys[order[j - 1]]) losers.push_back(order[j]);
      }
      std::sort(losers.begin(), losers.end());
      for (uint32_t i : losers) {
        std::span<const uint8_t> record = store_.record(i);
        std::string text = "Key:<" + keys[i] + ">" + " KeyNr: " + std::to_string(k) +
                           " Ref: " + std::to_string(store_.recnos[i]) + " not added\r\n";
        if (int e = WriteMessage(text)) return e;
        if (int e = RemoveRecord(i, k)) return e;
        text = "Data record deleted - Dump follows\r\n";
        text.append(reinterpret_cast<const char*>(record.data()), record.size());
        text += "\r\n";
        if (int e = WriteMessage(text)) return e;
      }
      if (!losers.empty()) {
        std::erase_if(order, [&](uint32_t i) { return !store_.alive[i]; });
      }
    }
    int64_t read = 0;
    for (uint32_t i : order) {
      int e = engine::InsertKey(fb_, k, store_.recnos[i], keys[i]);
      if (e == engine::kErrKeyTooLong) return kErrKeyBuilderFailed;
      if (e != 0) return e;
      ++keys_added;
      ++read;
      if (int p = Progress(def_, k, read, keys_added)) return p;
    }
  }
  report_.keys_added = keys_added;
  return 0;
}

int Rebuilder::Commit() {
  // From here on the old index must never meet the new data file, nor the new index the old
  // data file: the old index goes first, the new data file comes before the new index.
  int error = 0;
  for (const std::string* name : {&paths_.index, &paths_.journal}) {
    if (Exists(fs_, *name, &error)) {
      OsStatus s = fs_->Delete(*name);
      if (!s.ok()) return s.error;
    }
    if (error != 0) return error;
  }
  OsStatus s = fs_->SyncDirectoryOf(paths_.data);
  if (!s.ok()) return s.error;
  s = fs_->Rename(work_paths_.data, paths_.data);
  if (!s.ok()) return s.error;
  if (def_.KeyCount() > 0) {
    s = fs_->Rename(work_paths_.index, paths_.index);
    if (!s.ok()) return s.error;
  }
  s = fs_->SyncDirectoryOf(paths_.data);
  if (!s.ok()) return s.error;
  return 0;
}

void Rebuilder::Discard() {
  if (fb_ != nullptr) {
    (void)engine::CloseFileblock(fb_);
    fb_ = nullptr;
  }
  (void)engine::EraseFileblock(work_name_);
}

FileStatus Rebuilder::Run(RebuildReport* report) {
  if (int e = Prepare()) return FileStatus(e);
  std::unique_ptr<OsFile> data;
  OsStatus s = fs_->Open(paths_.data, OsOpenMode::kExistingReadOnly, data);
  if (!s.ok()) return FileStatus(s.error);
  uint64_t data_size = 0;
  s = data->Size(data_size);
  int error = s.error;
  if (error == 0) error = CheckStoredRecordLength(data.get());
  std::vector<engine::KeyDefinition> keys;
  for (const auto& k : def_.keys) keys.push_back({k.length, k.duplicates});
  if (error == 0) error = engine::CreateFileblock(work_name_, def_.record_length, keys);
  if (error == 0) error = engine::OpenFileblock(work_name_, false, &fb_);
  if (error == 0) error = Reorganise(data.get(), data_size);
  (void)data->Close();
  report_.records_kept = static_cast<int64_t>(store_.size());
  if (error == 0) error = Reindex();
  if (message_) {
    if (error == 0) error = message_->Sync().error;
    (void)message_->Close();
    message_.reset();
  }
  // Closing flushes: both new files are durable and marked clean before they are put in place.
  if (error == 0) {
    error = engine::CloseFileblock(fb_);
    fb_ = nullptr;
  }
  if (error != 0) {
    Discard();
    return FileStatus(error);
  }
  if (int e = Commit()) return FileStatus(e);
  if (report != nullptr) *report = report_;
  return FileStatus();
}

}  // namespace

FileStatus RebuildFileSet(const std::string& path, const FileDefinition& definition,
                          RebuildReport* report) {
  OsFileSystem* fs = engine::EngineFileSystem();
  if (fs == nullptr) return FileStatus(engine::kErrNotStarted);
  if (definition.KeyCount() > 0 && !definition.build_key) return FileStatus(kErrMissingKeyTable);
  Rebuilder rebuilder(path, definition, fs);
  return rebuilder.Run(report);
}

}  // namespace korvelant
