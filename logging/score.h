// The score of a contest: QSOs, points and multipliers per band, the score rule, what the
// logging window shows of them (the figures of the current band above the entry, the band table
// of the first seven bands with its totals and score, the matrix of worked multiplier values)
// and the summary stored in the contest record or its evaluation record.
//
// The running score of the logging window lives in ContestScore, in memory: it is built from the
// QSO log when the window opens and follows every save, edit and deletion, so a band or mode
// change costs no read of the log. Recalculate counts everything again from the log and stores
// it; for the same log both give the same figures (StoreTotals writes what Recalculate would).
//
// Totals are indexed by band code. Index 1 (kWholeLog) holds what counts for the whole contest:
// the multipliers of a per-contest count and, for type 'E' with the per-contest scope, every
// contact. Wherever totals are shown or stored by band position, index 1 stands under the first
// band of the contest's band list, so every contact and every multiplier is counted once.
//
// How the logging session (contest_log_session.h) drives it, for the window, the command line
// and the ADIF import alike:
//   opening           RecomputeTotals(log, band) once the band is chosen
//   typing            EvaluateEntry(copy of the entry) after the entry's prefix, DOK, locator
//                     ... are collected; ShowScore() for the score area
//   saving            EvaluateEntry(record) before the insert (the marks are stored with it),
//                     then Stored(record as inserted)
//   Esc, duplicate    AbandonEntry() (when the next entry is prepared)
//   band or mode      SwitchBand(band), then the entry evaluated again
//   edit, deletion    Changed(before, after) / Removed(record), RecomputeTotals after a
//                     renumbering (qso_correction.h)
//   closing           AbandonEntry(), StoreTotals(contest, evaluation); Recalculate from the
//                     log writes the same summary where no running score is at hand
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/multiplier_tables.h"
#include "logging/qso_log_search.h"
#include "logging/qso_record.h"
#include "radio/band.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

struct BandTotals {
  int64_t qsos = 0;
  int64_t points = 0;
  friend bool operator==(const BandTotals&, const BandTotals&) = default;
};

// Everything a score is made of: QSOs and points per index, multipliers per total.
struct ScoreSheet {
  std::array<BandTotals, 256> totals{};
  std::array<MultiplierCount, 256> multis{};

  const BandTotals& Totals(BandCode index) const {
    return totals[static_cast<unsigned char>(index)];
  }
  const MultiplierCount& Multis(BandCode index) const {
    return multis[static_cast<unsigned char>(index)];
  }
  int64_t TotalQsos() const;
  int64_t TotalPoints() const;
  int64_t TotalMultis() const;
  friend bool operator==(const ScoreSheet&, const ScoreSheet&) = default;
};

// The totals of one position of the contest's band list.
struct PositionTotals {
  BandCode band = kNoBand;
  int64_t qsos = 0;
  int64_t points = 0;
  MultiplierCount multis;
  friend bool operator==(const PositionTotals&, const PositionTotals&) = default;
};

// The positions of the band list (at most 100), each with its band's totals; the first also
// with what stands under index 1.
std::vector<PositionTotals> PositionsOf(const ContestDefinition& definition,
                                        const ScoreSheet& sheet);

// The score rule: without multiplier kinds or with the points-only flag the total points; with
// the product-per-band flag the sum over the bands of multipliers x points (a band without
// multipliers adds its points); otherwise total points x total multipliers.
int64_t ScoreOf(const ContestDefinition& definition, const ScoreSheet& sheet);

// For type 'E' counted per contest every contact stands under index 1 instead of its band.
bool ContactsUnderWholeLog(const ContestDefinition& definition, char contest_type);

// A figure above the entry fields: caption and value, both empty when not shown.
struct ScoreFigure {
  std::string caption;
  std::string value;
};

// A column of the band table.
struct BandColumn {
  bool visible = false;  // the band list has a band at this place
  BandCode band = kNoBand;
  std::string caption;  // band name
  std::string qso;      // picture "#####"
  std::string multi;
  std::string points;
  bool multi_visible = false;
  bool current = false;  // the current band's column (drawn in yellow, the others in silver)
  // The numbers behind the texts.
  int64_t qsos = 0;
  int64_t multis = 0;
  int64_t points_total = 0;
};

// A label of the multiplier matrix.
struct MatrixCell {
  std::string text = ".";  // the value, "." for a label without one
  bool has_value = false;
  MultiplierState state = MultiplierState::kWorked;  // new: red; repeated: green; else grey
  bool bold = false;
  bool underlined = false;
};

inline constexpr int kMatrixRows = 8;
inline constexpr int kMatrixColumns = 14;
inline constexpr int kBandTableColumns = 7;

// What the score area shows.
struct ScoreView {
  // Above the entry fields.
  ScoreFigure points;   // "Punkte " + band name
  ScoreFigure multi;    // "Multi " + band name (type '5' "PLZ-Bereiche", type 'P' "Prefixe ")
  ScoreFigure qsos;     // "QSO " + band name
  std::string lNummer;  // the QSO counter: contacts in the log plus 1
  std::string regions;  // type '5': "Postleitzahlregionen: " and the count

  // The band table and the lines below it.
  std::array<BandColumn, kBandTableColumns> columns;
  bool multi_row_visible = false;
  std::string total_qso_text;     // "N QSO"
  std::string total_multi_text;   // "N Multi x", ...
  std::string total_points_text;  // "N Punkte =", ...
  std::string score_text;         // picture "#########" and " Pkt."
  bool total_multi_visible = false;
  bool total_points_visible = true;
  bool score_visible = true;

  bool matrix_visible = false;
  bool compact_row = false;  // no multipliers: time, mode, band and date fields in one row
  std::array<std::array<MatrixCell, kMatrixColumns>, kMatrixRows> matrix;

  // The numbers behind the texts.
  int64_t total_qsos = 0;
  int64_t total_multis = 0;
  int64_t total_points = 0;
  int64_t score = 0;
};

// The running score of an open contest.
class ContestScore {
 public:
  ContestScore(const ContestDefinition& definition, const ContestRecord& contest);

  // Counts the whole log (entry order, index 4): QSOs and points per band, the multiplier
  // ledger, and the tables of `band`. At opening and after a renumbering. On a failed read
  // everything is left empty and the status returned.
  [[nodiscard]] FileStatus RecomputeTotals(QsoLogSearch& log, BandCode band);
  // The band or the mode changed: only the multiplier tables of `band` are rebuilt.
  void SwitchBand(BandCode band);
  BandCode band() const { return band_; }

  // The entry being typed (EvaluateMultipliers), or abandoned.
  void EvaluateEntry(QsoRecord& entry) { tables_.EvaluateMultipliers(entry); }
  void AbandonEntry() { tables_.AbandonEntry(); }
  // A contact was stored, deleted or changed.
  void Stored(const QsoRecord& record);
  void Removed(const QsoRecord& record);
  void Changed(const QsoRecord& before, const QsoRecord& after);

  const MultiplierTables& tables() const { return tables_; }
  MultiplierTables& tables() { return tables_; }

  // The totals as they stand, with the entry being typed.
  ScoreSheet Sheet() const;
  int64_t Score() const { return ScoreOf(definition_, Sheet()); }
  ScoreView ShowScore() const;
  // Writes what Recalculate stores, from the totals in memory (without the entry being typed).
  void StoreTotals(ContestRecord& contest, EvaluationRecord& evaluation) const;

 private:
  void Count(const QsoRecord& record, int delta);

  ContestDefinition definition_;
  char type_;
  bool under_whole_log_;
  std::array<BandTotals, 256> totals_{};
  MultiplierTables tables_;
  BandCode band_ = kNoBand;
};

// The title of recalculation's progress window.
inline constexpr char kRecalculateTitle[] = "Neuberechnung";
// Progress of Recalculate: the window title and the part done, 0..100.
using RecalculateProgress = std::function<void(std::string_view title, int percent)>;

// Counts the log again (QSOs and points per band, the multipliers with CountMultipliers) and
// stores the summary: with the contest's UsesEvaluationRecord flag into the evaluation record
// (QSOs, points, multipliers and the three extra-column counts of every position of the band
// list), else into slots 1..7 of the contest record (the extra-column-3 count is not stored).
// Counts that do not fit a 16-bit slot are stored as 32767. On a failed read neither record is
// changed and the status is returned.
[[nodiscard]] FileStatus Recalculate(QsoLogSearch& log, const ContestDefinition& definition,
                                     ContestRecord& contest, EvaluationRecord& evaluation,
                                     const RecalculateProgress& progress = {});

// Stores the summary of `sheet` as Recalculate does.
void StoreSheet(const ContestDefinition& definition, const ScoreSheet& sheet,
                ContestRecord& contest, EvaluationRecord& evaluation);

// The score the stored summary gives (what the configuration dialog shows).
int64_t StoredScore(const ContestDefinition& definition, const ContestRecord& contest,
                    const EvaluationRecord& evaluation);

}  // namespace korvelant
