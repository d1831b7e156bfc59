/*
 * Starts the engine and switches the trail file from "QV.ERR" to "IFD.ERR" once start-up ends;
 * both stop paths deal with the file objects first and then stop the engine only if it is running.
 */
#include "storage/fileobjects/storage_system.h"

#include "base/dialogs.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_operation.h"

namespace korvelant {

FileStatus StartStorage(engine::OsFileSystem* fs) {
  SetTrailFileName("QV.ERR");
  int e = engine::EngineStart(kStoragePageBuffers, fs);
  if (e != 0) {
    ShowInfo(StartupFailureMessage());
    return FileStatus(e);
  }
  return FileStatus();
}

void EndStorageStartup() {
  SetTrailFileName("IFD.ERR");
}

void StopStorage() {
  CloseAllFileObjects();
  if (engine::EngineStarted()) (void)engine::EngineStop();
}

void StopStorageAfterFatalError(int error) {
  // An error of 0 is replaced, so the objects always refuse with a non-zero error.
  AbandonAllFileObjects(error != 0 ? error : kErrTrailOverflow);
  if (engine::EngineStarted()) (void)engine::EngineStop();
}

bool StorageStarted() {
  return engine::EngineStarted();
}

}  // namespace korvelant
