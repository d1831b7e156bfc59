/*
 * Carries out one export. Printer kinds go through Print, where the print dialog picks a printer
 * or a PDF file and PrintExport draws the pages. File kinds show a hint, ask for a path, open the
 * file and hand it to WriteExportFile. EDI and ADIF exports first gather extra input, the
 * participant dialog or a yes/no answer, into ExportOptions. Any failure after the file is opened
 * removes it, and every path returns an OutputResult naming the outcome and the file.
 */
#include "output/ui/output_run.h"

#include <filesystem>
#include <fstream>

#include "base/code_page.h"
#include "base/dialogs.h"
#include "controls/qt_services.h"
#include "controls/text_convert.h"
#include "output/adif_writer.h"
#include "output/edi_participant.h"

namespace korvelant {
namespace {

OutputResult Print(ExportKind kind, const ExportContext& context, QsoSource& qsos,
                   OutputWindows& windows) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  // A cancelled print dialog ends the run before anything is drawn.
  if (!windows.ChoosePrinter(printer)) return {OutputOutcome::kCancelled, {}};
  // An empty output file name means a real printer; otherwise the print goes to that file.
  const std::string file = printer.outputFileName().toStdString();
  QtPrintSurface surface(printer);
  bool written = false;
  FileStatus s = PrintExport(kind, context, qsos, surface, &written);
  if (!s.ok()) return {OutputOutcome::kStorageError, file};
  if (!written) {
    // The printer (or the PDF file of "Print to file") could not be opened.
    ShowInfo(file.empty() ? "Der Drucker " + ToWindows1252(printer.printerName()) +
                                " konnte nicht ge\xF6" "ffnet werden."
                          : CannotCreateText(Utf8ToWindows1252(file)));
    return {OutputOutcome::kNotCreated, file};
  }
  return {OutputOutcome::kWritten, file};
}

void RemoveFile(const std::string& path) {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing; the error is ignored.
  std::filesystem::remove(std::filesystem::path(path), ec);
}

}  // namespace

OutputResult RunOutput(ExportKind kind, const ExportContext& context, QsoSource& qsos,
                       OutputWindows& windows) {
  const ExportKindInfo& info = KindInfo(kind);
  if (info.target == OutputTarget::kPrinter) return Print(kind, context, qsos, windows);

  const std::string& own_call = context.station.call;
  ShowTitledInfo(kFileOutputTitle, SaveHintText(kind, own_call));
  SaveRequest request;
  request.filter = SaveFilterText(kind, own_call);
  request.proposed_name = Windows1252ToUtf8(ProposedFileName(
      kind, own_call, context.definition, context.contest.Get(contest::kParticipationType)));
  request.default_extension = std::string(info.default_extension);
  request.directory = context.data_directory;
  std::optional<std::string> chosen = windows.ChooseSaveFile(request);
  // An empty path counts as cancelled, the same as a closed dialog.
  if (!chosen || chosen->empty()) return {OutputOutcome::kCancelled, {}};
  const std::string path = *chosen;

  // Binary mode writes the writer's bytes, line ends included, without translation; trunc empties
  // an existing file.
  std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
  if (!out) {
    ShowInfo(CannotCreateText(Utf8ToWindows1252(path)));
    return {OutputOutcome::kNotCreated, path};
  }

  ExportOptions options;
  EdiParticipant participant;
  if (kind == ExportKind::kEdi) {
    participant = OpenEdiParticipant(context.contest, context.definition, context.station);
    windows.EditParticipant(participant, context.definition.ContestName);
    // The pointer refers to the local participant, which lives until WriteExportFile returns.
    options.edi_participant = &participant;
  }
  if (kind == ExportKind::kAdif && AdifAsksReportsQuestion(context.contest_type())) {
    options.adif_answer_yes = AskYesNo(kAdifReportsQuestion);
  }

  bool written = false;
  FileStatus s = WriteExportFile(kind, context, qsos, options, out, &written);
  // Closing flushes the buffer first, so a failed final write shows up in the stream state tested
  // below.
  out.close();
  if (!s.ok()) {
    RemoveFile(path);
    return {OutputOutcome::kStorageError, path};
  }
  if (!written || !out) {
    // A write that failed half-way (a full disk) leaves no incomplete file behind.
    RemoveFile(path);
    ShowInfo(CannotCreateText(Utf8ToWindows1252(path)));
    return {OutputOutcome::kNotCreated, path};
  }
  if (info.reports_created) {
    ShowTitledInfo(kFileOutputTitle, CreatedText(Utf8ToWindows1252(path)));
  }
  if (info.shown_in_viewer) windows.ShowFile(path);
  return {OutputOutcome::kWritten, path};
}

}  // namespace korvelant
