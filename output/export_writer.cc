/*
 * Maps each export kind to the function that produces it, both for files and for printing. File
 * kinds go through FileWriterFor, where the TextListFile template adapts the four plain text lists
 * to the common writer signature with a text ListLineWriter; WriteExportFile calls the chosen
 * writer and reports in `written` whether a file was produced. Paper kinds go through PaperList
 * and PrintExport, which opens a document on the print surface, sets the font size and runs the
 * same list functions through a surface-backed ListLineWriter.
 */
#include "output/export_writer.h"

#include "output/adif3_writer.h"
#include "output/adif_writer.h"
#include "output/cabrillo3_writer.h"
#include "output/cabrillo_writer.h"
#include "output/csv_writer.h"
#include "output/edi_writer.h"
#include "output/stf_writer.h"
#include "output/text_blocks.h"
#include "output/text_lists.h"

namespace korvelant {
namespace {

using ListFn = FileStatus (*)(const ExportContext&, QsoSource&, ListLineWriter&);

// The list function is a template argument, so each instantiation is a separate plain function
// that fits FileWriterFn; the export options are not used.
template <ListFn kList>
FileStatus TextListFile(const ExportContext& context, QsoSource& qsos, const ExportOptions&,
                        std::ostream& out) {
  ListLineWriter lines(out, ListFormat::kText);
  return kList(context, qsos, lines);
}

// The total file: the cover sheet, then the QSO list (the band list for contest type 'i').
FileStatus TotalFile(const ExportContext& context, QsoSource& qsos, const ExportOptions&,
                     std::ostream& out) {
  ListLineWriter lines(out, ListFormat::kText);
  // A failed cover sheet stops the file before any list is written.
  if (FileStatus s = WriteCoverSheet(context, qsos, lines); !s.ok()) return s;
  if (context.contest_type() == 'i') return WriteBandList(context, qsos, lines);
  return WriteQsoList(context, qsos, lines);
}

}  // namespace

FileWriterFn FileWriterFor(ExportKind kind) {
  switch (kind) {
    case ExportKind::kCoverFile:
      return TextListFile<WriteCoverSheet>;
    case ExportKind::kQsoListFile:
      return TextListFile<WriteQsoList>;
    case ExportKind::kBandListFile:
      return TextListFile<WriteBandList>;
    case ExportKind::kMultiListFile:
      return TextListFile<WriteMultiCheckList>;
    case ExportKind::kTotalFile:
      return TotalFile;
    case ExportKind::kCsv:
      return WriteCsvFile;
    case ExportKind::kStf:
      // The cast names the FileWriterFn signature, which selects the matching WriteStfFile if more
      // than one exists.
      return static_cast<FileWriterFn>(WriteStfFile);
    case ExportKind::kAdif:
      return WriteAdifFile;
    case ExportKind::kCabrillo:
      return WriteCabrilloFile;
    case ExportKind::kEdi:
      return WriteEdiFile;
    case ExportKind::kCabrillo3:
      return WriteCabrillo3File;
    case ExportKind::kAdif3:
      return WriteAdif3File;
    // Paper kinds and any unknown kind have no file writer.
    default:
      return nullptr;
  }
}

FileStatus WriteExportFile(ExportKind kind, const ExportContext& context, QsoSource& qsos,
                           const ExportOptions& options, std::ostream& out, bool* written) {
  *written = false;
  const FileWriterFn writer = FileWriterFor(kind);
  // A kind without a file writer is not an error: the status is Ok and `written` stays false.
  if (writer == nullptr) return FileStatus::Ok();
  FileStatus s = writer(context, qsos, options, out);
  *written = s.ok();
  return s;
}

namespace {

int PrinterFontSize(ExportKind kind, const ExportContext& context) {
  // Multi lists print at 10 points, band and QSO lists for participation type 4 at 8 points, and
  // every other case at 9 points.
  if (kind == ExportKind::kPaperMultiList) return 10;
  if ((kind == ExportKind::kPaperBandList || kind == ExportKind::kPaperQsoList) &&
      context.contest.Get(contest::kParticipationType) == 4) {
    return 8;
  }
  return 9;
}

ListFn PaperList(ExportKind kind) {
  switch (kind) {
    case ExportKind::kPaperCover:
      return WriteCoverSheet;
    case ExportKind::kPaperMultiList:
      return WriteMultiCheckList;
    case ExportKind::kPaperBandList:
      return WriteBandList;
    case ExportKind::kPaperQsoList:
      return WriteQsoList;
    default:
      return nullptr;
  }
}

}  // namespace

FileStatus PrintExport(ExportKind kind, const ExportContext& context, QsoSource& qsos,
                       PrintSurface& surface, bool* written) {
  *written = false;
  const ListFn list = PaperList(kind);
  if (list == nullptr) return FileStatus::Ok();
  // A refused document writes nothing and still returns Ok with `written` false, the same as a
  // kind that cannot be printed.
  if (!surface.BeginDocument(context.definition.ContestName)) return FileStatus::Ok();
  ListLineWriter lines(surface);
  lines.SetFontSize(PrinterFontSize(kind, context));
  FileStatus s = list(context, qsos, lines);
  // The document is ended after the list whether or not the list succeeded, so the surface is not
  // left with an open document.
  surface.EndDocument();
  *written = s.ok();
  return s;
}

}  // namespace korvelant
