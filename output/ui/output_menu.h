// The output menu of the configuration dialog ("Drucken / E-Log") as far as the outputs go: the
// two further exports offered for every contest, and running an entry on the stored contest.
//
// An entry runs the output its code names (OutputMenuItem::output), never what its caption
// reads: captions are translated for the menu and change with the contest ("STF-Datei" while it
// is not recommended).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/contest_config_form.h"
#include "output/ui/output_windows.h"

namespace korvelant {

// The entries the menu adds after its separator for every contest: "Cabrillo-3.0-Datei" and
// "ADIF-3-Datei", enabled.
std::vector<OutputMenuItem> ExtraExportEntries();

// Runs the menu entry `entry` for contest `contest_number` of `data_directory` (read from the
// stored files, which the configuration dialog has just saved). False when the entry is disabled,
// its code names no output or the contest cannot be read (the storage layer has reported why);
// true otherwise, also when the user cancelled a dialog.
bool RunOutputMenuEntry(const OutputMenuItem& entry, const std::string& data_directory,
                        int32_t contest_number, OutputWindows& windows);

}  // namespace korvelant
