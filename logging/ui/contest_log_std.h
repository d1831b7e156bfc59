// TContestLogStd: the logging window of one contest. Every decision about the entry and every
// figure of the score area lives in ContestLogSession (which drives the contest's ContestScore);
// this class moves texts and keys between the widgets and the session and draws what it returns.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "controls/tqv_brow.h"
#include "controls/tqv_edit.h"
#include "logging/contest_log_session.h"
#include "logging/qso_list_rows.h"

namespace korvelant {

// The rules are known here by name only, so that the window's users do not compile the core's
// headers.
class ContestEntryRules;

// The band table's columns and the multiplier matrix (score.h checks these against its own).
inline constexpr int kLogBandColumns = 7;
inline constexpr int kLogMatrixRows = 8;
inline constexpr int kLogMatrixColumns = 14;

class TContestLogStd : public QDialog {
  Q_OBJECT

 public:
  // `services` carry the clock, dialogs and data directory; `own_call` is the suite's own call.
  TContestLogStd(ContestDefinition definition, ContestRecord contest, EvaluationRecord evaluation,
                 SessionServices services, std::string own_call, QWidget* parent = nullptr);
  ~TContestLogStd() override;

  // Opens the QSO log, counts the score and shows the first entry. A storage failure is
  // returned; the window must then not be shown.
  [[nodiscard]] FileStatus OpenContestLog();

  // F6: the contest note. Called with the call of the current QSO (the entry's call, or with an
  // empty entry the last QSO's) and the window's copy of the contest record, into which the hook
  // may write the note window's geometry (the record goes back to the contest file when the
  // window closes). Unset: F6 does nothing.
  std::function<void(const std::string& call, ContestRecord& contest)> OnContestNote;

  // The records with the totals stored when the window closed.
  const ContestRecord& contest() const { return contest_; }
  const EvaluationRecord& evaluation() const { return evaluation_; }

  // For tests and the screen reader walk.
  TqvEdit* Field(EntryField field) const { return edits_[Index(field)]; }
  QLabel* Caption(EntryField field) const { return captions_[Index(field)]; }
  TqvBrow* Grid() const { return grid_; }
  ContestLogSession& session() { return *session_; }
  QLabel* ScoreLabel() const { return lScore_; }
  QLabel* MatrixCell(int row, int column) const { return matrix_[row][column]; }
  QLabel* BandCell(int row, int column) const { return band_cells_[row][column]; }
  QLabel* BandLabel() const { return lband_; }
  QLabel* ModeLabel() const { return lMode_; }
  QLabel* QslLabel() const { return lQSLs_; }
  QLabel* NumberLabel() const { return lNummer_; }
  QPushButton* CloseButton() const { return btnEnde_; }
  QPushButton* NoteButton() const { return btnNotiz_; }
  QPushButton* EvaluationButton() const { return btnAuswertung_; }

  // The QSO lists and corrections, as their keys run them: the list of a mode (F12, F4, F3),
  // the edit dialog and the deletion of the grid's current QSO (Enter or a double click, Del in
  // the grid), the age overview (F11).
  void OpenList(QsoListMode mode);
  void EditGridQso();
  void DeleteGridQso();
  void ShowEvaluation();
  QPushButton* AdifImportButton() const { return btnAdifImport_; }

  // "Import von ADIF-Dateien": TFormadifimport on the open session with the clock at rest; the
  // grid and the score show the imported QSOs afterwards.
  void btnAdifImportClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  void BuildEntryArea(QWidget* area);
  void BuildScoreArea(QWidget* area);
  void BuildGrid();
  void Apply(const EntryView& view);
  void ShowScore();
  void FocusField(EntryField field);
  EntryField FieldOf(QObject* widget) const;
  void Typed(EntryField field, const QString& text);
  void EnterIn(EntryField field);
  void TabFrom(EntryField field, bool backwards);
  void Clear();
  // The band or mode list at its label; *ok false when it was closed without a choice.
  QString ChooseAtLabel(QLabel* label, const QString& title, const QStringList& names,
                        int current, bool* ok);
  void ChooseBand();
  void ChooseMode();
  void ToggleQsl();
  void ToggleNameQth();
  void ContestNote();
  // After a correction: the grid on `record_no` (0: where it was) and the prepared entry shown.
  void AfterCorrection(int32_t record_no);
  bool HandleListKey(QKeyEvent* key);
  void Tick();
  void ShowLastQso();
  void ShowFocusState(bool in_list);
  void Finish();

  ContestDefinition definition_;
  ContestRecord contest_;
  EvaluationRecord evaluation_;
  SessionServices services_;
  std::string own_call_;
  std::unique_ptr<ContestEntryRules> rules_;
  std::unique_ptr<ContestLogSession> session_;
  bool filling_ = false;   // the window writes the fields: no change events to the session
  bool moving_ = false;    // the window moves the focus: leaving a field is handled already
  bool finished_ = false;

  std::array<TqvEdit*, kEntryFieldCount> edits_{};
  std::array<QLabel*, kEntryFieldCount> captions_{};
  QLabel* lglobcall_[3] = {};
  QLabel* lClock_ = nullptr;
  QLabel* lNummer_ = nullptr;
  QLabel* lband_ = nullptr;
  QLabel* lMode_ = nullptr;
  QLabel* lDatum_ = nullptr;
  QLabel* lZeit_ = nullptr;
  QLabel* lRSTs1_ = nullptr;
  QLabel* lRSTs2_ = nullptr;
  QLabel* lRSTr1_ = nullptr;
  QLabel* lQSLs_ = nullptr;
  QLabel* lcallname_ = nullptr;
  QLabel* lenter_ = nullptr;
  std::array<QLabel*, 3> figure_caption_{};
  std::array<QLabel*, 3> figure_value_{};
  // Band table: row 0 the band names, rows 1..3 QSO, Multi, Points.
  std::array<std::array<QLabel*, kLogBandColumns>, 4> band_cells_{};
  std::array<QLabel*, 4> band_row_caption_{};
  QLabel* lTotalQso_ = nullptr;
  QLabel* lTotalMulti_ = nullptr;
  QLabel* lTotalPoints_ = nullptr;
  QLabel* lScore_ = nullptr;
  QWidget* matrix_area_ = nullptr;
  std::array<std::array<QLabel*, kLogMatrixColumns>, kLogMatrixRows> matrix_{};
  // The fixed start of each matrix cell's accessible name: "Multi row.column: ".
  std::array<std::array<QString, kLogMatrixColumns>, kLogMatrixRows> matrix_names_;
  TqvBrow* grid_ = nullptr;
  QPushButton* btnClear_ = nullptr;
  QPushButton* btnMode_ = nullptr;
  QPushButton* btnBand_ = nullptr;
  QPushButton* btnQsl_ = nullptr;
  QPushButton* btnNameqth_ = nullptr;
  QPushButton* btnNotiz_ = nullptr;
  QPushButton* btnListe_ = nullptr;
  QPushButton* btnSuche_ = nullptr;
  QPushButton* btnBandlog_ = nullptr;
  QPushButton* btnAendern_ = nullptr;
  QPushButton* btnLoeschen_ = nullptr;
  QPushButton* btnAuswertung_ = nullptr;
  // Where the QSO list and the overview stood, while the window is open.
  std::optional<QRect> list_geometry_;
  std::optional<QRect> chart_geometry_;
  // The widths of the grid's columns (shared with the QSO lists), stored as the window closes.
  GridColumnWidths grid_widths_{};
  QPushButton* btnEnde_ = nullptr;
  QPushButton* btnAdifImport_ = nullptr;
  QTimer clock_timer_;
};

}  // namespace korvelant
