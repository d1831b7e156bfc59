/*
 * Runs the contest configuration dialog on the contest file's work buffer. It checks both files,
 * loads the evaluation record for an existing contest, and binds the record, the definition and a
 * file-backed storage into a form. The dialog then runs modally with rules, help and output
 * callbacks. Afterwards it writes back the local-time offset and reads the saved record, so the
 * contest file's current record is that contest.
 */
#include "app/contest_config.h"

#include "app/contest_brow.h"
#include "module/contest_list.h"
#include "app/side_windows.h"
#include "config/contest_config_storage.h"
#include "config/ui/eing_contest_std.h"
#include "output/ui/output_menu.h"
#include "suite/settings_store.h"

namespace korvelant {

bool ShowContestConfig(ContestModule& module, ConfigMode mode, QWidget* parent) {
  FileObject* contests = module.contests();
  FileObject* evaluations = module.evaluations();
  if (!contests || !evaluations) return false;
  const std::string& dir = module.data_directory();
  bool existing = mode != ConfigMode::kNew;

  auto contest = ContestRecord::FromBytes(contests->work_buffer());
  if (!contest) return false;
  // A new contest starts with record number -1; an existing one needs a current record above zero.
  int32_t recno = existing ? contests->current_record() : -1;
  if (existing && recno <= 0) return false;
  EvaluationRecord evaluation;
  if (existing) {
    if (!EnsureEvaluationRecord(*evaluations, contest->Get(contest::kContestNumber)).ok())
      return false;
    auto stored = EvaluationRecord::FromBytes(evaluations->work_buffer());
    if (!stored) return false;
    evaluation = *stored;
  }
  // A new contest takes the edition code as its type.
  char type = existing ? contest->Get(contest::kContestType) : kEditionCode;

  FileContestConfigStorage storage(*contests, *evaluations, dir, recno);
  ContestConfigForm form(*contest, evaluation, module.definition(), storage, dir);
  form.Open(existing, type, mode == ConfigMode::kChangeOnly, ReadConfigStation(dir),
            ProgramLocalTimeOffset(), WorkingSettings().own_locator);
  TEingContestStd dialog(form, parent);
  dialog.OnRules = [&dialog, type] { ShowContestRules(type, &dialog); };
  dialog.OnHelp = [&dir] { HelpRequest(1, dir); };
  dialog.ExtraOutputs = ExtraExportEntries();
  // The output menu runs on the contest the dialog has just saved.
  dialog.OnOutput = [&dialog, &dir, &contest](const OutputMenuItem& entry) {
    QtOutputWindows windows(&dialog);
    windows.show_file = [&dialog](const std::string& path) { ShowTextFile(path, &dialog); };
    (void)RunOutputMenuEntry(entry, dir, contest->Get(contest::kContestNumber), windows);
  };
  int result = dialog.exec();

  // The offset is taken from the form only when the form ended on an existing contest.
  if (form.is_existing()) SetProgramLocalTimeOffset(form.local_time_offset());
  // The list goes back to the contest the dialog worked on.
  if (storage.contest_record_number() > 0) {
    (void)contests->ReadRecordNumber(storage.contest_record_number());
  }
  // Only a close with the start button counts as true; any other dialog result gives false.
  return result == TEingContestStd::kStarted;
}

}  // namespace korvelant
