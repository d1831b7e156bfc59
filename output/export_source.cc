/*
 * Loads everything an export of one contest needs from a data directory into an ExportContext and
 * opens the contest's QSO log for reading. Open reads the contest, evaluation and setup records
 * through ReadOne, fills the date, language and station fields, builds the contest definition from
 * a copy of the contest record, and finally replaces the empty QSO source with one over the log
 * file, when that file exists. The destructor drops that source before releasing the log file it
 * reads from.
 */
#include "output/export_source.h"

#include <filesystem>

#include "config/contest_definition_build.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"
#include "storage/files/module_files.h"
#include "storage/files/qso_log_file.h"
#include "suite/settings_record.h"

namespace korvelant {
namespace {

// An empty directory means the working directory. The set counts as present when its .DAT file
// exists; with the error_code overload, a filesystem error reads as absent instead of throwing.
bool FileSetExists(const std::string& dir, const std::string& name) {
  std::error_code ec;
  const std::filesystem::path base =
      dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  return std::filesystem::exists(base / (name + ".DAT"), ec);
}

// Reads the record of `key` through key `key_number` of a module file into `out` (`length`
// bytes). `found` tells whether it exists; a missing file set is not created.
FileStatus ReadOne(const std::string& dir, ModuleFile file, const char* name, int key_number,
                   const std::string& key, size_t length, std::vector<uint8_t>* out, bool* found) {
  *found = false;
  // Checking first means AcquireFile is never reached for a set that does not exist.
  if (!FileSetExists(dir, name)) return FileStatus::Ok();
  FileObject* object = nullptr;
  if (FileStatus s = AcquireFile(dir, file, &object); !s.ok()) return s;
  // An empty key reads the first record in that key's order, which is how the single setup record
  // is read.
  FileStatus s = key.empty() ? object->ReadFirst(key_number) : object->ReadExact(key_number, key);
  if (s.ok()) {
    // Only the first `length` bytes of the work buffer are copied.
    const auto bytes = object->work_buffer().first(length);
    out->assign(bytes.begin(), bytes.end());
    *found = true;
  }
  // The file is released on every path after it was acquired. A read error other than not-found
  // takes precedence over the release status; a not-found read leaves `found` false and returns
  // the release status.
  FileStatus r = ReleaseFile(object);
  if (!s.ok() && !s.not_found()) return s;
  return r;
}

}  // namespace

ExportSource::~ExportSource() {
  // The source reads through log_, so it is destroyed before the file is released.
  qsos_.reset();
  if (log_ != nullptr) (void)ReleaseFile(log_);  // reading only: nothing to lose on close
}

FileStatus ExportSource::Open(const std::string& dir, int32_t contest_number, int32_t today,
                              int32_t now_time) {
  std::vector<uint8_t> bytes;
  bool found = false;
  const std::string number_key = NumberToKey(contest_number);
  if (FileStatus s = ReadOne(dir, ModuleFile::kContests, kContestFileName, kContestKeyNumber,
                             number_key, kContestRecordSize, &bytes, &found);
      !s.ok()) {
    return s;
  }
  // A missing contest file and a missing contest record both end here as key-not-found.
  if (!found) return FileStatus(kErrKeyNotFound);
  context_.contest = *ContestRecord::FromBytes(bytes);

  if (FileStatus s = ReadOne(dir, ModuleFile::kEvaluation, kEvaluationFileName, 1, number_key,
                             kEvaluationRecordSize, &bytes, &found);
      !s.ok()) {
    return s;
  }
  // A missing evaluation record gives a default-constructed one.
  context_.evaluation = found ? *EvaluationRecord::FromBytes(bytes) : EvaluationRecord();

  SuiteSettings settings;
  if (FileStatus s = ReadOne(dir, ModuleFile::kSetup, kSetupFileName, 1, "", kSetupRecordLength,
                             &bytes, &found);
      !s.ok()) {
    return s;
  }
  if (found) {
    ReadSetupRecord(bytes, today, &settings);
    context_.station = ReadOwnStation(bytes);
  }
  // These fields are set even without a setup record, and then take the SuiteSettings defaults.
  context_.station.call = settings.own_call;
  context_.listener_id = settings.listener_id;
  context_.german = settings.language == 1;
  context_.today = today;
  context_.now_time = now_time;
  context_.data_directory = dir;

  // The build may set the copy's evaluation flag; the stored record is not written.
  ContestRecord copy = context_.contest;
  // The build works on a copy, and that copy, with whatever the build changed, then replaces the
  // context's contest record.
  context_.definition = BuildDefinitionForContest(copy, settings.own_locator, today).Definition;
  context_.contest = copy;

  // Without a log file the source stays an EmptyQsoSource. If AcquireQsoLog fails, Open returns
  // the error with the context already filled.
  if (FileSetExists(dir, QsoLogFileName(contest_number))) {
    if (FileStatus s = AcquireQsoLog(dir, contest_number, &log_); !s.ok()) return s;
    qsos_ = std::make_unique<FileObjectQsoSource>(log_);
  }
  return FileStatus::Ok();
}

}  // namespace korvelant
