/*
 * Builds the two modal questions asked before a QSO list opens, each with a static Ask that runs
 * the dialog on the stack and gives an empty optional unless it was accepted. TSucheQE keeps its
 * call field in upper case while typing and accepts only a non-blank call. Tstdband lists the
 * contest's bands, and Enter on the list, a double click and the take button all end in Take.
 */
#include "logging/ui/qso_list_dialogs.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/language.h"
#include "controls/text_convert.h"
#include "logging/qso_list_rows.h"

namespace korvelant {

namespace {

QString Lang(std::string_view german, std::string_view english) {
  return FromWindows1252(LanguageText(german, english));
}

}  // namespace

TSucheQE::TSucheQE(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TSucheQE"));
  setWindowTitle(Lang("Suche", "Search"));
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* caption = new QLabel(Lang("Rufzeichen:", "Call:"), this);
  eSuche_ = new QLineEdit(this);
  eSuche_->setMaxLength(14);
  eSuche_->setAccessibleName(Lang("Rufzeichen", "Call"));
  caption->setBuddy(eSuche_);
  row->addWidget(caption);
  row->addWidget(eSuche_, 1);
  outer->addLayout(row);
  auto* buttons = new QHBoxLayout;
  btnSuche_ = new QPushButton(Lang("Suche starten", "Start search"), this);
  btnAbbruch_ = new QPushButton(Lang("Abbruch", "Cancel"), this);
  btnSuche_->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(btnSuche_);
  buttons->addWidget(btnAbbruch_);
  outer->addLayout(buttons);
  connect(btnSuche_, &QPushButton::clicked, this, [this] { btnSucheClick(); });
  connect(btnAbbruch_, &QPushButton::clicked, this, &QDialog::reject);
  // textEdited fires only for user edits, never for setText, so rewriting the text here does not
  // loop; the cursor is put back because setText moves it to the end.
  connect(eSuche_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int cursor = eSuche_->cursorPosition();
    eSuche_->setText(text.toUpper());
    eSuche_->setCursorPosition(cursor);
  });
  eSuche_->setFocus();
}

void TSucheQE::btnSucheClick() {
  // Trimmed again so a call typed with spaces around it is stored bare; a blank field such as "
  // " rejects, and Ask then returns nothing.
  const std::string call = ToWindows1252(eSuche_->text().trimmed().toUpper());
  if (call.empty()) {
    reject();
    return;
  }
  call_ = call;
  accept();
}

std::optional<std::string> TSucheQE::Ask(QWidget* parent) {
  TSucheQE dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.call();
}

Tstdband::Tstdband(const ContestDefinition& definition, BandCode current, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("Tstdband"));
  setWindowTitle(QStringLiteral("Band"));
  setModal(true);
  // The picker's bands come as one char per band code, in list order, so a row number indexes
  // bands_ directly; `selected` is the row of `current`.
  const BandPickerChoice choice = BandPickerOf(definition, current);
  bands_ = choice.bands;
  auto* outer = new QVBoxLayout(this);
  lbBand_ = new QListWidget(this);
  lbBand_->setAccessibleName(QStringLiteral("Band"));
  for (char band : bands_) lbBand_->addItem(FromWindows1252(BandName(band)));
  // With no bands nothing is selected, so currentRow stays -1 and Take does nothing.
  if (!bands_.empty()) lbBand_->setCurrentRow(choice.selected);
  outer->addWidget(lbBand_);
  // The keys as buttons, each naming its key, for a mouse user.
  auto* buttons = new QHBoxLayout;
  auto* take = new QPushButton(Lang("\xDC" "bernehmen [ET]", "Take [Enter]"), this);
  auto* cancel = new QPushButton(Lang("Abbrechen [Esc]", "Cancel [Esc]"), this);
  // No focus and no auto-default keep the keyboard on the list, so Enter reaches the event filter
  // instead of pressing a button.
  for (QPushButton* b : {take, cancel}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(b);
  }
  outer->addLayout(buttons);
  connect(take, &QPushButton::clicked, this, [this] { Take(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // As high as the contest's bands need (up to a screenful), no higher.
  const int rows = std::max(1, std::min(lbBand_->count(), 16));
  // Example: 5 bands give five times the first row's height plus both frames and 4 pixels; 20
  // bands are capped at 16 rows and the list scrolls.
  lbBand_->setFixedHeight(lbBand_->sizeHintForRow(0) * rows + 2 * lbBand_->frameWidth() + 4);
  connect(lbBand_, &QListWidget::itemDoubleClicked, this, [this] { Take(); });
  lbBand_->installEventFilter(this);
  lbBand_->setFocus();
}

void Tstdband::Take() {
  const int row = lbBand_->currentRow();
  // A row outside bands_ leaves band_ unset and the dialog open, so an accepted dialog always
  // carries a listed band.
  if (row < 0 || row >= static_cast<int>(bands_.size())) return;
  band_ = bands_[row];
  accept();
}

bool Tstdband::eventFilter(QObject* watched, QEvent* event) {
  // Only Enter is taken; every other key, Esc included, goes on to the dialog's usual handling,
  // where Esc rejects.
  if (watched == lbBand_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Take();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<BandCode> Tstdband::Ask(const ContestDefinition& definition, BandCode current,
                                      QWidget* parent) {
  Tstdband dialog(definition, current, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.band();
}

}  // namespace korvelant
