// The whole set of files the module knows: its own files and the suite's files it opens, each
// with its definition, found by kind or by file-set name.
//
//   kind                 file set          definition in
//   kSetup               KVSETUP           module_files.h
//   kSetup2              KVSETUP2          module_files.h
//   kContests            KVKK              module_files.h
//   kEvaluation          KVKZ              module_files.h
//   kQsoLog              KVLK + number     qso_log_file.h
//   kQsoScratch          KVLKTEMP          module_files.h
//   kProfiles            KVPRO             suite_files.h
//   kPrefixes            KVPREFIX          prefix_files.h
//   kPrefixExceptions1   KVPREFEE          prefix_files.h
//   kPrefixExceptions2   KVPREFES          prefix_files.h
//   kCallBook            KVCBUCH           suite_files.h
//   kCallList            KVCALL            suite_files.h
//   kQslRoutes           KVQSLVIA          suite_files.h
//   kCallNotes           KVCNOTE           suite_files.h
//   kLogNotes            KVLNOTE           suite_files.h
//
// Every definition is create-if-missing: a file set that does not exist is created empty on
// opening, and one that was not closed cleanly or is stored with other keys is rebuilt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/fileobjects/file_definition.h"

namespace korvelant {

enum class ModuleFile {
  kSetup,
  kSetup2,
  kContests,
  kEvaluation,
  kQsoLog,
  kQsoScratch,
  kProfiles,
  kPrefixes,
  kPrefixExceptions1,
  kPrefixExceptions2,
  kCallBook,
  kCallList,
  kQslRoutes,
  kCallNotes,
  kLogNotes,
};

// Every kind, in the order of the table above.
const std::vector<ModuleFile>& AllModuleFiles();

// The definition of a file. `contest_number` selects the QSO log and is ignored for the other
// kinds; a negative contest number gives a definition with an empty name, which no file object
// accepts.
FileDefinition DefinitionOf(ModuleFile file, int32_t contest_number = 0);

// A file set name as it stands in the data directory, without extension: a fixed name of the
// table or "KVLK" followed by a contest number of at least four digits exactly as QsoLogFileName
// writes it ("KVLK0007", not "KVLK007"). Letters are compared without case; the result carries
// the name as the module writes it. Any other name gives nothing.
std::optional<FileDefinition> DefinitionByName(std::string_view name);

// The contest number of a QSO log's file-set name ("KVLK0012" -> 12); nothing for other names.
std::optional<int32_t> ContestNumberOfQsoLog(std::string_view name);

}  // namespace korvelant
