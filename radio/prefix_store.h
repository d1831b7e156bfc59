// The suite's prefix files on disk: KVPREFIX, KVPREFEE and KVPREFES in the data directory,
// read through file objects, and replaced as a whole by an import.
//
// Requires the storage system to be started (storage/fileobjects/storage_system.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "radio/prefix_import.h"
#include "radio/prefix_resolver.h"
#include "radio/prefix_table.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

// The three files, open for reading. Looking a text up costs one index search per file; a
// damaged record found on the way is passed over and reported in messages().
class PrefixFiles : public PrefixData {
 public:
  ~PrefixFiles() override;
  PrefixFiles(const PrefixFiles&) = delete;
  PrefixFiles& operator=(const PrefixFiles&) = delete;

  // Acquires the three file objects (a missing file set is created empty). On failure nothing
  // stays acquired and *out is null.
  [[nodiscard]] static FileStatus Open(const std::string& data_directory,
                                       std::unique_ptr<PrefixFiles>* out);

  void FindExceptions(std::string_view text, std::vector<PrefixRecord>* out) override;
  void FindPrefixes(std::string_view text, std::vector<PrefixRecord>* out) override;

  // Records in KVPREFIX (the start-up warns when there are none).
  [[nodiscard]] FileStatus CountPrefixRecords(int64_t* count);

  // Reads every live record of the three files into `table` (which is cleared first). Damaged
  // records are skipped with a message.
  [[nodiscard]] FileStatus LoadInto(PrefixTable* table);

  // Messages about damaged records met so far ("KVPREFIX record 12: text field damaged,
  // skipped"); each damaged record is reported once.
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  PrefixFiles() = default;
  // Appends the records of `file` whose lookup text equals `text`, through key `key_number`
  // (searched with `key`).
  void Find(FileObject* file, int key_number, const std::string& key, std::string_view text,
            std::vector<PrefixRecord>* out);
  void ReportDamage(FileObject* file, PrefixRecordFault fault);

  FileObject* prefixes_ = nullptr;
  FileObject* exceptions_[2] = {nullptr, nullptr};
  std::vector<std::string> messages_;
  std::vector<std::pair<FileObject*, int32_t>> reported_;
};

// Writes the records as the new contents of the three files. Each file is built complete under
// a scratch name in the data directory and then moved over the old one, so that a failure
// leaves the old contents in place. A file set open in this process is closed first (its file
// object reopens the new contents on its next use); one in use by another process makes the
// import fail with the engine's "in use" error before anything is replaced.
[[nodiscard]] FileStatus WritePrefixFiles(const std::string& data_directory,
                                          const PrefixImportData& data);

// What an import of a country file did.
struct PrefixImportReport {
  size_t entities = 0;
  size_t prefixes = 0;
  size_t exceptions = 0;
  size_t primaries = 0;
  std::vector<std::string> messages;  // skipped lines, aliases and records
  std::string failure;                // why nothing was imported; empty on success
};

// Reads a country file (cty.csv, or cty.dat: DXCC numbers then come from a cty.csv beside it
// when there is one, else from the built-in entity table) and writes the prefix files. False
// (with report->failure set) when the file cannot be read, holds no entity, or the files cannot
// be written; the old prefix files then stay as they were.
bool ImportCountryFile(const std::string& path, const std::string& data_directory,
                       PrefixImportReport* report);

// The country file a fresh install imports.
inline constexpr char kDefaultCountryFile[] = "/usr/share/hamradio-files/cty.csv";

}  // namespace korvelant
