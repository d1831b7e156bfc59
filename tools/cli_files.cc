// korvelant-cli check / rebuild / file: the module's file sets in the data directory.
//
//   check [DIR]          every file set of DIR (default: the working directory), one line each
//   rebuild NAME         rebuild a file set of the module from its data file
//   file insert NAME     insert records read from standard input through the file object
//   file records NAME    every live record, opened as the program opens it
//   file delete NAME RECNO ...
//
// NAME is a file set of the module without extension (KVKK, KVLK0007, KVCBUCH, ...). "rebuild" and
// "file" work in the working directory. Exit status: 0 done; 1 "check" found faults; 2 a storage
// error, reported as the line "error NNNNN"; 64 bad arguments or input (nothing was changed).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/rebuild.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/file_set_check.h"
#include "storage/files/module_file_set.h"
#include "tools/cli_support.h"

namespace korvelant::cli {
namespace {


constexpr const char* kCheckUsage =
    "  check [DIR]          check every file set of DIR (default: the working directory) with\n"
    "                       the engine's structural check; for the module's files also the\n"
    "                       stored definition and every index entry. One line per file set:\n"
    "                       \"NAME ok\" or \"NAME\" and its faults. Exit status 1 on faults";
constexpr const char* kRebuildUsage =
    "  rebuild NAME         rebuild the module's file set NAME (KVKK, KVLK0007, ...) of the\n"
    "                       working directory from its data file with the module's definition;\n"
    "                       prints the records kept and removed";
constexpr const char* kFileUsage =
    "  file insert NAME     insert one record per line of standard input (hex) through the file\n"
    "                       object of NAME (auto-number, every key, flushed as the file\n"
    "                       defines); prints each new record number once the insert returned\n"
    "  file records NAME    open NAME as the program does (rebuilding a damaged set first) and\n"
    "                       print every live record: RECNO RECORDHEX, in record-number order\n"
    "  file delete NAME RECNO ...\n"
    "                       delete the records through the file object; prints each number\n"
    "                       once its delete returned";

// A record in hex, either case; blanks and tabs around it are ignored.
std::optional<std::vector<uint8_t>> ParseRecordHex(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // Leading blanks and tabs are stripped, but trailing '\r' is stripped too, so lines read from
  // CRLF input still parse as hex.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  if (s == "-") return std::nullopt;  // a record is never empty
  std::optional<std::string> bytes = ParseHex(s);
  if (!bytes) return std::nullopt;
  // The parsed bytes come back as a std::string and are copied byte for byte into the vector the
  // file commands use.
  return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

std::optional<int32_t> ParseRecordNumber(std::string_view s) {
  // The range 1 to INT32_MAX rejects zero and negative numbers, so the narrowing cast below cannot
  // overflow.
  std::optional<int64_t> v = ParseNumber(s, 1, INT32_MAX);
  if (!v) return std::nullopt;
  return static_cast<int32_t>(*v);
}

// ---- check ----------------------------------------------------------------------------------

std::string FaultLine(const FileSetCheck& c) {
  // A rebuild leftover is tested before ok(), so such an entry never prints "ok" and never lists
  // faults.
  if (c.rebuild_leftover) return c.name + " leftover of an interrupted rebuild (not a file set)";
  if (c.ok()) return c.name + " ok";
  std::string line = c.name;
  if (c.error != 0) {
    // This one engine error gets its own wording; any other error prints its number.
    line += c.error == engine::kErrOsOther
                ? " cannot be opened: in use by another program (error 10140)"
                : " cannot be checked: error " + std::to_string(c.error);
  }
  // The first fault follows the name after a blank unless an error text already stands there;
  // later faults follow "; ". For example, KVKK with no error and faults {"a", "b"} prints "KVKK
  // a; b".
  for (size_t i = 0; i < c.faults.size(); ++i)
    line += (i == 0 && c.error == 0 ? " " : "; ") + c.faults[i];
  return line;
}

int Check(const std::vector<std::string>& args) {
  if (args.size() > 1) return Usage("check", kCheckUsage, "check takes at most one DIR");
  // With no argument the directory stays empty, and the closing note then names "the working
  // directory".
  const std::string directory = args.empty() ? "" : args[0];
  // The engine must be running before any file set is checked; a nonzero code ends the command as
  // a storage error.
  if (int rc = StartEngine()) return StorageFailure(rc);
  int dir_error = 0;
  const std::vector<FileSetCheck> results = CheckDirectory(directory, &dir_error);
  // An unreadable directory is reported through Usage with the system's text, not as a storage
  // error.
  if (dir_error != 0) {
    return Usage("check", kCheckUsage,
                 "cannot read the directory \"" + directory + "\": " + std::strerror(dir_error));
  }
  bool faults = false;
  for (const FileSetCheck& c : results) {
    std::fprintf(Out(), "%s\n", FaultLine(c).c_str());
    // Leftovers are printed but do not count as faults, so only real faults make the exit status
    // kExitFaults.
    if (!c.ok() && !c.rebuild_leftover) faults = true;
  }
  // Finding no file sets is only noted on standard error; the exit status stays kExitOk.
  if (results.empty()) {
    std::fprintf(Err(), "korvelant-cli check: no file sets in %s\n",
                 directory.empty() ? "the working directory" : directory.c_str());
  }
  return faults ? kExitFaults : kExitOk;
}

// A namespace-scope object, constructed at program start with the command's name, usage text and
// handler.
CliRegistration check_reg({"check", kCheckUsage, Check});

// ---- rebuild --------------------------------------------------------------------------------

int Rebuild(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("rebuild", kRebuildUsage, "rebuild takes exactly one NAME");
  // The name is resolved before the engine starts, so an unknown NAME fails without touching
  // storage.
  const std::optional<FileDefinition> definition = DefinitionByName(args[0]);
  if (!definition) {
    return Usage("rebuild", kRebuildUsage,
                 "\"" + args[0] + "\" is not a file set of the module (KVKK, KVLK0007, ...)");
  }
  if (int rc = StartEngine()) return StorageFailure(rc);
  RebuildReport report;
  // The report is filled in during the rebuild; its counts are printed only when the status is ok.
  const FileStatus status = RebuildFileSet(definition->name, *definition, &report);
  if (!status.ok()) return StorageFailure(status.error());
  std::fprintf(Out(), "%s rebuilt: %lld records kept, %lld removed, %lld free slots dropped\n",
              definition->name.c_str(), static_cast<long long>(report.records_kept),
              static_cast<long long>(report.records_removed),
              static_cast<long long>(report.slots_skipped));
  // The .MSG line appears only when the report says the file was written.
  if (report.message_file_written) {
    std::fprintf(Out(), "%s.MSG lists the removed records\n", definition->name.c_str());
  }
  return kExitOk;
}

CliRegistration rebuild_reg({"rebuild", kRebuildUsage, Rebuild});

// ---- file -----------------------------------------------------------------------------------

// A file object acquired for the command and released at the end.
class AcquiredFile {
 public:
  AcquiredFile() = default;
  // Every early return of a command thus releases the file; the release status is discarded here.
  ~AcquiredFile() { (void)ReleaseFile(object_); }
  // Copying is deleted so that no two objects ever release the same file object.
  AcquiredFile(const AcquiredFile&) = delete;
  AcquiredFile& operator=(const AcquiredFile&) = delete;

  [[nodiscard]] FileStatus Acquire(const FileDefinition& definition) {
    // The acquired object is stored in object_, where the destructor and Release find it.
    return AcquireDefinedFile("", definition, &object_);
  }
  // object_ is cleared before the release, so the destructor does not release the object a second
  // time; the status goes back to the caller for reporting.
  [[nodiscard]] FileStatus Release() {
    FileObject* object = object_;
    object_ = nullptr;
    return ReleaseFile(object);
  }
  // This may only be used after Acquire succeeded; before that object_ is null.
  FileObject* operator->() const { return object_; }

 private:
  FileObject* object_ = nullptr;
};

int FileInsert(const FileDefinition& definition, const std::vector<std::string>& args) {
  if (!args.empty()) {
    return Usage("file", kFileUsage, "insert takes only NAME (the records come on stdin)");
  }
  // BufferSize bounds every record. With a BufferSize of 100, records of 0 or 101 bytes are
  // refused.
  const size_t max_length = static_cast<size_t>(definition.BufferSize());
  // Every line is read and checked first, so that bad input changes nothing.
  std::vector<std::vector<uint8_t>> records;
  std::string text;
  // The counter also advances on blank lines, so messages name the real input line.
  for (int number = 1; ReadLine(&text); ++number) {
    // Lines holding only blanks, tabs or '\r' are skipped rather than rejected.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    const std::string where = "input line " + std::to_string(number) + ": ";
    std::optional<std::vector<uint8_t>> record = ParseRecordHex(text);
    if (!record) return Usage("file", kFileUsage, where + "not a record in hex");
    if (record->empty() || record->size() > max_length) {
      return Usage("file", kFileUsage,
                   where + "a record of " + std::to_string(record->size()) + " bytes (" +
                       definition.name + " takes 1 to " + std::to_string(max_length) + ")");
    }
    // Only the bytes present are checked: a 2-byte record must be 00 00.
    for (size_t i = 0; i < 4 && i < record->size(); ++i) {
      if ((*record)[i] != 0) {
        return Usage("file", kFileUsage, where + "the first 4 bytes of a record must be 0");
      }
    }
    records.push_back(std::move(*record));
  }
  // Storage is opened only after all input has passed, so a bad line leaves the file untouched.
  StorageSession storage;
  if (!storage.status().ok()) return StorageFailure(storage.status().error());
  AcquiredFile file;
  if (FileStatus s = file.Acquire(definition); !s.ok()) return StorageFailure(s.error());
  for (const std::vector<uint8_t>& record : records) {
    // Bytes past a shorter record then come from the cleared buffer, not from the record inserted
    // before it.
    file->ClearBuffer();
    std::copy(record.begin(), record.end(), file->buffer());
    if (definition.variable_length) {
      // A record shorter than its first 8 bytes would lose the number the auto-number writes.
      file->set_record_size(static_cast<int>(std::max<size_t>(record.size(), 8)));
    }
    if (FileStatus s = file->InsertCurrent(); !s.ok()) return StorageFailure(s.error());
    // Only now is the record stored (and flushed where the file wants it).
    std::fprintf(Out(), "%d\n", static_cast<int>(file->current_record()));
    // Each number is flushed at once, so it stays visible even if a later insert fails.
    std::fflush(Out());
  }
  // The release is explicit so that its error becomes the exit status; the destructor would drop
  // it.
  if (FileStatus s = file.Release(); !s.ok()) return StorageFailure(s.error());
  return kExitOk;
}

int FileRecords(const FileDefinition& definition, const std::vector<std::string>& args) {
  if (!args.empty()) return Usage("file", kFileUsage, "records takes only NAME");
  StorageSession storage;
  if (!storage.status().ok()) return StorageFailure(storage.status().error());
  AcquiredFile file;
  if (FileStatus s = file.Acquire(definition); !s.ok()) return StorageFailure(s.error());
  int64_t live = 0;
  // The live count lets the walk stop as soon as the last live record has been printed.
  if (FileStatus s = file->CountRecords(&live); !s.ok()) return StorageFailure(s.error());
  // Record numbers from 1 on until every live record was seen; deleted slots are passed over.
  // The data file's size bounds the walk, whatever its header claims.
  std::error_code ec;
  // The error_code overload does not throw; if the size cannot be read, slots is 0 and nothing is
  // listed.
  const uintmax_t size = std::filesystem::file_size(definition.name + ".DAT", ec);
  // For example, 1000 bytes with a record_length of 100 gives 10 slots, and the loop tries record
  // numbers 1 to 9.
  const int64_t slots = ec ? 0 : static_cast<int64_t>(size / definition.record_length);
  int64_t seen = 0;
  for (int64_t recno = 1; seen < live && recno < slots && recno <= INT32_MAX; ++recno) {
    const FileStatus s = file->ReadRecordNumber(static_cast<int32_t>(recno));
    // A deleted slot is skipped without counting towards seen.
    if (s.error() == kErrRecordDeleted) continue;
    if (!s.ok()) return StorageFailure(s.error());
    ++seen;
    // Only the first record_size() bytes of the work buffer belong to the record read.
    const auto bytes = file->work_buffer().first(static_cast<size_t>(file->record_size()));
    std::fprintf(Out(), "%lld %s\n", static_cast<long long>(recno), Hex(bytes).c_str());
  }
  std::fflush(Out());
  if (FileStatus s = file.Release(); !s.ok()) return StorageFailure(s.error());
  return kExitOk;
}

int FileDelete(const FileDefinition& definition, const std::vector<std::string>& args) {
  if (args.empty()) return Usage("file", kFileUsage, "delete needs at least one RECNO");
  // doomed keeps the first-seen order and seen drops repeats: "5 3 5" deletes 5, then 3.
  std::vector<int32_t> doomed;
  std::set<int32_t> seen;
  for (const std::string& arg : args) {
    const std::optional<int32_t> recno = ParseRecordNumber(arg);
    if (!recno) return Usage("file", kFileUsage, "RECNO \"" + arg + "\" is not a record number");
    if (seen.insert(*recno).second) doomed.push_back(*recno);
  }
  StorageSession storage;
  if (!storage.status().ok()) return StorageFailure(storage.status().error());
  AcquiredFile file;
  if (FileStatus s = file.Acquire(definition); !s.ok()) return StorageFailure(s.error());
  // Every number must name a live record before anything is deleted.
  for (int32_t recno : doomed) {
    // This first pass only reads; a single number that is not live ends the command with
    // kExitUsage before any delete.
    const FileStatus s = file->ReadRecordNumber(recno);
    if (s.error() == kErrRecordDeleted) {
      std::fprintf(Err(), "korvelant-cli file delete: record %d is not a live record of %s\n",
                   static_cast<int>(recno), definition.name.c_str());
      return kExitUsage;
    }
    if (!s.ok()) return StorageFailure(s.error());
  }
  for (int32_t recno : doomed) {
    // Each record is read again because DeleteCurrent acts on the current record, which the check
    // pass left on the last number.
    if (FileStatus s = file->ReadRecordNumber(recno); !s.ok()) return StorageFailure(s.error());
    if (FileStatus s = file->DeleteCurrent(FollowUp::kNone); !s.ok()) {
      return StorageFailure(s.error());
    }
    // The number is printed only after its delete returned ok, and flushed so that it survives a
    // later failure.
    std::fprintf(Out(), "%d\n", static_cast<int>(recno));
    std::fflush(Out());
  }
  if (FileStatus s = file.Release(); !s.ok()) return StorageFailure(s.error());
  return kExitOk;
}

int File(const std::vector<std::string>& args) {
  // Both the subcommand and NAME are required before anything is looked up.
  if (args.size() < 2) return Usage("file", kFileUsage, "a subcommand and NAME are needed");
  const std::string& sub = args[0];
  // The definition is looked up first, but an unknown subcommand is reported before an unknown
  // NAME.
  const std::optional<FileDefinition> definition = DefinitionByName(args[1]);
  if (sub != "insert" && sub != "records" && sub != "delete") {
    return Usage("file", kFileUsage, "unknown subcommand \"" + sub + "\"");
  }
  if (!definition) {
    return Usage("file", kFileUsage,
                 "\"" + args[1] + "\" is not a file set of the module (KVKK, KVLK0007, ...)");
  }
  // Whatever follows the subcommand and NAME goes to the subcommand, which checks it itself.
  const std::vector<std::string> rest(args.begin() + 2, args.end());
  if (sub == "insert") return FileInsert(*definition, rest);
  if (sub == "records") return FileRecords(*definition, rest);
  return FileDelete(*definition, rest);
}

CliRegistration file_reg({"file", kFileUsage, File});

}  // namespace
}  // namespace korvelant::cli
