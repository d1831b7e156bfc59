/*
 * Maps each kind of module file to its definition, and a file-set name back to a definition. Names
 * are matched on an ASCII upper-cased copy. The fixed names are found by building each definition
 * in turn. QSO logs are recognised separately by parsing and re-spelling the contest number.
 */
#include "storage/files/module_file_set.h"

#include <cctype>
#include <limits>

#include "storage/files/module_files.h"
#include "storage/files/prefix_files.h"
#include "storage/files/qso_log_file.h"
#include "storage/files/suite_files.h"

namespace korvelant {

namespace {

// Only ASCII a-z are changed, independent of locale, so bytes outside that range pass through
// untouched.
std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace

const std::vector<ModuleFile>& AllModuleFiles() {
  // The function-local static is built once on first use and then shared by every caller.
  static const std::vector<ModuleFile> all = {ModuleFile::kSetup,
                                              ModuleFile::kSetup2,
                                              ModuleFile::kContests,
                                              ModuleFile::kEvaluation,
                                              ModuleFile::kQsoLog,
                                              ModuleFile::kQsoScratch,
                                              ModuleFile::kProfiles,
                                              ModuleFile::kPrefixes,
                                              ModuleFile::kPrefixExceptions1,
                                              ModuleFile::kPrefixExceptions2,
                                              ModuleFile::kCallBook,
                                              ModuleFile::kCallList,
                                              ModuleFile::kQslRoutes,
                                              ModuleFile::kCallNotes,
                                              ModuleFile::kLogNotes};
  return all;
}

FileDefinition DefinitionOf(ModuleFile file, int32_t contest_number) {
  // Every enumerator has a case; the empty definition after the switch is reached only for a value
  // outside the enumerators.
  switch (file) {
    case ModuleFile::kSetup:
      return SetupFileDefinition();
    case ModuleFile::kSetup2:
      return Setup2FileDefinition();
    case ModuleFile::kContests:
      return ContestFileDefinition();
    case ModuleFile::kEvaluation:
      return EvaluationFileDefinition();
    case ModuleFile::kQsoLog:
      return QsoLogDefinition(contest_number);
    case ModuleFile::kQsoScratch:
      return QsoScratchFileDefinition();
    case ModuleFile::kProfiles:
      return ProfileFileDefinition();
    case ModuleFile::kPrefixes:
      return PrefixFileDefinition();
    case ModuleFile::kPrefixExceptions1:
      return PrefixExceptionFileDefinition(kPrefixExceptionFileName1);
    case ModuleFile::kPrefixExceptions2:
      return PrefixExceptionFileDefinition(kPrefixExceptionFileName2);
    case ModuleFile::kCallBook:
      return CallBookFileDefinition();
    case ModuleFile::kCallList:
      return CallListFileDefinition();
    case ModuleFile::kQslRoutes:
      return QslRouteFileDefinition();
    case ModuleFile::kCallNotes:
      return CallNoteFileDefinition();
    case ModuleFile::kLogNotes:
      return LogNoteFileDefinition();
  }
  return {};
}

std::optional<int32_t> ContestNumberOfQsoLog(std::string_view name) {
  const std::string upper = AsciiUpper(name);
  const std::string_view prefix = kQsoLogFilePrefix;
  // A name equal to the prefix alone has no digits and is rejected here.
  if (upper.size() <= prefix.size() || upper.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  const std::string digits = upper.substr(prefix.size());
  // At most ten digits keeps the int64 accumulator far from overflow (9999999999 fits), so the
  // int32 range test below sees the true value.
  if (digits.size() > 10) return std::nullopt;
  int64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number > std::numeric_limits<int32_t>::max()) return std::nullopt;
  // Only the one spelling the module writes names a QSO log: "KVLK007" or "KVLK00012" is some
  // other file.
  if (QsoLogFileName(static_cast<int32_t>(number)) != upper) return std::nullopt;
  return static_cast<int32_t>(number);
}

std::optional<FileDefinition> DefinitionByName(std::string_view name) {
  const std::string upper = AsciiUpper(name);
  for (ModuleFile file : AllModuleFiles()) {
    // A QSO log's name depends on its contest number, so it cannot be matched by building one
    // definition; it is handled after the loop.
    if (file == ModuleFile::kQsoLog) continue;
    // Each definition is built in full just to read its name; the first whose name equals the
    // upper-cased input is returned.
    FileDefinition d = DefinitionOf(file);
    if (d.name == upper) return d;
  }
  if (auto contest = ContestNumberOfQsoLog(upper)) return QsoLogDefinition(*contest);
  return std::nullopt;
}

}  // namespace korvelant
