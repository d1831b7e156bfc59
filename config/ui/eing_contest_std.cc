/*
 * A modal Qt dialog for one contest's configuration that holds no contest logic itself: it mirrors
 * the fields of a ContestConfigForm into widgets and back. Load copies the form's fields onto the
 * widgets, with loading_ set so the signals this raises are ignored, and Store copies the widgets
 * back. Every user action runs Store, then the form call, then Load, so the form's reply (values,
 * visibility, warning marks) reaches the screen. Text fields come from the kTextFields table, and
 * the class radios are rebuilt when the form's class list changes. busy_ and finished_ stop focus
 * moves caused by the form's own windows or by closing from reaching the form.
 */
#include "config/ui/eing_contest_std.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>

#include "controls/text_convert.h"

namespace korvelant {

namespace {

// Background of a field the form marks; IsWarningColoured finds it by its colour text, so the two
// have to change together.
const char kWarningStyle[] = "background-color: rgb(255, 128, 128)";

// Turns the form's Windows-1252 strings into display text; Store uses ToWindows1252 for the way
// back.
QString T(std::string_view windows1252) {
  return FromWindows1252(windows1252);
}

// The dialog's text fields, in the order the user tabs through them within each group: caption
// left of the field (nullptr: none, or one the form sets), the form's value, the field a check can
// mark (kNone: the form does not watch it), the length the form allows, and the cell of the
// group's grid it takes.
struct DialogTextField {
  const char* caption;  // UTF-8
  // What a screen reader calls the field (UTF-8): the caption where it says enough alone;
  // nullptr where the window names the field from a caption the form sets.
  const char* spoken;
  // Pointer to member: Load and Store reach the form's string through it, so one table row ties an
  // edit to its stored value.
  std::string ContestConfigFields::*value;
  ConfigField field;
  // Becomes the edit's maximum length; for eJahre, Load can replace it with the form's
  // eJahre_length.
  size_t length;
  TEingContestStd::FieldGroup group;
  // Grid cell of the edit; its caption goes one column to the left. These are ignored in the QSL
  // row, which uses a box layout.
  int row = 0, column = 0, span = 1;
};

using Group = TEingContestStd::FieldGroup;
using Fields = ContestConfigFields;

// Table order is creation order, and so the default tab order within each group. A row without a
// caption gets one from the constructor: the DOK edit's is dok_label_ in column 0 of row 1, and
// eJahre's is zusatz_caption1_. Ort shares row 4 with PLZ, in columns 2 and 3.
const DialogTextField kTextFields[] = {
    {"Contestname:", "Contestname", &Fields::eName, ConfigField::kName,
     contest::kContestTitle.capacity, Group::kContest, 0, 1, 3},
    {"Datum, von", "Datum von", &Fields::eDatumvon, ConfigField::kDateFrom, kDateFieldLength,
     Group::kContest, 1, 1},
    {"bis", "Datum bis", &Fields::eDatumbis, ConfigField::kDateTo, kDateFieldLength,
     Group::kContest, 1, 3},
    {"UTC, von", "UTC von", &Fields::eZeitvon, ConfigField::kTimeFrom, kTimeFieldLength,
     Group::kContest, 2, 1},
    {"bis", "UTC bis", &Fields::eZeitbis, ConfigField::kTimeTo, kTimeFieldLength, Group::kContest,
     2, 3},
    {"Call:", "Call", &Fields::eCall, ConfigField::kCall, contest::kOwnCall.capacity,
     Group::kStation, 0, 1},
    {"SWL-Nr.", "SWL-Nr.", &Fields::eSWL, ConfigField::kSwl, kSwlFieldLength, Group::kStation, 0,
     3},
    {nullptr, nullptr, &Fields::eDOK, ConfigField::kDok, kDokFieldLength, Group::kStation, 1, 1},
    {"LOC", "LOC", &Fields::eLoc, ConfigField::kLocator, kStationLocatorLength, Group::kStation, 1,
     3},
    {"Name", "Name", &Fields::ecname, ConfigField::kNone, kStationTextLength, Group::kStation, 2, 1,
     3},
    {"Straße", "Straße", &Fields::eStrasse, ConfigField::kNone, kStationTextLength, Group::kStation,
     3, 1, 3},
    {"PLZ+Ort", "PLZ", &Fields::ePLZ, ConfigField::kPostcode, contest::kOwnPostcode.capacity,
     Group::kStation, 4, 1},
    {nullptr, "Ort", &Fields::eOrt, ConfigField::kNone, kPlaceFieldLength, Group::kStation, 4, 2,
     2},
    {"Land", "Land", &Fields::eLand, ConfigField::kNone, kStationTextLength, Group::kStation, 5, 1,
     3},
    {nullptr, nullptr, &Fields::eJahre, ConfigField::kExtra, kExtraFieldLength, Group::kExtra, 0,
     1},
    {"QSL s", "QSL s", &Fields::eQSLw, ConfigField::kNone, kQslDefaultLength, Group::kQsl},
    {"QSL r", "QSL r", &Fields::eqslr, ConfigField::kNone, kQslDefaultLength, Group::kQsl},
};

// Names `edit` for a screen reader after `caption` (its buddy from now on); a caption that is
// empty leaves the name "Zusatzangabe".
void SpeakAs(QLineEdit* edit, QLabel* caption) {
  // As buddy, the caption's mnemonic moves the focus to the edit.
  caption->setBuddy(edit);
  QString name = caption->text().trimmed();
  // A caption ending in ':' is spoken without it.
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  edit->setAccessibleName(name.isEmpty() ? QStringLiteral("Zusatzangabe") : name);
}

// Right-aligned fixed-width digits keep the summary columns lined up.
QLabel* ValueLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// Builds every widget once. Later calls only show, hide, relabel or refill them, apart from the
// class radios and the output menu, which are created when needed.
TEingContestStd::TEingContestStd(ContestConfigForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
  setModal(true);
  auto* outer = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  // A stretch of 3:2 gives the left column of groups more width than the right.
  columns->addLayout(left, 3);
  columns->addLayout(right, 2);
  outer->addLayout(columns, 1);

  // "Angaben zum Contest".
  auto* contest_group = new QGroupBox(QStringLiteral("Angaben zum Contest"), this);
  auto* cg = new QGridLayout(contest_group);
  AddTextFields(FieldGroup::kContest, contest_group, cg);
  auto* btn_regeln = new QPushButton(QStringLiteral("Regeln"), contest_group);
  cg->addWidget(btn_regeln, 0, 4);
  // Regeln is created after every contest field, so without this it would come after "UTC bis" in
  // the tab order.
  QWidget::setTabOrder(Edit(ConfigField::kName), btn_regeln);  // "Regeln" follows the name
  left->addWidget(contest_group);

  // "Contest- Teilnehmer".
  auto* station_data = new QGroupBox(QStringLiteral("Contest- Teilnehmer"), this);
  auto* sg = new QGridLayout(station_data);
  // The DOK caption comes from the form through Caption, so the table leaves it out. It is placed
  // here in the cell left of the DOK edit.
  dok_label_ = new QLabel(T(Caption(DistrictLabel::kDok)), station_data);
  sg->addWidget(dok_label_, 1, 0);
  AddTextFields(FieldGroup::kStation, station_data, sg);
  left->addWidget(station_data);

  // "Teilnahme" with the class list.
  auto* participation = new QGroupBox(QStringLiteral("Teilnahme"), this);
  auto* pl = new QVBoxLayout(participation);
  // class_layout_ stays empty here; LoadClasses fills it when the first Load finds the list
  // differs.
  class_group_ = new QGroupBox(QStringLiteral("Teilnahmeart   "), participation);
  class_layout_ = new QGridLayout(class_group_);
  class_buttons_ = new QButtonGroup(this);
  pl->addWidget(class_group_);
  left->addWidget(participation);

  // The extras of the contest types.
  zusatz_group_ = new QGroupBox(this);
  auto* zg = new QGridLayout(zusatz_group_);
  zusatz_caption1_ = new QLabel(zusatz_group_);
  zusatz_caption2_ = new QLabel(zusatz_group_);
  AddTextFields(FieldGroup::kExtra, zusatz_group_, zg);
  // Kept because Load changes eJahre's maximum length and names it after zusatz_caption1_.
  eJahre_ = Edit(ConfigField::kExtra);
  zg->addWidget(zusatz_caption1_, 0, 0);
  zg->addWidget(zusatz_caption2_, 1, 0);
  left->addWidget(zusatz_group_);
  party_group_ = new QGroupBox(this);
  auto* pg = new QHBoxLayout(party_group_);
  party_question_ = new QLabel(party_group_);
  party_yes_ = new QRadioButton(QStringLiteral("ja"), party_group_);
  party_no_ = new QRadioButton(QStringLiteral("nein"), party_group_);
  pg->addWidget(party_question_);
  pg->addWidget(party_yes_);
  pg->addWidget(party_no_);
  pg->addStretch(1);
  left->addWidget(party_group_);
  wertung_group_ = new QGroupBox(QStringLiteral("Wertungsgruppe"), this);
  auto* wg = new QVBoxLayout(wertung_group_);
  wertung_[0] = new QRadioButton(QStringLiteral("S: Single = Single OP"), wertung_group_);
  wertung_[1] = new QRadioButton(QStringLiteral("M: Multi = Multi OP"), wertung_group_);
  wertung_[2] = new QRadioButton(QStringLiteral("SWL:"), wertung_group_);
  for (QRadioButton* b : wertung_) wg->addWidget(b);
  left->addWidget(wertung_group_);
  station_group_ = new QGroupBox(QStringLiteral("Station"), this);
  auto* stg = new QVBoxLayout(station_group_);
  station_text_ = new QPlainTextEdit(station_group_);
  station_text_->setMinimumHeight(60);
  station_text_->setAccessibleName(QStringLiteral("Station"));
  station_selfbuilt_ = new QCheckBox(QStringLiteral("selbstgebauter Bausatz"), station_group_);
  station_unique_ = new QCheckBox(QStringLiteral("individuelles Unikat"), station_group_);
  stg->addWidget(station_text_);
  stg->addWidget(station_selfbuilt_);
  stg->addWidget(station_unique_);
  left->addWidget(station_group_);
  left->addStretch(1);

  // "Mode".
  auto* mode_group = new QGroupBox(QStringLiteral("Mode"), this);
  auto* mg = new QHBoxLayout(mode_group);
  mg->addWidget(new QLabel(QStringLiteral("Start mit:"), mode_group));
  const char* mode_captions[4] = {"CW", "SSB", "FM", "PR"};
  for (int i = 0; i < 4; ++i) {
    modes_[i] = new QRadioButton(QString::fromLatin1(mode_captions[i]), mode_group);
    mg->addWidget(modes_[i]);
  }
  mg->addStretch(1);
  right->addWidget(mode_group);

  // "Programm- Einstellungen".
  auto* options = new QGroupBox(QStringLiteral("Programm- Einstellungen"), this);
  auto* og = new QVBoxLayout(options);
  date_auto_ = new QCheckBox(QStringLiteral("Datum automatisch setzen"), options);
  time_auto_ = new QCheckBox(QStringLiteral("Zeit automatisch setzen"), options);
  rst_sent_fixed_ = new QCheckBox(QStringLiteral("RST sent mit 59(9) fest vorgeben"), options);
  rst_rcvd_fixed_ = new QCheckBox(QStringLiteral("RST rcvd mit 59(9) fest vorgeben"), options);
  band_auto_ =
      new QCheckBox(QStringLiteral("Band automatisch entsprechend der Zeit setzen"), options);
  for (QCheckBox* b : {date_auto_, time_auto_, rst_sent_fixed_, rst_rcvd_fixed_, band_auto_}) {
    og->addWidget(b);
  }
  qsl_row_ = new QWidget(options);
  auto* qr = new QHBoxLayout(qsl_row_);
  qr->setContentsMargins(0, 0, 0, 0);
  qsl_caption_ = new QLabel(QString::fromUtf8("Vorgaben für QSL-Druck:"), qsl_row_);
  qr->addWidget(qsl_caption_);
  AddTextFields(FieldGroup::kQsl, qsl_row_, qr);
  qr->addStretch(1);
  og->addWidget(qsl_row_);
  rst_not_locked_ = new QCheckBox(QStringLiteral("RSTs nicht sperren"), options);
  log_uncounted_dupes_ =
      new QCheckBox(QStringLiteral("nicht gewertete Doppel-QSO in Log eintragen"), options);
  // Load never shows it; its checked state still passes through Load and Store.
  log_uncounted_dupes_->setVisible(false);
  og->addWidget(rst_not_locked_);
  og->addWidget(log_uncounted_dupes_);
  right->addWidget(options);

  // "Computerzeit".
  time_group_ = new QGroupBox(QStringLiteral("Computerzeit"), this);
  auto* tg = new QVBoxLayout(time_group_);
  local_time_ = new QRadioButton(QString::fromUtf8("Computer läuft mit Ortszeit"), time_group_);
  utc_time_ = new QRadioButton(QString::fromUtf8("Computer läuft mit UTC-Zeit"), time_group_);
  tg->addWidget(local_time_);
  tg->addWidget(utc_time_);
  right->addWidget(time_group_);

  // "Auswertung".
  summary_group_ = new QGroupBox(QStringLiteral("Auswertung"), this);
  auto* ag = new QGridLayout(summary_group_);
  ag->addWidget(new QLabel(QStringLiteral("QSO"), summary_group_), 0, 1, Qt::AlignRight);
  multi_header_ = new QLabel(QStringLiteral("Multi"), summary_group_);
  ag->addWidget(multi_header_, 0, 2, Qt::AlignRight);
  ag->addWidget(new QLabel(QStringLiteral("Punkte"), summary_group_), 0, 3, Qt::AlignRight);
  // One row per summary slot below header row 0. Column 0 holds the band label and columns 1 to 3
  // hold QSO, Multi and Punkte.
  for (int k = 0; k < kContestSlots; ++k) {
    summary_[k][0] = new QLabel(summary_group_);
    ag->addWidget(summary_[k][0], k + 1, 0);
    for (int c = 1; c < 4; ++c) {
      summary_[k][c] = ValueLabel(summary_group_);
      ag->addWidget(summary_[k][c], k + 1, c);
    }
  }
  qso_total_ = new QLabel(summary_group_);
  multi_total_ = new QLabel(summary_group_);
  points_total_ = new QLabel(summary_group_);
  score_ = new QLabel(summary_group_);
  QFont bold = score_->font();
  bold.setBold(true);
  score_->setFont(bold);
  auto* totals = new QHBoxLayout;
  totals->addWidget(qso_total_);
  totals->addWidget(multi_total_);
  totals->addWidget(points_total_);
  totals->addStretch(1);
  totals->addWidget(score_);
  // The totals span all four columns on the row after the last slot.
  ag->addLayout(totals, kContestSlots + 1, 0, 1, 4);
  right->addWidget(summary_group_);
  right->addStretch(1);

  // Buttons.
  auto* buttons = new QHBoxLayout;
  btn_drucken_ = new QPushButton(QStringLiteral("Drucken / E-Log"), this);
  btn_start_ = new QPushButton(QStringLiteral("Contest starten"), this);
  btn_hilfe_ = new QPushButton(QStringLiteral("Hilfe"), this);
  btn_beenden_ = new QPushButton(QStringLiteral("Beenden"), this);
  btn_abbrechen_ = new QPushButton(QStringLiteral("Abbrechen"), this);
  buttons->addWidget(btn_drucken_);
  buttons->addStretch(1);
  // Auto-default is off for every button, so Return in an edit does not click one; only Beenden
  // can become default, through Load's ok_default.
  for (QPushButton* b : {btn_start_, btn_hilfe_, btn_beenden_, btn_abbrechen_}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  btn_drucken_->setAutoDefault(false);
  outer->addLayout(buttons);

  connect(btn_regeln, &QPushButton::clicked, this, [this] {
    if (OnRules) OnRules();
  });
  connect(btn_hilfe_, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp();
  });
  connect(btn_start_, &QPushButton::clicked, this, [this] { btnStartClick(); });
  connect(btn_beenden_, &QPushButton::clicked, this, [this] { btnBeendenClick(); });
  connect(btn_abbrechen_, &QPushButton::clicked, this, [this] { btnAbbrechenClick(); });
  connect(btn_drucken_, &QPushButton::clicked, this, [this] { btnDruckenClick(); });
  // Store runs first so the form sees edits not yet committed. busy_ keeps focus moves caused by
  // windows the form opens from counting as field exits. Load then shows whatever the form
  // changed.
  connect(class_buttons_, &QButtonGroup::idClicked, this, [this](int id) {
    if (loading_) return;
    Store();
    busy_ = true;
    form_.ClassClick(id);
    busy_ = false;
    Load();
  });
  for (const auto& [field, edit] : edits_) {
    ConfigField f = field;
    // A keystroke reports the field and refreshes only the party radios and the marks. The full
    // Load waits until the field loses focus, in eventFilter.
    connect(edit, &QLineEdit::textEdited, this, [this, f] {
      if (loading_) return;
      Store();
      form_.FieldChanged(f);
      // Typing a DOK can change the form's party_yes, so both radios are set straight from it.
      if (f == ConfigField::kDok) party_yes_->setChecked(form_.fields().party_yes);
      if (f == ConfigField::kDok) party_no_->setChecked(!form_.fields().party_yes);
      ApplyMarks();
    });
    // Only fields the form watches get the filter, which turns their focus in and out into
    // FieldEnter and FieldExit.
    edit->installEventFilter(this);
  }

  // The first Load creates the class radios and fills every widget.
  Load();
}

// The layout is a grid for the contest, station and extra groups and a box layout for the QSL row;
// in a box, caption and edit are appended in table order.
void TEingContestStd::AddTextFields(FieldGroup group, QWidget* box, QLayout* layout) {
  auto* grid = qobject_cast<QGridLayout*>(layout);
  for (const DialogTextField& text_field : kTextFields) {
    if (text_field.group != group) continue;
    const int length = static_cast<int>(text_field.length);
    auto* edit = new QLineEdit(box);
    edit->setMaxLength(length);
    // QSL fields are 28 px wide. Watched fields get a width from the font: half a 'W' per
    // character up to 12, plus two digits and 12 px. With length 8, 'W' at 10 px and "00" at 14
    // px: 10*8/2+14+12 = 66 px. kNone fields keep Qt's default.
    if (group == FieldGroup::kQsl) {
      edit->setFixedWidth(28);
    } else if (text_field.field != ConfigField::kNone) {
      QFontMetrics metrics(edit->font());
      edit->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('W')) * std::min(length, 12) / 2 +
                            metrics.horizontalAdvance(QStringLiteral("00")) + 12);
    }
    QLabel* caption = text_field.caption ? new QLabel(QString::fromUtf8(text_field.caption), box) : nullptr;
    if (caption) caption->setBuddy(edit);
    if (text_field.spoken) edit->setAccessibleName(QString::fromUtf8(text_field.spoken));
    if (grid) {
      if (caption) grid->addWidget(caption, text_field.row, text_field.column - 1);
      grid->addWidget(edit, text_field.row, text_field.column, 1, text_field.span);
    } else {
      if (caption) layout->addWidget(caption);
      layout->addWidget(edit);
    }
    // Every edit goes into text_edits_ for Load and Store. Only those with a ConfigField also go
    // into edits_, which Edit, the marks and the focus filter search.
    text_edits_.emplace_back(text_field.value, edit);
    if (text_field.field != ConfigField::kNone) edits_.emplace_back(text_field.field, edit);
  }
}

// Linear search; nullptr when the field has no edit (kClass, for one), which MarkTarget and
// ApplyMarks rely on.
QLineEdit* TEingContestStd::Edit(ConfigField field) const {
  for (const auto& [f, edit] : edits_) {
    if (f == field) return edit;
  }
  return nullptr;
}

// nullptr for any index outside 0..size-1.
QRadioButton* TEingContestStd::ClassButton(int index) const {
  return index >= 0 && index < static_cast<int>(class_radios_.size()) ? class_radios_[index]
                                                                      : nullptr;
}

// No range check: row must be 0..kContestSlots-1 and column 0..3.
QLabel* TEingContestStd::SummaryLabel(int row, int column) const {
  return summary_[row][column];
}

// Checks the stylesheet for the colour of kWarningStyle. This works for group boxes too, because
// ApplyMarks only wraps the style in a selector.
bool TEingContestStd::IsWarningColoured(const QWidget* widget) {
  return widget && widget->styleSheet().contains(QLatin1String("255, 128, 128"));
}

// All old radios are removed first, so the button ids always equal the indices 0..n-1 of
// f.classes, which Store reads back as class_index.
void TEingContestStd::LoadClasses() {
  const ContestConfigFields& f = form_.fields();
  for (QRadioButton* b : class_radios_) {
    class_buttons_->removeButton(b);
    delete b;
  }
  class_radios_.clear();
  // In two columns the first one takes the rounded-up half: 5 classes give 3 rows, so index 3
  // lands at row 3 % 3 = 0, column 3 / 3 = 1.
  int rows = f.class_two_columns ? (static_cast<int>(f.classes.size()) + 1) / 2
                                 : static_cast<int>(f.classes.size());
  for (size_t i = 0; i < f.classes.size(); ++i) {
    auto* b = new QRadioButton(T(f.classes[i]), class_group_);
    int index = static_cast<int>(i);
    // rows is 0 only for an empty list, where the loop does not run; the check still keeps % and /
    // away from zero.
    class_layout_->addWidget(b, rows > 0 ? index % rows : 0, rows > 0 ? index / rows : 0);
    class_buttons_->addButton(b, index);
    class_radios_.push_back(b);
  }
}

// loading_ stays true for the whole method, so signals raised by setText and setChecked are not
// passed back to the form.
void TEingContestStd::Load() {
  loading_ = true;
  const ContestConfigFields& f = form_.fields();
  setWindowTitle(T(f.caption));
  // Only differing text is set, so an unchanged edit keeps its cursor and selection.
  auto set = [](QLineEdit* e, const std::string& text) {
    QString q = T(text);
    if (e->text() != q) e->setText(q);
  };
  // The contest type's length of eJahre first, so that its text is not cut to the previous one.
  if (f.eJahre_length > 0) eJahre_->setMaxLength(f.eJahre_length);
  for (const auto& [value, edit] : text_edits_) set(edit, f.*value);
  dok_label_->setText(T(Caption(f.district_label)));
  // The fields whose caption the form sets are named by it.
  SpeakAs(Edit(ConfigField::kDok), dok_label_);

  // Classes: rebuilt only when the list changed, so that a click keeps its button.
  bool same = class_radios_.size() == f.classes.size();
  for (size_t i = 0; same && i < f.classes.size(); ++i) {
    same = class_radios_[i]->text() == T(f.classes[i]);
  }
  if (!same) LoadClasses();
  // An exclusive group cannot be cleared. With exclusivity off, a class_index of -1 or out of
  // range leaves every radio unchecked.
  class_buttons_->setExclusive(false);
  for (size_t i = 0; i < class_radios_.size(); ++i) {
    class_radios_[i]->setChecked(static_cast<int>(i) == f.class_index);
  }
  class_buttons_->setExclusive(true);
  class_group_->setEnabled(f.class_enabled);

  for (int i = 0; i < 4; ++i) {
    modes_[i]->setEnabled(f.mode_enabled[i]);
    // The same trick per button: start_mode kNone leaves all four unchecked, and modes_[i] stands
    // for mode i + 1.
    modes_[i]->setAutoExclusive(false);
    modes_[i]->setChecked(static_cast<int>(f.start_mode) == i + 1);
    modes_[i]->setAutoExclusive(true);
  }
  modes_[3]->setText(T(f.pr_caption));

  date_auto_->setChecked(f.date_auto);
  time_auto_->setChecked(f.time_auto);
  band_auto_->setChecked(f.band_auto);
  band_auto_->setVisible(f.band_auto_visible);
  // Date, time and band automation share one enabled flag; band automation alone also has a
  // visibility flag.
  for (QCheckBox* b : {date_auto_, time_auto_, band_auto_}) b->setEnabled(f.auto_options_enabled);
  rst_sent_fixed_->setChecked(f.rst_sent_fixed);
  rst_rcvd_fixed_->setChecked(f.rst_rcvd_fixed);
  // Both fixed-report options share their visibility and enabled state.
  for (QCheckBox* b : {rst_sent_fixed_, rst_rcvd_fixed_}) {
    b->setVisible(f.report_options_visible);
    b->setEnabled(f.report_options_enabled);
  }
  rst_not_locked_->setChecked(f.rst_not_locked);
  rst_not_locked_->setVisible(f.rst_not_locked_visible);
  log_uncounted_dupes_->setChecked(f.log_uncounted_dupes);

  time_group_->setVisible(f.time_buttons_visible);
  // Lets the two computer-time radios follow two separate flags, including both off.
  local_time_->setAutoExclusive(false);
  utc_time_->setAutoExclusive(false);
  local_time_->setChecked(f.local_time_checked);
  utc_time_->setChecked(f.utc_time_checked);
  local_time_->setAutoExclusive(true);
  utc_time_->setAutoExclusive(true);

  zusatz_group_->setVisible(f.zusatz_visible);
  zusatz_caption1_->setText(T(f.zusatz_caption1));
  zusatz_caption2_->setText(T(f.zusatz_caption2));
  // The second caption line is shown only when the form gives it text.
  zusatz_caption2_->setVisible(!f.zusatz_caption2.empty());
  SpeakAs(eJahre_, zusatz_caption1_);
  party_group_->setVisible(f.party_visible);
  party_group_->setTitle(T(f.party_caption));
  party_question_->setText(T(f.party_question));
  party_yes_->setChecked(f.party_yes);
  party_no_->setChecked(!f.party_yes);
  wertung_group_->setVisible(f.group_visible);
  // Clamped, so a negative choice checks S and one above 2 checks SWL.
  wertung_[std::clamp(f.group_choice, 0, 2)]->setChecked(true);
  station_group_->setVisible(f.station_visible);
  // Compared first, because setPlainText would reset the cursor and undo history while the user is
  // editing.
  if (station_text_->toPlainText() != T(f.station_text)) {
    station_text_->setPlainText(T(f.station_text));
  }
  station_selfbuilt_->setChecked(f.station_selfbuilt);
  station_unique_->setChecked(f.station_unique);

  btn_start_->setVisible(f.start_visible);
  btn_abbrechen_->setVisible(f.cancel_visible);
  btn_beenden_->setDefault(f.ok_default);
  // The summary and the marks come last, after every field is in place.
  LoadSummary();
  ApplyMarks();
  loading_ = false;
}

// A row shows only when its slot is visible and band rows are not hidden; the Multi cell also
// needs the Multi column to be visible.
void TEingContestStd::LoadSummary() {
  SummaryView view = form_.Summary();
  for (int k = 0; k < kContestSlots; ++k) {
    const SummaryRow& row = view.rows[k];
    bool visible = row.visible && !view.band_rows_hidden;
    summary_[k][0]->setText(T(row.label));
    summary_[k][1]->setText(T(row.qso));
    summary_[k][2]->setText(T(row.multi));
    summary_[k][3]->setText(T(row.points));
    for (int c = 0; c < 4; ++c) summary_[k][c]->setVisible(visible);
    summary_[k][2]->setVisible(visible && view.multi_column_visible);
    summary_[k][2]->setEnabled(view.multi_enabled);
  }
  multi_header_->setVisible(view.multi_column_visible);
  multi_header_->setEnabled(view.multi_enabled);
  qso_total_->setText(T(view.qso_total));
  multi_total_->setText(T(view.multi_total));
  // Empty totals are hidden rather than shown blank; the points total also needs
  // points_label_visible.
  multi_total_->setVisible(!view.multi_total.empty());
  points_total_->setText(T(view.points_total));
  points_total_->setVisible(!view.points_total.empty() && view.points_label_visible);
  score_->setText(T(view.score));
  score_->setVisible(view.score_visible);
}

// Writes every widget back into the form's fields as Windows-1252 text. It must run before each
// form call so the form works on what is on screen.
void TEingContestStd::Store() {
  ContestConfigFields& f = form_.fields();
  for (const auto& [value, edit] : text_edits_) f.*value = ToWindows1252(edit->text());
  // -1 when no class radio is checked.
  f.class_index = class_buttons_->checkedId();
  // Stays kNone when no mode is checked; otherwise checked index i becomes mode i + 1.
  f.start_mode = StartMode::kNone;
  for (int i = 0; i < 4; ++i) {
    if (modes_[i]->isChecked()) f.start_mode = static_cast<StartMode>(i + 1);
  }
  f.date_auto = date_auto_->isChecked();
  f.time_auto = time_auto_->isChecked();
  f.band_auto = band_auto_->isChecked();
  f.rst_sent_fixed = rst_sent_fixed_->isChecked();
  f.rst_rcvd_fixed = rst_rcvd_fixed_->isChecked();
  f.rst_not_locked = rst_not_locked_->isChecked();
  f.log_uncounted_dupes = log_uncounted_dupes_->isChecked();
  f.local_time_checked = local_time_->isChecked();
  f.utc_time_checked = utc_time_->isChecked();
  f.party_yes = party_yes_->isChecked();
  // group_choice keeps its previous value when no Wertungsgruppe radio is checked.
  for (int i = 0; i < 3; ++i) {
    if (wertung_[i]->isChecked()) f.group_choice = i;
  }
  f.station_text = ToWindows1252(station_text_->toPlainText());
  f.station_selfbuilt = station_selfbuilt_->isChecked();
  f.station_unique = station_unique_->isChecked();
}

// Maps a field the form can mark or focus to the widget that shows it; other fields resolve
// through Edit and may give nullptr.
QWidget* TEingContestStd::MarkTarget(ConfigField field) const {
  switch (field) {
    case ConfigField::kClass:
      return class_group_;
    case ConfigField::kComputerTime:
      return time_group_;
    case ConfigField::kStationText:
      return station_text_;
    default:
      return Edit(field);
  }
}

void TEingContestStd::ApplyMarks() {
  // Every markable field is checked each time, so a mark the form clears also loses its colour.
  static const ConfigField kFields[] = {
      ConfigField::kName,     ConfigField::kDateFrom,   ConfigField::kDateTo,
      ConfigField::kTimeFrom, ConfigField::kTimeTo,     ConfigField::kCall,
      ConfigField::kSwl,      ConfigField::kDok,        ConfigField::kLocator,
      ConfigField::kPostcode, ConfigField::kClass,      ConfigField::kComputerTime,
      ConfigField::kExtra,    ConfigField::kStationText};
  for (ConfigField field : kFields) {
    QWidget* w = MarkTarget(field);
    if (!w) continue;
    QString style = form_.IsMarked(field) ? QString::fromLatin1(kWarningStyle) : QString();
    // Group boxes get a selector so the colour does not cascade into their child widgets.
    if (qobject_cast<QGroupBox*>(w) && !style.isEmpty()) {
      style = QStringLiteral("QGroupBox { %1 }").arg(style);
    }
    // Equal styles are skipped, because setting a stylesheet re-polishes the widget.
    if (w->styleSheet() != style) w->setStyleSheet(style);
  }
}

bool TEingContestStd::eventFilter(QObject* watched, QEvent* event) {
  // Focus moving to a message box or a menu, or coming back from one, is no entering or leaving
  // of a field; neither is anything while an action of the form runs.
  bool field_move = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
  if (field_move) {
    // Qt gives these reasons when focus goes to another window or popup, or returns from one.
    Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    field_move = !busy_ && !finished_ && reason != Qt::ActiveWindowFocusReason &&
                 reason != Qt::PopupFocusReason;
  }
  if (field_move) {
    for (const auto& [field, edit] : edits_) {
      if (edit != watched) continue;
      // Entering only stores; leaving also runs a full Load, so the form's checks and corrections
      // of that field appear.
      if (event->type() == QEvent::FocusIn) {
        Store();
        form_.FieldEnter(field);
      } else {
        Store();
        form_.FieldExit(field);
        Load();
      }
      break;
    }
  }
  // The event is always passed on, so the edit keeps its normal focus handling.
  return QDialog::eventFilter(watched, event);
}

// finished_ is set before done(), so the closeEvent and focus-out that follow are not handled as
// user actions.
void TEingContestStd::Finish(int result) {
  finished_ = true;
  done(result);
}

// Runs a closing action of the form between Store and Load. kStay keeps the dialog open and moves
// focus to the field the form names.
void TEingContestStd::Close(CloseResult (ContestConfigForm::*action)()) {
  Store();
  busy_ = true;
  CloseResult r = (form_.*action)();
  busy_ = false;
  Load();
  switch (r) {
    case CloseResult::kStart:
      Finish(kStarted);
      break;
    case CloseResult::kClose:
      Finish(kClosed);
      break;
    case CloseResult::kCancel:
      Finish(QDialog::Rejected);
      break;
    case CloseResult::kStay:
      // When the named field has no widget, focus stays where it is.
      if (QWidget* w = MarkTarget(form_.focus())) w->setFocus();
      break;
  }
}

void TEingContestStd::btnStartClick() {
  Close(&ContestConfigForm::StartClick);
}

void TEingContestStd::btnBeendenClick() {
  Close(&ContestConfigForm::CloseClick);
}

// Abbrechen closes without asking the form, unlike Escape and the close box.
void TEingContestStd::btnAbbrechenClick() {
  Finish(QDialog::Rejected);
}

// An empty entry list from the form opens no menu; focus goes to the field the form names, as with
// kStay.
void TEingContestStd::btnDruckenClick() {
  Store();
  busy_ = true;
  last_menu_ = form_.OutputClick();
  busy_ = false;
  Load();
  if (last_menu_.empty()) {
    if (QWidget* w = MarkTarget(form_.focus())) w->setFocus();
    return;
  }
  auto* menu = new QMenu(this);
  // The menu deletes itself on close. The handler clears output_menu_ only while it still points
  // at this menu, since a later click can have replaced it.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setAccessibleName(btn_drucken_->text());
  output_menu_ = menu;
  connect(menu, &QObject::destroyed, this, [this, menu] {
    if (output_menu_ == menu) output_menu_ = nullptr;
  });
  auto add = [this, menu](const OutputMenuItem& entry) {
    QAction* action = menu->addAction(T(entry.caption));
    action->setEnabled(entry.enabled);
    // The output runs once the menu has closed, so that its dialogs are not stacked on it.
    connect(action, &QAction::triggered, this, [this, entry] {
      if (OnOutput) OnOutput(entry);
    }, Qt::QueuedConnection);
  };
  // The form's entries come first, then ExtraOutputs after a separator.
  for (const OutputMenuItem& entry : last_menu_) add(entry);
  if (!ExtraOutputs.empty()) {
    menu->addSeparator();
    for (const OutputMenuItem& entry : ExtraOutputs) add(entry);
  }
  // Opens just below the button.
  menu->popup(btn_drucken_->mapToGlobal(QPoint(0, btn_drucken_->height())));
}

// Escape asks the form, and its CloseResult decides whether the dialog closes.
void TEingContestStd::Escape() {
  Close(&ContestConfigForm::EscapePressed);
}

void TEingContestStd::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    Escape();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    if (OnHelp) OnHelp();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Until Finish has run, every close request is ignored and sent through Escape.
void TEingContestStd::closeEvent(QCloseEvent* event) {
  // The window's close box asks like Escape.
  if (!finished_) {
    event->ignore();
    Escape();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace korvelant
