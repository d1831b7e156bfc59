// The station profiles of the suite (KVPRO): one variable-length record per station the operator
// works from (home, portable, club station ...). The module only selects the current profile at
// start-up and keeps it in the file object's work buffer; the record's layout (the fields it
// reads itself, sections and length) is in storage/files/station_layout.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

struct StationProfile {
  int32_t number = 0;  // 0: no profile (the file is empty)
  std::string name;
};

StationProfile ReadStationProfile(std::span<const uint8_t> record);

// Start-up's choice of the current profile in `profiles` (an acquired KVPRO object): the profile
// with number `wanted` (key 1); when there is none, the first profile by key 1; when the file is
// empty, none, and the work buffer is cleared. The chosen record stays in the work buffer.
// Errors other than "not found" are returned as they are.
[[nodiscard]] FileStatus SelectStationProfile(FileObject* profiles, int32_t wanted,
                                              StationProfile* current);

}  // namespace korvelant
