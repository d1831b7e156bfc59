// The STF file, output kind 9 (list format 2): the line "STF1", a header block of keyword lines
// (each keyword padded to 13 characters and followed directly by its value), a column header,
// the QSO list between "QsoList" and "EndQSOList". Header lines are written as they are; every
// QSO line goes through the list line output and so starts with five blanks. Windows-1252 with
// CR LF.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "output/export_writer.h"
#include "output/list_context.h"
#include "output/text_blocks.h"

namespace korvelant {

// What the STF header needs besides the context and the totals.
struct StfHeaderData {
  int32_t claimed_qsos = 0;  // QsoNo of the last contact by QSO number (0 for an empty log)
  // The lines of the contest's station file (contest types 'b' and 'j'); empty when the file is
  // missing or empty.
  std::vector<std::string> station_lines;
};

// The station file of contest types 'b' ("OQRP") and 'j' ("mssprint"): the prefix, the contest
// number right-aligned in 6 positions and ".STN", in `data_directory` ("" = the working
// directory). Empty for every other contest type.
std::string StfStationFilePath(const std::string& data_directory, char contest_type,
                               int32_t contest_number);
// The lines of a text file (a last line break starts no further line); empty when the file
// cannot be read.
std::vector<std::string> ReadStationFileLines(const std::string& path);

class StfWriter {
 public:
  StfWriter(const ExportContext& context, const ListColumns& columns, const ListTotals& totals,
            const StfHeaderData& header, std::ostream& out);
  // Everything up to and including "QsoList".
  void Begin();
  // One line per contact; a band-change marker gives none.
  void Record(const ListEntry& entry);
  // "EndQSOList".
  void End();

  // The line of a contact, without the five leading blanks.
  std::string QsoLine(const QsoRecord& qso) const;
  // The column header of the contest type.
  std::string ColumnHeader() const;

 private:
  std::string ReportField(std::string_view report) const;

  const ExportContext& context_;
  const ListColumns& columns_;
  const ListTotals& totals_;
  const StfHeaderData& header_;
  std::ostream& out_;
  ListLineWriter lines_;
};

// The whole STF file; the station file of types 'b' and 'j' is read from the context's data
// directory. `options` are not used.
FileStatus WriteStfFile(const ExportContext& context, QsoSource& qsos, const ExportOptions& options,
                        std::ostream& out);

}  // namespace korvelant
