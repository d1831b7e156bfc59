// Opening and closing a file object's file set: preparing its files, opening, comparing it with
// the definition, the cheap consistency checks, creating and rebuilding.
#include <filesystem>
#include <string>
#include <vector>

#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_operation.h"
#include "storage/fileobjects/file_set_preparation.h"
#include "storage/fileobjects/rebuild.h"

namespace korvelant {
namespace {

// Errors on opening after which the file set is rebuilt from its data file: a crash left it
// changed, the index is missing or its headers do not fit together, or its keys are not the
// ones the program defines. All of them concern the index (and the data header), never the
// records themselves, which the rebuild takes as they are. A short read on opening means a data
// file too short for its own header: it holds no record, and without the rebuild every start
// would end in the same fatal error.
bool NeedsRebuild(int error) {
  switch (error) {
    case engine::kErrDirty:
    case engine::kErrShortRead:
    case engine::kErrPageBytes:
    case engine::kErrKeyLengthRange:
    case engine::kErrCapacity:
    case engine::kErrBadNumKeys:
    case kErrKeysDiffer:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Follows the data file's free chain: exactly NumberFree deleted slots, each visited once, the
// last one ending the chain with -1. The walk costs one read per deleted slot, nothing per live
// record. A chain that does not add up (a cycle, a link into a live record, a link out of
// range) would sooner or later hand out a live slot or fail an insert; the file set is then
// rebuilt like one left changed by a crash, which leaves it without a free chain.
int FileObject::CheckDataFreeChain() {
  engine::DataHeaderInfo h;
  int error = engine::ReadDataHeader(fb_, h);
  if (error != 0) return error;
  if (h.number_free == 0) return h.first_free == -1 ? 0 : engine::kErrDirty;
  std::vector<bool> seen(static_cast<size_t>(h.num_recs) + 1, false);
  int32_t slot = h.first_free;
  for (int32_t i = 0; i < h.number_free; ++i) {
    if (slot < 1 || slot > h.num_recs || seen[slot]) return engine::kErrDirty;
    seen[slot] = true;
    int32_t link = 0;
    error = engine::ReadRecordMark(fb_, slot, link);
    if (error != 0) return error == engine::kErrShortRead ? engine::kErrDirty : error;
    slot = link;
  }
  return slot == -1 ? 0 : engine::kErrDirty;
}

// Walks from every index's root down to its first and to its last entry. The engine checks each
// page it reads (item count, order, child references within the index), so a root or an edge
// page that does not fit the headers shows here; so does an end entry that names a record that
// is not live. That costs a few page reads per index, whatever the file's size, and catches
// header damage that the headers alone cannot show. Damage deeper inside a tree is found when a
// read reaches it (short read: the index is deleted and rebuilt on the next start).
int FileObject::CheckIndexEnds() {
  for (int k = 1; k <= definition_.KeyCount(); ++k) {
    int32_t count = 0;
    int error = engine::IndexSize(fb_, k, count);
    if (error != 0) return error;
    if (count == 0) continue;
    std::string first, last;
    int32_t first_recno = 0, last_recno = 0;
    error = engine::ResetCursor(fb_, k);
    if (error == 0) error = engine::StepNext(fb_, k, first_recno, first);
    if (error == 0) error = engine::ResetCursor(fb_, k);
    if (error == 0) error = engine::StepPrevious(fb_, k, last_recno, last);
    if (error == 0) error = engine::ResetCursor(fb_, k);
    if (error == engine::kErrShortRead || error == engine::kErrEndOfIndex ||
        error == engine::kErrStartOfIndex) {
      return engine::kErrDirty;
    }
    if (error != 0) return error;
    if (last < first || (count == 1 && (first != last || first_recno != last_recno))) {
      return engine::kErrDirty;
    }
    for (int32_t recno : {first_recno, last_recno}) {
      int32_t mark = 0;
      error = engine::ReadRecordMark(fb_, recno, mark);
      if (error == engine::kErrShortRead || (error == 0 && mark != 0)) return engine::kErrDirty;
      if (error != 0) return error;
    }
  }
  return 0;
}

// Compares the open file set with the definition; on a difference closes it again.
int FileObject::CheckDefinition() {
  engine::DataHeaderInfo data;
  int error = engine::ReadDataHeader(fb_, data);
  if (error == 0 && data.rec_len != definition_.record_length) error = kErrRecordLengthDiffers;
  if (error == 0 && data.num_keys != definition_.KeyCount()) error = kErrKeysDiffer;
  for (int k = 1; error == 0 && k <= definition_.KeyCount(); ++k) {
    engine::KeyHeaderInfo key;
    error = engine::ReadKeyHeader(fb_, k, key);
    const KeyDefinition& want = definition_.keys[k - 1];
    if (error == 0 && (key.key_length != want.length || key.allow_dups != want.duplicates)) {
      error = kErrKeysDiffer;
    }
  }
  // Every record has an entry in every index (an empty key is an entry too). A clean file set
  // whose indexes hold another number of entries has an index that is not its own (copied from
  // another file set, or damaged): it is treated like one left changed by a crash.
  if (error == 0 && definition_.KeyCount() > 0) {
    int32_t in_use = 0;
    error = engine::RecordsInUse(fb_, in_use);
    int32_t first_count = -1;
    for (int k = 1; error == 0 && k <= definition_.KeyCount(); ++k) {
      int32_t count = 0;
      error = engine::IndexSize(fb_, k, count);
      if (error != 0) break;
      if (first_count < 0) first_count = count;
      // Variable-length records occupy several slots, so only an upper bound holds for them.
      bool fits =
          definition_.variable_length ? (count == first_count && count <= in_use) : count == in_use;
      if (!fits) error = engine::kErrDirty;
    }
  }
  if (error == 0) error = CheckDataFreeChain();
  if (error == 0) error = CheckIndexEnds();
  if (error != 0) {
    int close_error = engine::CloseFileblock(fb_);
    fb_ = nullptr;
    if (close_error != 0 && error != engine::kErrDirty) error = kErrCloseAfterCheck;
  }
  return error;
}

FileStatus FileObject::OpenFile(FileOperationScope& op) {
  if (fb_ != nullptr) return FileStatus();
  if (pending_error_ != 0) return FileStatus(pending_error_);
  if (!engine::EngineStarted())
    return op.Fail(engine::kErrNotStarted, 0, 0, FailedStep::kEngineNotStarted);
  const FileDefinition& def = definition_;
  if (!def.read_only) {
    if (int e = PrepareFileSet(path_)) return op.Fail(e, 0, 0, FailedStep::kPrepareFiles);
  }
  bool rebuilt = false;
  bool created = false;
  for (;;) {
    int error = WithRetry(alias(), [&] {
      engine::OpenOptions options;
      options.read_only = def.read_only;
      return engine::OpenFileblock(path_, options, &fb_);
    });
    if (error == 0) error = CheckDefinition();
    if (error == 0) {
      last_open_outcome_ = rebuilt ? OpenOutcome::kRebuilt
                                   : (created ? OpenOutcome::kCreated : OpenOutcome::kOpened);
      current_record_ = -1;
      last_key_number_ = 0;
      return FileStatus();
    }
    if (NeedsRebuild(error) && !rebuilt) {
      if (def.read_only)
        return op.Fail(kErrReadOnlyNeedsRebuild, 0, 0, FailedStep::kReadOnlyNeedsRebuild);
      if (!AskRetry(alias(), kPromptRebuild))
        return op.Fail(error, 0, 0, FailedStep::kRebuildRefused);
      RebuildReport report;
      FileStatus s = RebuildFileSet(path_, def, &report);
      if (!s.ok()) return op.Fail(s.error(), 0, 0, FailedStep::kRebuild);
      last_rebuild_ = report;
      rebuilt = true;
      continue;
    }
    if (error == engine::kErrFileNotFound && !created) {
      if (!def.create_if_missing || def.read_only)
        return op.Fail(kErrFileMissing, 0, 0, FailedStep::kFileMissing);
      if (!AskRetry(alias(), kPromptCreate))
        return op.Fail(error, 0, 0, FailedStep::kCreateRefused);
      std::vector<engine::KeyDefinition> keys;
      for (const auto& k : def.keys) keys.push_back({k.length, k.duplicates});
      int e = WithRetry(alias(),
                        [&] { return engine::CreateFileblock(path_, def.record_length, keys); });
      if (e != 0) return op.Fail(e, 0, 0, FailedStep::kCreate);
      created = true;
      continue;
    }
    return op.Fail(error, 0, 0, FailedStep::kOpenFiles);
  }
}

FileStatus FileObject::Open() {
  FileOperationScope op(*this, FileOperation::kOpen);
  return op.Finish(OpenFile(op));
}

FileStatus FileObject::Flush() {
  FileOperationScope op(*this, FileOperation::kFlush);
  if (fb_ == nullptr) return op.Finish(FileStatus());
  int e = WithRetry(alias(), [&] { return engine::FlushFileblock(fb_); });
  if (e != 0) return op.Finish(op.Fail(e, 0, 0, FailedStep::kFlush));
  return op.Finish(FileStatus());
}

FileStatus FileObject::Close() {
  current_record_ = -1;
  last_key_number_ = 0;
  pending_error_ = 0;
  if (fb_ == nullptr) return FileStatus();
  FileOperationScope op(*this, FileOperation::kClose);
  int e = engine::CloseFileblock(fb_);
  fb_ = nullptr;
  if (index_damaged_) {
    index_damaged_ = false;
    // Rebuilt from the data file at the next open; the data file stays as it is.
    std::error_code ignored;
    std::filesystem::remove(engine::FileSetPathsFor(path_).index, ignored);
  }
  // A file set that an operation left half-changed stays marked changed (the engine then reports
  // 10010 here); the next open rebuilds it. That is the expected outcome, not a new failure.
  if (e == engine::kErrDirty) return FileStatus(e);
  if (e != 0) return op.Finish(op.Fail(e, 0, 0, FailedStep::kClose));
  return op.Finish(FileStatus());
}

void FileObject::Abandon(int error) {
  if (fb_ != nullptr) (void)engine::CloseFileblock(fb_);
  fb_ = nullptr;
  pending_error_ = error;
  current_record_ = -1;
  last_key_number_ = 0;
}

}  // namespace korvelant
