// The process-wide list of file objects, found by alias.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_operation.h"
#include "storage/fileobjects/storage_system.h"

namespace korvelant {
namespace {

// A function-local static, built on first use; it owns every object through unique_ptr, so erasing
// an entry destroys that object.
std::vector<std::unique_ptr<FileObject>>& Objects() {
  static std::vector<std::unique_ptr<FileObject>> objects;
  return objects;
}

// Checks a definition before an object is made from it.
int CheckDefinition(const FileDefinition& d, const std::string& path) {
  // A missing or too long name and a too long path all give the same error; the path is the joined
  // one, so a long data directory can reject a short alias.
  if (d.name.empty() || d.name.size() > kMaxAliasLength || path.size() > kMaxPathLength) {
    return kErrMissingName;
  }
  if (d.KeyCount() > kMaxKeys) return kErrTooManyKeys;
  if (d.record_length < 21) return kErrRecordLengthTooSmall;
  for (const auto& k : d.keys) {
    if (k.length == 0) return kErrKeyLengthZero;
    // Zero is caught first with its own error; a negative length is reported as too long.
    if (k.length < 0 || k.length > kMaxKeyLength) return kErrKeyTooLong;
  }
  if (d.KeyCount() > 0 && !d.build_key) return kErrMissingKeyTable;
  // A variable-length buffer needs at least record_length - 6 bytes (record length 100: 94 or
  // more); a fixed-length buffer must hold the whole record.
  if (d.variable_length && d.BufferSize() < d.record_length - 6) {
    return kErrVariableSectionTooSmall;
  }
  if (!d.variable_length && d.BufferSize() < d.record_length) return kErrRecordLengthTooSmall;
  if (d.auto_number_key != 0) {
    if (d.auto_number_key < 0) return kErrKeyNotDefined;
    if (d.auto_number_key > d.KeyCount()) return kErrKeyNumberTooHigh;
    // The 4-byte auto-numbered field must start after the active mark and end inside the record:
    // with record length 50 the offset can be at most 46.
    if (d.auto_number_offset < kActiveMarkSize || d.auto_number_offset + 4 > d.record_length) {
      return kErrRecordLengthTooSmall;
    }
  }
  return 0;
}

// "" gives the bare name; "data" and "data/" both give "data/NAME", with no doubled slash.
std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// Makes the object inside an operation that is already running (use count still 0).
FileStatus CreateInside(const FileDefinition& definition, const std::string& data_directory,
                        FileOperationScope* op, std::unique_ptr<FileObject>* created) {
  // Checks run in this order, duplicate alias, object limit, then the definition; each failure is
  // recorded through `op` with its own step.
  if (FindFileObject(definition.name) != nullptr)
    return op->Fail(kErrDuplicateAlias, 0, 0, FailedStep::kAliasTaken);
  if (Objects().size() >= static_cast<size_t>(kMaxFileObjects)) {
    return op->Fail(kErrTooManyFiles, 0, 0, FailedStep::kTooManyObjects);
  }
  std::string path = JoinPath(data_directory, definition.name);
  if (int e = CheckDefinition(definition, path))
    return op->Fail(e, 0, 0, FailedStep::kDefinitionRejected);
  // A failed allocation of the object and its buffers becomes an out-of-memory status instead of
  // an exception.
  try {
    *created = std::make_unique<FileObject>(definition, path);
  } catch (const std::bad_alloc&) {
    return op->Fail(kErrNoMemoryWork, 0, 0, FailedStep::kNoMemory);
  }
  return FileStatus();
}

// Removes the entry by pointer identity, which destroys the object; a pointer not in the list
// changes nothing.
void Destroy(FileObject* object) {
  auto& list = Objects();
  list.erase(
      std::remove_if(list.begin(), list.end(),
                     [&](const std::unique_ptr<FileObject>& o) { return o.get() == object; }),
      list.end());
}

}  // namespace

// Works byte by byte and keeps the length; bytes other than a..z and the three umlauts stay as
// they are.
std::string AliasUpper(std::string_view alias) {
  std::string out(alias);
  for (char& c : out) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') {
      c = static_cast<char>(u - 'a' + 'A');
    } else if (u == 129) {
      c = static_cast<char>(154);
    } else if (u == 132) {
      c = static_cast<char>(142);
    } else if (u == 148) {
      c = static_cast<char>(153);
    }
  }
  return out;
}

// Linear search that upper-cases both sides on every call and returns the first match.
FileObject* FindFileObject(std::string_view alias) {
  std::string wanted = AliasUpper(alias);
  for (const auto& o : Objects()) {
    if (AliasUpper(o->alias()) == wanted) return o.get();
  }
  return nullptr;
}

FileStatus CreateFileObject(const FileDefinition& definition, const std::string& data_directory,
                            FileObject** object) {
  // The trail needs an object to start with; a definition-only object stands in for the one
  // being made, so that the trail file shows its path.
  FileDefinition name_only;
  name_only.name = definition.name;
  FileObject stand_in(name_only, JoinPath(data_directory, definition.name));
  FileOperationScope op(stand_in, FileOperation::kCreateObject);
  *object = nullptr;
  std::unique_ptr<FileObject> created;
  FileStatus s = CreateInside(definition, data_directory, &op, &created);
  if (!s.ok()) return op.Finish(s);
  // The object enters the list only after every check passed, so a failed creation leaves the list
  // as it was.
  created->use_count_ = 1;
  *object = created.get();
  Objects().push_back(std::move(created));
  return op.Finish(FileStatus());
}

FileStatus AcquireFileObject(const FileDefinition& definition, const std::string& data_directory,
                             FileObject** object) {
  *object = nullptr;
  // An existing alias is shared without comparing the definition or the data directory, and no
  // open is attempted.
  if (FileObject* existing = FindFileObject(definition.name)) {
    ++existing->use_count_;
    *object = existing;
    return FileStatus();
  }
  FileObject* created = nullptr;
  FileStatus s = CreateFileObject(definition, data_directory, &created);
  if (!s.ok()) return s;
  s = created->Open();
  if (!s.ok()) {
    // The just-created object is taken out of the list again, so a failed open leaves nothing
    // behind.
    Destroy(created);
    return s;
  }
  *object = created;
  return FileStatus();
}

FileStatus ReleaseFileObject(FileObject* object) {
  if (object == nullptr) return FileStatus();
  // The object survives while other users hold it; the close status is returned even when it
  // failed, and the object is destroyed either way.
  if (--object->use_count_ > 0) return FileStatus();
  FileStatus s = object->Close();
  Destroy(object);
  return s;
}

void CloseAllFileObjects() {
  // Close failures are ignored; clearing the list destroys every object.
  for (const auto& o : Objects()) (void)o->Close();
  Objects().clear();
}

void AbandonAllFileObjects(int error) {
  // The objects stay in the list; each refuses later operations with `error` until it is closed.
  for (const auto& o : Objects()) o->Abandon(error);
}

}  // namespace korvelant
