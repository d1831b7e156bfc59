// Loading and saving the suite settings (KVSETUP, KVSETUP2; layout in settings_record.h), the
// process-wide working settings, and the own-station data with their placeholders.
//
// The suite settings are one of the few things the module keeps process-wide: start-up loads
// them into WorkingSettings(), every window reads them from there, shutdown saves them.
//
// All functions take the data directory ("" = the working directory) and need the storage system
// started. Each acquires the file it needs and releases it again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "suite/settings_record.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

// The working settings of the process; built-in defaults until LoadSuiteSettings ran.
SuiteSettings& WorkingSettings();

// Reads KVSETUP and KVSETUP2 into `settings` (the process-wide ones by default) and sets the
// interface language from them. KVSETUP: the first record by key 1; when the file has none, a
// record of zero bytes is inserted (the suite's first start; it gets the identifying number 1).
// KVSETUP2: its first record, when there is one. A file that cannot be read leaves the values
// it would have given at their built-in defaults and its error is returned; the other file is
// read all the same. `today` is today's day number (for the time offset choice).
[[nodiscard]] FileStatus LoadSuiteSettings(const std::string& data_directory, int32_t today,
                                           SuiteSettings* settings = nullptr);

// Whether KVSETUP holds a record, i.e. the suite has run in this data directory before. Looks
// without inserting anything; a file that cannot be read answers its error and `exists` false.
[[nodiscard]] FileStatus SuiteSettingsExist(const std::string& data_directory, bool* exists);

// Writes `settings` (the process-wide ones by default) back. Unless `only_second_file`: reads the
// KVSETUP record (inserting a zero record when there is none), writes the working values into
// their offsets, today's day number at 3416, and updates it. Then KVSETUP2 the same way with the
// six texts. Nothing else of either record changes.
[[nodiscard]] FileStatus SaveSuiteSettings(const std::string& data_directory, int32_t today,
                                           bool only_second_file = false,
                                           const SuiteSettings* settings = nullptr);

// The station profile number stored in KVSETUP (offset 786), as start-up reads it before it
// opens the station profiles: 0 when there is none or it is not above 0. Inserts the zero record
// when the file has no record.
[[nodiscard]] FileStatus ReadStoredStationProfile(const std::string& data_directory,
                                                  int32_t* number);

struct OwnStationTextResult {
  std::string text;
  bool found = false;
};

// The text of an own-station placeholder ("__EigDOK__" ...; see settings_record.h), cut to
// `max_length` characters (a negative maximum counts as 0). "__EigCALL__" is answered from the
// working settings without reading the file; the others read the first KVSETUP record (a read
// that fails gives the empty text, still found). A text that is no placeholder of the table gives
// the empty text, not found.
OwnStationTextResult OwnStationText(std::string_view placeholder, int max_length,
                                    const std::string& data_directory = "");

// The own-station data and the language as the settings dialog shows and stores them.
struct OwnStationSettings {
  OwnStationData station;
  int language = 1;
};

// Reads them from the first KVSETUP record (inserting the zero record when there is none).
[[nodiscard]] FileStatus ReadOwnStationSettings(const std::string& data_directory,
                                                OwnStationSettings* out);

// Writes them into the KVSETUP record, the own locator also into the working locator (1776) and
// the language flag as a flag (0 or 255); every other byte of the record stays. The working
// settings take the new own call, name, locator and language.
[[nodiscard]] FileStatus WriteOwnStationSettings(const std::string& data_directory,
                                                 const OwnStationSettings& settings);

}  // namespace korvelant
