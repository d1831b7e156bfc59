#include "suite/prefix_store.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "radio/dxcc_entity.h"
#include "suite/prefix_country_file.h"
#include "storage/engine/engine.h"
#include "storage/engine/os_file.h"
#include "storage/fileobjects/file_definition.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/prefix_files.h"

namespace korvelant {
namespace {

// The suffix of the scratch file sets an import builds before it moves them into place.
constexpr char kScratchSuffix[] = "_NEW";

// MarkAbsent decides at most this many texts at once (a search hands over at most 24); it
// leaves longer lists to the look-ups.
constexpr size_t kMaxMarkedTexts = 32;

FileDefinition DefinitionFor(int file) {
  switch (file) {
    case 0:
      return PrefixFileDefinition();
    case 1:
      return PrefixExceptionFileDefinition(kPrefixExceptionFileName1);
    default:
      return PrefixExceptionFileDefinition(kPrefixExceptionFileName2);
  }
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  return directory.empty() ? name : directory + "/" + name;
}

// Builds one complete file set under the scratch name. Returns its path (without extension).
FileStatus BuildScratch(const std::string& data_directory, FileDefinition definition,
                        const std::vector<PrefixRecord>& records, std::string* scratch_path) {
  definition.name += kScratchSuffix;
  const std::string path = JoinPath(data_directory, definition.name);
  if (int e = engine::EraseFileblock(path)) return FileStatus(e);
  FileObject* file = nullptr;
  FileStatus s = AcquireDefinedFile(data_directory, definition, &file);
  if (!s.ok()) return s;
  for (const PrefixRecord& record : records) {
    file->ClearBuffer();
    WritePrefixRecord(record, file->work_buffer());
    s = file->InsertCurrent();
    if (!s.ok()) break;
  }
  FileStatus closed = ReleaseFile(file);
  if (s.ok()) s = closed;
  if (!s.ok()) {
    (void)engine::EraseFileblock(path);
    return s;
  }
  *scratch_path = path;
  return FileStatus();
}

// Moves the scratch file set over the target. The old index and journal go first, then the new
// data file comes before the new index: whatever moment a crash hits, the data file on disk is
// either the old or the new one, and a missing index is rebuilt from it on the next open.
int MoveIntoPlace(const std::string& scratch, const std::string& target) {
  engine::OsFileSystem* fs = engine::EngineFileSystem();
  if (fs == nullptr) return engine::kErrNotStarted;
  const engine::FileSetPaths from = engine::FileSetPathsFor(scratch);
  const engine::FileSetPaths to = engine::FileSetPathsFor(target);
  for (const std::string* name : {&to.index, &to.journal, &to.saved}) {
    bool exists = false;
    engine::OsStatus s = fs->Exists(*name, exists);
    if (!s.ok()) return s.error;
    if (exists) {
      s = fs->Delete(*name);
      if (!s.ok()) return s.error;
    }
  }
  engine::OsStatus s = fs->SyncDirectoryOf(to.data);
  if (s.ok()) s = fs->Rename(from.data, to.data);
  if (s.ok()) s = fs->Rename(from.index, to.index);
  if (s.ok()) s = fs->SyncDirectoryOf(to.data);
  return s.error;
}

// Fails with the engine's "in use" error when another process holds the file set open. A file
// set open in this process is closed (its object reopens it on its next use).
int PrepareTarget(const std::string& path, const std::string& name) {
  if (FileObject* open = FindFileObject(name)) {
    FileStatus s = open->Close();
    if (!s.ok()) return s.error();
  }
  engine::Fileblock* fb = nullptr;
  int e = engine::OpenFileblock(path, engine::OpenOptions{}, &fb);
  if (e == 0) return engine::CloseFileblock(fb);
  // A missing or damaged file set is simply replaced.
  return e == engine::kErrOsOther ? e : 0;
}

std::string ReadWholeFile(const std::string& path, bool* ok) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *ok = false;
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  *ok = !in.bad();
  return text.str();
}

}  // namespace

PrefixFiles::~PrefixFiles() {
  (void)ReleaseFile(prefixes_);
  (void)ReleaseFile(exceptions_[0]);
  (void)ReleaseFile(exceptions_[1]);
}

FileStatus PrefixFiles::Open(const std::string& data_directory, std::unique_ptr<PrefixFiles>* out) {
  out->reset();
  std::unique_ptr<PrefixFiles> files(new PrefixFiles());
  FileObject** slots[3] = {&files->prefixes_, &files->exceptions_[0], &files->exceptions_[1]};
  for (int i = 0; i < 3; ++i) {
    FileStatus s = AcquireDefinedFile(data_directory, DefinitionFor(i), slots[i]);
    if (!s.ok()) return s;  // the destructor releases what was acquired
  }
  *out = std::move(files);
  return FileStatus();
}

void PrefixFiles::ReportDamage(FileObject* file, int32_t record_number, PrefixRecordFault fault) {
  std::pair<FileObject*, int32_t> id(file, record_number);
  for (const auto& seen : reported_) {
    if (seen == id) return;
  }
  reported_.push_back(id);
  messages_.push_back(file->alias() + " record " + std::to_string(id.second) + ": " +
                      PrefixRecordFaultText(fault) + ", skipped");
}

void PrefixFiles::MarkAbsentIn(FileObject* file, std::span<const std::string_view> texts,
                               std::span<bool> absent) {
  engine::Fileblock* fb = file->fileblock();
  if (fb == nullptr) return;
  // The texts' keys in index order. Between two neighbouring stored keys there is no record, so
  // one index search (the first stored key at or after a text's key) decides every text up to
  // that stored key: those below it are absent, one equal to it is present.
  constexpr size_t kWidth = kPrefixRecordLookupCapacity;
  std::array<std::array<char, kWidth>, kMaxMarkedTexts> keys;
  std::array<uint8_t, kMaxMarkedTexts> order;
  size_t count = 0;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].empty() || texts[i].size() > kWidth) {
      absent[i] = true;  // no record has such a lookup text
      continue;
    }
    std::array<char, kWidth>& key = keys[i];
    std::copy(texts[i].begin(), texts[i].end(), key.begin());
    std::fill(key.begin() + static_cast<std::ptrdiff_t>(texts[i].size()), key.end(), ' ');
    order[count++] = static_cast<uint8_t>(i);
  }
  auto key_of = [&](size_t position) {
    return std::string_view(keys[order[position]].data(), kWidth);
  };
  // Keys compare as the engine compares them: bytewise, unsigned.
  std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count),
            [&](uint8_t a, uint8_t b) {
              return std::memcmp(keys[a].data(), keys[b].data(), kWidth) < 0;
            });
  std::string stored;
  int32_t record_number = 0;
  size_t next = 0;
  while (next < count) {
    stored.assign(key_of(next));
    int e = engine::SeekKey(fb, kPrefixRecordKeyLookup14, record_number, stored);
    if (e == engine::kErrNoKeyAtOrAfter) {
      for (; next < count; ++next) absent[order[next]] = true;
      return;
    }
    if (e != 0) return;  // the look-ups themselves meet the error and report it
    for (; next < count && key_of(next) < stored; ++next) absent[order[next]] = true;
    while (next < count && key_of(next) == stored) ++next;
  }
}

void PrefixFiles::MarkAbsent(PrefixSource source, std::span<const std::string_view> texts,
                             std::span<bool> present) {
  if (texts.size() > kMaxMarkedTexts || present.size() < texts.size()) return;
  // A text is absent when every file of the source lacks it.
  std::array<bool, kMaxMarkedTexts> absent_everywhere;
  absent_everywhere.fill(true);
  const std::span<FileObject* const> files = source == PrefixSource::kPrefixes
                                                 ? std::span<FileObject* const>(&prefixes_, 1)
                                                 : std::span<FileObject* const>(exceptions_);
  for (FileObject* file : files) {
    std::array<bool, kMaxMarkedTexts> absent{};
    MarkAbsentIn(file, texts, std::span(absent.data(), texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
      absent_everywhere[i] = absent_everywhere[i] && absent[i];
    }
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    if (absent_everywhere[i]) present[i] = false;
  }
}

bool PrefixFiles::FindInIndex(FileObject* file, int key_number, const std::string& key,
                              std::string_view text, std::vector<PrefixRecord>* out) {
  engine::Fileblock* fb = file->fileblock();
  if (fb == nullptr) return false;
  std::string stored = key;
  int32_t record_number = 0;
  int e = engine::SeekKey(fb, key_number, record_number, stored);
  while (e == 0 && stored.compare(0, key.size(), key) == 0) {
    if (engine::ReadRecord(fb, record_number, record_) != 0) return false;
    PrefixRecord record;
    PrefixRecordFault fault = ReadPrefixRecord(record_, &record);
    // An index entry of a removed record: the read through the file object reports it.
    if (fault == PrefixRecordFault::kNotLive) return false;
    if (fault != PrefixRecordFault::kNone) {
      ReportDamage(file, record_number, fault);
    } else if (record.lookup == text) {
      out->push_back(std::move(record));
    }
    e = engine::StepNext(fb, key_number, record_number, stored);
  }
  return e == 0 || e == engine::kErrNoKeyAtOrAfter || e == engine::kErrEndOfIndex;
}

void PrefixFiles::Find(FileObject* file, int key_number, const std::string& key,
                       std::string_view text, std::vector<PrefixRecord>* out) {
  const size_t before = out->size();
  if (FindInIndex(file, key_number, key, text, out)) return;
  out->erase(out->begin() + static_cast<std::ptrdiff_t>(before), out->end());
  FileStatus s = file->ReadAtOrAfter(key_number, key);
  while (s.ok() && file->last_key().compare(0, key.size(), key) == 0) {
    PrefixRecord record;
    PrefixRecordFault fault = ReadPrefixRecord(file->image(), &record);
    if (fault != PrefixRecordFault::kNone) {
      ReportDamage(file, file->current_record(), fault);
    } else if (record.lookup == text) {
      out->push_back(std::move(record));
    }
    s = file->ReadNext(key_number);
  }
}

void PrefixFiles::FindExceptions(std::string_view text, std::vector<PrefixRecord>* out) {
  if (text.empty() || text.size() > static_cast<size_t>(kPrefixRecordLookupCapacity)) return;
  const std::string key = PrefixLookupKey8(text);
  Find(exceptions_[0], kPrefixRecordKeyLookup14, key, text, out);
  Find(exceptions_[1], kPrefixRecordKeyLookup14, key, text, out);
}

void PrefixFiles::FindPrefixes(std::string_view text, std::vector<PrefixRecord>* out) {
  if (text.empty() || text.size() > static_cast<size_t>(kPrefixRecordLookupCapacity)) return;
  if (text.size() <= 6) {
    Find(prefixes_, kPrefixRecordKeyLookupWithId, PrefixLookupKey3(text), text, out);
  } else {
    Find(prefixes_, kPrefixRecordKeyLookup14, PrefixLookupKey8(text), text, out);
  }
}

FileStatus PrefixFiles::CountPrefixRecords(int64_t* count) {
  return prefixes_->CountRecords(count);
}

FileStatus PrefixFiles::LoadInto(PrefixTable* table) {
  table->Clear();
  FileObject* files[3] = {prefixes_, exceptions_[0], exceptions_[1]};
  for (int i = 0; i < 3; ++i) {
    FileObject* file = files[i];
    FileStatus s = file->ReadFirst(1);
    while (s.ok()) {
      PrefixRecord record;
      PrefixRecordFault fault = ReadPrefixRecord(file->image(), &record);
      if (fault != PrefixRecordFault::kNone) {
        ReportDamage(file, file->current_record(), fault);
      } else if (i == 0) {
        table->AddPrefix(std::move(record));
      } else {
        table->AddException(std::move(record),
                            i == 1 ? ExceptionFile::kPrefee : ExceptionFile::kPrefes);
      }
      s = file->ReadNext(1);
    }
    if (!s.not_found()) return s;
  }
  return FileStatus();
}

namespace {

// What InstallProgramPrefixData installed. Held by a pointer that is never destroyed at exit: the
// files must be released while the storage system runs, which RemoveProgramPrefixData does.
struct ProgramPrefixFiles {
  std::unique_ptr<PrefixFiles> files;
  std::unique_ptr<PrefixDataDxccLookup> lookup;
};
ProgramPrefixFiles* g_program_prefix_data = nullptr;

}  // namespace

FileStatus InstallProgramPrefixData(const std::string& data_directory) {
  auto installed = std::make_unique<ProgramPrefixFiles>();
  FileStatus s = PrefixFiles::Open(data_directory, &installed->files);
  if (!s.ok()) return s;
  installed->lookup = std::make_unique<PrefixDataDxccLookup>(*installed->files);
  RemoveProgramPrefixData();
  (void)InstallDxccPrefixData(installed->lookup.get());
  g_program_prefix_data = installed.release();
  return FileStatus();
}

void RemoveProgramPrefixData() {
  if (g_program_prefix_data == nullptr) return;
  if (InstalledDxccPrefixData() == g_program_prefix_data->lookup.get()) {
    (void)InstallDxccPrefixData(nullptr);
  }
  delete g_program_prefix_data;
  g_program_prefix_data = nullptr;
}

PrefixFiles* ProgramPrefixData() {
  return g_program_prefix_data ? g_program_prefix_data->files.get() : nullptr;
}

FileStatus WritePrefixFiles(const std::string& data_directory, const PrefixImportData& data) {
  const std::vector<PrefixRecord>* contents[3] = {&data.prefixes, &data.exceptions,
                                                  &data.primaries};
  std::string scratch[3];
  auto discard = [&] {
    for (const std::string& path : scratch) {
      if (!path.empty()) (void)engine::EraseFileblock(path);
    }
  };
  for (int i = 0; i < 3; ++i) {
    const FileDefinition definition = DefinitionFor(i);
    const std::string target = JoinPath(data_directory, definition.name);
    if (int e = PrepareTarget(target, definition.name)) {
      discard();
      return FileStatus(e);
    }
    FileStatus s = BuildScratch(data_directory, definition, *contents[i], &scratch[i]);
    if (!s.ok()) {
      discard();
      return s;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const std::string target = JoinPath(data_directory, DefinitionFor(i).name);
    if (int e = MoveIntoPlace(scratch[i], target)) {
      discard();
      return FileStatus(e);
    }
    scratch[i].clear();
  }
  return FileStatus();
}

bool ImportCountryFile(const std::string& path, const std::string& data_directory,
                       PrefixImportReport* report) {
  *report = PrefixImportReport();
  bool ok = false;
  const std::string text = ReadWholeFile(path, &ok);
  if (!ok) {
    report->failure = "cannot read " + path;
    return false;
  }
  std::vector<CountryEntity> entities;
  if (LooksLikeCtyDat(text)) {
    entities = ParseCtyDat(text, &report->messages);
    // cty.dat has no DXCC numbers: take them from a cty.csv beside it when there is one.
    std::string csv_path = path.substr(0, path.find_last_of('/') + 1) + "cty.csv";
    bool csv_ok = false;
    const std::string csv = ReadWholeFile(csv_path, &csv_ok);
    std::vector<CountryEntity> numbered;
    if (csv_ok && !LooksLikeCtyDat(csv)) numbered = ParseCtyCsv(csv, nullptr);
    AssignDxccNumbers(&entities, numbered.empty() ? nullptr : &numbered, &report->messages);
  } else {
    entities = ParseCtyCsv(text, &report->messages);
  }
  report->entities = entities.size();
  if (entities.empty()) {
    report->failure = path + " holds no country";
    return false;
  }
  PrefixImportData data = BuildPrefixImport(entities, &report->messages);
  FileStatus s = WritePrefixFiles(data_directory, data);
  if (!s.ok()) {
    report->failure = "cannot write the prefix files (error " +
                      std::to_string(DisplayedErrorNumber(s.error())) + ")";
    return false;
  }
  report->prefixes = data.prefixes.size();
  report->exceptions = data.exceptions.size();
  report->primaries = data.primaries.size();
  return true;
}

}  // namespace korvelant
