// Running one output: the options a run takes, the writers of the file kinds, and the lists on
// paper. Each file writer is called with the context, the QSO log and the options and writes the
// whole file to the stream (Windows-1252 with CR LF unless the format says otherwise); it reads
// only, and streams the log record by record.
//
// A file writer returns an ok status when it wrote its file, the storage error of a failed read
// otherwise (the bytes written so far are then incomplete and must not be kept).
#pragma once

#include <ostream>

#include "output/list_context.h"
#include "output/output_kinds.h"
#include "output/print_surface.h"

namespace korvelant {

struct EdiParticipant;  // output/edi_participant.h

struct ExportOptions {
  // The answer to the ADIF export's question.
  bool adif_answer_yes = false;
  // The participant data of the EDI header as the dialog closed with it; nullptr: the opening
  // values (OpenEdiParticipant). Owned by the caller, alive during the run.
  const EdiParticipant* edi_participant = nullptr;
};

using FileWriterFn = FileStatus (*)(const ExportContext& context, QsoSource& qsos,
                                    const ExportOptions& options, std::ostream& out);

// The writer of a file kind, or nullptr for a printer kind or a format whose writer is not part
// of this build. Each format adds its writer to the table in export_writer.cc.
FileWriterFn FileWriterFor(ExportKind kind);

// Writes a file kind. False in `*written` (and nothing useful in `out`) when the kind has no
// writer.
FileStatus WriteExportFile(ExportKind kind, const ExportContext& context, QsoSource& qsos,
                           const ExportOptions& options, std::ostream& out, bool* written);

// Draws a printer kind on `surface`: begins the document, sets the font of the kind ("Courier
// New" 9 point; 8 point for kinds 4 and 5 when ParticipationType is 4; 10 point for kind 3),
// writes the list and ends the document. False in `*written` when the document could not be
// begun or the kind is no printer kind.
FileStatus PrintExport(ExportKind kind, const ExportContext& context, QsoSource& qsos,
                       PrintSurface& surface, bool* written);

}  // namespace korvelant
