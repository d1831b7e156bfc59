// korvelant-cli delete-contest CONTESTNO: deletes a contest as the contest list's delete button
// does, through the same DeleteContest: the question "Eintrag TITLE löschen?" (answered No, or Yes
// with --yes), then its QSO log, its evaluation record and its contest record.
//
// Output: "question TEXT -> yes|no", then "deleted CONTESTNO" or "kept".
// Exit status: 0 done (deleted or kept); 1 no such contest; 2 a storage error, reported as the
// line "error NNNNN"; 64 bad arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "base/code_page.h"
#include "base/dialogs.h"
#include "config/contest_record.h"
#include "module/contest_list.h"
#include "storage/coding.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/module_files.h"
#include "tools/cli_support.h"

namespace korvelant::cli {
namespace {

constexpr const char* kUsage =
    "  delete-contest CONTESTNO\n"
    "                       delete a contest with its QSO log and evaluation record, after the\n"
    "                       contest list's question (answered No, or Yes with --yes)";

// Both files of the contest list, released on every way out.
class ContestFiles {
 public:
  ~ContestFiles() {
    if (evaluations != nullptr) (void)ReleaseFile(evaluations);
    if (contests != nullptr) (void)ReleaseFile(contests);
  }
  FileObject* contests = nullptr;
  FileObject* evaluations = nullptr;
};

int DeleteContestCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage("delete-contest", kUsage, "takes one CONTESTNO");
  const auto number = ParseNumber(args[0], 1, 9999);
  if (!number) return Usage("delete-contest", kUsage, "CONTESTNO must be a number 1..9999");

  StorageSession storage;
  if (!storage.status().ok()) return StorageFailure(storage.status().error());
  ContestFiles files;
  if (FileStatus s = AcquireFile("", ModuleFile::kContests, &files.contests); !s.ok()) {
    return StorageFailure(s.error());
  }
  if (FileStatus s = AcquireFile("", ModuleFile::kEvaluation, &files.evaluations); !s.ok()) {
    return StorageFailure(s.error());
  }
  FileStatus found =
      files.contests->ReadExact(kContestKeyNumber, NumberToKey(static_cast<int32_t>(*number)));
  if (found.not_found()) {
    std::fprintf(Err(), "korvelant-cli delete-contest: there is no contest %d\n",
                 static_cast<int>(*number));
    return kExitFaults;
  }
  if (!found.ok()) return StorageFailure(found.error());

  const auto contest = ContestRecord::FromBytes(files.contests->work_buffer().first(kContestRecordSize));
  const std::string question = DeleteContestQuestion(contest->Get(contest::kContestTitle));
  const bool yes = AskYesNo(question, "Sicherheitsabfrage");
  PrintLine("question " + question + (yes ? " -> yes" : " -> no"));
  std::fflush(Out());
  if (!yes) {
    PrintLine("kept");
    return kExitOk;
  }
  if (FileStatus s = DeleteContest("", *files.contests, *files.evaluations); !s.ok()) {
    return StorageFailure(s.error());
  }
  PrintLine("deleted " + std::to_string(*number));
  return kExitOk;
}

CliRegistration delete_contest_reg({"delete-contest", kUsage, DeleteContestCommand});

}  // namespace
}  // namespace korvelant::cli
