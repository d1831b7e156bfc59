#include "logging/renumber_log.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "base/dialogs.h"
#include "catalogue/contest_codes.h"
#include "logging/multiplier_tables.h"
#include "logging/qso_record.h"
#include "radio/mode.h"
#include "storage/engine/engine.h"
#include "storage/engine/os_file.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/module_files.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

using engine::OsFileSystem;
using engine::OsStatus;

// ModeSeq is a 16-bit field: once a mode code has 65535 QSOs the count stays there, as the
// numbering of a new QSO does.
constexpr int32_t kModeSeqMax = 65535;

// Progress shares: reading the log, writing the records, building the indexes.
constexpr int kReadShare = 20;
constexpr int kRecordShare = 10;

class Progress {
 public:
  explicit Progress(const RenumberProgress& report) : report_(report) {}
  void Report(int percent) {
    if (!report_ || percent == last_) return;
    last_ = percent;
    report_(kRenumberTitle, percent);
  }
  // `done` of `total` within the share [from, from + share).
  void Step(int from, int share, int64_t done, int64_t total) {
    if (total > 0) Report(from + static_cast<int>(share * done / total));
  }

 private:
  const RenumberProgress& report_;
  int last_ = -1;
};

// What is in the log, in date/time order.
struct LogContents {
  std::vector<QsoRecord> contacts;
  int64_t markers = 0;
  int64_t records = 0;  // records in use, as the file counts them
};

FileStatus ReadLog(FileObject* log, Progress& progress, LogContents* out) {
  FileStatus status = log->CountRecords(&out->records);
  if (!status.ok()) return status;
  out->contacts.reserve(static_cast<size_t>(out->records));
  for (status = log->ReadFirst(kQsoKeyDateTime); status.ok();
       status = log->ReadNext(kQsoKeyDateTime)) {
    auto record = QsoRecord::FromBytes(log->image().first(kQsoRecordSize));
    if (!record) return FileStatus(kErrRecordLengthDiffers);
    if (record->IsQsyMarker()) {
      ++out->markers;
    } else {
      out->contacts.push_back(*record);
    }
    progress.Step(0, kReadShare, out->markers + static_cast<int64_t>(out->contacts.size()),
                  out->records);
  }
  return status.not_found() ? FileStatus::Ok() : status;
}

// Gives every contact its new numbers and evaluates its multipliers in date/time order, as the
// records would be stored one after the other into an empty log.
std::vector<QsoRecord> Renumbered(const std::vector<QsoRecord>& contacts,
                                  const MultiplierRules& rules) {
  std::vector<QsoRecord> result = contacts;
  std::array<int32_t, 256> band_positions{};
  std::array<int32_t, 256> mode_positions{};
  MultiplierTables tables(rules);
  int32_t number = 0;
  for (QsoRecord& record : result) {
    ++number;
    const auto band = static_cast<unsigned char>(record.Get(qso::kBand));
    const auto mode = static_cast<unsigned char>(ModeCodeOf(record.Get(qso::kMode)));
    const int32_t band_seq = ++band_positions[band];
    if (mode_positions[mode] < kModeSeqMax) ++mode_positions[mode];
    tables.EvaluateMultipliers(record);
    record.Set(qso::kReserved, 0);
    record.Set(qso::kRecordNo, number);
    record.Set(qso::kQsoNo, number);
    record.Set(qso::kBandSeqA, band_seq);
    record.Set(qso::kBandSeqB, band_seq);
    record.Set(qso::kModeSeq, static_cast<uint16_t>(mode_positions[mode]));
    tables.Stored(record);
  }
  return result;
}

// One key of the renumbered log while the keys of an index are sorted: its first 8 bytes as a
// big-endian number (zeros past its end), the record's position and the key's length.
struct SortItem {
  uint64_t head;
  uint32_t index;
  uint32_t length;
};

// Sorts `items` (given in record order) by `before`, which orders by head first. The heads are
// sorted by a stable radix sort, a byte at a time from the lowest, so that items of equal heads
// keep their record order; only runs of equal heads whose order `before` decides further (keys
// longer than 8 bytes, or keys of different lengths) are sorted by comparison. Keys that come in
// order already (date/time, record number, QSO number) cost one pass.
template <typename Before>
void SortKeys(std::vector<SortItem>& items, std::vector<SortItem>& scratch, const Before& before) {
  if (std::is_sorted(items.begin(), items.end(), before)) return;
  const size_t n = items.size();
  scratch.resize(n);
  for (int shift = 0; shift < 64; shift += 8) {
    std::array<size_t, 257> start{};
    for (const SortItem& item : items) ++start[((item.head >> shift) & 0xFF) + 1];
    // A byte that every key has alike leaves the order as it is.
    if (std::find(start.begin() + 1, start.end(), n) != start.end()) continue;
    for (size_t b = 0; b < 256; ++b) start[b + 1] += start[b];
    for (const SortItem& item : items) scratch[start[(item.head >> shift) & 0xFF]++] = item;
    items.swap(scratch);
  }
  for (size_t first = 0; first < n;) {
    size_t last = first + 1;
    while (last < n && items[last].head == items[first].head) ++last;
    const auto from = items.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to = items.begin() + static_cast<std::ptrdiff_t>(last);
    if (last - first > 1 && !std::is_sorted(from, to, before)) std::sort(from, to, before);
    first = last;
  }
}

// Builds the file set `name` with the QSO log's definition holding `records` in this order
// (record i gets record number i + 1), durable and closed. The set is new and nobody else sees
// it until it is renamed into place, so its indexes are built in one pass from each index's keys
// sorted beforehand (BulkLoadKeys: every page written once, the index file in large writes)
// instead of key by key; nothing is synced until the set is closed. *created tells whether the
// files were created (a set in use by someone else is neither emptied nor created).
int BuildFileSet(const std::string& name, const FileDefinition& definition,
                 const std::vector<QsoRecord>& records, Progress& progress, bool* created) {
  std::vector<engine::KeyDefinition> keys;
  for (const KeyDefinition& k : definition.keys) keys.push_back({k.length, k.duplicates});
  *created = false;
  // Nothing relies on the set before its close has made it durable (the log is replaced only
  // afterwards): it is built privately, without the syncs that keep a live set safe meanwhile.
  int error = engine::CreateFileblock(name, definition.record_length, keys,
                                      engine::CreateOptions{.private_build = true});
  if (error != 0) return error;
  *created = true;
  engine::Fileblock* fb = nullptr;
  error = engine::OpenFileblock(name, engine::OpenOptions{.private_build = true}, &fb);
  if (error != 0) return error;

  const int64_t total = static_cast<int64_t>(records.size());
  for (size_t i = 0; i < records.size() && error == 0; ++i) {
    int32_t recno = 0;
    error = engine::InsertRecord(fb, records[i].Bytes(), recno);
    // A fresh data file numbers its slots from 1 without gaps; the keys below rely on it.
    if (error == 0 && recno != static_cast<int32_t>(i) + 1) error = engine::kErrRecordRange;
    progress.Step(kReadShare, kRecordShare, static_cast<int64_t>(i) + 1, total);
  }

  // Record i's key at keys_of[i]. The sort moves small items, not the strings: the first 8
  // bytes of a key as a big-endian number decide most comparisons; equal keys stay in
  // record-number order, as the index orders them.
  std::vector<std::string> keys_of(records.size());
  std::vector<SortItem> items(records.size());
  std::vector<SortItem> scratch;
  std::vector<engine::BulkKey> entries(records.size());
  const int key_count = definition.KeyCount();
  const int index_share = 100 - kReadShare - kRecordShare - 1;
  // The engine asks for each index's entries in turn and builds the index from them in one pass.
  auto source = [&](int k, std::span<const engine::BulkKey>& out) -> int {
    const size_t length = static_cast<size_t>(definition.keys[k - 1].length);
    for (size_t i = 0; i < records.size(); ++i) {
      std::string& key = keys_of[i];
      key = definition.build_key(k, records[i].Bytes());
      if (key.size() > length) return kErrKeyBuilderFailed;
      uint64_t head = 0;
      for (size_t b = 0; b < 8; ++b) {
        head = (head << 8) | (b < key.size() ? static_cast<uint8_t>(key[b]) : 0);
      }
      items[i] = {head, static_cast<uint32_t>(i), static_cast<uint32_t>(key.size())};
    }
    auto before = [&](const SortItem& a, const SortItem& b) {
      if (a.head != b.head) return a.head < b.head;
      if (a.length <= 8 && b.length <= 8) {
        // Both keys lie wholly in their heads: equal heads leave the shorter one first.
        if (a.length != b.length) return a.length < b.length;
      } else if (int c = keys_of[a.index].compare(keys_of[b.index]); c != 0) {
        return c < 0;
      }
      return a.index < b.index;
    };
    SortKeys(items, scratch, before);
    for (size_t i = 0; i < items.size(); ++i) {
      entries[i] = {static_cast<int32_t>(items[i].index) + 1, keys_of[items[i].index]};
    }
    out = entries;
    progress.Step(kReadShare + kRecordShare, index_share, k, key_count);
    return 0;
  };
  if (error == 0 && key_count > 0) error = engine::BulkLoadKeys(fb, source);
  if (error != 0) {
    (void)engine::AbandonFileblock(fb);
    return error;
  }
  // Closing writes every page and header and makes both files durable (one sync each) and clean.
  return engine::CloseFileblock(fb);
}

bool Exists(OsFileSystem* fs, const std::string& path, int* error) {
  bool exists = false;
  OsStatus s = fs->Exists(path, exists);
  if (!s.ok()) *error = s.error;
  return exists;
}

// Puts the scratch set in place of the log's files: the log's index (and a journal) goes first,
// then the new data file replaces the old one, then the new index follows. At no moment does an
// index meet a data file it was not built for; a data file without an index is rebuilt by the
// next open.
int ReplaceFileSet(OsFileSystem* fs, const std::string& scratch, const std::string& log_path) {
  const engine::FileSetPaths from = engine::FileSetPathsFor(scratch);
  const engine::FileSetPaths to = engine::FileSetPathsFor(log_path);
  int error = 0;
  for (const std::string* name : {&to.index, &to.journal}) {
    if (Exists(fs, *name, &error)) {
      OsStatus s = fs->Delete(*name);
      if (!s.ok()) return s.error;
    }
    if (error != 0) return error;
  }
  OsStatus s = fs->SyncDirectoryOf(to.data);
  if (!s.ok()) return s.error;
  s = fs->Rename(from.data, to.data);
  if (!s.ok()) return s.error;
  s = fs->Rename(from.index, to.index);
  if (!s.ok()) return s.error;
  s = fs->SyncDirectoryOf(to.data);
  return s.error;
}

// The record number and QSO number that the followed QSO (found in `before`) has in `after`.
void Follow(const std::vector<QsoRecord>& before, const std::vector<QsoRecord>& after,
            int32_t record_no, RenumberResult* result) {
  if (record_no <= 0) return;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].Get(qso::kRecordNo) != record_no) continue;
    result->followed_record_no = after[i].Get(qso::kRecordNo);
    result->followed_qso_no = after[i].Get(qso::kQsoNo);
    return;
  }
}

RenumberResult Failed(RenumberResult result, FileStatus status, const char* message) {
  result.status = status;
  ShowInfo(message);
  return result;
}

}  // namespace

bool SendsQsoNumbers(const ContestDefinition& definition) {
  return std::any_of(
      definition.SentExchangeKinds.begin(), definition.SentExchangeKinds.end(),
      [](int32_t kind) { return ToExchangeKind(kind) == ExchangeKind::kSerialQsoNo; });
}

std::string RenumberScratchPath(const std::string& log_path) {
  const size_t slash = log_path.find_last_of('/');
  if (slash == std::string::npos) return kQsoScratchFileName;
  return log_path.substr(0, slash + 1) + kQsoScratchFileName;
}

RenumberResult RenumberLog(FileObject* log, const ContestDefinition& definition,
                           const MultiplierRules& rules, const RenumberOptions& options) {
  RenumberResult result;
  if (log == nullptr) {
    result.status = FileStatus(kErrMissingName);
    return result;
  }
  Progress progress(options.progress);
  progress.Report(0);
  LogContents contents;
  if (FileStatus s = ReadLog(log, progress, &contents); !s.ok()) {
    return Failed(result, s, kRenumberScratchError);
  }
  // The date/time index must lead to every record: a record it misses would not be copied, and
  // the renumbered log would lose it. Such a log is left alone (its next open after a crash, or
  // a check of the file set, rebuilds the index).
  if (contents.markers + static_cast<int64_t>(contents.contacts.size()) != contents.records) {
    return Failed(result, FileStatus(kErrIndexSuspect), kRenumberScratchError);
  }
  result.contacts = static_cast<int64_t>(contents.contacts.size());
  // Unless the log is rewritten, the followed QSO stays where it is.
  Follow(contents.contacts, contents.contacts, options.follow_record_no, &result);

  std::vector<QsoRecord> renumbered;
  if (SendsQsoNumbers(definition)) {
    // The numbers went out over the air. Only a log without any record is emptied, so that no
    // deleted slot stays behind in its data file.
    result.serial_numbers = true;
    int32_t slots = 0;
    engine::Fileblock* fb = log->fileblock();
    const bool has_slots = fb != nullptr && engine::SlotCount(fb, slots) == 0 && slots > 1;
    if (contents.records != 0 || !has_slots) {
      progress.Report(100);
      return result;
    }
  } else {
    renumbered = Renumbered(contents.contacts, rules);
    Follow(contents.contacts, renumbered, options.follow_record_no, &result);
    result.markers_dropped = contents.markers;
    const bool unchanged =
        contents.markers == 0 && contents.records == static_cast<int64_t>(renumbered.size()) &&
        std::equal(renumbered.begin(), renumbered.end(), contents.contacts.begin());
    if (unchanged) {
      progress.Report(100);
      return result;
    }
  }

  OsFileSystem* fs = engine::EngineFileSystem();
  if (fs == nullptr)
    return Failed(result, FileStatus(engine::kErrNotStarted), kRenumberScratchError);
  // A scratch set left by an interrupted renumbering is of no use any more: creating the set
  // replaces it, unless someone has it open (the engine's lock), which fails the renumbering.
  const std::string scratch = RenumberScratchPath(log->path());
  bool created = false;
  if (int e = BuildFileSet(scratch, log->definition(), renumbered, progress, &created); e != 0) {
    if (created) (void)engine::EraseFileblock(scratch);
    return Failed(result, FileStatus(e), kRenumberScratchError);
  }

  // The log's files can only be replaced while they are closed; the object reopens them.
  if (FileStatus s = log->Close(); !s.ok()) {
    (void)engine::EraseFileblock(scratch);
    return Failed(result, s, kRenumberRebuildError);
  }
  const int replaced = ReplaceFileSet(fs, scratch, log->path());
  // Opening rebuilds a data file left without its index: the old or the new log, whole.
  const FileStatus opened = log->Open();
  if (replaced != 0) {
    (void)engine::EraseFileblock(scratch);
    return Failed(result, FileStatus(replaced), kRenumberRebuildError);
  }
  if (!opened.ok()) return Failed(result, opened, kRenumberRebuildError);
  result.rewritten = true;
  progress.Report(100);
  return result;
}

}  // namespace korvelant
