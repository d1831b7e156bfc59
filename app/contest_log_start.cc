// Opening the logging window from the contest list: the contest and evaluation records go to the
// window and its stored totals come back.
#include <QApplication>

#include "app/contest_config.h"
#include "app/side_windows.h"
#include "base/clock.h"
#include "base/date_time.h"
#include "base/dialogs.h"
#include "config/contest_definition_build.h"
#include "logging/ui/contest_log_std.h"
#include "logging/ui/prefix_choice_dialog.h"
#include "module/contest_list.h"
#include "module/contest_note.h"
#include "storage/files/module_files.h"
#include "suite/settings_store.h"

namespace korvelant {

// The program-wide local-time offset (config/contest_config_storage.h).
int32_t ProgramLocalTimeOffset();

namespace {

// F6 of the logging window: the note editor for the contest's note file with a first line for
// `call`. The window's geometry goes into `record` (the logging window's copy, which is stored
// when it closes) and at once into the stored contest record, so that a crash does not lose it.
void OpenNoteFor(ContestModule& module, int32_t recno, const std::string& call,
                 ContestRecord& record, QWidget* parent) {
  constexpr char kTimePicture[] = "hh:mm";
  NoteRequest request;
  request.file_name = module.data_directory() + NoteFileName(record.Get(contest::kContestTitle));
  request.header_line =
      NoteHeaderLine(DateText(CurrentClock().Today(), kDefaultDatePicture),
                     TimeText(CurrentClock().UtcNow().seconds, kTimePicture), call);
  request.caret_column = NoteCaretColumn(kDefaultDatePicture, kTimePicture);
  request.geometry =
      NoteGeometry{record.Get(contest::kNoteTop), record.Get(contest::kNoteLeft),
                   record.Get(contest::kNoteWidth), record.Get(contest::kNoteHeight)};
  if (!OpenContestNote(request, parent)) return;
  const NoteGeometry& g = request.geometry;
  auto store = [&g](ContestRecord& r) {
    r.Set(contest::kNoteTop, g.top);
    r.Set(contest::kNoteLeft, g.left);
    r.Set(contest::kNoteWidth, g.width);
    r.Set(contest::kNoteHeight, g.height);
  };
  store(record);
  FileObject* contests = module.contests();
  if (!contests || !contests->ReadRecordNumber(recno).ok()) return;
  auto stored = ContestRecord::FromBytes(contests->work_buffer());
  if (!stored) return;
  store(*stored);
  // Storage failures went to the error trail and the user; the window's copy still has it.
  if (stored->CopyTo(contests->work_buffer()) && contests->UpdateCurrent().ok()) {
    (void)contests->Flush();
  }
}

}  // namespace

bool ShowContestLog(ContestModule& module, int32_t contest_number, QWidget* parent) {
  FileObject* contests = module.contests();
  FileObject* evaluations = module.evaluations();
  if (!contests || !evaluations) return false;
  const int32_t recno = contests->current_record();
  auto contest = ContestRecord::FromBytes(contests->work_buffer());
  if (recno <= 0 || !contest || contest->Get(contest::kContestNumber) != contest_number)
    return false;
  if (!EnsureEvaluationRecord(*evaluations, contest_number).ok()) return false;
  const int32_t evaluation_recno = evaluations->current_record();
  auto evaluation =
      EvaluationRecord::FromBytes(evaluations->work_buffer().first(kEvaluationRecordLength));
  if (!evaluation) return false;

  const SuiteSettings& settings = WorkingSettings();
  CatalogueBuild build =
      BuildDefinitionForContest(*contest, settings.own_locator, CurrentClock().Today());
  if (!build.Message.empty()) ShowInfo(build.Message);
  SessionServices services;
  services.data_directory = module.data_directory();
  services.own_locator = settings.own_locator;
  services.local_time_offset_hours = ProgramLocalTimeOffset();
  services.beep = [] { QApplication::beep(); };
  // A call or prefix of several DXCC entities is asked for over the logging window.
  QtPrefixChooser prefix_chooser(parent);
  services.prefix_chooser = &prefix_chooser;
  TContestLogStd window(build.Definition, *contest, *evaluation, services, settings.own_call,
                        parent);
  prefix_chooser.set_parent(&window);
  window.OnContestNote = [&](const std::string& call, ContestRecord& record) {
    OpenNoteFor(module, recno, call, record, &window);
  };
  if (!window.OpenContestLog().ok()) return false;
  window.setWindowState(window.windowState() | Qt::WindowMaximized);
  window.exec();

  // The totals of the closed window go into the stored records.
  if (contests->ReadRecordNumber(recno).ok() && window.contest().CopyTo(contests->work_buffer())) {
    (void)contests->UpdateCurrent();
  }
  if (evaluation_recno > 0 && evaluations->ReadRecordNumber(evaluation_recno).ok() &&
      window.evaluation().CopyTo(evaluations->work_buffer())) {
    (void)evaluations->UpdateCurrent();
  }
  return true;
}

}  // namespace korvelant
