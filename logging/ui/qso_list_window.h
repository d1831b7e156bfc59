// TKorrekturstd: the QSO list of the logging window ("QSO - Liste", "Band - Log"), a browse grid
// over one order of the open contest's log in which Enter or a double click opens the edit
// dialog, Del deletes the QSO after its question and Esc closes. The rows, orders and ranges
// come from logging/qso_list_rows.h, the corrections from the session.
#pragma once

#include <QDialog>
#include <QRect>
#include <optional>

#include "controls/tqv_brow.h"
#include "logging/contest_log_session.h"
#include "logging/qso_list_rows.h"

namespace korvelant {

class TKorrekturstd : public QDialog {
  Q_OBJECT

 public:
  // `session` is open and outlives the window. `widths` are the stored column widths.
  TKorrekturstd(ContestLogSession& session, QsoListMode mode, const QsoListRange& range,
                const GridColumnWidths& widths, QWidget* parent = nullptr);

  TqvBrow* Grid() const { return grid_; }
  // The widths of the columns as they stand, to be stored.
  const GridColumnWidths& ColumnWidths() const { return widths_; }
  // Whether a QSO was changed or deleted while the list was open.
  bool changed() const { return changed_; }

  // The grid's current QSO: the edit dialog, then the grid on the edited QSO.
  void EditCurrent();
  // The grid's current QSO deleted after the session's question.
  void DeleteCurrent();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  ContestLogSession& session_;
  QsoGridColumns columns_;
  GridColumnWidths widths_;
  TqvBrow* grid_;
  bool changed_ = false;
};

// OpenQsoList: mode 0 lists every QSO; mode 1 first asks for a call (TSucheQE), mode 2 for a band
// (Tstdband), and nothing opens when the question is cancelled. `geometry` is where the list
// stood the last time (none: the list takes its own size) and afterwards where it stands now;
// `widths`, the stored column widths, likewise hold the list's widths after it closed.
// Returns whether a QSO was changed or deleted.
bool OpenQsoList(ContestLogSession& session, QsoListMode mode, std::optional<QRect>& geometry,
                 GridColumnWidths& widths, QWidget* parent);

// The width of column `column` of a QSO grid in `font`: see GridColumnWidth.
int QsoGridColumnPixels(const QsoGridColumns& columns, int column, const GridColumnWidths& stored,
                        const QFont& font);

// Keeps `widths` equal to the widths of `grid`'s shown columns as they are set or dragged, while
// `context` lives.
void FollowGridColumnWidths(TqvBrow& grid, QObject* context, GridColumnWidths& widths);

// The edit dialog for the stored QSO `record_no` of the session's log, accepted into the log as
// the dialog closes. `found` is false (and nothing opens) for a band-change marker or a record
// that cannot be read.
CorrectionResult EditQsoWithDialog(ContestLogSession& session, int32_t record_no, QWidget* parent);

}  // namespace korvelant
