/*
 * Opens the modal QSO list over the session's log and carries edits and deletions back through the
 * session. OpenQsoList asks for a call or band when the mode needs one, runs TKorrekturstd on the
 * resulting range and then hands back its geometry, column widths and whether anything changed.
 * The constructor wires the browse grid's callbacks to the log file: a record read fills the
 * file's work buffer, from which row text and keys are built. Edits go through EditQsoWithDialog,
 * deletes through the session, each followed by moving or refreshing the grid.
 */
#include "logging/ui/qso_list_window.h"

#include <algorithm>
#include <cstdint>

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/language.h"
#include "controls/text_convert.h"
#include "logging/ui/qso_edit_dialog.h"
#include "logging/ui/qso_list_dialogs.h"

namespace korvelant {

namespace {

QString Q(std::string_view text) {
  return FromWindows1252(text);
}

QString LanguageQ(std::string_view german, std::string_view english) {
  return FromWindows1252(LanguageText(german, english));
}

}  // namespace

// With no edit form for the record, a default-constructed CorrectionResult comes back and no
// dialog is shown.
CorrectionResult EditQsoWithDialog(ContestLogSession& session, int32_t record_no, QWidget* parent) {
  std::optional<QsoEditForm> form = session.EditForm(record_no);
  if (!form) return CorrectionResult{};
  Teingabecontstd2 dialog(*form, session.definition(), session.View().captions, parent);
  // The exec result is not checked: whatever the form holds after closing goes to EditQso, whose
  // result tells whether the log changed.
  dialog.exec();
  return session.EditQso(record_no, dialog.form());
}

int QsoGridColumnPixels(const QsoGridColumns& columns, int column, const GridColumnWidths& stored,
                        const QFont& font) {
  const std::vector<int> widths = QsoGridCellWidths(columns);
  if (column < 0 || column >= static_cast<int>(widths.size())) return 0;
  const int digit = QFontMetrics(font).horizontalAdvance(QLatin1Char('0'));
  // Example: a column of 6 characters in a font whose digit 0 is 7 pixels wide gets 6 * 7 + 8 = 50
  // pixels.
  const int own = widths[static_cast<size_t>(column)] * digit + 8;
  // Columns past the end of the stored widths use their own width; the others let GridColumnWidth
  // weigh the stored value against it.
  return column < static_cast<int>(stored.size())
             ? GridColumnWidth(own, stored[static_cast<size_t>(column)])
             : own;
}

void FollowGridColumnWidths(TqvBrow& grid, QObject* context, GridColumnWidths& widths) {
  // The lambda holds `widths` by reference, so the vector must outlive `context`; Qt drops the
  // connection when `context` is destroyed.
  QObject::connect(grid.Grid()->horizontalHeader(), &QHeaderView::sectionResized, context,
                   [&widths](int column, int, int width) {
                     // A column that is hidden has no width of its own.
                     if (column < 0 || column >= static_cast<int>(widths.size()) || width <= 0) {
                       return;
                     }
                     // Stored as int16_t, so a wider drag is clamped to INT16_MAX instead of
                     // wrapping.
                     widths[static_cast<size_t>(column)] =
                         static_cast<int16_t>(std::min(width, static_cast<int>(INT16_MAX)));
                   });
}

TKorrekturstd::TKorrekturstd(ContestLogSession& session, QsoListMode mode,
                             const QsoListRange& range, const GridColumnWidths& widths,
                             QWidget* parent)
    : QDialog(parent),
      session_(session),
      columns_(GridColumnsOf(session.definition(), IsGermanInterface())),
      widths_(widths) {
  setObjectName(QStringLiteral("TKorrekturstd"));
  setWindowTitle(Q(QsoListCaption(mode)));
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(4, 4, 4, 4);
  grid_ = new TqvBrow(this);
  grid_->setAccessibleName(windowTitle());
  grid_->Grid()->setAccessibleName(windowTitle());
  grid_->SetSortlistVisible(false);
  grid_->ShowCloseButtons(false);
  outer->addWidget(grid_);
  // The keys of the list as buttons, each naming its key.
  auto* buttons = new QHBoxLayout;
  auto* edit = new QPushButton(LanguageQ("\xC4ndern [ET]", "Edit [Enter]"), this);
  auto* remove = new QPushButton(LanguageQ("L\xF6schen [Entf]", "Delete [Del]"), this);
  auto* close = new QPushButton(LanguageQ("Schlie\xDF"
                                          "en [Esc]",
                                          "Close [Esc]"),
                                this);
  for (QPushButton* b : {edit, remove, close}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(b);
  }
  buttons->insertStretch(2, 1);
  outer->addLayout(buttons);
  connect(edit, &QPushButton::clicked, this, [this] { EditCurrent(); });
  connect(remove, &QPushButton::clicked, this, [this] { DeleteCurrent(); });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  FileObject* log = session_.log();
  grid_->OnReadRecord = [log](int32_t recno) { return log->ReadRecordNumber(recno).ok(); };
  // The row is built from the work buffer loaded by the ReadRecordNumber in OnReadRecord, not from
  // the record number, so it relies on that read coming first; a buffer that does not parse gives
  // no row.
  grid_->OnBuildRow = [this, log](int32_t, std::string& line) {
    auto q = QsoRecord::FromBytes(log->work_buffer().first(kQsoRecordSize));
    if (!q) return false;
    line = QsoGridRow(*q, columns_);
    return true;
  };
  grid_->OnKeyOfRecord = [log](int key, int32_t recno) {
    // BuildKey encodes from the buffer this read fills; a failed read yields an empty key.
    if (!log->ReadRecordNumber(recno).ok()) return std::string();
    return log->BuildKey(key);
  };
  grid_->OnSetHeaderFooter = [this] {
    grid_->SetHeaderFooter(QsoGridHeading(columns_), LanguageText("Esc: zur\xFC"
                                                                  "ck zum Logbuch",
                                                                  "Esc: back to the log"));
  };
  grid_->OnBrowColWidths = [this](int column) {
    return QsoGridColumnPixels(columns_, column, widths_, grid_->Grid()->font());
  };
  FollowGridColumnWidths(*grid_, this, widths_);
  grid_->OnBrowEnter = [this] { EditCurrent(); };
  grid_->OnBrowDoppelKlick = [this] { EditCurrent(); };
  connect(grid_, &TqvBrow::closeRequested, this, &QDialog::accept);
  grid_->Grid()->installEventFilter(this);
  grid_->SetBrowseFile(log, range.key_number, range.low_key, range.high_key);
  resize(1000, 560);
  grid_->Grid()->setFocus();
}

void TKorrekturstd::EditCurrent() {
  const int32_t recno = grid_->CurrentRecordNumber();
  // A record number of 0 or less is taken as no current QSO, for example in an empty list.
  if (recno <= 0) return;
  const CorrectionResult result = EditQsoWithDialog(session_, recno, this);
  // Brings the list back to the front after the nested dialog closed.
  activateWindow();
  if (!result.changed) return;
  changed_ = true;
  // The grid on the edited QSO, where a renumbering may have put it.
  const int32_t at = result.record_no > 0 ? result.record_no : recno;
  if (grid_->OnKeyOfRecord) {
    grid_->Reposition(grid_->OnKeyOfRecord(grid_->CurrentKeyNumber(), at), at);
  } else {
    grid_->Refresh();
  }
}

void TKorrekturstd::DeleteCurrent() {
  const int32_t recno = grid_->CurrentRecordNumber();
  if (recno <= 0) return;
  const CorrectionResult result = session_.DeleteQso(recno);
  activateWindow();
  if (!result.changed) return;
  changed_ = true;
  // Refreshed rather than repositioned, since the deleted record has no key to return to.
  grid_->Refresh();
}

bool TKorrekturstd::eventFilter(QObject* watched, QEvent* event) {
  // Del deletes with the session's own information and question, not the grid's.
  if (watched == grid_->Grid() && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    DeleteCurrent();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TKorrekturstd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The list starts on its first QSO.
  grid_->FirstRecord();
}

bool OpenQsoList(ContestLogSession& session, QsoListMode mode, std::optional<QRect>& geometry,
                 GridColumnWidths& widths, QWidget* parent) {
  // A closed session returns false before any question is asked.
  if (!session.is_open()) return false;
  std::string call;
  // The list of every QSO keeps the empty call and the session's current band for QsoListRangeOf.
  BandCode band = session.current_band();
  if (mode == QsoListMode::kCallSearch) {
    std::optional<std::string> asked = TSucheQE::Ask(parent);
    if (!asked) return false;
    call = *asked;
  } else if (mode == QsoListMode::kBandLog) {
    std::optional<BandCode> asked = Tstdband::Ask(session.definition(), band, parent);
    if (!asked) return false;
    band = *asked;
  }
  // Run modally on the stack; its geometry, widths and changed flag are read after exec returns,
  // while the object still exists.
  TKorrekturstd list(session, mode, QsoListRangeOf(mode, call, band), widths, parent);
  // A stored geometry replaces the 1000 by 560 size set in the constructor.
  if (geometry) list.setGeometry(*geometry);
  list.exec();
  geometry = list.geometry();
  widths = list.ColumnWidths();
  return list.changed();
}

}  // namespace korvelant
