// The bytes a file output writes for a stored contest, read as the output menu reads it. Kept in
// its own file because the configuration dialog's menu entries and the output kinds' menu codes
// share one name and cannot meet in one file.
#pragma once

#include <cstdint>
#include <string>

namespace korvelant::testing {

// The CSV file of contest `contest_number` of `data_directory`, dated by the current clock.
std::string StoredCsvBytes(const std::string& data_directory, int32_t contest_number);

}  // namespace korvelant::testing
