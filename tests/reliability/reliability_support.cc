/*
 * Holds the machinery the reliability tests share: a scratch directory, QSO records derived from a
 * tag, a planned workload, applying that workload through a file object while keeping a model,
 * snapshots of the log's files, and the reopen-and-compare check. A test plans operations with
 * PlanWorkload and applies them with Apply, which changes the Model only on success. After a fault
 * or kill the test calls ReopenAndCheck, which reads everything by key 13 through ReadAll and runs
 * the on-disk structure check. It then calls CompareWithModel to decide whether anything
 * acknowledged is missing. Records are compared byte for byte, except bytes 4 to 7, which hold the
 * record number the insert assigns.
 */
#include "reliability/reliability_support.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "storage/coding.h"
#include "storage/fileobjects/fixture.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_layout.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::reliability {

namespace fs = std::filesystem;

// Any non-empty value other than "0" selects the short form; "false", for example, counts as set.
bool ShortForm() {
  const char* s = std::getenv("KORVELANT_SHORT");
  return s != nullptr && *s != '\0' && std::string(s) != "0";
}

int64_t Count(int64_t full, int64_t short_count) {
  return ShortForm() ? short_count : full;
}

std::string WorkDir::Folder(const std::string& name) const {
  std::string dir = File(name);
  fs::create_directories(dir);
  return dir;
}

// The base is chosen in this order: the environment variable, then /dev/shm if it is writable,
// then the system temp directory. mkdtemp replaces XXXXXX with a unique suffix.
WorkDir::WorkDir() {
  std::string base;
  if (const char* env = std::getenv("KORVELANT_RELIABILITY_DIR")) {
    base = env;
  } else if (access("/dev/shm", W_OK) == 0) {
    base = "/dev/shm";
  } else {
    base = fs::temp_directory_path().string();
  }
  std::string pattern = base + "/kvrel.XXXXXX";
  path_ = mkdtemp(pattern.data());
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
WorkDir::~WorkDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

// Every field is derived from h, a wrapping unsigned hash of tag and version, so the same
// arguments always give the same bytes. For tag 1 and version 0, h = 2654435761; h % 3 = 1 picks
// 'L' and h % 10 = 1, so the call begins "DL1", and h % 7 = 5 adds no "/P".
Record QsoFor(int32_t tag, int version) {
  Record r(kQsoBytes, 0);
  uint32_t h = static_cast<uint32_t>(tag) * 2654435761u + static_cast<uint32_t>(version) * 40503u;
  auto letter = [&](int shift) { return static_cast<char>('A' + (h >> shift) % 26); };
  std::string call =
      std::string("D") + "LKO"[h % 3] + std::to_string(h % 10) + letter(3) + letter(8) + letter(13);
  if (h % 7 == 0) call += "/P";
  const std::span<uint8_t> q(r);
  qso::kCall.Write(q, call);
  qso::kLocator.Write(q, std::string("JO") + std::to_string(10 + h % 90) + letter(5) + letter(9));
  // The date moves on by one every 50 tags: tag 120 gives 155002.
  qso::kQsoDate.Write(q, 155000 + static_cast<int32_t>(tag / 50));
  qso::kQsoTime.Write(
      q, static_cast<int32_t>((static_cast<uint32_t>(tag) * 37u + version * 11u) % 86400));
  qso::kMode.Write(q, (h & 1) ? "CW" : "SSB");
  // The prefix fields are cut from the call, so they agree with it.
  qso::kPrefixEdit.Write(q, call.substr(0, 3));
  qso::kMultiPrefix.Write(q, call.substr(0, 2));
  qso::kMarkFlag.Write(q, static_cast<uint8_t>(h % 5 == 0));
  qso::kRegionCode.Write(q, std::string(1, letter(17)) + letter(21));
  qso::kDokHead.Write(q, std::string(1, letter(2)) + std::to_string(h % 50));
  qso::kBand.Write(q, static_cast<char>('a' + h % 8));
  qso::kBandSeqA.Write(q, tag);
  qso::kCall2.Write(q, std::to_string(h % 1000));
  qso::kNewMultiMark1.Write(q, (h % 11 == 0) ? "NEU" : "");
  qso::kBandSeqB.Write(q, tag * 3);
  // The tag itself goes into the QSO number, which Apply looks up by key 13 through
  // NumberToKey(op.tag).
  qso::kQsoNo.Write(q, tag);
  qso::kForeignQsl1.Write(q, static_cast<uint8_t>(h % 13 == 0 ? 'Q' : 0));
  qso::kForeignQsl2.Write(q, static_cast<uint8_t>(h % 17 == 0 ? 'R' : 0));
  qso::kDokTail.Write(q, "");
  qso::kModeSeq.Write(q, static_cast<uint16_t>(tag % 60000));
  return r;
}

// n is the 1-based position of the next operation. Positions divisible by 10 are updates and other
// multiples of 15 are deletes (30 is an update, because the check for 10 comes first); every other
// position is an insert. Only inserts count towards `inserts`, so with inserts = 6 the plan is
// positions 1 to 6, all of them inserts.
std::vector<Op> PlanWorkload(int inserts, int32_t first_tag, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Op> ops;
  std::vector<int32_t> live;
  std::map<int32_t, int> versions;
  int32_t tag = first_tag;
  for (int i = 0; i < inserts;) {
    size_t n = ops.size() + 1;
    if (n % 10 == 0 && !live.empty()) {
      int32_t t = live[random() % live.size()];
      // Versions count per tag, so repeated updates of one QSO write versions 1, 2 and so on.
      ops.push_back({OpKind::kUpdate, t, ++versions[t]});
    } else if (n % 15 == 0 && !live.empty()) {
      size_t at = random() % live.size();
      ops.push_back({OpKind::kDelete, live[at]});
      // A deleted tag leaves live, so no later operation aims at it; tags only grow, so none is
      // reused.
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      ops.push_back({OpKind::kInsert, tag});
      live.push_back(tag++);
      ++i;
    }
  }
  return ops;
}

// Unlike Apply, an insert here keeps bytes 4 to 7 at 0, which is why CompareWithModel ignores them
// for a pending insert. An update copies them from the record already in the model, and keeps 0
// when the tag is absent.
void ApplyToModel(const Op& op, Model* model) {
  switch (op.kind) {
    case OpKind::kInsert:
      (*model)[op.tag] = QsoFor(op.tag);
      break;
    case OpKind::kUpdate: {
      Record r = QsoFor(op.tag, op.version);
      auto it = model->find(op.tag);
      if (it != model->end())
        std::copy(it->second.begin() + 4, it->second.begin() + 8, r.begin() + 4);
      (*model)[op.tag] = r;
      break;
    }
    case OpKind::kDelete:
      model->erase(op.tag);
      break;
  }
}

FileStatus Apply(FileObject* qso, const Op& op, Model* model) {
  if (op.kind == OpKind::kInsert) {
    qso->ClearBuffer();
    Record r = QsoFor(op.tag);
    std::copy(r.begin(), r.end(), qso->buffer());
    FileStatus s = qso->InsertCurrent();
    // The model stores the image after InsertCurrent, not r, so it holds the record number the
    // insert assigned.
    if (s.ok()) (*model)[op.tag] = Record(qso->image().begin(), qso->image().end());
    return s;
  }
  // An update or delete first finds the QSO by key 13; a failed read returns its error with the
  // model untouched.
  FileStatus s = qso->ReadExact(kQsoKeyQsoNumber, NumberToKey(op.tag));
  if (!s.ok()) return s;
  if (op.kind == OpKind::kDelete) {
    s = qso->DeleteCurrent();
    if (s.ok()) model->erase(op.tag);
    return s;
  }
  Record r = QsoFor(op.tag, op.version);
  // The record number stays what the insert gave it.
  std::copy(qso->image().begin() + 4, qso->image().begin() + 8, r.begin() + 4);
  std::copy(r.begin(), r.end(), qso->buffer());
  s = qso->UpdateCurrent();
  // r already carries the preserved record number, so the model entry matches what UpdateCurrent
  // wrote.
  if (s.ok()) (*model)[op.tag] = r;
  return s;
}

std::optional<Model> ReadAll(FileObject* qso) {
  Model found;
  int64_t count = 0;
  // The count is both a bound on the read loop and a cross-check at the end.
  FileStatus s = qso->CountRecords(&count);
  EXPECT_TRUE(s.ok()) << "CountRecords: " << s.error();
  if (!s.ok()) return std::nullopt;
  for (s = qso->ReadFirst(kQsoKeyQsoNumber); s.ok(); s = qso->ReadNext(kQsoKeyQsoNumber)) {
    Record r(qso->image().begin(), qso->image().end());
    int32_t tag = GetI32(r.data() + kTagOffset);
    // Seeing a tag twice means the index leads to one QSO twice, or two records share a tag.
    if (!found.emplace(tag, std::move(r)).second) {
      ADD_FAILURE() << "QSO " << tag << " twice";
      return std::nullopt;
    }
    // Reading stops once more QSOs than CountRecords reported have been found; s is still ok then,
    // and the EXPECT_EQ below reports the mismatch.
    if (static_cast<int64_t>(found.size()) > count) break;
  }
  // kErrEndOfIndex is the normal end of the loop; any other error fails.
  if (s.error() != kErrEndOfIndex && !s.ok()) {
    ADD_FAILURE() << "reading by QSO number: " << s.error();
    return std::nullopt;
  }
  EXPECT_EQ(static_cast<int64_t>(found.size()), count) << "index 13 and CountRecords differ";
  return found;
}

// Only .DAT and .IX are saved, and a file that does not exist is left out of the map.
std::map<std::string, std::string> SaveFileSet(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const char* ext : {".DAT", ".IX"}) {
    std::string path = dir + "/" + QsoLogFileName(kContest) + ext;
    if (fs::exists(path)) files[ext] = ReadWholeFile(path);
  }
  return files;
}

void RemoveFileSet(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // rfind(prefix, 0) == 0 tests whether the name starts with the log's name, so every file of
    // the set is removed, not just .DAT and .IX.
    if (entry.path().filename().string().rfind(QsoLogFileName(kContest), 0) == 0) {
      fs::remove(entry.path(), ec);
    }
  }
}

void RestoreFileSet(const std::string& dir, const std::map<std::string, std::string>& files) {
  // Removing first means a file missing from the snapshot is also missing after the restore.
  RemoveFileSet(dir);
  for (const auto& [ext, bytes] : files) {
    WriteWholeFile(dir + "/" + QsoLogFileName(kContest) + ext, bytes);
  }
}

std::optional<ReopenResult> ReopenAndCheck(const std::string& dir, const std::string& context) {
  FileObject* qso = nullptr;
  FileStatus s = AcquireQsoLog(dir, kContest, &qso);
  if (!s.ok()) {
    ADD_FAILURE() << context << ": reopening failed with " << s.error();
    return std::nullopt;
  }
  ReopenResult result;
  // The open outcome and the count of kept records are read before ReleaseFile.
  result.outcome = qso->last_open_outcome();
  result.kept = qso->last_rebuild().records_kept;
  std::optional<Model> found = ReadAll(qso);
  FileStatus released = ReleaseFile(qso);
  EXPECT_TRUE(released.ok()) << context << ": closing failed with " << released.error();
  if (!found) {
    ADD_FAILURE() << context << ": reading failed";
    return std::nullopt;
  }
  // The structure check runs on the files on disk after the object has been released.
  std::vector<std::string> faults = CheckOnDisk(dir + "/" + QsoLogFileName(kContest));
  if (!faults.empty()) {
    ADD_FAILURE() << context << ": check found " << faults.size()
                  << " faults, first: " << faults[0];
    return std::nullopt;
  }
  result.qsos = std::move(*found);
  return result;
}

std::string CompareWithModel(const Model& found, const Model& model, const Op* pending) {
  std::ostringstream out;
  // with_pending is the model as if the pending op had succeeded, the second state that is
  // accepted.
  Model with_pending = model;
  if (pending != nullptr) ApplyToModel(*pending, &with_pending);
  auto same = [](const Record& a, const Record& b, bool ignore_number) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (ignore_number && i >= 4 && i < 8) continue;
      if (a[i] != b[i]) return false;
    }
    return true;
  };
  // A missing model QSO is accepted only for a pending delete of that tag; a changed one only when
  // it equals the pending update's result.
  for (const auto& [tag, record] : model) {
    auto it = found.find(tag);
    bool pending_delete =
        pending != nullptr && pending->kind == OpKind::kDelete && pending->tag == tag;
    bool pending_update =
        pending != nullptr && pending->kind == OpKind::kUpdate && pending->tag == tag;
    if (it == found.end()) {
      if (!pending_delete) out << "QSO " << tag << " lost; ";
      continue;
    }
    if (same(it->second, record, false)) continue;
    // The pending update is compared in full, because ApplyToModel kept the record number already
    // in the model.
    if (pending_update && same(it->second, with_pending.at(tag), false)) continue;
    out << "QSO " << tag << " changed; ";
  }
  // A QSO the model does not hold may appear only if it is the pending insert's tag.
  for (const auto& [tag, record] : found) {
    if (model.count(tag) != 0) continue;
    bool pending_insert =
        pending != nullptr && pending->kind == OpKind::kInsert && pending->tag == tag;
    // The interrupted insert may be there; its number is whatever the insert gave it.
    if (pending_insert && same(record, with_pending.at(tag), true)) continue;
    out << "QSO " << tag << " appeared; ";
  }
  return out.str();
}

}  // namespace korvelant::reliability
