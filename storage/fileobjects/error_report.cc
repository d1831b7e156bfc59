#include "storage/fileobjects/error_report.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "base/clock.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"
#include "storage/fileobjects/storage_system.h"

namespace korvelant {
namespace {

// Texts are Windows-1252: \xF6 is o-umlaut, \xFC u-umlaut.
struct CauseLines {
  int error;
  const char* german[4];
  const char* english[4];
};

const CauseLines kCauses[] = {
    {91,
     {"M\xF6gliche Fehlerursache: zu wenig Filehandle",
      "M\xF6gliche Fehlerbehebung: Erh\xF6hen Sie den Wert", "in der Datei CONFIG.SYS auf 100.",
      ""},
     {"Possible error cause: not enough filehandle", "Possible error correction:Increase FILES in ",
      "the file CONFIG.SYS to 100.", ""}},
    {10140,
     {"M\xF6gl.Ursachen: Programmpfad zu lang (>50) o.Schreibschutz auf Datei "
      "o.and.Korvelant-Progr.aktiv.",
      "M\xF6gl.Behebung: Progr.in Ordner \"Programme\" install. o.Schreibschutz auf Dateien des "
      "Programms entfernen o.and.Korvelant-Progr.beenden!",
      "", ""},
     {"Possible error cause: QELNO always activ.", "Possible error correction: Cancel QELNO", "",
      ""}},
    {10075,
     {"M\xF6gliche Fehlerursache: Zu wenig Plattenspeicher.",
      "M\xF6gliche Fehlerbehebung: Erh\xF6hen Sie den freien", "Festplattenspeicher.", ""},
     {"Possible error cause: Not enough disk space.",
      "Possible error correction: Increase free space", "on hard disk.", ""}},
    {10070,
     {"M\xF6gliche Fehlerursache: Indexdatei defekt.",
      "M\xF6gliche Fehlerbehebung: Tritt dieser Fehler nach",
      "Neustart wieder auf: Informieren Sie die Hotline.", ""},
     {"Possible error cause: incorrect index file.",
      "Possible error correction: Restart the program.", "If error continues: Inform the hotline.",
      ""}},
    {10465,
     {"M\xF6gliche Fehlerursache: Reorg. fehlgeschlagen.",
      "M\xF6gliche Fehlerbehebung: Tritt gleicher Fehler",
      "nach Neustart wieder auf: Benennen Sie .SAV-", "Dateien in .DAT-Dateien um."},
     {"Possible error cause: Reorganisation failure.",
      "Possible error correction: Restart the program.", "If error continues: Rename .SAV-files",
      "to .DAT-files."}},
};

std::string& TrailName() {
  static std::string name = "IFDErr.Dmp";
  return name;
}
std::string& TrailDirectory() {
  static std::string directory;
  return directory;
}
std::function<void()>& TerminationHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<void(int)>& ProgramEnd() {
  static std::function<void(int)> end;
  return end;
}
int& FatalCount() {
  static int count = 0;
  return count;
}

// The index file of a file set path: the name without an extension it may carry (the part after
// the last "." when it holds no "/"), the part after ";" when there is one, then ".IX".
std::string IndexFileOf(const std::string& path) {
  std::string base = path;
  size_t semicolon = base.find(';');
  if (semicolon != std::string::npos) {
    size_t slash = base.rfind('/', semicolon);
    std::string dir = slash == std::string::npos ? "" : base.substr(0, slash + 1);
    std::string after = base.substr(semicolon + 1);
    base = after.find('/') == std::string::npos ? dir + after : after;
  }
  size_t dot = base.rfind('.');
  if (dot != std::string::npos && base.find('/', dot) == std::string::npos) base.resize(dot);
  return base + ".IX";
}

}  // namespace

std::string RetryPromptText(std::string_view alias, int prompt_type) {
  std::string chosen;
  switch (prompt_type) {
    case kPromptLocked:
      chosen = LanguageText(" Record oder Datei gelockt. Noch einmal versuchen? ",
                            " Record or file locked. Retry ? ");
      break;
    case kPromptPathNotFound:
      chosen = LanguageText(" undefinierter Fehler. Noch einmal versuchen? ",
                            " undefined Error. Retry ? ");
      break;
    default:
      return "";
  }
  std::string question(alias.substr(0, kMaxAliasLength));
  question += ": ";
  question += chosen;
  return question;
}

bool AskRetry(std::string_view alias, int prompt_type) {
  if (prompt_type == kPromptRebuild || prompt_type == kPromptCreate) return true;
  std::string question = RetryPromptText(alias, prompt_type);
  if (question.empty()) return false;
  return AskYesNo(question);
}

std::string FatalErrorMessage(int error) {
  bool german = IsGermanInterface();
  std::string lines[6];
  if (error == kErrNoDataAccess) {
    lines[0] = german ? "Datenbankzugriff verweigert!" : "No data access!";
  } else {
    char number[16];
    std::snprintf(number, sizeof number, "%8d", DisplayedErrorNumber(error));
    lines[0] = std::string(german ? "Fehlercode: " : "errorcode: ") + number;
  }
  lines[1] = german ? "Das Programm wird abgebrochen. " : "The program will be cancled. ";
  int cause_error = error == kErrNoDataAccess2 ? kErrNoDataAccess : error;
  for (const auto& cause : kCauses) {
    if (cause.error != cause_error) continue;
    for (int i = 0; i < 4; ++i) lines[2 + i] = german ? cause.german[i] : cause.english[i];
  }
  std::string message = lines[0];
  for (int i = 1; i < 6; ++i) message += '\r' + lines[i];
  return message;
}

std::string StartupFailureMessage() {
  return LanguageText("Dateiverwaltung konnte nicht initialisiert werden",
                      "Error initializising file manager");
}

void SetTrailFileName(std::string name) {
  TrailName() = std::move(name);
}
const std::string& TrailFileName() {
  return TrailName();
}
void SetTrailDirectory(std::string directory) {
  TrailDirectory() = std::move(directory);
}

std::string TrailFilePath() {
  const std::string& dir = TrailDirectory();
  if (dir.empty()) return TrailName();
  return dir.back() == '/' ? dir + TrailName() : dir + "/" + TrailName();
}

bool AppendErrorTrail(const ErrorTrail& trail) {
  DayTime now = CurrentClock().LocalNow();
  // Day numbers count from 1 January 1600; <chrono> does the calendar.
  using namespace std::chrono;
  constexpr sys_days kDayZero = sys_days{year{1600} / January / 1};
  year_month_day ymd{kDayZero + days{now.day}};
  std::string text =
      trail.FileText(static_cast<int>(static_cast<unsigned>(ymd.day())),
                     static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(ymd.year()), now.seconds / 3600, now.seconds / 60 % 60);
  std::FILE* f = std::fopen(TrailFilePath().c_str(), "ab");
  if (f == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

void SetTerminationHook(std::function<void()> hook) {
  TerminationHook() = std::move(hook);
}
void SetProgramEnd(std::function<void(int)> end) {
  ProgramEnd() = std::move(end);
}
int FatalErrorCount() {
  return FatalCount();
}

void HandleFatalError(const ErrorTrail& trail) {
  ++FatalCount();
  // 1. The trail file; a failure to write it must not stop the rest.
  (void)AppendErrorTrail(trail);
  const TrailEntry* worst = trail.WorstEntry();
  int error = worst != nullptr ? worst->error : 0;
  // 2. The message.
  if (worst != nullptr && worst->error_class > 2) ShowInfo(FatalErrorMessage(error));
  // 3. A short read (a page or header that could not be read whole, or a damaged page) means
  // the index is not to be trusted: without it the next open rebuilds the index from the data
  // file. A damaged free chain is treated alike: otherwise every later start would meet it
  // again at the first insert, while the rebuild makes a data file without a free chain.
  std::string index_to_delete;
  if (worst != nullptr && (error == kErrShortRead || error == kErrFreeChainDamaged) &&
      worst->file != nullptr) {
    index_to_delete = IndexFileOf(worst->file_path);
  }
  // 4. Hook, files, engine. The index is deleted after the files are closed, so that closing
  // cannot write it again.
  if (TerminationHook()) TerminationHook()();
  StopStorageAfterFatalError(error);
  if (!index_to_delete.empty()) std::remove(index_to_delete.c_str());
  if (ProgramEnd()) {
    ProgramEnd()(error);
  } else {
    std::exit(EXIT_FAILURE);
  }
}

}  // namespace korvelant
