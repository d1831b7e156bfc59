// The workload of the reliability tests and what they check afterwards.
//
// Workload: a QSO log ("KVLK0001", 27 keys, flushed after every write) that receives inserts,
// with an update every 10th operation and a delete every 15th, all through its file object as
// the logging window does it. Every QSO carries a tag in its QSO number field (offset 166) that
// is unique over the whole run; the rest of the record is derived from the tag, so a test can
// tell what an acknowledged QSO must look like without keeping it.
//
// Model: the QSOs that must be in the file set (tag -> 216 record bytes), kept by applying each
// operation that returned success.
//
// Counts: the full counts by default; KORVELANT_SHORT=1 (CI) selects the short form.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"
#include "storage/files/qso_layout.h"

namespace korvelant::reliability {

inline constexpr int32_t kContest = 1;
inline constexpr int kQsoBytes = static_cast<int>(qso::kRecordSize);
inline constexpr size_t kTagOffset = 166;

bool ShortForm();
// `full` with the full counts, `short_count` under KORVELANT_SHORT=1.
int64_t Count(int64_t full, int64_t short_count);

// A directory for one test's file sets: on tmpfs (/dev/shm) when there is one, so that the
// thousands of runs with fdatasync stay fast; KORVELANT_RELIABILITY_DIR overrides it.
class WorkDir {
 public:
  WorkDir();
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // A folder inside the directory, created if missing.
  std::string Folder(const std::string& name) const;

 private:
  std::string path_;
};

using Record = std::vector<uint8_t>;
using Model = std::map<int32_t, Record>;

// The QSO of `tag` (its record number field, offset 4, is 0 until the insert numbers it);
// `version` > 0 gives the changed forms an update writes.
Record QsoFor(int32_t tag, int version = 0);

enum class OpKind { kInsert, kUpdate, kDelete };
struct Op {
  OpKind kind;
  int32_t tag;      // inserted tag, or the tag updated / deleted
  int version = 0;  // for updates
};

// `inserts` inserts with updates and deletes mixed in, each aimed at a QSO that exists when all
// earlier operations succeeded. Tags start at `first_tag`.
std::vector<Op> PlanWorkload(int inserts, int32_t first_tag = 1, uint32_t seed = 7);

// Applies an operation through the file object. Returns its status; on success `model` is
// updated. An update or delete whose QSO cannot be found returns the read's error.
FileStatus Apply(FileObject* qso, const Op& op, Model* model);
// What `op` does to a model (when it succeeds).
void ApplyToModel(const Op& op, Model* model);

// Every live QSO of the open object by tag, read in the order of key 13 (the QSO number),
// checked against CountRecords. Returns nullopt (and adds a failure) when reading fails.
std::optional<Model> ReadAll(FileObject* qso);

// Files of the QSO log in `dir` as (extension -> bytes), and back.
std::map<std::string, std::string> SaveFileSet(const std::string& dir);
void RestoreFileSet(const std::string& dir, const std::map<std::string, std::string>& files);
void RemoveFileSet(const std::string& dir);

// Opens the QSO log in `dir` through its file object exactly as the program does (rebuilding
// it when it needs it), reads it, closes it and runs the structure check on it. Adds test
// failures for anything wrong; returns the QSOs (nullopt when it could not be opened).
struct ReopenResult {
  Model qsos;
  OpenOutcome outcome = OpenOutcome::kNotOpened;
  int64_t kept = 0;  // records kept by a rebuild
};
std::optional<ReopenResult> ReopenAndCheck(const std::string& dir, const std::string& context);

// Compares the QSOs found with the model: every model QSO present and byte for byte equal;
// `pending` (an operation that did not return success) may be complete or absent. Returns an
// empty string when that holds, else a description.
std::string CompareWithModel(const Model& found, const Model& model, const Op* pending);

}  // namespace korvelant::reliability
