// The program's start-up and shutdown without pixels: storage, suite settings, station profile,
// prefix files, contest file and statistics file, and the contest definition of the edition.
// The contest list window runs Start when it is created and Shutdown when it is destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/contest_catalogue.h"  // kEditionCode
#include "catalogue/contest_definition.h"
#include "storage/fileobjects/file_object.h"

namespace korvelant {

inline constexpr char kApplicationTitle[] = "Korvelant KW Nordsee";
inline constexpr char kHelpFileName[] = "korvelantcont.hlp";
inline constexpr char kCompiledHelpFile[] = "korvelantcont.chm";
inline constexpr char kWindowCaption[] =
    "Tavrix Korvelant KW Nordsee Version 2008-1.0  Kurzwellenaktivit\xE4tstag Nordsee";
inline constexpr int kContestListHelpContext = 310110018;

enum class StartOutcome {
  kRunning,        // the contest list can be shown
  kStorageFailed,  // the message has been shown; the process ends with exit code 1
  kNoProfiles,     // the station profile file could not be opened: the program ends quietly
};

class ContestModule {
 public:
  explicit ContestModule(std::string data_directory);
  ~ContestModule();

  // The system's locale name ("de_DE.UTF-8"; the window program passes Qt's system locale). A
  // first start, one that finds no suite settings, takes the interface language from it and
  // stores it with the new settings, so that a German user does not meet English messages under
  // the German captions. Without it a first start keeps the language of the empty settings
  // record (English). Set before Start.
  void SetSystemLocale(std::string locale_name) { system_locale_ = std::move(locale_name); }

  // Start-up steps from the storage engine to the contest definition. Messages (the storage
  // failure, the empty prefix file) go to the installed dialogs.
  StartOutcome Start();
  // Shutdown in its order: language German, statistics and contest file, prefix files, suite
  // settings saved, profiles, storage stopped. Safe to call twice.
  void Shutdown();

  const std::string& data_directory() const { return dir_; }
  int32_t station_profile() const { return station_profile_; }
  // The own call of the suite settings, or the listener identifier when there is none.
  std::string OwnCallLabel() const;
  bool prefix_file_empty() const { return prefix_file_empty_; }

  FileObject* contests() { return contests_; }
  FileObject* evaluations() { return evaluations_; }
  FileObject* profiles() { return profiles_; }

  // The contest definition of the current contest record (rebuilt when its class changes).
  ContestDefinition& definition() { return definition_; }
  // Builds the definition for the contest in the contest file's work buffer (or for a new
  // contest of the edition when the buffer is empty) and shows the build's message, if any.
  void BuildDefinition();

 private:
  std::string dir_;
  bool started_ = false;
  std::string system_locale_;
  int32_t station_profile_ = 0;
  bool prefix_file_empty_ = false;
  FileObject* profiles_ = nullptr;
  FileObject* prefixes_ = nullptr;
  FileObject* prefix_exceptions1_ = nullptr;
  FileObject* prefix_exceptions2_ = nullptr;
  FileObject* contests_ = nullptr;
  FileObject* evaluations_ = nullptr;
  ContestDefinition definition_;
};

// The warning of an empty or missing prefix file.
std::string PrefixFileWarning();

}  // namespace korvelant
