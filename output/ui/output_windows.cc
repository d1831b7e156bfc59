/*
 * Implements the dialog seam with Qt. The save dialog takes its filter, start directory, proposed
 * name and suffix from a SaveRequest, and the returned path is given the default extension if it
 * still has none.
 */
#include "output/ui/output_windows.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>

#include "controls/text_convert.h"
#include "output/ui/uhf_teilnehmer.h"

namespace korvelant {

QString SaveDialogFilter(const std::string& filter) {
  // Only the part before the first '|' is shown; with no '|', find gives npos and the whole text
  // is kept.
  const size_t bar = filter.find('|');
  return FromWindows1252(std::string_view(filter).substr(0, bar));
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  if (extension.empty()) return path;
  const QString file = QFileInfo(QString::fromStdString(path)).fileName();
  // Any dot in the file name counts as an extension: "log" with "SUM" becomes "log.SUM", while
  // "a.b" stays as it is; an empty file name is left alone.
  if (file.isEmpty() || file.contains(QLatin1Char('.'))) return path;
  return path + "." + extension;
}

std::optional<std::string> QtOutputWindows::ChooseSaveFile(const SaveRequest& request) {
  QFileDialog dialog(parent_);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(SaveDialogFilter(request.filter));
  dialog.setDefaultSuffix(QString::fromStdString(request.default_extension));
  // An empty directory starts the dialog in the working directory, made absolute for the dialog.
  QDir start(QString::fromStdString(request.directory.empty() ? "." : request.directory));
  dialog.setDirectory(start.absolutePath());
  dialog.selectFile(QString::fromStdString(request.proposed_name));
  dialog.setAccessibleName(dialog.windowTitle());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return WithDefaultExtension(dialog.selectedFiles().constFirst().toStdString(),
                              request.default_extension);
}

bool QtOutputWindows::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, parent_);
  return dialog.exec() == QDialog::Accepted;
}

void QtOutputWindows::EditParticipant(EdiParticipant& participant, const std::string& caption) {
  Tuhfteilnehmer dialog(participant, caption, parent_);
  dialog.exec();
  // The dialog has one button, OK; its texts count however it is closed.
  participant = dialog.Values();
}

void QtOutputWindows::ShowFile(const std::string& path) {
  // Without a show_file callback, nothing is shown.
  if (show_file) show_file(path);
}

}  // namespace korvelant
