// How failures of the storage layer reach the user: the retry prompt, the fatal error message
// (after which the program ends), the start-up failure message and the error trail file.
//
// Texts are Windows-1252 and chosen by the interface language (LanguageText); the boxes are shown
// through the installed Dialogs service (base/dialogs.h).
//
// Fatal error handling runs, in this order:
//   1. append the error trail to the trail file;
//   2. show the message of the trail's worst entry (the first with the highest class) when its
//      class is above 2;
//   3. after error 10070 (short read: the index is assumed damaged) or 10170 (damaged free
//      chain) delete the index file of the file object concerned, so that the next open
//      rebuilds the file set;
//   4. call the termination hook if one is registered, close every file object, stop the engine,
//      and end the program through the program-end function (tests replace it).
// File sets that a failed operation left half-changed are closed without a clean header, so they
// stay marked changed on disk and are rebuilt on the next open.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "storage/fileobjects/error_trail.h"

namespace korvelant {

// Prompt types of the retry question.
inline constexpr int kPromptLocked = 1;        // errors of class 2 other than 9900
inline constexpr int kPromptRebuild = 5;       // rebuilding on open: not asked, the answer is Yes
inline constexpr int kPromptCreate = 6;        // creating on open: not asked, the answer is Yes
inline constexpr int kPromptPathNotFound = 8;  // 9900, asked at once

// The question: the alias cut to 40 characters, ": ", and the prompt type's text. Types without
// a question give "".
std::string RetryPromptText(std::string_view alias, int prompt_type);

// Asks the retry question (types 5 and 6 answer Yes without asking). True for Yes.
bool AskRetry(std::string_view alias, int prompt_type);

// The six lines of the fatal error message for `error`, joined by carriage returns (byte 13).
std::string FatalErrorMessage(int error);

// "Error initializising file manager" in the interface language.
std::string StartupFailureMessage();

// The trail file: "IFDErr.Dmp" until the storage system starts, "QV.ERR" while it starts,
// "IFD.ERR" afterwards. It lies in the trail directory ("" = the working directory).
void SetTrailFileName(std::string name);
const std::string& TrailFileName();
void SetTrailDirectory(std::string directory);
std::string TrailFilePath();

// Appends the trail to the trail file (created if missing). Returns false when the file could
// not be opened or a write failed (the rest is then skipped).
bool AppendErrorTrail(const ErrorTrail& trail);

// The application's termination hook (may be empty): called once by the fatal error handling
// before the files are closed.
void SetTerminationHook(std::function<void()> hook);

// How the program ends after a fatal error. The default leaves the process with exit status 1.
// Tests install a function that returns; the failing operation then returns its error.
void SetProgramEnd(std::function<void(int error)> end);

// Fatal error handling as described above. Returns only when the program-end function returns.
void HandleFatalError(const ErrorTrail& trail);

// Number of fatal error handlings run in this process (for tests and the command-line tool).
int FatalErrorCount();

}  // namespace korvelant
