// Starting and stopping the storage system: the engine with its page buffers, room for the file
// objects, and the trail file in use.
//
// Start-up calls StartStorage once, then opens its first files, then EndStorageStartup. While
// the storage system starts, failures are trailed to "QV.ERR", afterwards to "IFD.ERR".
#pragma once

#include "storage/fileobjects/file_status.h"

namespace korvelant::engine {
class OsFileSystem;
}

namespace korvelant {

// Page buffers requested from the engine, and the most file objects that may exist at once.
inline constexpr int kStoragePageBuffers = 160;
inline constexpr int kMaxFileObjects = 32;
// The engine version the file-object layer was written for.
inline constexpr char kRequiredEngineVersion[] = "05.53";

// Starts the engine with 160 page buffers and checks its version. On failure the user sees
// "Error initializising file manager" (German: "Dateiverwaltung konnte nicht initialisiert
// werden") and the engine's error is returned. Sets the trail file to "QV.ERR". `fs` is the file
// layer of every file set (nullptr: the POSIX layer; tests pass a fault-injecting one).
FileStatus StartStorage(engine::OsFileSystem* fs = nullptr);

// The start-up has opened its files: from now on the trail file is "IFD.ERR".
void EndStorageStartup();

// Closes every file object and stops the engine (end of the program).
void StopStorage();

// Step 4 of the fatal error handling: closes every file object (leaving half-changed file sets
// marked changed on disk), makes every object refuse further work with `error` until it is
// closed, and stops the engine.
void StopStorageAfterFatalError(int error);

// True between StartStorage and StopStorage.
bool StorageStarted();

}  // namespace korvelant
