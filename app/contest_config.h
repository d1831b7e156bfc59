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

}  // namespace korvelant
