/*
 * Builds the modal EDI participant dialog: the participant group on the left; the
 * responsible-person, operator and station groups on the right; remarks below; and a single OK
 * button. Every line edit is created by AddEdit, which places it in its group's grid and records
 * it under its field name in edits_. Values later walks that list and writes each text back
 * through SetEdiField under the same name. The band combo box and the remarks field are kept in
 * their own members and read separately. Texts go in as Windows-1252 and are converted back to it
 * on the way out.
 */
#include "output/ui/uhf_teilnehmer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "controls/text_convert.h"

namespace korvelant {
namespace {

// Converts the program's Windows-1252 texts to QString for every caption and value.
QString T(std::string_view windows_text) { return FromWindows1252(windows_text); }

// Accessible name of a control: its caption without the trailing colon.
QString AccessibleName(const QString& caption) {
  QString name = caption;
  // Example: "Teilnahmeklasse:" gives "Teilnahmeklasse"; captions without a colon stay as they
  // are.
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  return name;
}

}  // namespace

Tuhfteilnehmer::Tuhfteilnehmer(const EdiParticipant& values, std::string_view caption,
                               QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("Tuhfteilnehmer"));
  // An empty contest name falls back to a fixed title.
  setWindowTitle(caption.empty() ? QStringLiteral("VHF/UHF-Contest") : T(caption));
  setAccessibleName(windowTitle());

  auto* top = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  top->addLayout(columns);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);

  // Group "Teilnehmer".
  auto* teilnehmer = new QGroupBox(QStringLiteral("Teilnehmer"), this);
  auto* tl = new QGridLayout(teilnehmer);
  AddEdit(teilnehmer, "pcall", "Call", values.pcall, 0);
  AddEdit(teilnehmer, "ploc", "Locator", values.ploc, 1);
  AddEdit(teilnehmer, "padr1", "Adresszeile 1", values.padr1, 2);
  AddEdit(teilnehmer, "padr2", "Adresszeile 2", values.padr2, 3);
  AddEdit(teilnehmer, "psect", "Teilnahmeklasse:", values.psect, 4);
  {
    auto* label = new QLabel(QStringLiteral("Band"), teilnehmer);
    pband_ = new QComboBox(teilnehmer);
    pband_->setObjectName(QStringLiteral("pband"));
    pband_->setEditable(true);
    for (std::string_view band : kEdiBandTexts) pband_->addItem(T(band));
    // Clearing the index first keeps the first list entry from being preselected, so the stored
    // text is shown even when it is not one of the listed bands.
    pband_->setCurrentIndex(-1);
    pband_->setCurrentText(T(values.pband));
    pband_->setAccessibleName(QStringLiteral("Band"));
    label->setBuddy(pband_);
    tl->addWidget(label, 5, 0);
    tl->addWidget(pband_, 5, 1);
  }
  AddEdit(teilnehmer, "pclub1", "Club", values.pclub1, 6);
  AddEdit(teilnehmer, "pclub2", "DOK", values.pclub2, 7);
  AddEdit(teilnehmer, "remail", "EMail", values.remail, 8);
  left->addWidget(teilnehmer);
  left->addStretch(1);

  // Group "zuständiger Funkamateur".
  auto* verantwortlich = new QGroupBox(T("zust\xE4ndiger Funkamateur"), this);
  // The grid is not kept in a variable: AddEdit finds it through the group's layout() and casts
  // it, so every group needs its QGridLayout before the first AddEdit.
  new QGridLayout(verantwortlich);
  AddEdit(verantwortlich, "rname", "Name", values.rname, 0);
  AddEdit(verantwortlich, "radr1", "Adresszeile 1", values.radr1, 1);
  AddEdit(verantwortlich, "radr2", "Adresszeile 2", values.radr2, 2);
  AddEdit(verantwortlich, "rpoco", "PLZ", values.rpoco, 3);
  AddEdit(verantwortlich, "rcity", "Stadt", values.rcity, 4);
  AddEdit(verantwortlich, "rcoun", "Land", values.rcoun, 5);
  right->addWidget(verantwortlich);

  // Group "Mehrmann": the operators, call signs separated by ";".
  auto* mehrmann = new QGroupBox(QStringLiteral("Mehrmann"), this);
  {
    auto* ml = new QGridLayout(mehrmann);
    auto* label = new QLabel(QStringLiteral("Teilnehmer (Rufzeichen mit ; trennen)"), mehrmann);
    // The hint label spans both grid columns of row 0, so the two operator edits start at row 1.
    ml->addWidget(label, 0, 0, 1, 2);
  }
  QLineEdit* mope1 = AddEdit(mehrmann, "mope1", "", values.mope1, 1);
  QLineEdit* mope2 = AddEdit(mehrmann, "mope2", "", values.mope2, 2);
  // These edits have no caption, so AddEdit sets no accessible name and it is set here instead.
  mope1->setAccessibleName(QStringLiteral("Teilnehmer 1"));
  mope2->setAccessibleName(QStringLiteral("Teilnehmer 2"));
  right->addWidget(mehrmann);

  // Group "Station".
  auto* station = new QGroupBox(QStringLiteral("Station"), this);
  new QGridLayout(station);
  AddEdit(station, "rtrx", "TRX", values.rtrx, 0);
  AddEdit(station, "rant", "Ant.", values.rant, 1);
  AddEdit(station, "rpower", "Power", values.rpower, 2);
  right->addWidget(station);
  right->addStretch(1);

  auto* remarks_label = new QLabel(T("Bemerkungen, Ausr\xFCstung"), this);
  rremarks_ = new QPlainTextEdit(this);
  rremarks_->setObjectName(QStringLiteral("rremarks"));
  rremarks_->setPlainText(T(values.rremarks));
  // Tab moves the focus instead of inserting a tab character.
  rremarks_->setTabChangesFocus(true);
  rremarks_->setAccessibleName(remarks_label->text());
  // The height is fixed to four text lines plus 12 pixels.
  rremarks_->setFixedHeight(rremarks_->fontMetrics().lineSpacing() * 4 + 12);
  remarks_label->setBuddy(rremarks_);
  top->addWidget(remarks_label);
  top->addWidget(rremarks_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setAccessibleName(QStringLiteral("OK"));
  ok_->setDefault(true);
  buttons->addWidget(ok_);
  top->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

QLineEdit* Tuhfteilnehmer::AddEdit(QGroupBox* group, std::string_view name, const char* caption,
                                   const std::string& value, int row, int column) {
  // The static_cast takes the group's layout to be a QGridLayout.
  auto* layout = static_cast<QGridLayout*>(group->layout());
  auto* edit = new QLineEdit(group);
  edit->setObjectName(QString::fromLatin1(name.data(), static_cast<int>(name.size())));
  edit->setText(T(value));
  // Each edit is at least 14 widths of "W" wide.
  edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 14);
  const QString text = T(caption);
  if (!text.isEmpty()) {
    auto* label = new QLabel(text, group);
    label->setBuddy(edit);
    edit->setAccessibleName(AccessibleName(text));
    // Label and edit share a row; column n uses grid columns 2n and 2n+1.
    layout->addWidget(label, row, column * 2);
  }
  layout->addWidget(edit, row, column * 2 + 1);
  // The name is stored as the key that Values and Edit look up.
  edits_.emplace_back(name, edit);
  return edit;
}

QLineEdit* Tuhfteilnehmer::Edit(std::string_view name) const {
  // A linear search over the recorded edits; an unknown name gives nullptr.
  for (const auto& [n, edit] : edits_) {
    if (n == name) return edit;
  }
  return nullptr;
}

EdiParticipant Tuhfteilnehmer::Values() const {
  // Fields without an edit keep the defaults of a fresh EdiParticipant.
  EdiParticipant p;
  for (const auto& [name, edit] : edits_) {
    // A line edit holds one line; SetEdiField keeps it so.
    (void)SetEdiField(p, name, ToWindows1252(edit->text()));
  }
  // The band is taken from the combo box's text, so a typed band that is not in the list is kept.
  p.pband = ToWindows1252(pband_->currentText());
  // The remarks as typed: lines separated by "\n".
  p.rremarks = ToWindows1252(rremarks_->toPlainText());
  return p;
}

}  // namespace korvelant
