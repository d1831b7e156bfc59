/*
 * Before a file set is opened, repairs what interrupted work left among its files, one step at a
 * time through the engine's file system. Steps keeps the first error; once it is set, every later
 * step does nothing, and Exists and Size return false and 0. PrepareFileSet therefore runs its
 * whole sequence straight through and returns that first error.
 */
#include "storage/fileobjects/file_set_preparation.h"

#include <memory>

#include "storage/engine/engine.h"
#include "storage/engine/os_file.h"
#include "storage/fileobjects/rebuild.h"

namespace korvelant {
namespace {

using engine::OsFileSystem;
using engine::OsStatus;

struct Steps {
  OsFileSystem* fs;
  int error = 0;

  bool Exists(const std::string& path) {
    if (error != 0) return false;
    bool exists = false;
    OsStatus s = fs->Exists(path, exists);
    if (!s.ok()) error = s.error;
    return exists;
  }
  void Delete(const std::string& path) {
    if (error != 0) return;
    OsStatus s = fs->Delete(path);
    if (!s.ok()) error = s.error;
  }
  void Rename(const std::string& from, const std::string& to) {
    if (error != 0) return;
    OsStatus s = fs->Rename(from, to);
    if (!s.ok()) error = s.error;
  }
  void SyncDirectory(const std::string& path) {
    if (error != 0) return;
    OsStatus s = fs->SyncDirectoryOf(path);
    if (!s.ok()) error = s.error;
  }
  // Opens the file read-only only to learn its size, and closes it whether or not reading the size
  // succeeded.
  uint64_t Size(const std::string& path) {
    if (error != 0) return 0;
    std::unique_ptr<engine::OsFile> file;
    OsStatus s = fs->Open(path, engine::OsOpenMode::kExistingReadOnly, file);
    uint64_t size = 0;
    if (s.ok()) s = file->Size(size);
    if (file) (void)file->Close();
    if (!s.ok()) error = s.error;
    return size;
  }
};

}  // namespace

int PrepareFileSet(const std::string& path) {
  Steps st{engine::EngineFileSystem()};
  if (st.fs == nullptr) return engine::kErrNotStarted;
  engine::FileSetPaths paths = engine::FileSetPathsFor(path);
  std::string alt = paths.data.substr(0, paths.data.size() - 3) + "ALT";

  bool data = st.Exists(paths.data);
  // When Size fails it returns 0 but has set the error, so the Delete and SyncDirectory below do
  // nothing.
  if (data && st.Size(paths.data) == 0) {
    st.Delete(paths.data);
    st.SyncDirectory(paths.data);
    data = false;
  }
  if (!data && st.Exists(paths.saved)) {
    if (st.Exists(paths.index)) st.Delete(paths.index);
    st.SyncDirectory(paths.data);
    st.Rename(paths.saved, paths.data);
    st.SyncDirectory(paths.data);
  }
  if (st.Exists(alt)) {
    if (st.Exists(paths.index)) st.Delete(paths.index);
    st.SyncDirectory(paths.data);
    st.Rename(alt, paths.data);
    st.SyncDirectory(paths.data);
  }
  std::string working = RebuildWorkingName(path);
  engine::FileSetPaths work = engine::FileSetPathsFor(working);
  // The engine erases the working set as a whole, and its result becomes the error only if no
  // earlier step failed.
  if (st.Exists(work.data) || st.Exists(work.index)) {
    if (st.error == 0) st.error = engine::EraseFileblock(working);
  }
  return st.error;
}

}  // namespace korvelant
