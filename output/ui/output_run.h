// Running one output kind of a stored contest, as the output menu does: printer kinds through the
// print dialog, file kinds through the message "Dateiausgabe:", the save dialog, the writer, the
// message that the file was created and the text viewer.
#pragma once

#include <string>

#include "output/export_writer.h"
#include "output/list_context.h"
#include "output/output_kinds.h"
#include "output/ui/output_windows.h"

namespace korvelant {

// How a run ended.
enum class OutputOutcome {
  kWritten,        // the file was written or the document printed
  kCancelled,      // a dialog was cancelled: nothing written
  kNotCreated,     // the file or the printer could not be opened (the message has been shown)
  kStorageError,   // reading the log failed (reported by the storage layer): no file kept
};

struct OutputResult {
  OutputOutcome outcome = OutputOutcome::kCancelled;
  std::string path;  // the file written (file kinds)
};

// Runs `kind` for the contest of `context` on its log `qsos`. Messages go through the installed
// Dialogs (ShowInfo, AskYesNo), the dialogs through `windows`. A file whose writing failed is
// removed, so no incomplete file is left behind.
OutputResult RunOutput(ExportKind kind, const ExportContext& context, QsoSource& qsos,
                       OutputWindows& windows);

}  // namespace korvelant
