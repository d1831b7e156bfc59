// The Cabrillo-style file, output kind 11 (list format 4): Cabrillo header tags, the QSO lines in
// the module's own list layout and "END-OF-LOG:". Header and closing lines are written as they
// are; every QSO line goes through the list line output and so starts with five blanks.
// Windows-1252 with CR LF.
#pragma once

#include <ostream>
#include <string>

#include "output/export_writer.h"
#include "output/list_context.h"
#include "output/text_blocks.h"

namespace korvelant {

class CabrilloWriter {
 public:
  CabrilloWriter(const ExportContext& context, const ListColumns& columns, const ListTotals& totals,
                 std::ostream& out);
  // The header lines, ending with "START-OF-LOG:".
  void Begin();
  // One line per contact; a band-change marker gives none.
  void Record(const ListEntry& entry);
  // "END-OF-LOG:".
  void End();

  // The line of a contact without the five leading blanks: date "ddmmyy", time "hh:mm", call,
  // band, mode, sent and received report (a listener log: received report, second call, sent
  // report), each followed by one blank; the extra columns the definition names, each followed
  // by one blank; the points; then, for contest types 'I' and 'l', a blank and the name (with
  // "/" and the QTH when both are present), for 'O' a blank and the name.
  std::string QsoLine(const QsoRecord& qso) const;

 private:
  const ExportContext& context_;
  const ListColumns& columns_;
  const ListTotals& totals_;
  std::ostream& out_;
  ListLineWriter lines_;
};

// The whole Cabrillo-style file. CLAIMED-SCORE is the score by the contest's score rule: the
// points alone where the contest has no multipliers, so that such a contest does not claim 0.
FileStatus WriteCabrilloFile(const ExportContext& context, QsoSource& qsos,
                             const ExportOptions& options, std::ostream& out);

}  // namespace korvelant
