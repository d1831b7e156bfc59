// The windows an output run needs besides the message boxes: the save dialog, the print dialog,
// the VHF/UHF participant dialog and the text viewer. OutputWindows is the seam that a run goes
// through, so that tests can script each dialog; QtOutputWindows shows the real ones.
//
// Texts are Windows-1252; paths are in the file system's encoding (UTF-8), so that any folder
// can be chosen.
#pragma once

#include <QPrinter>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "output/edi_participant.h"

namespace korvelant {

// What the save dialog of a file output shows.
struct SaveRequest {
  std::string filter;             // one entry "description (*.EXT)|pattern"
  std::string proposed_name;      // "DL1ABC-A-80-m.SUM" (a path)
  std::string default_extension;  // "SUM": added to a name typed without extension
  std::string directory;          // where the dialog starts ("" = the working directory)
};

class OutputWindows {
 public:
  virtual ~OutputWindows() = default;
  // The save dialog: the chosen file's path, or nullopt when it was cancelled.
  virtual std::optional<std::string> ChooseSaveFile(const SaveRequest& request) = 0;
  // The print dialog on `printer` (printer, copies, or "Print to file" as PDF): false when it was
  // cancelled.
  virtual bool ChoosePrinter(QPrinter& printer) = 0;
  // The participant dialog, modal; `participant` holds the opening values and receives the
  // texts the dialog closes with. `caption` is the contest's name.
  virtual void EditParticipant(EdiParticipant& participant, const std::string& caption) = 0;
  // Shows a written file in the text viewer.
  virtual void ShowFile(const std::string& path) = 0;
};

// The dialogs of the platform: QFileDialog, QPrintDialog, Tuhfteilnehmer. The text viewer is
// the program's own window, handed in by the caller (`show_file`; unset: nothing is shown).
class QtOutputWindows : public OutputWindows {
 public:
  explicit QtOutputWindows(QWidget* parent = nullptr) : parent_(parent) {}
  std::optional<std::string> ChooseSaveFile(const SaveRequest& request) override;
  bool ChoosePrinter(QPrinter& printer) override;
  void EditParticipant(EdiParticipant& participant, const std::string& caption) override;
  void ShowFile(const std::string& path) override;

  std::function<void(const std::string&)> show_file;

 private:
  QWidget* parent_;
};

// The name filter of the save dialog for a filter entry "description (*.EXT)|pattern": the
// description, whose parentheses name the pattern the dialog lists.
QString SaveDialogFilter(const std::string& filter);

// `path` with ".<extension>" added when its file name has no extension (as the save dialog does
// for a name typed without one).
std::string WithDefaultExtension(const std::string& path, const std::string& extension);

}  // namespace korvelant
