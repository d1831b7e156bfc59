// Opening the contest configuration dialog from the contest list on the current contest record.
#pragma once

#include <QWidget>

#include "module/contest_module.h"

namespace korvelant {

// How the configuration dialog is opened from the list.
enum class ConfigMode { kNew, kChange, kChangeOnly };

// Runs the dialog modally on the contest in the contest file's work buffer (for kNew: the new
// record the list prepared; otherwise the current record) and its evaluation record. Returns
// true when it was closed with "Contest starten". Afterwards the contest file's current record is
// the saved contest (when one was saved) and the program-wide local-time offset is the one the
// dialog settled.
bool ShowContestConfig(ContestModule& module, ConfigMode mode, QWidget* parent = nullptr);

// Opens the logging window maximised and modally for the contest in the contest file's work
// buffer (it must be the contest numbered `contest_number`) and returns when it has closed. The
// totals the window stored on closing are written into the contest record and its evaluation
// record. False when the contest could not be opened.
bool ShowContestLog(ContestModule& module, int32_t contest_number, QWidget* parent = nullptr);

}  // namespace korvelant
