#include "storage/files/file_set_check.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <optional>

#include "storage/engine/engine.h"
#include "storage/files/module_file_set.h"

namespace korvelant {

namespace {

constexpr char kDataExtension[] = ".DAT";
constexpr char kSavedExtension[] = ".SAV";

// Collects fault lines up to the limit and counts the rest.
class FaultList {
 public:
  explicit FaultList(std::vector<std::string>* lines) : lines_(lines) {}
  ~FaultList() {
    if (dropped_ > 0) lines_->push_back("... and " + std::to_string(dropped_) + " more faults");
  }
  void Add(std::string line) {
    if (lines_->size() < kMaxFaultLines) {
      lines_->push_back(std::move(line));
    } else {
      ++dropped_;
    }
  }

 private:
  std::vector<std::string>* lines_;
  int64_t dropped_ = 0;
};

std::string KeyText(int length, bool duplicates) {
  return "length " + std::to_string(length) + (duplicates ? " with duplicates" : " unique");
}

// Compares the stored headers with the definition. Returns true when they match.
bool CheckDefinition(engine::Fileblock* fb, const engine::DataHeaderInfo& data,
                     const FileDefinition& def, FaultList& faults, int* error) {
  bool match = true;
  if (data.rec_len != def.record_length) {
    faults.Add("record length " + std::to_string(data.rec_len) + ", the module defines " +
               std::to_string(def.record_length));
    match = false;
  }
  if (data.num_keys != def.KeyCount()) {
    faults.Add(std::to_string(data.num_keys) + " keys, the module defines " +
               std::to_string(def.KeyCount()));
    return false;
  }
  for (int k = 1; k <= data.num_keys; ++k) {
    engine::KeyHeaderInfo key;
    if (int rc = engine::ReadKeyHeader(fb, k, key)) {
      *error = rc;
      return false;
    }
    const KeyDefinition& want = def.keys[k - 1];
    if (key.key_length != want.length || key.allow_dups != want.duplicates) {
      faults.Add("key " + std::to_string(k) + ": " + KeyText(key.key_length, key.allow_dups) +
                 ", the module defines " + KeyText(want.length, want.duplicates));
      match = false;
    }
  }
  return match;
}

// One entry an index should hold: the key its record gives, and the record's number.
struct Entry {
  std::string key;
  int32_t recno;
};

// Index order: keys bytewise unsigned (std::string compares bytes as unsigned char), a shorter
// key first; equal keys by record number.
bool EntryLess(const Entry& a, const Entry& b) {
  const int c = a.key.compare(b.key);
  return c != 0 ? c < 0 : a.recno < b.recno;
}

// Reads every live record once, then walks each index in key order beside the entries its
// records should give, sorted the same way. Walking an index front to back reads each page once,
// where looking every key up would read the upper pages again and again.
//
// The structural check has already established that every index holds exactly one entry per live
// record, so an expected entry that the walk does not meet is the whole story of a fault.
void CheckIndexContents(engine::Fileblock* fb, const engine::DataHeaderInfo& data,
                        const FileDefinition& def, FaultList& faults, int* error) {
  std::vector<uint8_t> buffer(static_cast<size_t>(std::max(def.BufferSize(), data.rec_len)));
  std::vector<uint8_t> arena;  // the live records, one after the other
  struct Live {
    int32_t recno;
    size_t offset;
    size_t length;
  };
  std::vector<Live> records;
  for (int32_t recno = 1; recno <= data.num_recs; ++recno) {
    int32_t mark = 0;
    if (int rc = engine::ReadRecordMark(fb, recno, mark)) {
      *error = rc;
      return;
    }
    if (mark != 0) continue;  // a deleted slot or a continuation section
    int32_t length = data.rec_len;
    if (def.variable_length) {
      if (int rc = engine::ReadVarRecord(fb, recno, buffer, length)) {
        faults.Add("record " + std::to_string(recno) + ": cannot be read (error " +
                   std::to_string(rc) + ")");
        continue;
      }
    } else if (int rc = engine::ReadRecord(fb, recno, buffer)) {
      *error = rc;
      return;
    }
    records.push_back({recno, arena.size(), static_cast<size_t>(length)});
    arena.insert(arena.end(), buffer.begin(), buffer.begin() + length);
  }

  std::vector<Entry> expected;
  expected.reserve(records.size());
  for (int k = 1; k <= def.KeyCount(); ++k) {
    expected.clear();
    for (const Live& r : records) {
      std::string key =
          def.build_key(k, std::span<const uint8_t>(arena.data() + r.offset, r.length));
      if (key.size() > static_cast<size_t>(def.keys[k - 1].length)) {
        faults.Add("record " + std::to_string(r.recno) + ": key " + std::to_string(k) +
                   " is longer than its index allows");
        continue;
      }
      expected.push_back({std::move(key), r.recno});
    }
    std::sort(expected.begin(), expected.end(), EntryLess);

    auto missing = [&](const Entry& e) {
      faults.Add("record " + std::to_string(e.recno) + ": key " + std::to_string(k) +
                 " is missing from its index");
    };
    if (int rc = engine::ResetCursor(fb, k)) {
      *error = rc;
      return;
    }
    size_t next = 0;
    Entry entry{std::string(), 0};
    int rc;
    while ((rc = engine::StepNext(fb, k, entry.recno, entry.key)) == 0) {
      while (next < expected.size() && EntryLess(expected[next], entry)) missing(expected[next++]);
      if (next < expected.size() && expected[next].recno == entry.recno &&
          expected[next].key == entry.key) {
        ++next;
      }
    }
    if (rc != engine::kErrEndOfIndex) {
      *error = rc;
      return;
    }
    while (next < expected.size()) missing(expected[next++]);
  }
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

FileSetCheck CheckFileSet(const std::string& path, const FileDefinition* definition) {
  FileSetCheck result;
  result.name = BaseName(path);
  engine::OpenOptions options;
  options.read_only = true;
  options.allow_dirty = true;
  engine::Fileblock* fb = nullptr;
  if (int rc = engine::OpenFileblock(path, options, &fb)) {
    result.error = rc;
    return result;
  }
  {
    FaultList faults(&result.faults);
    engine::DataHeaderInfo data;
    if (int rc = engine::ReadDataHeader(fb, data)) {
      result.error = rc;
    } else {
      if (data.dirty_flag != 0) {
        faults.Add("marked changed: not closed cleanly (the next open rebuilds it)");
      }
      std::vector<std::string> structure;
      const int rc2 = engine::CheckFileblock(fb, structure);
      for (auto& line : structure) faults.Add(std::move(line));
      if (rc2 != 0) {
        result.error = rc2;
      } else if (definition != nullptr &&
                 CheckDefinition(fb, data, *definition, faults, &result.error) &&
                 structure.empty() && result.error == 0) {
        // Index contents are only meaningful over a sound structure of the right shape.
        CheckIndexContents(fb, data, *definition, faults, &result.error);
      }
    }
  }
  // A read-only set has nothing to write back; a failure to close changes nothing on disk.
  (void)engine::CloseFileblock(fb);
  return result;
}

std::vector<FileSetCheck> CheckDirectory(const std::string& directory, int* error) {
  *error = 0;
  // File-set names with a data file, and those with a saved data file of a reorganisation.
  std::map<std::string, std::pair<bool, bool>> names;
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) {
    *error = errno;
    return {};
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string file = entry->d_name;
    for (const std::string ext : {kDataExtension, kSavedExtension}) {
      if (file.size() <= ext.size() ||
          file.compare(file.size() - ext.size(), ext.size(), ext) != 0) {
        continue;
      }
      std::string name = file.substr(0, file.size() - ext.size());
      // The engine would read a "." in the name as the start of an extension and a ";" as the
      // split between data and index file: such a file belongs to no file set of its own.
      if (name.find_first_of(".;") != std::string::npos) continue;
      auto& [data, saved] = names[name];
      (ext == kDataExtension ? data : saved) = true;
    }
  }
  ::closedir(dir);

  std::vector<FileSetCheck> results;
  for (const auto& [name, files] : names) {
    const auto [data, saved] = files;
    const std::string path = directory.empty() ? name : directory + "/" + name;
    FileSetCheck result;
    result.name = name;
    if (name.back() == '~') {
      result.rebuild_leftover = true;
    } else if (!data) {
      result.faults.push_back("only the saved data file " + name + kSavedExtension +
                              " of an unfinished reorganisation exists (the next open moves it "
                              "back and rebuilds the file set)");
    } else {
      const std::optional<FileDefinition> definition = DefinitionByName(name);
      result = CheckFileSet(path, definition ? &*definition : nullptr);
      if (saved) {
        result.faults.push_back("a saved data file " + name + kSavedExtension +
                                " of a failed reorganisation lies beside the data file; a "
                                "rebuild refuses (error 10465) until the one that does not hold "
                                "the data is removed");
      }
    }
    results.push_back(std::move(result));
  }
  return results;
}

}  // namespace korvelant
