// What every writer reads: the stored contest, its evaluation record, the contest definition, the
// own-station data and the QSO log, plus the figures computed once before a list is written
// (totals and column widths) and the texts of the QSO fields that all formats share.
//
// Writers only read. The QSO log is walked through a QsoSource one record at a time, so that a
// writer's memory does not grow with the log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/contest_codes.h"
#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/qso_record.h"
#include "storage/fileobjects/file_status.h"
#include "suite/settings_record.h"

namespace korvelant {

class FileObject;

// Everything a writer reads besides the QSO log. Writers take it by const reference and never
// change it; the contest and evaluation records are copies of the stored ones.
struct ExportContext {
  ContestRecord contest;
  EvaluationRecord evaluation;
  ContestDefinition definition;
  OwnStationData station;   // the program-wide own-station data (suite settings)
  std::string listener_id;  // own SWL number (suite settings), for listener logs
  bool german = true;       // the program-wide language: German texts, else English
  int32_t today = 0;        // day number the files carry as "today"
  int32_t now_time = 0;     // seconds since midnight (UTC) the files carry as "now"
  // The data directory ("" = the working directory), where side files such as the station
  // file of contest types 'b' and 'j' are read from.
  std::string data_directory;

  char contest_type() const { return contest.Get(contest::kContestType); }
  // The chosen class (ParticipationType), or nullptr when none is chosen.
  const ContestClass* chosen_class() const;
};

// The QSO log as the writers walk it. Each walk reads the records in the order of one index of
// the QSO file and hands them to `visit` one at a time; a visit that returns false ends the walk
// early (with an ok status). The status is ok when the walk ended normally, else the storage
// error of the read that failed.
class QsoSource {
 public:
  using Visit = std::function<bool(const QsoRecord&)>;
  virtual ~QsoSource() = default;
  // Every record in the order of index `key_number` (kQsoKey... of storage/files/qso_log_file.h).
  virtual FileStatus Walk(int key_number, const Visit& visit) = 0;
  // The records from the first key at or after `from_key` on, in index order.
  virtual FileStatus WalkFrom(int key_number, std::string_view from_key, const Visit& visit) = 0;
};

// The walks over an open QSO log's file object. The walk moves the object's current record and
// overwrites its work buffer.
class FileObjectQsoSource : public QsoSource {
 public:
  explicit FileObjectQsoSource(FileObject* log) : log_(log) {}
  FileStatus Walk(int key_number, const Visit& visit) override;
  FileStatus WalkFrom(int key_number, std::string_view from_key, const Visit& visit) override;

 private:
  FileStatus Continue(FileStatus first, int key_number, const Visit& visit);
  FileObject* log_;
};

// An empty QSO log (a contest whose QSO file does not exist yet).
class EmptyQsoSource : public QsoSource {
 public:
  FileStatus Walk(int, const Visit&) override { return {}; }
  FileStatus WalkFrom(int, std::string_view, const Visit&) override { return {}; }
};

// One entry of the list walk: a contact, or a band-change marker (which writes no line but is
// counted by the running line number of the printed and text lists).
struct ListEntry {
  const QsoRecord& qso;
  int line_number;  // running number from 1, markers included
  bool marker;      // a band-change marker
};

// Walks the QSO log in entry order (index 4, the record number) and calls `visit` for every
// record with its running number. A visit returning false ends the walk.
FileStatus WalkListEntries(QsoSource& source, const std::function<bool(const ListEntry&)>& visit);

// Totals of the stored summary, computed once before a list is written.
struct ListTotals {
  int64_t points = 0;
  int64_t multipliers = 0;
  int64_t kind_totals[3] = {0, 0, 0};
  // The score without qualification: multipliers x points when the definition has multiplier
  // kinds, else the points; with ScorePerBand the sum over the band positions of
  // EvalMulti x EvalPoints, a position without multipliers adding its points.
  int64_t score = 0;
  // The score by the contest's score rule: the points alone where the definition has no
  // multiplier kinds or ScoreIsPointSum is set; with ScorePerBand the per-band sum (a band
  // without multipliers adding its points); else points x multipliers.
  int64_t rule_score = 0;
};
ListTotals ComputeListTotals(const ExportContext& context);

// Column widths, computed in one pass over all QSOs (index 1) before a list is written: each the
// longest trimmed text of the column plus 2, at least the minimum.
struct ListColumns {
  int call = 8;
  int sent = 9;
  int received = 9;
  int points = 1;            // the longest points text, no +2
  int extra[3] = {0, 0, 0};  // extra columns 1..3, starting at the length of their name
};
FileStatus ComputeListColumns(const ExportContext& context, QsoSource& source,
                              ListColumns* columns);

// The multipliers of extra column `column` (1..3) at band position `position` (1..100) of the
// evaluation record; 0 outside those ranges.
int32_t EvalColumnMulti(const EvaluationRecord& evaluation, int column, int position);

// True when the definition names extra column `column` (0..2) in MultiplierNames.
bool HasExtraColumn(const ContestDefinition& definition, int column);

// The texts of one QSO shared by the formats. `format` decides padding (ColumnText): ADIF and CSV
// get trimmed values, every other format values padded or cut to the column width.
struct QsoFieldTexts {
  static std::string Date(const QsoRecord& qso);         // "ddmmyy", six blanks when not set
  static std::string TimeColon(const QsoRecord& qso);    // "hh:mm"
  static std::string TimeCompact(const QsoRecord& qso);  // "hhmm" (printed and text lists)
  static std::string Call(const QsoRecord& qso, const ListColumns& columns, ListFormat format);
  // The report text as three characters, a blank, and characters 4..20 in width - 4.
  static std::string Report(std::string_view report, int width, ListFormat format);
  static std::string Sent(const QsoRecord& qso, const ListColumns& columns, ListFormat format);
  static std::string Received(const QsoRecord& qso, const ListColumns& columns, ListFormat format);
  // Points with the 5-digit picture, trimmed, then PadLeft to the points width.
  static std::string Points(const QsoRecord& qso, const ListColumns& columns, ListFormat format);
  static std::string Mode(const QsoRecord& qso, ListFormat format);  // ColumnText(Mode, 6)
  // Extra column `column` (0..2): NewMultiMark1, NewMultiMark2, Call2.
  static std::string Extra(const QsoRecord& qso, int column, const ListColumns& columns,
                           ListFormat format);
  static std::string SecondCall(const QsoRecord& qso, ListFormat format);  // ColumnText(Call2, 9)
};

}  // namespace korvelant
