// The suite's prefix files on disk: KVPREFIX, KVPREFEE and KVPREFES in the data directory,
// read through file objects, and replaced as a whole by an import.
//
// Requires the storage system to be started (storage/fileobjects/storage_system.h).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "suite/prefix_import.h"
#include "suite/prefix_resolver.h"
#include "suite/prefix_table.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

// The three files, open for reading.
//
// The search walks the indexes of the open file sets itself, read only, as the browse grid does:
// MarkAbsent rules the texts of a search out by one pass over key 8 (the lookup text filled to 14
// characters, the same in all three files), with one index search for each run of texts that lie
// between two stored keys, and the Find calls read only the records whose key holds the text.
// Whatever the engine answers other than "no further entry" sends the look-up through the file
// object instead, which opens the file set, retries and reports the failure as every other file
// operation does. A damaged record found on the way is passed over and reported in messages().
//
// The file objects are shared with every other user of the same files (they are found by alias):
// a search leaves their indexes 3 and 8 positioned where it last looked, as any positioned read
// does. A user who steps through those indexes positions first (ReadAtOrAfter, ReadFirst ...).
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
  void MarkAbsent(PrefixSource source, std::span<const std::string_view> texts,
                  std::span<bool> present) override;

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
  // The same on the open file set; false (with `out` possibly extended) when the engine answered
  // anything but "no further entry", or the file set is not open.
  bool FindInIndex(FileObject* file, int key_number, const std::string& key, std::string_view text,
                   std::vector<PrefixRecord>* out);
  // Sets absent[i] for every text whose key 8 `file` does not hold. When the index cannot be
  // searched (file set closed, engine error), the texts not decided yet are left as they were.
  void MarkAbsentIn(FileObject* file, std::span<const std::string_view> texts,
                    std::span<bool> absent);
  void ReportDamage(FileObject* file, int32_t record_number, PrefixRecordFault fault);

  FileObject* prefixes_ = nullptr;
  FileObject* exceptions_[2] = {nullptr, nullptr};
  std::vector<std::string> messages_;
  std::vector<std::pair<FileObject*, int32_t>> reported_;
  std::array<uint8_t, kPrefixDataRecordLength> record_{};  // a record read from an index walk
};

// The prefix data of the running program: the three files opened once at start-up, after the
// storage system has started, and installed as the lookup that the last step of DxccNumberOf
// consults (InstallDxccPrefixData, radio/dxcc_entity.h).
//
// InstallProgramPrefixData opens the files of `data_directory` (a missing file set is created
// empty) and installs them; a second call replaces what the first installed. On failure what was
// installed before stays. RemoveProgramPrefixData takes the lookup out again (unless another one
// has been installed since) and releases the files; call it before the storage system stops.
// ProgramPrefixData returns the installed files, for ResolvePrefix, or null.
[[nodiscard]] FileStatus InstallProgramPrefixData(const std::string& data_directory);
void RemoveProgramPrefixData();
PrefixFiles* ProgramPrefixData();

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
