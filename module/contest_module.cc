/*
 * Starts and stops the program's storage-backed state in a fixed order. Start brings up the
 * storage engine, checks whether suite settings already exist, then opens the station profiles,
 * prefix files, contest file and evaluation file, and builds the contest definition from the
 * contest file's work buffer. Failing to open the storage or the profiles ends Start early. Any
 * other file that cannot be opened stays a null pointer. Shutdown undoes this once, guarded by
 * started_, and the destructor calls it.
 */
#include "module/contest_module.h"

#include "config/contest_definition_build.h"
#include "config/contest_record.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "suite/prefix_store.h"
#include "suite/settings_store.h"
#include "storage/coding.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/key_encoding.h"

namespace korvelant {

std::string PrefixFileWarning() {
  // The literal is split right after the \xE4 escape because a hex escape keeps consuming hex
  // digits, and the following "f" would otherwise become part of it.
  return "Achtung: Die Pr\xE4"
         "fixdatei konnte nicht gefunden werden bzw. ist leer. Ohne diese "
         "Datei kann das Programm nicht korrekt arbeiten! Sie wird beim ersten Start mit "
         "\"korvelant-cli import-prefixes\" aus den L\xE4nderdateien des Pakets hamradio-files "
         "angelegt.";
}

ContestModule::ContestModule(std::string data_directory) : dir_(std::move(data_directory)) {}

ContestModule::~ContestModule() {
  Shutdown();
}

StartOutcome ContestModule::Start() {
  // Storage engine.
  if (!StartStorage().ok()) {
    ShowInfo(LanguageText("Dateiverwaltung konnte nicht initialisiert werden",
                          "Error initializising file manager"));
    return StartOutcome::kStorageFailed;
  }
  started_ = true;
  // Looked at before anything inserts the suite's first settings record.
  bool had_settings = true;
  // When no locale was set, had_settings stays true, so a first start keeps the stored language.
  // This check must run before LoadSuiteSettings and SaveSuiteSettings, which may create the
  // settings record.
  if (!system_locale_.empty() && !SuiteSettingsExist(dir_, &had_settings).ok()) {
    had_settings = true;  // an unreadable file is no first start
  }
  // The station profile stored in the suite settings.
  int32_t stored = 0;
  // Only a positive stored profile number replaces the default of 0.
  if (ReadStoredStationProfile(dir_, &stored).ok() && stored > 0) station_profile_ = stored;
  // The station profiles: without them the program cannot run.
  if (!AcquireFile(dir_, ModuleFile::kProfiles, &profiles_).ok()) {
    profiles_ = nullptr;
    return StartOutcome::kNoProfiles;
  }
  // If the stored profile is not in the file, the first profile record is taken instead and its
  // number is read from offset 4 of the buffer. If the file has no record at all, the buffer is
  // cleared and station_profile_ keeps its value.
  if (!profiles_->ReadExact(1, NumberToKey(station_profile_)).ok()) {
    if (profiles_->ReadFirst(1).ok()) {
      station_profile_ = GetI32(profiles_->buffer() + 4);
    } else {
      profiles_->ClearBuffer();
    }
  }
  // Suite settings (their defaults stay when the files cannot be read).
  (void)LoadSuiteSettings(dir_, CurrentClock().Today());
  // On a first start, the language comes from the locale, is applied to the interface at once, and
  // is saved so that the next start finds existing settings.
  if (!had_settings) {
    WorkingSettings().language = LanguageOfLocale(system_locale_);
    SetInterfaceLanguage(WorkingSettings().language);
    (void)SaveSuiteSettings(dir_, CurrentClock().Today());
  }
  // Prefix files.
  if (AcquireFile(dir_, ModuleFile::kPrefixes, &prefixes_).ok()) {
    int64_t count = 0;
    // A count that cannot be taken is treated the same as a count of zero.
    prefix_file_empty_ = !prefixes_->CountRecords(&count).ok() || count == 0;
  } else {
    prefixes_ = nullptr;
    prefix_file_empty_ = true;
  }
  if (prefix_file_empty_) ShowInfo(PrefixFileWarning());
  // The program-wide prefix look-up (the DXCC number of a call) works on the same files.
  if (prefixes_) (void)InstallProgramPrefixData(dir_);
  // Missing exception files are not fatal: the pointers stay null and Start goes on.
  if (!AcquireFile(dir_, ModuleFile::kPrefixExceptions1, &prefix_exceptions1_).ok()) {
    prefix_exceptions1_ = nullptr;
  }
  if (!AcquireFile(dir_, ModuleFile::kPrefixExceptions2, &prefix_exceptions2_).ok()) {
    prefix_exceptions2_ = nullptr;
  }
  // Contests and their statistics.
  if (!AcquireFile(dir_, ModuleFile::kContests, &contests_).ok()) contests_ = nullptr;
  if (!AcquireFile(dir_, ModuleFile::kEvaluation, &evaluations_).ok()) evaluations_ = nullptr;
  // This runs even when the contest file could not be opened; the definition is then built for a
  // default contest of the edition.
  BuildDefinition();
  EndStorageStartup();  // from now on errors go to the trail of normal operation
  return StartOutcome::kRunning;
}

void ContestModule::BuildDefinition() {
  ContestRecord contest;
  if (contests_) {
    // If the work buffer does not parse, the default record is used.
    if (auto r = ContestRecord::FromBytes(contests_->work_buffer())) contest = *r;
  }
  // A record whose contest type is 0 is given the edition's code before the build.
  if (contest.Get(contest::kContestType) == 0) contest.Set(contest::kContestType, kEditionCode);
  CatalogueBuild build =
      BuildDefinitionForContest(contest, WorkingSettings().own_locator, CurrentClock().Today());
  definition_ = build.Definition;
  if (!build.Message.empty()) ShowInfo(build.Message);
  // The record, including any type set above, is written back into the work buffer only when the
  // build uses the evaluation record.
  if (contests_ && build.UsesEvaluationRecord) {
    (void)contest.CopyTo(contests_->work_buffer());
  }
}

std::string ContestModule::OwnCallLabel() const {
  const SuiteSettings& s = WorkingSettings();
  return s.own_call.empty() ? s.listener_id : s.own_call;
}

void ContestModule::Shutdown() {
  // started_ is set only after the storage starts, so Shutdown does nothing after a failed storage
  // start, a second call, or the destructor following an explicit Shutdown.
  if (!started_) return;
  started_ = false;
  SetInterfaceLanguage(kLanguageGerman);
  RemoveProgramPrefixData();
  // The data files are released and nulled first. Settings are saved after that and before the
  // profiles are released, and the storage is stopped last.
  for (FileObject** f :
       {&evaluations_, &contests_, &prefixes_, &prefix_exceptions2_, &prefix_exceptions1_}) {
    if (*f) (void)ReleaseFile(*f);
    *f = nullptr;
  }
  (void)SaveSuiteSettings(dir_, CurrentClock().Today());
  if (profiles_) (void)ReleaseFile(profiles_);
  profiles_ = nullptr;
  StopStorage();
}

}  // namespace korvelant
