// The EDI file (REG1TEST) of VHF/UHF contests, output kind 16: a few maker lines, the section
// "[REG1TEST;1]" with the header values, the "[Remarks]" section and the "[QSORecords;n]"
// section with one line per QSO. Every line is written as it is (no leading blanks) and ends
// with CR LF; texts are Windows-1252.
//
// The header carries statistics of the whole log, so writing takes two walks over the QSOs: one
// in date and time order through EdiStatistics, then one in entry order through the writer.
// Band-change markers are not contacts: they count nowhere and get no line, so the declared
// number of QSOs always equals the number of QSO lines that follow.
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "logging/qso_record.h"
#include "output/edi_participant.h"
#include "output/export_writer.h"
#include "output/list_context.h"

namespace korvelant {

// The header statistics, gathered in one walk over the QSOs in date and time order.
class EdiStatistics {
 public:
  // Counts one record; band-change markers are passed over.
  void Add(const QsoRecord& qso);

  // The QSOs counted (the lines the QSO section will have).
  int QsoCount() const { return qso_count_; }
  // Distinct first-4-character beginnings of the locators (an empty locator is one value).
  int LocatorSquares() const { return static_cast<int>(squares_.size()); }
  // Distinct multiplier prefixes (an empty prefix is one value).
  int Prefixes() const { return static_cast<int>(prefixes_.size()); }
  // The ODX text: Call ";" Locator ";" points of the QSO with the most points (the first one
  // counted wins a tie); empty when no QSO was counted.
  const std::string& OdxText() const { return odx_text_; }

 private:
  int qso_count_ = 0;
  std::set<std::string> squares_;
  std::set<std::string> prefixes_;
  int odx_points_ = -1;
  std::string odx_text_;
};

// The EDI file in begin / record / end form: Begin writes every line up to and including
// "[QSORecords;n]" (n being the statistics' QSO count), Record one line per contact in entry
// order.
class EdiWriter {
 public:
  EdiWriter(const ExportContext& context, const EdiParticipant& participant,
            const EdiStatistics& statistics, const ListTotals& totals, std::ostream& out);
  void Begin();
  void Record(const ListEntry& entry);  // a band-change marker gives no line
  void End() {}

 private:
  const ExportContext& context_;
  const EdiParticipant& participant_;
  const EdiStatistics& statistics_;
  const ListTotals& totals_;
  std::ostream& out_;
};

// The QSO line of a contact (15 fields separated by ";"), without line end:
//   date "yymmdd"; time "hhmm"; the trimmed call; the mode digit; sent report (3 characters);
//   sent number (characters 4..6 of the sent report text); received report; received number;
//   received exchange (the one character after the first "/" of the received report text;
//   empty without a "/" and when that character is another "/"); the locator cut or filled to
//   6; the points; four empty fields.
std::string EdiQsoLine(const QsoRecord& qso);

// The whole EDI file (output kind 16): the statistics walk (date and time order), then the
// header and the QSO lines (entry order). The participant data are those of the options, or the
// opening values when the options carry none.
FileStatus WriteEdiFile(const ExportContext& context, QsoSource& qsos, const ExportOptions& options,
                        std::ostream& out);

}  // namespace korvelant
