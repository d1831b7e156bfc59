/*
 * Edits one logged QSO in a modal dialog built on a QsoEditForm. The constructor lays out a
 * TqvEdit for each shown entry field, combo boxes for mode and band, and plain edits for the QSL
 * flags and prefix, then Load copies form_ into them. Changing mode or band, or leaving the
 * frequency edit, runs Store, then SelectEditMode, SelectEditBand or LeaveEditFrequency to
 * recompute the form, then Load to show the result. Every way out ends in done, which stores the
 * widgets into form_ and accepts.
 */
#include "logging/ui/qso_edit_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "base/language.h"
#include "controls/text_convert.h"
#include "radio/band.h"

namespace korvelant {

namespace {

QString Q(std::string_view text) {
  return FromWindows1252(text);
}

QString Lang(std::string_view german, std::string_view english) {
  return FromWindows1252(LanguageText(german, english));
}

// A caption as a screen reader says it: without the '&' of its key and the "1 : " of a part.
QString Spoken(QString caption) {
  // For example, "&QSL s" becomes "QSL s".
  caption.remove(QLatin1Char('&'));
  return caption.trimmed();
}

}  // namespace

// bands_ holds one band code per character, and combo index i stands for bands_[i]; Load and Store
// rely on that order.
Teingabecontstd2::Teingabecontstd2(QsoEditForm form, const ContestDefinition& definition,
                                   const std::array<std::string, kEntryFieldCount>& captions,
                                   QWidget* parent)
    : QDialog(parent),
      form_(std::move(form)),
      definition_(definition),
      bands_(definition.BandList()) {
  setObjectName(QStringLiteral("Teingabecontstd2"));
  setWindowTitle(Lang("QSO \xE4ndern", "Edit QSO"));
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  lNummer_ = new QLabel(this);
  QFont bold = lNummer_->font();
  bold.setBold(true);
  lNummer_->setFont(bold);
  outer->addWidget(lNummer_);
  auto* area = new QWidget(this);
  grid_ = new QGridLayout(area);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setVerticalSpacing(2);
  outer->addWidget(area);

  // An empty caption from the logging window falls back to the fixed text given.
  auto caption_of = [&](EntryField field, const char* fallback) {
    const std::string& c = captions[Index(field)];
    return c.empty() ? QString::fromLatin1(fallback) : Q(c);
  };
  // The stations and reports as the logging window shows them.
  AddField(EntryField::kCall, QStringLiteral("Call"), 0, 0, 12);
  if (form_.call2_shown) AddField(EntryField::kCall2, QStringLiteral("Call2"), 0, 1, 12);
  const QString received =
      form_.received_caption.empty() ? QStringLiteral("RSTr") : Q(form_.received_caption);
  AddField(EntryField::kRSTs1, QStringLiteral("RSTs"), 2, 0, 4);
  AddField(EntryField::kRSTr1, received, 4, 0, 4);
  // Parts 2 to 4 get edits when the contest uses them (a nonzero kind at index part-2) or when the
  // QSO already holds text there, so no stored value is hidden. Part 3, for example, reads index 1
  // and goes into grid column 2; sent parts use rows 2 and 3, received parts rows 4 and 5.
  for (int part = 2; part <= 4; ++part) {
    const EntryField sent = SentPartField(part);
    const EntryField rcvd = ReceivedPartField(part);
    const size_t k = static_cast<size_t>(part - 2);
    if (definition_.SentExchangeKinds[k] != 0 || !form_.fields[sent].empty()) {
      AddField(sent, caption_of(sent, "RSTs") + QStringLiteral(" %1").arg(part), 2, part - 1, 10);
    }
    if (definition_.ReceivedExchangeKinds[k] != 0 || !form_.fields[rcvd].empty()) {
      AddField(rcvd, caption_of(rcvd, "RSTr"), 4, part - 1, 10);
    }
  }
  AddField(EntryField::kFreq, QStringLiteral("Freq."), 6, 0, 9);
  // In free mode the mode is typed as an entry field; otherwise the combo lists the definition's
  // modes.
  if (form_.free_mode) {
    AddField(EntryField::kMode, QStringLiteral("Mode"), 6, 1, 6);
  } else {
    auto* caption = new QLabel(QStringLiteral("Mode"), area);
    cbMode_ = new QComboBox(area);
    for (const std::string& mode : definition_.ModeList()) cbMode_->addItem(Q(mode));
    cbMode_->setAccessibleName(QStringLiteral("Mode"));
    caption->setBuddy(cbMode_);
    grid_->addWidget(caption, 6, 1);
    grid_->addWidget(cbMode_, 7, 1);
  }
  {
    auto* caption = new QLabel(QStringLiteral("Band"), area);
    cbBand_ = new QComboBox(area);
    for (char band : bands_) cbBand_->addItem(Q(BandName(band)));
    cbBand_->setAccessibleName(QStringLiteral("Band"));
    caption->setBuddy(cbBand_);
    grid_->addWidget(caption, 6, 2);
    grid_->addWidget(cbBand_, 7, 2);
  }
  AddField(EntryField::kDatum, Lang("Datum", "Date"), 6, 3, 10);
  AddField(EntryField::kZeit, QStringLiteral("UTC"), 6, 4, 8);

  // These edits are not in edits_, so Load and Store handle them separately. The filter gives them
  // the same Enter and Escape keys as the entry fields.
  auto small = [&](QLineEdit** edit, const QString& caption, int column, int length) {
    auto* label = new QLabel(caption, area);
    *edit = new QLineEdit(area);
    (*edit)->setMaxLength(length);
    (*edit)->setAccessibleName(Spoken(caption));
    label->setBuddy(*edit);
    grid_->addWidget(label, 8, column);
    grid_->addWidget(*edit, 9, column);
    (*edit)->installEventFilter(this);
  };
  small(&eQSLs_, QStringLiteral("&QSL s"), 0, 1);
  small(&eQSLr_, QStringLiteral("QSL r"), 1, 1);
  small(&ePrefix_, Q(form_.prefix_caption), 2, 6);
  AddField(EntryField::kName, QStringLiteral("Name"), 8, 3, 12);
  AddField(EntryField::kQTH, QStringLiteral("QTH"), 8, 4, 12);

  auto* buttons = new QHBoxLayout;
  btnBeenden_ = new QPushButton(Lang("Beenden [ESC]", "Close [ESC]"), this);
  btnBeenden_->setAutoDefault(false);
  // The close button takes no focus, so Enter's move to the next field never lands on it.
  btnBeenden_->setFocusPolicy(Qt::NoFocus);
  buttons->addStretch(1);
  buttons->addWidget(btnBeenden_);
  outer->addLayout(buttons);
  connect(btnBeenden_, &QPushButton::clicked, this, &QDialog::accept);
  if (cbMode_) {
    connect(cbMode_, qOverload<int>(&QComboBox::activated), this, [this] { cbModeChange(); });
    cbMode_->installEventFilter(this);
  }
  connect(cbBand_, qOverload<int>(&QComboBox::activated), this, [this] { cbBandChange(); });
  cbBand_->installEventFilter(this);

  Load();
  // Call's edit is added unconditionally above, so this entry exists.
  edits_[Index(EntryField::kCall)]->setFocus();
}

void Teingabecontstd2::AddField(EntryField field, const QString& caption, int row, int column,
                                int width) {
  QWidget* area = grid_->parentWidget();
  auto* label = new QLabel(caption, area);
  auto* edit = new TqvEdit(area);
  edit->setObjectName(
      QString::fromLatin1(ControlName(field).data(), static_cast<int>(ControlName(field).size())));
  edit->setMaxLength(static_cast<int>(RuleOf(field).max_length));
  // The width is in half 'W' widths plus 24 pixels. For example, a width of 12 with a 10-pixel 'W'
  // gives 84 pixels.
  edit->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QLatin1Char('W')) * width / 2 + 24);
  edit->setAccessibleName(Spoken(caption));
  label->setBuddy(edit);
  grid_->addWidget(label, row, column);
  grid_->addWidget(edit, row + 1, column);
  edit->installEventFilter(this);
  edits_[Index(field)] = edit;
}

void Teingabecontstd2::Load() {
  // loading_ keeps the frequency edit's focus-out and the change handlers from starting a
  // Store/Load cycle while fields are filled.
  loading_ = true;
  lNummer_->setText(Q(form_.number_caption));
  lNummer_->setAccessibleName(lNummer_->text());
  for (size_t i = 0; i < kEntryFieldCount; ++i) {
    if (!edits_[i]) continue;
    const QString text = Q(form_.fields.text[i]);
    // Text is set only when it differs, because setText moves the cursor and clears the edit's
    // undo history.
    if (edits_[i]->text() != text) edits_[i]->setText(text);
  }
  // A mode not in the list gives -1, which leaves the combo without a selection.
  if (cbMode_) cbMode_->setCurrentIndex(cbMode_->findText(Q(form_.mode)));
  cbBand_->setCurrentIndex(static_cast<int>(bands_.find(form_.band)));
  // A blank or NUL QSL flag shows as an empty edit.
  eQSLs_->setText(form_.qsl_send == ' ' || form_.qsl_send == 0 ? QString()
                                                               : Q(std::string(1, form_.qsl_send)));
  eQSLr_->setText(form_.qsl_rcvd == ' ' || form_.qsl_rcvd == 0 ? QString()
                                                               : Q(std::string(1, form_.qsl_rcvd)));
  ePrefix_->setText(Q(form_.prefix));
  loading_ = false;
}

void Teingabecontstd2::Store() {
  for (size_t i = 0; i < kEntryFieldCount; ++i) {
    // Each edit's text goes through FieldText for its field before it is stored in the form.
    if (edits_[i])
      form_.fields.text[i] =
          FieldText(static_cast<EntryField>(i), ToWindows1252(edits_[i]->text()));
  }
  if (cbMode_ && cbMode_->currentIndex() >= 0) form_.mode = ToWindows1252(cbMode_->currentText());
  // In free mode the typed Mode field decides the mode, since there is no combo.
  if (form_.free_mode) form_.mode = form_.fields[EntryField::kMode];
  const int band = cbBand_->currentIndex();
  if (band >= 0 && band < static_cast<int>(bands_.size())) form_.band = bands_[band];
  const std::string send = ToWindows1252(eQSLs_->text());
  const std::string rcvd = ToWindows1252(eQSLr_->text());
  // An empty QSL edit stores a blank, which Load shows as empty again; only the first character is
  // kept.
  form_.qsl_send = send.empty() ? ' ' : send[0];
  form_.qsl_rcvd = rcvd.empty() ? ' ' : rcvd[0];
  form_.prefix = ToWindows1252(ePrefix_->text().toUpper());
}

void Teingabecontstd2::cbModeChange() {
  if (loading_) return;
  // Store first, so what was typed so far is in form_ before SelectEditMode recomputes it; Load
  // then shows what changed.
  Store();
  SelectEditMode(form_, form_.mode);
  Load();
}

void Teingabecontstd2::cbBandChange() {
  if (loading_) return;
  Store();
  SelectEditBand(form_, form_.band);
  Load();
}

void Teingabecontstd2::eFreqExit() {
  Store();
  LeaveEditFrequency(form_, definition_);
  Load();
}

bool Teingabecontstd2::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the frequency edit applies the frequency rules, except during Load. Enter moves to the
  // next field instead of closing, and Escape accepts, which ends in done.
  if (event->type() == QEvent::FocusOut && watched == edits_[Index(EntryField::kFreq)] &&
      !loading_) {
    eFreqExit();
  } else if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The next field in tab order; past the last one the first.
      focusNextChild();
      return true;
    }
    if (key == Qt::Key_Escape) {
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Teingabecontstd2::done(int result) {
  // Closing always accepts: what the fields hold is the edit.
  Store();
  // Escape, the close button and the window's close all come here, so form_ always holds the
  // widgets' final state and the caller sees Accepted.
  QDialog::done(QDialog::Accepted);
}

}  // namespace korvelant
