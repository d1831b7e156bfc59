/*
 * Loads and saves the suite settings through the first record of KVSETUP and KVSETUP2, and answers
 * the own-station questions from that same KVSETUP record. Every function builds a FirstRecord on
 * the stack, which acquires the file, reads the record by key 1 into the work buffer (inserting an
 * empty record when asked) and releases the file when the scope ends. Readers decode the record
 * image into a SuiteSettings or OwnStationData, and writers fill the work buffer in place and call
 * Update before the FirstRecord goes. The process-wide WorkingSettings object is the default
 * source and target, and saving the own station brings it up to date too.
 */
#include "suite/settings_store.h"

#include <algorithm>

#include "base/language.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/module_files.h"
#include "storage/files/settings_layout.h"

namespace korvelant {
namespace {

// An acquired settings file whose work buffer holds its first record by key 1. Releases the file
// when it goes.
class FirstRecord {
 public:
  // Each step runs only if the one before succeeded, and status_ keeps the outcome of the last
  // step tried. Callers check status() before they touch file() or record().
  FirstRecord(const std::string& data_directory, ModuleFile file, bool insert_when_empty) {
    status_ = AcquireFile(data_directory, file, &file_);
    if (!status_.ok()) return;
    status_ = file_->ReadFirst(1);
    // Only a not-found read creates the record. Any other read error stays in status_ as it is.
    if (status_.not_found() && insert_when_empty) {
      // The suite's first start: a record of zero bytes, numbered 1 by the auto-number.
      file_->ClearBuffer();
      status_ = file_->InsertCurrent();
    }
  }
  // The status of the release is discarded, so a failing release is never reported to the caller.
  ~FirstRecord() { (void)ReleaseFile(file_); }
  FirstRecord(const FirstRecord&) = delete;
  FirstRecord& operator=(const FirstRecord&) = delete;

  // The status of acquiring and reading (or inserting).
  const FileStatus& status() const { return status_; }
  FileObject* file() { return file_; }
  // Callers use this view inside the scope of the FirstRecord, before the destructor releases the
  // file.
  std::span<const uint8_t> record() const { return file_->image(); }

  // Writes the work buffer back; the release then closes the file (flushing it).
  FileStatus Update() { return file_->UpdateCurrent(); }

 private:
  FileObject* file_ = nullptr;
  FileStatus status_;
};

// The fields of OwnStationText: everything in the table but the own call is read from the file.
constexpr std::string_view kOwnCallPlaceholder = "__EigCALL__";

}  // namespace

// A function-local static is built with the built-in defaults on the first call and then shared by
// every caller.
SuiteSettings& WorkingSettings() {
  static SuiteSettings settings;
  return settings;
}

FileStatus LoadSuiteSettings(const std::string& data_directory, int32_t today,
                             SuiteSettings* settings) {
  // A null pointer makes the process-wide object the target.
  SuiteSettings& s = settings ? *settings : WorkingSettings();
  FileStatus result;
  {
    // The inner braces release KVSETUP before KVSETUP2 is acquired.
    FirstRecord setup(data_directory, ModuleFile::kSetup, true);
    if (setup.status().ok()) {
      ReadSetupRecord(setup.record(), today, &s);
    } else {
      result = setup.status();
    }
  }
  {
    FirstRecord setup2(data_directory, ModuleFile::kSetup2, false);
    if (setup2.status().ok()) {
      ReadSetup2Record(setup2.record(), &s);
    } else if (!setup2.status().not_found() && result.ok()) {
      result = setup2.status();
    }
  }
  // This runs whatever the statuses were, so after a failed read the language comes from what the
  // settings already held.
  SetInterfaceLanguage(s.language);
  return result;
}

FileStatus SuiteSettingsExist(const std::string& data_directory, bool* exists) {
  *exists = false;
  // The file is opened without inserting, so asking never creates the record. Not found counts as
  // success with exists false.
  FirstRecord setup(data_directory, ModuleFile::kSetup, false);
  if (setup.status().not_found()) return FileStatus();
  *exists = setup.status().ok();
  return setup.status();
}

FileStatus SaveSuiteSettings(const std::string& data_directory, int32_t today,
                             bool only_second_file, const SuiteSettings* settings) {
  const SuiteSettings& s = settings ? *settings : WorkingSettings();
  // KVSETUP is written first, and a failure there returns before KVSETUP2 is touched.
  if (!only_second_file) {
    FirstRecord setup(data_directory, ModuleFile::kSetup, true);
    if (!setup.status().ok()) return setup.status();
    // The values go into the buffer that was just read from the file, so the bytes outside the
    // setting fields keep their stored values.
    WriteSetupRecord(s, today, setup.file()->work_buffer());
    FileStatus updated = setup.Update();
    if (!updated.ok()) return updated;
  }
  FirstRecord setup2(data_directory, ModuleFile::kSetup2, true);
  if (!setup2.status().ok()) return setup2.status();
  WriteSetup2Record(s, setup2.file()->work_buffer());
  return setup2.Update();
}

FileStatus ReadStoredStationProfile(const std::string& data_directory, int32_t* number) {
  *number = 0;
  FirstRecord setup(data_directory, ModuleFile::kSetup, true);
  if (!setup.status().ok()) return setup.status();
  // A fresh default object with day 0 serves only to decode the profile number. The working
  // settings are left as they are.
  SuiteSettings s;
  ReadSetupRecord(setup.record(), 0, &s);
  *number = s.station_profile;
  return FileStatus();
}

OwnStationTextResult OwnStationText(std::string_view placeholder, int max_length,
                                    const std::string& data_directory) {
  OwnStationTextResult result;
  const auto& table = OwnStationPlaceholders();
  // An unknown placeholder returns before any file is opened.
  if (std::find(table.begin(), table.end(), placeholder) == table.end()) return result;
  result.found = true;
  if (placeholder == kOwnCallPlaceholder) {
    result.text = WorkingSettings().own_call;
  } else {
    FirstRecord setup(data_directory, ModuleFile::kSetup, false);
    // The table lookup above is what guarantees that OwnStationField gives a value here.
    if (setup.status().ok()) result.text = *OwnStationField(setup.record(), placeholder);
  }
  // For example, max_length 3 on "I01X" keeps "I01", and a negative maximum becomes 0, which
  // empties the text.
  result.text.resize(std::min<size_t>(result.text.size(), std::max(max_length, 0)));
  return result;
}

FileStatus ReadOwnStationSettings(const std::string& data_directory, OwnStationSettings* out) {
  FirstRecord setup(data_directory, ModuleFile::kSetup, true);
  if (!setup.status().ok()) return setup.status();
  out->station = ReadOwnStation(setup.record());
  SuiteSettings s;
  // The language is decoded by ReadSetupRecord into a throwaway default object.
  ReadSetupRecord(setup.record(), 0, &s);
  out->language = s.language;
  return FileStatus();
}

FileStatus WriteOwnStationSettings(const std::string& data_directory,
                                   const OwnStationSettings& settings) {
  FirstRecord setup(data_directory, ModuleFile::kSetup, true);
  if (!setup.status().ok()) return setup.status();
  std::span<uint8_t> record = setup.file()->work_buffer();
  WriteOwnStation(settings.station, record);
  // The working locator is the one distances are computed from: it follows the own locator.
  const std::string& loc = settings.station.locator;
  // This writes into the same buffer after WriteOwnStation, so the working locator at its own
  // offset takes the same text as the own locator.
  settings::kOwnLocator.Write(record, loc);
  // Any language of 1 or more is stored as the flag set.
  settings::kLanguage.Write(record, settings.language >= 1);
  FileStatus s = setup.Update();
  if (!s.ok()) return s;
  // The working settings change only after the update succeeded, so a failed write leaves them
  // untouched.
  SuiteSettings& working = WorkingSettings();
  // The texts are cut to 14, 50 and 6 characters. For example, a 16-character call keeps its first
  // 14 characters.
  working.own_call = settings.station.call.substr(0, 14);
  working.own_name = settings.station.name.substr(0, 50);
  working.own_locator = loc.substr(0, 6);
  working.language = settings.language >= 1 ? 1 : 0;
  SetInterfaceLanguage(working.language);
  return FileStatus();
}

}  // namespace korvelant
