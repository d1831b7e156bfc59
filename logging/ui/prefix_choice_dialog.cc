/*
 * Shows a modal table of the candidates a PrefixChoice offers and reports which row the user took.
 * TPrefAuswahl builds its captions, hint, optional QSO line and six-column table from the choice's
 * texts alone. Accepting by button, double click or Enter goes through btnUebernehmenClick, which
 * records the current row in chosen_. QtPrefixChooser::Choose runs the dialog over its parent and
 * returns that row, or nullopt when the user cancels or the choice is empty.
 */
#include "logging/ui/prefix_choice_dialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/text_convert.h"

namespace korvelant {

namespace {

// Converts the choice's Windows-1252 texts to QString.
QString Q(std::string_view text) {
  return FromWindows1252(text);
}

}  // namespace

TPrefAuswahl::TPrefAuswahl(const PrefixChoice& choice, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPrefAuswahl"));
  setWindowTitle(Q(PrefixChoice::Caption()));
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  for (const std::string& line : {choice.Line1(), choice.Line2()}) {
    outer->addWidget(new QLabel(Q(line), this));
  }
  auto* hint =
      new QLabel(Q(std::string(PrefixChoice::HintLine1()) + PrefixChoice::HintLine2()), this);
  outer->addWidget(hint);
  // Only a choice of kind kQso shows the QSO's text, with its caption added to the accessible name
  // for a screen reader.
  if (choice.kind() == PrefixChoice::Kind::kQso) {
    auto* qso_row = new QHBoxLayout;
    auto* qso_caption = new QLabel(Q(PrefixChoice::QsoLabel()), this);
    auto* qso = new QLabel(Q(choice.qso_text()), this);
    qso->setAccessibleName(Q(PrefixChoice::QsoLabel()) + QStringLiteral(" ") + qso->text());
    qso_caption->setBuddy(qso);
    qso_row->addWidget(qso_caption);
    qso_row->addWidget(qso, 1);
    outer->addLayout(qso_row);
  }

  // The candidates: one row each, the cells as the choice cuts them, in a fixed-pitch font so
  // that the widths in characters hold.
  list_ = new QTableWidget(choice.size(), 6, this);
  list_->setAccessibleName(Q(PrefixChoice::Caption()));
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->setVisible(false);
  // Tab leaves the table instead of stepping through cells, so it reaches the buttons.
  list_->setTabKeyNavigation(false);
  QStringList titles;
  for (int c = 0; c < 6; ++c) titles << Q(PrefixChoice::ColumnTitle(c));
  list_->setHorizontalHeaderLabels(titles);
  // Widths are counted in the width of the digit '0' of the fixed font, plus 12 pixels. For
  // example, a column of 5 digits at 8 pixels each is 52 pixels wide.
  const int digit = QFontMetrics(list_->font()).horizontalAdvance(QLatin1Char('0'));
  int width = 0;
  for (int c = 0; c < 6; ++c) {
    list_->setColumnWidth(c, kChoiceColumnWidths[c] * digit + 12);
    width += list_->columnWidth(c);
  }
  for (int i = 0; i < choice.size(); ++i) {
    const PrefixChoiceRow row = choice.Row(i);
    const std::string* cells[6] = {&row.nr, &row.dxcc, &row.cq, &row.itu, &row.land, &row.remark};
    for (int c = 0; c < 6; ++c) list_->setItem(i, c, new QTableWidgetItem(Q(*cells[c])));
  }
  // The first row is selected at once, so Enter or Übernehmen can take it without a click.
  if (choice.size() > 0) list_->selectRow(0);
  // The whole row is seen: the list is as wide as its columns.
  list_->setMinimumWidth(width + list_->frameWidth() * 2 + 4);
  // The height covers the header and up to 8 rows; more candidates scroll.
  list_->setMinimumHeight(list_->horizontalHeader()->sizeHint().height() +
                          std::min(choice.size(), 8) *
                              list_->verticalHeader()->defaultSectionSize() +
                          list_->frameWidth() * 2);
  outer->addWidget(list_, 1);

  auto* buttons = new QHBoxLayout;
  btnUebernehmen_ = new QPushButton(Q(PrefixChoice::AcceptCaption()), this);
  btnAbbrechen_ = new QPushButton(Q(PrefixChoice::CancelCaption()), this);
  buttons->addStretch(1);
  buttons->addWidget(btnUebernehmen_);
  buttons->addWidget(btnAbbrechen_);
  outer->addLayout(buttons);
  btnUebernehmen_->setAutoDefault(false);
  btnAbbrechen_->setAutoDefault(false);

  connect(btnUebernehmen_, &QPushButton::clicked, this, [this] { btnUebernehmenClick(); });
  connect(btnAbbrechen_, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this] { btnUebernehmenClick(); });
  list_->installEventFilter(this);
  list_->setFocus();
}

void TPrefAuswahl::btnUebernehmenClick() {
  const int row = list_->currentRow();
  // With no current row nothing is taken and the dialog stays open.
  if (row < 0 || row >= list_->rowCount()) return;
  chosen_ = row;
  accept();
}

// Enter in the table takes the current row and is consumed, so it reaches no button.
bool TPrefAuswahl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      btnUebernehmenClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<int> QtPrefixChooser::Choose(const PrefixChoice& choice) {
  // An empty choice never opens a dialog.
  if (choice.size() == 0) return std::nullopt;
  // The focused widget is remembered before exec, because the modal dialog takes focus. It gets
  // focus back whether or not a row was taken.
  QWidget* focus = QApplication::focusWidget();
  TPrefAuswahl dialog(choice, parent_);
  const bool taken = dialog.exec() == QDialog::Accepted;
  // The field the call was typed in gets the keyboard back.
  if (parent_) parent_->activateWindow();
  if (focus) focus->setFocus(Qt::OtherFocusReason);
  return taken ? dialog.chosen() : std::nullopt;
}

}  // namespace korvelant
