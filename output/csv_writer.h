// The CSV export: the text QSO list for spreadsheets, with ";" between the values, trimmed values,
// no title, no score lines and no leading blanks. Windows-1252 with CR LF.
//
// The header is the text QSO list's column header with ";" as separator; its first cell is
// "Nr   DATE  " although the QSO lines carry no line number, so the header has one cell more in
// front of the date than the data lines.
#pragma once

#include <ostream>

#include "output/export_writer.h"
#include "output/list_context.h"

namespace korvelant {

class CsvWriter {
 public:
  CsvWriter(const ExportContext& context, const ListColumns& columns, std::ostream& out);
  void Begin();                         // the column header line
  void Record(const ListEntry& entry);  // one line per contact; markers give none
  void End() {}

  std::string QsoLine(const QsoRecord& qso) const;

 private:
  const ExportContext& context_;
  const ListColumns& columns_;
  std::ostream& out_;
};

// The whole CSV file (output kind 14).
FileStatus WriteCsvFile(const ExportContext& context, QsoSource& qsos, const ExportOptions& options,
                        std::ostream& out);

}  // namespace korvelant
