#include "storage/files/file_acquisition.h"

#include <utility>

namespace korvelant {

namespace {

RebuildProgress& ProgressCallback() {
  static RebuildProgress progress;
  return progress;
}

}  // namespace

void SetRebuildProgress(RebuildProgress progress) {
  ProgressCallback() = std::move(progress);
}

FileStatus AcquireDefinedFile(const std::string& data_directory, FileDefinition definition,
                              FileObject** object) {
  *object = nullptr;
  // An object that is already open keeps its definition; only a new one takes the callback.
  if (!FindFileObject(definition.name)) definition.progress = ProgressCallback();
  return AcquireFileObject(definition, data_directory, object);
}

FileStatus AcquireFile(const std::string& data_directory, ModuleFile file, FileObject** object) {
  return AcquireDefinedFile(data_directory, DefinitionOf(file), object);
}

FileStatus AcquireQsoLog(const std::string& data_directory, int32_t contest_number,
                         FileObject** object) {
  // The file name is formed from the number at every call.
  return AcquireDefinedFile(data_directory, DefinitionOf(ModuleFile::kQsoLog, contest_number),
                            object);
}

FileStatus ReleaseFile(FileObject* object) {
  if (object == nullptr) return FileStatus::Ok();
  return ReleaseFileObject(object);
}

}  // namespace korvelant
