// Acquiring and releasing the module's files: the one way windows and core classes get a file
// object for a file of the module file set (module_file_set.h).
//
//   FileObject* qso = nullptr;
//   if (!AcquireQsoLog(data_directory, contest_number, &qso).ok()) return ...;
//   ... qso->ClearBuffer(); fill qso->buffer(); qso->InsertCurrent(); ...
//   ReleaseFile(qso);
//
// Acquiring a file whose object is already open (found by its alias, the file-set name) only
// increases the object's use count and hands out the same object, so several windows share one
// work buffer. Otherwise the object is created with the file's definition (every key with its
// length and duplicates flag, the auto-numbered key, flushing after each write where the file
// wants it, create-if-missing, and the rebuild progress callback installed below) and its file
// set is opened: a missing set is created empty, one that was not closed cleanly or is stored
// with other keys is rebuilt first. On any failure nothing is left behind and *object is nullptr.
//
// Releasing decreases the use count; at zero the file set is closed and the object destroyed.
//
// Requires the storage system to be started (storage/fileobjects/storage_system.h).
#pragma once

#include <cstdint>
#include <string>

#include "storage/fileobjects/file_definition.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"
#include "storage/files/module_file_set.h"

namespace korvelant {

// `data_directory` is the directory of the file sets ("" = the working directory). For
// ModuleFile::kQsoLog use AcquireQsoLog (AcquireFile then takes contest number 0).
[[nodiscard]] FileStatus AcquireFile(const std::string& data_directory, ModuleFile file,
                                     FileObject** object);

// The QSO log of `contest_number` ("KVLK" + the number as four digits). A negative number names
// no QSO log and fails with 0x7005 (no file name).
[[nodiscard]] FileStatus AcquireQsoLog(const std::string& data_directory, int32_t contest_number,
                                       FileObject** object);

// Any definition of the module file set, e.g. from DefinitionByName.
[[nodiscard]] FileStatus AcquireDefinedFile(const std::string& data_directory,
                                            FileDefinition definition, FileObject** object);

// Decreases the use count of an object handed out by an Acquire call and closes and destroys it
// at zero; `object` must not be used afterwards. nullptr is allowed and does nothing. Returns the
// close status (a failed close leaves the file set marked changed; the next open rebuilds it).
FileStatus ReleaseFile(FileObject* object);

// The callback that rebuilds of files acquired from now on report their progress to (a window
// shows it; empty = none). Objects already open keep the callback they were created with.
void SetRebuildProgress(RebuildProgress progress);

}  // namespace korvelant
