// The output menu of the configuration dialog ("Drucken / E-Log") as far as the outputs go: the
// kind each entry runs, the two further exports offered for every contest, and running an entry
// on the stored contest.
//
// This header names kinds by their menu captions only, so that it can be used next to the
// configuration dialog's own menu entries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "output/ui/output_windows.h"

namespace korvelant {

// The captions of the exports offered after the menu's separator for every contest
// ("Cabrillo-3.0-Datei", "ADIF-3-Datei").
std::vector<std::string> ExtraExportCaptions();

// True when `caption` is an entry the output menu can run.
bool IsOutputMenuCaption(std::string_view caption);

// Runs the menu entry `caption` for contest `contest_number` of `data_directory` (read from the
// stored files, which the configuration dialog has just saved). False when the caption names no
// output or the contest cannot be read (the storage layer has reported why); true otherwise,
// also when the user cancelled a dialog.
bool RunOutputMenuEntry(std::string_view caption, const std::string& data_directory,
                        int32_t contest_number, OutputWindows& windows);

}  // namespace korvelant
