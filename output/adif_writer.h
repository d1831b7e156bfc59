// The ADIF export of the module, output kind 10 (list format 3): a title line, "<EOH>", then one
// line per contact of "<NAME:n>value" fields ending with "<EOR>". n is the length of the value
// in characters, written without leading blanks. Every QSO line goes through the list line
// output and so starts with five blanks. Windows-1252 with CR LF.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "output/export_writer.h"
#include "output/list_context.h"
#include "output/text_blocks.h"

namespace korvelant {

// The question asked before the first record (contest type 'A' does not ask: it always splits).
inline constexpr std::string_view kAdifReportsQuestion =
    "Von der Kontrollnummer nur RS(T) exportieren?";

// True when the contest type asks the question; type 'A' always splits the reports.
bool AdifAsksReportsQuestion(char contest_type);
// Whether the reports are split into the signal report and the exchange: always for type 'A',
// else the answer to the question.
bool AdifReportsSplit(char contest_type, bool answer_yes);

// One field: "<NAME:n>" and the value.
std::string AdifField(std::string_view name, std::string_view value);

class AdifWriter {
 public:
  AdifWriter(const ExportContext& context, bool reports_split, std::ostream& out);
  // The title line and "<EOH>".
  void Begin();
  // One line per contact; a band-change marker gives none.
  void Record(const ListEntry& entry);
  void End() {}

  // The fields of a contact, ending with "<EOR>", without the five leading blanks.
  std::string QsoLine(const QsoRecord& qso) const;

 private:
  const ExportContext& context_;
  // The DXCC number of a prefix as DxccNumberOf gives it, kept per prefix: a log has few
  // distinct prefixes, and the lookup scans the entity table.
  const std::string& DxccNumber(const std::string& prefix) const;

  bool reports_split_;
  std::ostream& out_;
  ListLineWriter lines_;
  mutable std::map<std::string, std::string> dxcc_numbers_;
};

// The whole ADIF file. The reports are split when the options answer the question with yes (or
// for contest type 'A').
FileStatus WriteAdifFile(const ExportContext& context, QsoSource& qsos,
                         const ExportOptions& options, std::ostream& out);

}  // namespace korvelant
