/*
 * The contest logging window: the own call and UTC clock, the entry fields, the score area and the
 * grid of logged QSOs, with every decision left to a ContestLogSession. Each user action (a typed
 * character, Enter, Tab, Esc, a band or mode choice, the clock's tick) goes to the session, which
 * returns an EntryView. Apply copies that view into the widgets, then ShowScore copies the
 * session's ScoreView. The filling_ and moving_ flags keep the widget changes made by Apply and
 * FocusField from being reported back as typing or leaving a field. OpenContestLog must succeed
 * before the entry works, and Finish closes the session once and takes its records back.
 */
#include "logging/ui/contest_log_std.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "base/clock.h"
#include "base/date_time.h"
#include "base/language.h"
#include "base/text.h"
#include "controls/text_convert.h"
#include "logging/contest_entry_rules.h"
#include "logging/qso_list_rows.h"
#include "logging/score.h"
#include "logging/ui/age_chart_window.h"
#include "logging/ui/qso_list_window.h"
#include "logging/ui/form_adif_import.h"
#include "radio/band.h"
#include "suite/prefix_store.h"

namespace korvelant {

// The widget arrays use the window's own sizes. These must match the score view's, since ShowScore
// walks both with the same indices.
static_assert(kLogBandColumns == kBandTableColumns && kLogMatrixRows == kMatrixRows &&
              kLogMatrixColumns == kMatrixColumns);

namespace {

// The program's texts are Windows-1252 bytes; every shown text goes through this conversion.
QString Q(std::string_view text) { return FromWindows1252(text); }

// Picks the German or English text by the interface language, then converts it.
QString Lang(std::string_view german, std::string_view english) {
  return FromWindows1252(LanguageText(german, english));
}

// Texts and names are set only when they change: each accessible name set tells the screen
// reader about it, and the score area has about 140 labels to set on every keystroke.
void SetText(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

void SetAccessibleName(QWidget* widget, const QString& name) {
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

// A label that names a figure for a screen reader as its caption and value.
void Expose(QLabel* label, const QString& name) {
  SetAccessibleName(label, name);
  // The description repeats the label's current text, so a screen reader gets the value as well as
  // the name.
  if (label->accessibleDescription() != label->text()) {
    label->setAccessibleDescription(label->text());
  }
}

// Sets a style sheet only when it differs: every new style sheet polishes the widget again,
// which for the score area's 140 labels would cost more than a frame on every keystroke.
void Restyle(QWidget* widget, const QString& style) {
  if (widget->styleSheet() != style) widget->setStyleSheet(style);
}

}  // namespace

TContestLogStd::TContestLogStd(ContestDefinition definition, ContestRecord contest,
                               EvaluationRecord evaluation, SessionServices services,
                               std::string own_call, QWidget* parent)
    : QDialog(parent),
      definition_(std::move(definition)),
      contest_(std::move(contest)),
      evaluation_(std::move(evaluation)),
      services_(std::move(services)),
      own_call_(std::move(own_call)) {
  setObjectName(QStringLiteral("TContestLogStd"));
  // rules_ is built first because the session is given it. Both are built from the members, not
  // the parameters, which have been moved from.
  rules_ = std::make_unique<ContestEntryRules>(definition_, contest_, services_.own_locator,
                                               ProgramPrefixData(), services_.prefix_chooser,
                                               services_.beep);
  session_ = std::make_unique<ContestLogSession>(definition_, contest_, evaluation_, *rules_,
                                                 services_);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);

  // Head: the own call (three labels set over each other into one decorated call), the clock.
  auto* head = new QHBoxLayout;
  auto* call_box = new QWidget(this);
  call_box->setAccessibleName(Lang("Eigenes Rufzeichen", "Own call"));
  const QString shown = Q(SlashZeros(own_call_));
  const char* colours[3] = {"#5586EA", "#FFFFFF", "#ACC4F4"};
  QFont call_font = font();
  call_font.setBold(true);
  call_font.setPixelSize(24);
  // 20 pixels beyond the text width; the box adds 4 more for the two-pixel offset of the last
  // copy.
  const int call_width = QFontMetrics(call_font).horizontalAdvance(shown) + 20;
  for (int i = 0; i < 3; ++i) {
    lglobcall_[i] = new QLabel(shown, call_box);
    lglobcall_[i]->setFont(call_font);
    lglobcall_[i]->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(colours[i])));
    // The x offset equals i, so the three copies stand at (0,0), (1,1) and (2,2), one pixel apart
    // diagonally.
    lglobcall_[i]->setGeometry(i == 0 ? 0 : (i == 1 ? 1 : 2), i, call_width, 32);
    lglobcall_[i]->setAccessibleName(Lang("Eigenes Rufzeichen", "Own call") + QStringLiteral(" ") +
                                     Q(own_call_));
  }
  // Later labels lie above earlier ones, so the third would be on top. Raising the second puts its
  // colour in front, with the other two showing at its upper-left and lower-right edges.
  lglobcall_[1]->raise();
  call_box->setMinimumSize(call_width + 4, 36);
  head->addWidget(call_box);
  head->addStretch(1);
  lClock_ = new QLabel(this);
  lClock_->setAccessibleName(Lang("Uhrzeit UTC", "Time UTC"));
  QFont clock_font = font();
  clock_font.setPointSize(14);
  clock_font.setBold(true);
  lClock_->setFont(clock_font);
  head->addWidget(lClock_);
  outer->addLayout(head);

  auto* entry = new QWidget(this);
  entry->setObjectName(QStringLiteral("EntryArea"));
  BuildEntryArea(entry);
  outer->addWidget(entry);

  auto* score = new QWidget(this);
  BuildScoreArea(score);
  outer->addWidget(score);

  BuildGrid();
  outer->addWidget(grid_, 1);

  // Buttons: each says what it does and names its key.
  auto* buttons = new QHBoxLayout;
  btnClear_ = new QPushButton(Lang("Eingabe leeren [Esc]", "Clear entry [Esc]"), this);
  btnMode_ = new QPushButton(Lang("Mode w\xE4hlen [F7]", "Choose mode [F7]"), this);
  btnBand_ = new QPushButton(Lang("Band w\xE4hlen [F8]", "Choose band [F8]"), this);
  btnQsl_ = new QPushButton(Lang("QSL senden umschalten [Alt+Q]", "Toggle QSL send [Alt+Q]"), this);
  btnNameqth_ = new QPushButton(Lang("Name/QTH ein/aus [F9]", "Name/QTH on/off [F9]"), this);
  btnNotiz_ = new QPushButton(Lang("Notiz [F6]", "Note [F6]"), this);
  btnEnde_ = new QPushButton(Lang("Schlie\xDF" "en [Alt+F4]", "Close [Alt+F4]"), this);
  // The buttons take no focus and are never the default, so Enter in an entry field never presses
  // one and the keyboard stays in the entry.
  for (QPushButton* b : {btnClear_, btnMode_, btnBand_, btnQsl_, btnNameqth_, btnEnde_}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAccessibleName(b->text());
    buttons->addWidget(b);
  }
  // The stretch at index 5 stands between the Name/QTH button and Close, pushing Close to the
  // right end.
  buttons->insertStretch(5, 1);
  outer->addLayout(buttons);
  // The second row: the lists and corrections of logged QSOs, and the contest note.
  auto* list_buttons = new QHBoxLayout;
  btnListe_ = new QPushButton(Lang("QSO-Liste [F12]", "QSO list [F12]"), this);
  btnSuche_ = new QPushButton(Lang("Call suchen [F4]", "Find call [F4]"), this);
  btnBandlog_ = new QPushButton(Lang("Band-Log [F3]", "Band log [F3]"), this);
  btnAendern_ = new QPushButton(Lang("\xC4ndern [ET]", "Edit [Enter]"), this);
  btnLoeschen_ = new QPushButton(Lang("L\xF6schen [Entf]", "Delete [Del]"), this);
  btnAuswertung_ = new QPushButton(Lang("\xDC" "bersicht [F11]", "Overview [F11]"), this);
  for (QPushButton* b : {btnListe_, btnSuche_, btnBandlog_, btnAendern_, btnLoeschen_,
                         btnAuswertung_, btnNotiz_}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAccessibleName(b->text());
    list_buttons->addWidget(b);
  }
  list_buttons->addStretch(1);
  // The overview button shows only when the definition asks for it. F11 reaches ShowEvaluation
  // through HandleListKey either way.
  btnAuswertung_->setVisible(definition_.EvaluationButton);
  outer->addLayout(list_buttons);
  connect(btnListe_, &QPushButton::clicked, this, [this] { OpenList(QsoListMode::kAllQsos); });
  connect(btnSuche_, &QPushButton::clicked, this, [this] { OpenList(QsoListMode::kCallSearch); });
  connect(btnBandlog_, &QPushButton::clicked, this, [this] { OpenList(QsoListMode::kBandLog); });
  connect(btnAendern_, &QPushButton::clicked, this, [this] { EditGridQso(); });
  connect(btnLoeschen_, &QPushButton::clicked, this, [this] { DeleteGridQso(); });
  connect(btnAuswertung_, &QPushButton::clicked, this, [this] { ShowEvaluation(); });
  connect(btnClear_, &QPushButton::clicked, this, [this] { Clear(); });
  connect(btnMode_, &QPushButton::clicked, this, [this] { ChooseMode(); });
  connect(btnBand_, &QPushButton::clicked, this, [this] { ChooseBand(); });
  connect(btnQsl_, &QPushButton::clicked, this, [this] { ToggleQsl(); });
  connect(btnNameqth_, &QPushButton::clicked, this, [this] { ToggleNameQth(); });
  connect(btnNotiz_, &QPushButton::clicked, this, [this] { ContestNote(); });
  connect(btnEnde_, &QPushButton::clicked, this, [this] { close(); });
  // Alt+I: the import, reachable from the keyboard like the other buttons.
  btnAdifImport_ = new QPushButton(
      Lang("&" + std::string(kAdifImportButtonCaption), "&Import ADIF files"), this);
  btnAdifImport_->setObjectName(QStringLiteral("btnAdifImport"));
  btnAdifImport_->setAutoDefault(false);
  btnAdifImport_->setFocusPolicy(Qt::NoFocus);
  // The accessible name drops the '&' that marks Alt+I.
  btnAdifImport_->setAccessibleName(btnAdifImport_->text().remove(QLatin1Char('&')));
  // Inserted at the stretch's index, the import button follows the Name/QTH button, and the
  // stretch stays before Close.
  buttons->insertWidget(5, btnAdifImport_);
  connect(btnAdifImport_, &QPushButton::clicked, this, [this] { btnAdifImportClick(); });

  // The clock ticks once a second, but only after OpenContestLog starts it.
  clock_timer_.setInterval(1000);
  connect(&clock_timer_, &QTimer::timeout, this, [this] { Tick(); });
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

// Finish runs here too, so the records are taken back even without a close. Its flag makes every
// later call do nothing.
TContestLogStd::~TContestLogStd() { Finish(); }

void TContestLogStd::BuildEntryArea(QWidget* area) {
  auto* grid = new QGridLayout(area);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  // Row order of the fields, with the label standing in for a field that is not typed.
  struct Slot {
    EntryField field;
    QLabel** stand_in;
    int width;  // characters
  };
  const Slot row_slots[] = {
      {EntryField::kCall, nullptr, 12},  {EntryField::kRSTs1, &lRSTs1_, 4},
      {EntryField::kRSTs2, &lRSTs2_, 8}, {EntryField::kRSTs3, nullptr, 8},
      {EntryField::kRSTs4, nullptr, 8},  {EntryField::kCall2, nullptr, 12},
      {EntryField::kRSTr1, &lRSTr1_, 4}, {EntryField::kRSTr2, nullptr, 10},
      {EntryField::kRSTr3, nullptr, 10}, {EntryField::kRSTr4, nullptr, 10},
      {EntryField::kFreq, nullptr, 9},   {EntryField::kName, nullptr, 12},
      {EntryField::kQTH, nullptr, 12},   {EntryField::kDatum, &lDatum_, 10},
      {EntryField::kZeit, &lZeit_, 8},   {EntryField::kMode, nullptr, 6},
  };
  // A listener log has two station rows: the first station with its report, and below it the
  // second station with its report, each field under its twin.
  const bool listener = definition_.ListenerLog;
  // In a listener log, the second call, the first received report and the received parts move to
  // the second station row. In other logs every field stays in the first row.
  auto second_station = [listener](EntryField field) {
    return listener && (field == EntryField::kCall2 || field == EntryField::kRSTr1 ||
                        IsReceivedPart(field));
  };
  // The row of labels comes below the last row of fields: row 2 with one station row, row 4 with
  // two.
  const int label_row = listener ? 4 : 2;
  const QFontMetrics metrics(font());
  int column = 0;
  int second_column = 0;
  for (const Slot& slot : row_slots) {
    const bool second = second_station(slot.field);
    const int row = second ? 2 : 0;
    // Each station row counts its columns separately, so a second-station field stands under the
    // first-station field at the same position.
    const int at = second ? second_column++ : column++;
    const size_t i = Index(slot.field);
    auto* edit = new TqvEdit(area);
    edit->setObjectName(QString::fromLatin1(ControlName(slot.field).data(),
                                            static_cast<int>(ControlName(slot.field).size())));
    edit->setMaxLength(static_cast<int>(RuleOf(slot.field).max_length));
    // Half a 'W' per character of the slot plus 24 pixels: a 12-character call gets six 'W' widths
    // plus 24.
    edit->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('W')) * slot.width / 2 + 24);
    edit->installEventFilter(this);
    auto* caption = new QLabel(area);
    caption->setBuddy(edit);
    edits_[i] = edit;
    captions_[i] = caption;
    grid->addWidget(caption, row, at);
    grid->addWidget(edit, row + 1, at);
    if (slot.stand_in) {
      *slot.stand_in = new QLabel(area);
      (*slot.stand_in)->setFrameShape(QFrame::Panel);
      (*slot.stand_in)->setFrameShadow(QFrame::Sunken);
      grid->addWidget(*slot.stand_in, row + 1, at);
    }
    const EntryField field = slot.field;
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
      // textEdited comes from the user's editing; filling_ also drops anything that arrives while
      // Apply fills the fields.
      if (!filling_) Typed(field, text);
    });
  }
  // Labels of the row below: number, band, mode, QSL mark, partner name, hint.
  auto label = [&](QLabel** target, const QString& name, int row, int col, int span) {
    *target = new QLabel(area);
    (*target)->setAccessibleName(name);
    grid->addWidget(*target, row, col, 1, span);
  };
  label(&lNummer_, QStringLiteral("QSO"), label_row, 0, 1);
  label(&lband_, QStringLiteral("Band"), label_row, 1, 2);
  label(&lMode_, QStringLiteral("Mode"), label_row, 3, 2);
  label(&lQSLs_, QStringLiteral("QSL"), label_row, 5, 3);
  label(&lcallname_, QStringLiteral("QSO-Partner"), label_row, 8, 4);
  label(&lenter_, Lang("Hinweis", "Hint"), label_row, 12, 4);
  QFont bold = lband_->font();
  bold.setBold(true);
  for (QLabel* l : {lNummer_, lband_, lMode_, lQSLs_}) l->setFont(bold);
  lQSLs_->setCursor(Qt::PointingHandCursor);
  lQSLs_->installEventFilter(this);
  // The column after the last first-row field takes the spare width, so the fields keep their
  // sizes.
  grid->setColumnStretch(column, 1);
}

void TContestLogStd::BuildScoreArea(QWidget* area) {
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(0, 4, 0, 4);

  // Figures of the current band.
  auto* figures = new QGridLayout;
  for (int i = 0; i < 3; ++i) {
    figure_caption_[i] = new QLabel(area);
    figure_value_[i] = new QLabel(area);
    figure_value_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    figure_value_[i]->setMinimumWidth(70);
    figures->addWidget(figure_caption_[i], i, 0);
    figures->addWidget(figure_value_[i], i, 1);
  }
  row->addLayout(figures);

  // Band table with totals and score.
  auto* table = new QGridLayout;
  table->setSpacing(1);
  const QString row_names[4] = {QStringLiteral("Band"), QStringLiteral("QSO"),
                                QStringLiteral("Multi"), Lang("Punkte", "Points")};
  for (int r = 0; r < 4; ++r) {
    band_row_caption_[r] = new QLabel(row_names[r], area);
    band_row_caption_[r]->setAccessibleName(row_names[r]);
    table->addWidget(band_row_caption_[r], r, 0);
    for (int c = 0; c < kBandTableColumns; ++c) {
      auto* cell = new QLabel(area);
      cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Room for five digits plus a margin.
      cell->setMinimumWidth(QFontMetrics(cell->font()).horizontalAdvance(QStringLiteral("99999")) + 12);
      cell->setAutoFillBackground(true);
      band_cells_[r][c] = cell;
      table->addWidget(cell, r, c + 1);
    }
  }
  auto* totals = new QVBoxLayout;
  lTotalQso_ = new QLabel(area);
  lTotalMulti_ = new QLabel(area);
  lTotalPoints_ = new QLabel(area);
  lScore_ = new QLabel(area);
  QFont big = lScore_->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 3);
  lScore_->setFont(big);
  // Wide enough for the largest figures the pictures allow, so that no total is cut.
  for (QLabel* l : {lTotalQso_, lTotalMulti_, lTotalPoints_, lScore_}) {
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QString widest = l == lScore_ ? QStringLiteral("999999999 Pkt.")
                                        : QStringLiteral("9999999 Prefixe x");
    l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(widest) + 6);
    totals->addWidget(l);
  }
  // The four total lines stand right of the band columns, spanning all four rows.
  table->addLayout(totals, 0, kBandTableColumns + 1, 4, 1);
  row->addLayout(table);

  // The matrix of worked multiplier values.
  matrix_area_ = new QWidget(area);
  matrix_area_->setAccessibleName(Lang("Multiplikatoren", "Multipliers"));
  auto* matrix = new QGridLayout(matrix_area_);
  matrix->setContentsMargins(0, 0, 0, 0);
  matrix->setHorizontalSpacing(4);
  matrix->setVerticalSpacing(0);
  QFont small = font();
  small.setPointSize(std::max(8, small.pointSize()));
  small.setBold(true);
  for (int r = 0; r < kMatrixRows; ++r) {
    for (int c = 0; c < kMatrixColumns; ++c) {
      auto* cell = new QLabel(QStringLiteral("."), matrix_area_);
      cell->setFont(small);
      // Room for a DOK or a locator square; a longer value widens its column.
      cell->setMinimumWidth(QFontMetrics(small).horizontalAdvance(QStringLiteral("0000")));
      cell->setMinimumHeight(QFontMetrics(small).height());
      cell->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      matrix_[r][c] = cell;
      // The fixed part of each matrix cell's name is built once; ShowScore appends the value and
      // the state.
      matrix_names_[r][c] = QStringLiteral("Multi %1.%2: ").arg(r + 1).arg(c + 1);
      matrix->addWidget(cell, r, c);
    }
  }
  row->addWidget(matrix_area_, 1);
}

void TContestLogStd::BuildGrid() {
  grid_ = new TqvBrow(this);
  grid_->setAccessibleName(Lang("Contest-Logbuch", "Contest-logbook"));
  grid_->Grid()->setAccessibleName(Lang("QSOs des Logs", "QSOs of the log"));
  grid_->SearchField()->setAccessibleName(Lang("Suchfeld", "Search field"));
  grid_->SetSortlistVisible(false);
  grid_->ShowCloseButtons(false);
  grid_->OnReadRecord = [this](int32_t recno) {
    // Reading puts the record into the log's work buffer, where OnBuildRow and OnKeyOfRecord find
    // it. An unopened log or a failed read counts as not read.
    return session_->log() && session_->log()->ReadRecordNumber(recno).ok();
  };
  grid_->OnBuildRow = [this](int32_t, std::string& line) {
    // Takes the record OnReadRecord just left in the work buffer; the record number passed is not
    // used. A buffer that does not parse gives no row.
    auto q = QsoRecord::FromBytes(session_->log()->work_buffer().first(kQsoRecordSize));
    if (!q) return false;
    line = QsoGridRow(*q, GridColumnsOf(definition_, IsGermanInterface()));
    return true;
  };
  grid_->OnKeyOfRecord = [this](int key, int32_t recno) {
    if (!session_->log() || !session_->log()->ReadRecordNumber(recno).ok()) return std::string();
    return session_->log()->BuildKey(key);
  };
  grid_->OnSetHeaderFooter = [this] {
    grid_->SetHeaderFooter(QsoGridHeading(GridColumnsOf(definition_, IsGermanInterface())),
                           LanguageText("Contest-Logbuch", "Contest-logbook"));
  };
  // The widths come from the contest record, and Finish writes them back.
  grid_widths_ = StoredGridColumnWidths(contest_);
  grid_->OnBrowColWidths = [this](int column) {
    return QsoGridColumnPixels(GridColumnsOf(definition_, true), column, grid_widths_,
                               grid_->Grid()->font());
  };
  FollowGridColumnWidths(*grid_, this, grid_widths_);
  // Del deletes through the session (its own question), never through the grid's generic one.
  grid_->OnBefore_Loesch = [] { return false; };
  grid_->OnBrowEnter = [this] { EditGridQso(); };
  grid_->OnBrowDoppelKlick = [this] { EditGridQso(); };
  // Esc in the grid goes back to the entry.
  connect(grid_, &TqvBrow::closeRequested, this, [this] { FocusField(EntryField::kCall); });
  // The filter sees the grid's keys and focus changes, which switch between entry and list state.
  grid_->Grid()->installEventFilter(this);
}

FileStatus TContestLogStd::OpenContestLog() {
  if (FileStatus s = session_->OpenContestLog(); !s.ok()) return s;
  // The grid browses the session's log by key 4.
  grid_->SetBrowseFile(session_->log(), 4, "", "");
  // The grid stands on the last QSO before the first view is applied.
  ShowLastQso();
  EntryView view = session_->View();
  setWindowTitle(Q(view.caption));
  Apply(view);
  // The clock label is filled at once instead of after the first second.
  Tick();
  clock_timer_.start();
  ShowFocusState(false);  // the window opens in the entry state
  FocusField(view.focus);
  return FileStatus::Ok();
}

void TContestLogStd::ShowFocusState(bool in_list) {
  // Entry state: the entry buttons work; list state: they rest and the heading says how back.
  for (QPushButton* b : {btnClear_, btnMode_, btnBand_, btnQsl_, btnNameqth_, btnNotiz_,
                         btnListe_, btnSuche_, btnAuswertung_}) {
    b->setEnabled(!in_list);
  }
  // While the grid has focus, only the band log, edit and delete buttons work; in the entry state
  // those three rest.
  for (QPushButton* b : {btnBandlog_, btnAendern_, btnLoeschen_}) b->setEnabled(in_list);
  const std::string heading =
      in_list ? LanguageText("Contest-Logbuch (ESC: zur\xFC" "ck zur Eingabe)",
                             "Contest-logbook (ESC: return to entry)")
              : LanguageText("Contest-Logbuch", "Contest-logbook");
  grid_->SetHeaderFooter(QsoGridHeading(GridColumnsOf(definition_, IsGermanInterface())), heading);
  // The grid's accessible name follows its heading, so a screen reader also hears how to get back.
  grid_->setAccessibleName(Q(heading));
}

void TContestLogStd::ShowLastQso() {
  grid_->LastRecord();
}

void TContestLogStd::Apply(const EntryView& v) {
  // While filling_ is set, the text and focus changes made here are not passed to the session as
  // typing or leaving a field.
  filling_ = true;
  // Stand-in labels show the value of a field that is not editable; its caption stays above it.
  auto stand_in = [](QLabel* label, const std::string& text, const QString& name) {
    SetText(label, FromWindows1252(text));
    label->setVisible(!text.empty());
    SetAccessibleName(label, name);
  };
  stand_in(lRSTs1_, v.lRSTs1, QStringLiteral("RSTs"));
  stand_in(lRSTs2_, v.lRSTs2, Lang("Gesendeter Austausch", "Sent exchange"));
  stand_in(lRSTr1_, v.lRSTr1, QStringLiteral("RSTr"));
  stand_in(lDatum_, v.lDatum, Lang("Datum", "Date"));
  stand_in(lZeit_, v.lZeit, QStringLiteral("UTC"));
  const struct {
    EntryField field;
    QLabel* label;
    const std::string& text;
    QString caption;
  } stand_ins[] = {{EntryField::kRSTs1, lRSTs1_, v.lRSTs1, QStringLiteral("RSTs")},
                   {EntryField::kRSTr1, lRSTr1_, v.lRSTr1, QStringLiteral("RSTr")},
                   {EntryField::kDatum, lDatum_, v.lDatum, Lang("Datum", "Date")},
                   {EntryField::kZeit, lZeit_, v.lZeit, QStringLiteral("UTC")}};
  // Each caption gets its final text and visibility at once, and texts are set only when they
  // change: a caption hidden and shown again, or one whose text changes, lays the window out
  // anew, which on every keystroke would cost a frame. (Qt passes over a visibility that does
  // not change.)
  for (size_t i = 0; i < kEntryFieldCount; ++i) {
    TqvEdit* edit = edits_[i];
    const EntryField field = static_cast<EntryField>(i);
    const bool shown = v.editable[i];
    edit->setVisible(shown);
    const QString text = Q(v.fields.text[i]);
    if (edit->text() != text) {
      // The cursor keeps its place, cut to the new length: at 5 in a text shortened to 3
      // characters it goes to 3.
      const int cursor = edit->cursorPosition();
      edit->setText(text);
      edit->setCursorPosition(std::min(cursor, static_cast<int>(text.size())));
    }
    QString caption = Q(v.captions[i]);
    bool caption_shown = shown && !caption.isEmpty();
    QWidget* buddy = edit;
    for (const auto& in : stand_ins) {
      if (in.field == field && !shown && !in.text.empty()) {
        caption = in.caption;
        caption_shown = true;
        buddy = in.label;
      }
    }
    SetText(captions_[i], caption);
    captions_[i]->setVisible(caption_shown);
    if (captions_[i]->buddy() != buddy) captions_[i]->setBuddy(buddy);
    QString name = Q(v.captions[i]);
    name.remove(QLatin1Char('&'));
    // A field without caption is named by its control name, or "Mode" for the mode field, so every
    // edit has a name.
    if (name.isEmpty()) {
      name = field == EntryField::kMode ? QStringLiteral("Mode")
                                        : QString::fromLatin1(ControlName(field).data(),
                                                              ControlName(field).size());
    }
    SetAccessibleName(edit, name);
  }
  SetText(lNummer_, QStringLiteral("QSO ") + Q(v.lNummer));
  SetText(lband_, QStringLiteral("Band: ") + Q(v.lband));
  SetText(lMode_, QStringLiteral("Mode: ") + Q(v.lMode));
  // The '&' marks Alt+Q, which the window handles itself.
  SetText(lQSLs_, QString(Q(v.lQSLs)).remove(QLatin1Char('&')));
  SetAccessibleName(lQSLs_, lQSLs_->text());
  SetText(lcallname_, Q(v.lcallname));
  SetAccessibleName(lcallname_, QStringLiteral("QSO-Partner: ") + Q(v.lcallname));
  // Escaping makes any '<' or '&' in the hint show as text instead of being taken as rich text.
  SetText(lenter_, Q(v.lenter).toHtmlEscaped());
  SetAccessibleName(lenter_, Q(v.lenter));
  btnBand_->setVisible(v.btnBand_visible);
  btnMode_->setVisible(v.btnMode_visible);
  btnNameqth_->setVisible(v.btnNameqth_visible);
  // The call's caption is red while the entry waits for a call.
  Restyle(captions_[Index(EntryField::kCall)],
          v.fields[EntryField::kCall].empty() ? QStringLiteral("color: red") : QString());
  filling_ = false;
  // The score is redrawn after every view, since each view may follow a change of the entry or the
  // log.
  ShowScore();
}

void TContestLogStd::ShowScore() {
  const ScoreView s = session_->ShowScore();
  const ScoreFigure* figures[3] = {&s.points, &s.multi, &s.qsos};
  for (int i = 0; i < 3; ++i) {
    SetText(figure_caption_[i], Q(figures[i]->caption));
    // The figures come padded to a fixed picture; trimmed, they fit the right-aligned labels.
    SetText(figure_value_[i], Q(TrimBlanks(figures[i]->value)));
    if (figure_caption_[i]->buddy() != figure_value_[i]) {
      figure_caption_[i]->setBuddy(figure_value_[i]);
    }
    SetAccessibleName(figure_caption_[i], figure_caption_[i]->text());
    Expose(figure_value_[i], Q(figures[i]->caption) + QStringLiteral(": ") +
                                 Q(std::string(TrimBlanks(figures[i]->value))));
  }
  const QString row_names[4] = {QStringLiteral("Band "), QStringLiteral("QSO "),
                                QStringLiteral("Multi "), Lang("Punkte ", "Points ")};
  static const QString kCurrentBand =
      QStringLiteral("background: yellow; color: black; padding: 0 3px");
  static const QString kOtherBand =
      QStringLiteral("background: silver; color: black; padding: 0 3px");
  for (int c = 0; c < kBandTableColumns; ++c) {
    const BandColumn& col = s.columns[c];
    const QString caption = Q(col.caption);
    const QString texts[4] = {caption, Q(std::string(TrimBlanks(col.qso))),
                              Q(std::string(TrimBlanks(col.multi))),
                              Q(std::string(TrimBlanks(col.points)))};
    for (int r = 0; r < 4; ++r) {
      QLabel* cell = band_cells_[r][c];
      SetText(cell, texts[r]);
      // A column shows only where the band list has a band, and its multi cell also needs
      // multi_visible.
      cell->setVisible(col.visible && (r != 2 || col.multi_visible));
      // The current band's column gets the yellow style, the others silver. Restyle sets a sheet
      // only when it differs.
      Restyle(cell, col.current ? kCurrentBand : kOtherBand);
      SetAccessibleName(cell, row_names[r] + caption + QStringLiteral(": ") + texts[r]);
    }
  }
  band_row_caption_[2]->setVisible(s.multi_row_visible);
  SetText(lTotalQso_, Q(s.total_qso_text));
  SetText(lTotalMulti_, Q(s.total_multi_text));
  lTotalMulti_->setVisible(s.total_multi_visible);
  SetText(lTotalPoints_, Q(s.total_points_text));
  lTotalPoints_->setVisible(s.total_points_visible);
  SetText(lScore_, Q(std::string(TrimBlanks(s.score_text))));
  lScore_->setVisible(s.score_visible);
  Expose(lTotalQso_, Lang("Gesamt QSO", "Total QSOs") + QStringLiteral(": ") + lTotalQso_->text());
  Expose(lTotalMulti_, Lang("Gesamt Multi", "Total multipliers") + QStringLiteral(": ") +
                           lTotalMulti_->text());
  Expose(lTotalPoints_, Lang("Gesamt Punkte", "Total points") + QStringLiteral(": ") +
                            lTotalPoints_->text());
  Expose(lScore_, Lang("Ergebnis", "Score") + QStringLiteral(": ") + lScore_->text());

  matrix_area_->setVisible(s.matrix_visible);
  static const QString kGrey = QStringLiteral("color: grey");
  static const QString kRed = QStringLiteral("color: red");
  static const QString kGreen = QStringLiteral("color: green");
  const QString is_new = Lang(" neu", " new");
  const QString repeated = Lang(" wiederholt", " repeated");
  for (int r = 0; r < kMatrixRows; ++r) {
    for (int c = 0; c < kMatrixColumns; ++c) {
      const korvelant::MatrixCell& m = s.matrix[r][c];
      QLabel* cell = matrix_[r][c];
      const QString text = Q(m.text);
      SetText(cell, text);
      QFont f = cell->font();
      f.setBold(m.bold);
      f.setUnderline(m.underlined);
      // The font is set only when bold or underline changed, as with texts and styles.
      if (f != cell->font()) cell->setFont(f);
      const QString* style = &kGrey;
      const QString* state = nullptr;
      // A cell without a value stays grey whatever its state. With a value, new is red and
      // repeated green, and the state is added to its name.
      if (m.has_value && m.state == MultiplierState::kNew) {
        style = &kRed;
        state = &is_new;
      } else if (m.has_value && m.state == MultiplierState::kRepeated) {
        style = &kGreen;
        state = &repeated;
      }
      Restyle(cell, *style);
      // "Multi row.column: " + text + state.
      QString name = matrix_names_[r][c] + text;
      if (state) name += *state;
      SetAccessibleName(cell, name);
    }
  }
}

void TContestLogStd::FocusField(EntryField field) {
  TqvEdit* edit = edits_[Index(field)];
  // A field hidden in the current layout gives way to the call field.
  if (!edit->isVisibleTo(this)) edit = edits_[Index(EntryField::kCall)];
  // moving_ keeps the focus-out of the field being left from reaching the session as a leave.
  moving_ = true;
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  moving_ = false;
}

EntryField TContestLogStd::FieldOf(QObject* widget) const {
  for (size_t i = 0; i < kEntryFieldCount; ++i) {
    if (edits_[i] == widget) return static_cast<EntryField>(i);
  }
  // Any other widget, null included, counts as the call field.
  return EntryField::kCall;
}

void TContestLogStd::Typed(EntryField field, const QString& text) {
  const EntryView view = session_->FieldChanged(field, ToWindows1252(text));
  Apply(view);
  // A '#' at the end of the call acts as Enter.
  if (field == EntryField::kCall && text.endsWith(QLatin1Char('#'))) EnterIn(field);
}

void TContestLogStd::EnterIn(EntryField field) {
  const EntryView view = session_->LeaveField(field, true);
  // The grid moves to the new QSO, reading the last page once.
  if (view.outcome == EntryOutcome::kSaved) ShowLastQso();
  Apply(view);
  FocusField(view.focus);
}

void TContestLogStd::TabFrom(EntryField field, bool backwards) {
  const EntryView view = session_->LeaveField(field, false);
  Apply(view);
  const std::vector<EntryField> order = session_->layout().TabOrder();
  if (order.empty()) return;
  size_t at = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    // A field missing from the tab order leaves at at 0, so Tab goes to the second field and
    // Shift+Tab to the last.
    if (order[i] == field) at = i;
  }
  // Wraps both ways: with five fields, Shift+Tab from the first gives (0 + 5 - 1) % 5 = 4, the
  // last.
  const size_t next = backwards ? (at + order.size() - 1) % order.size() : (at + 1) % order.size();
  FocusField(order[next]);
}

void TContestLogStd::Clear() {
  const EntryView view = session_->Escape();
  Apply(view);
  FocusField(view.focus);
}

QString TContestLogStd::ChooseAtLabel(QLabel* label, const QString& title,
                                      const QStringList& names, int current, bool* ok) {
  // The list opens right under its label, where the eye already is.
  QInputDialog dialog(this);
  dialog.setWindowTitle(title);
  dialog.setLabelText(title);
  dialog.setComboBoxItems(names);
  dialog.setComboBoxEditable(false);
  dialog.setTextValue(names.value(current));
  dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
  dialog.setOkButtonText(Lang("OK", "OK"));
  dialog.setCancelButtonText(Lang("Abbrechen", "Cancel"));
  dialog.setAccessibleName(title);
  dialog.adjustSize();
  QPoint at = label->mapToGlobal(QPoint(0, label->height()));
  if (const QScreen* screen = label->screen()) {
    const QRect room = screen->availableGeometry();
    // The dialog stays inside the screen's free area. std::max keeps the upper bound from falling
    // below the lower when the dialog is larger than the area. With an area 0..1919 and a dialog
    // 300 wide, x is at most 1619.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - dialog.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - dialog.height())));
  }
  dialog.move(at);
  *ok = dialog.exec() == QDialog::Accepted;
  return *ok ? dialog.textValue() : QString();
}

void TContestLogStd::ChooseBand() {
  if (!session_->ToggleBand()) {
    // More than two bands: the list at the band label.
    const std::string bands = definition_.BandList();
    // A list of fewer than two bands offers no choice: nothing is applied and the focus stays.
    if (bands.size() < 2) return;
    QStringList names;
    int current = 0;
    for (size_t i = 0; i < bands.size(); ++i) {
      names << Q(BandName(bands[i]));
      if (bands[i] == session_->current_band()) current = static_cast<int>(i);
    }
    bool ok = false;
    const QString chosen = ChooseAtLabel(lband_, QStringLiteral("Band"), names, current, &ok);
    if (!ok) return;
    // The chosen name maps back to the first position carrying it.
    const int at = static_cast<int>(names.indexOf(chosen));
    if (at < 0) return;
    (void)session_->SwitchBand(bands[at]);
  }
  Apply(session_->View());
  FocusField(EntryField::kCall);
}

void TContestLogStd::ChooseMode() {
  if (!session_->ToggleMode()) {
    const std::vector<std::string> modes = definition_.ModeList();
    if (modes.size() < 2) return;
    QStringList names;
    int current = 0;
    for (size_t i = 0; i < modes.size(); ++i) {
      names << Q(modes[i]);
      if (modes[i] == session_->current_mode()) current = static_cast<int>(i);
    }
    bool ok = false;
    const QString chosen = ChooseAtLabel(lMode_, QStringLiteral("Mode"), names, current, &ok);
    if (!ok) return;
    (void)session_->SwitchMode(ToWindows1252(chosen));
  }
  Apply(session_->View());
  FocusField(EntryField::kCall);
}

void TContestLogStd::btnAdifImportClick() {
  if (!session_->is_open()) return;
  // The import takes the entry over (what was typed is dropped) and the clock rests meanwhile;
  // the session counts every imported QSO into the score as it stores it.
  clock_timer_.stop();
  TFormadifimport form(*session_, this);
  form.exec();
  // Only an accepted import moves the grid to the last QSO.
  if (form.result()) ShowLastQso();
  const EntryView view = session_->View();
  Apply(view);
  Tick();
  clock_timer_.start();
  FocusField(view.focus);
}

void TContestLogStd::ToggleQsl() { Apply(session_->ToggleQsl()); }

void TContestLogStd::ToggleNameQth() { Apply(session_->ToggleNameQth()); }

void TContestLogStd::ContestNote() {
  // Without a note handler, or without an open log, F6 does nothing.
  if (!OnContestNote || !session_->is_open()) return;
  // The note is about the QSO at hand: the one being typed, or with an empty entry the last one
  // logged, on which the grid is put first.
  std::string call = session_->entry().Get(qso::kCall);
  const bool empty = call.empty();
  // The focused widget is noted before the note window takes the keyboard, so the same field gets
  // the focus back.
  QWidget* focused = focusWidget();
  if (empty) {
    ShowLastQso();
    // The call is read only when the grid stands on an available record. A QSY marker gives no
    // call, so the note gets an empty one.
    if (grid_->CurrentRecordNumber() > 0 && grid_->CurrentRecordAvailable()) {
      if (auto q = QsoRecord::FromBytes(session_->log()->work_buffer().first(kQsoRecordSize))) {
        if (!q->IsQsyMarker()) call = q->Get(qso::kCall);
      }
    }
  }
  OnContestNote(call, contest_);
  activateWindow();  // the note window had the keyboard
  if (empty) {
    // With an empty entry the grid was moved; Clear prepares a fresh entry and focuses where the
    // session says.
    Clear();
  } else if (auto* edit = qobject_cast<TqvEdit*>(focused)) {
    FocusField(FieldOf(edit));
  } else {
    FocusField(EntryField::kCall);
  }
}

void TContestLogStd::OpenList(QsoListMode mode) {
  if (!session_->is_open()) return;
  // The list shows the columns as wide as the grid does, and the grid takes the list's widths.
  GridColumnWidths widths = grid_widths_;
  const bool changed = OpenQsoList(*session_, mode, list_geometry_, widths, this);
  // Only visible columns take the list's widths. Each is then set to the pixels OnBrowColWidths
  // computes from them.
  for (int c = 0; c < TqvBrow::kColumns; ++c) {
    if (grid_->Grid()->isColumnHidden(c)) continue;
    grid_widths_[static_cast<size_t>(c)] = widths[static_cast<size_t>(c)];
    grid_->Grid()->setColumnWidth(c, grid_->OnBrowColWidths(c));
  }
  activateWindow();
  // A correction made in the list re-reads the grid and applies the session's new entry.
  if (changed) AfterCorrection(0);
  // After the list of all QSOs and the band log the entry starts afresh.
  if (mode != QsoListMode::kCallSearch) {
    Clear();
  } else {
    FocusField(EntryField::kCall);
  }
}

void TContestLogStd::EditGridQso() {
  const int32_t recno = grid_->CurrentRecordNumber();
  if (!session_->is_open() || recno <= 0) return;
  const CorrectionResult result = EditQsoWithDialog(*session_, recno, this);
  activateWindow();
  // The grid goes to the record number the correction returns, else to the one edited.
  if (result.changed) AfterCorrection(result.record_no > 0 ? result.record_no : recno);
  grid_->Grid()->setFocus();
}

void TContestLogStd::DeleteGridQso() {
  const int32_t recno = grid_->CurrentRecordNumber();
  if (!session_->is_open() || recno <= 0) return;
  const CorrectionResult result = session_->DeleteQso(recno);
  activateWindow();
  // A declined or failed deletion leaves grid and entry as they are.
  if (!result.changed) return;
  AfterCorrection(0);
  FocusField(EntryField::kCall);
}

void TContestLogStd::AfterCorrection(int32_t record_no) {
  if (record_no > 0 && grid_->OnKeyOfRecord) {
    // The corrected record's key under the grid's current key order lets Reposition find it.
    grid_->Reposition(grid_->OnKeyOfRecord(grid_->CurrentKeyNumber(), record_no), record_no);
  } else {
    grid_->Refresh();
  }
  // The session prepared a new entry: the numbers may have changed.
  Apply(session_->View());
}

void TContestLogStd::ShowEvaluation() {
  if (!session_->is_open()) return;
  ShowAgeEvaluation(contest_, session_->log(), chart_geometry_, this);
  activateWindow();
  FocusField(EntryField::kCall);
}

bool TContestLogStd::HandleListKey(QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_F12:
      OpenList(QsoListMode::kAllQsos);
      return true;
    case Qt::Key_W:
      // Alt+W is a second key for the list of all QSOs; W alone goes on to the field.
      if (!(key->modifiers() & Qt::AltModifier)) return false;
      OpenList(QsoListMode::kAllQsos);
      return true;
    case Qt::Key_F4:
      OpenList(QsoListMode::kCallSearch);
      return true;
    case Qt::Key_F3:
      OpenList(QsoListMode::kBandLog);
      return true;
    case Qt::Key_F11:
      // F11 is taken in any contest, but opens the overview only for contest type 'P'.
      if (contest_.Get(contest::kContestType) == 'P') ShowEvaluation();
      return true;
    default:
      return false;
  }
}

void TContestLogStd::Tick() {
  if (!session_->is_open()) return;
  // Date and time fields change through the session's view; the label shows the clock's own
  // reading.
  const EntryView view = session_->ClockTick();
  const DayTime now = CurrentClock().UtcNow();
  lClock_->setText(Q(TimeText(now.seconds, "hh:mm:ss")) + QStringLiteral(" UTC"));
  lClock_->setAccessibleDescription(lClock_->text());
  // The clock changes only date and time; a field being typed keeps its text.
  QWidget* focused = focusWidget();
  const EntryField field = FieldOf(focused);
  // If Apply changes the focused field's text, it is put back with filling_ set, so the restore is
  // not sent as typing.
  const QString typed = edits_[Index(field)]->text();
  Apply(view);
  if (focused == edits_[Index(field)] && edits_[Index(field)]->text() != typed) {
    filling_ = true;
    edits_[Index(field)]->setText(typed);
    filling_ = false;
  }
}

bool TContestLogStd::eventFilter(QObject* watched, QEvent* event) {
  // Keys of the grid and of every entry field are checked first for Delete and the list keys.
  if (event->type() == QEvent::KeyPress && session_->is_open() &&
      (watched == grid_->Grid() || qobject_cast<TqvEdit*>(watched))) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Delete deletes only in the grid; in a field it edits the text.
    if (watched == grid_->Grid() && key->key() == Qt::Key_Delete) {
      DeleteGridQso();
      return true;
    }
    if (HandleListKey(key)) return true;
  }
  if (watched == grid_->Grid() &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    ShowFocusState(event->type() == QEvent::FocusIn);
    // The focus event still reaches the grid after the state switch.
    return QDialog::eventFilter(watched, event);
  }
  if (watched == lQSLs_ && event->type() == QEvent::MouseButtonRelease) {
    ToggleQsl();
    return true;
  }
  auto* edit = qobject_cast<TqvEdit*>(watched);
  // Only entry fields of an open log are handled below; everything else takes the normal way.
  if (!edit || !session_->is_open()) return QDialog::eventFilter(watched, event);
  const EntryField field = FieldOf(edit);
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool alt = key->modifiers() & Qt::AltModifier;
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        EnterIn(field);
        return true;
      case Qt::Key_Tab:
        TabFrom(field, false);
        return true;
      case Qt::Key_Backtab:
        TabFrom(field, true);
        return true;
      case Qt::Key_Escape:
        Clear();
        return true;
      case Qt::Key_F7:
        ChooseMode();
        return true;
      case Qt::Key_F8:
        ChooseBand();
        return true;
      case Qt::Key_F9:
        // F9 works only while its button is shown, but the key is taken in either case.
        if (btnNameqth_->isVisible()) ToggleNameQth();
        return true;
      case Qt::Key_F5:
        // F5 gives the grid the focus, which switches to the list state.
        grid_->Grid()->setFocus();
        return true;
      case Qt::Key_F6:
        ContestNote();
        return true;
      case Qt::Key_Q:
        if (alt) {
          ToggleQsl();
          return true;
        }
        break;
      case Qt::Key_1:
      case Qt::Key_2:
      case Qt::Key_3:
        // Alt with keypad 1, 2 or 3 jumps to received parts 2, 3 or 4 (Key_1 - Key_1 + 2 gives 2).
        // The field is first left without Enter. The key is taken even when the part is hidden.
        if (alt && (key->modifiers() & Qt::KeypadModifier)) {
          const EntryField part = ReceivedPartField(key->key() - Qt::Key_1 + 2);
          if (edits_[Index(part)]->isVisibleTo(this)) {
            (void)session_->LeaveField(field, false);
            FocusField(part);
          }
          return true;
        }
        break;
      default:
        break;
    }
  } else if (event->type() == QEvent::FocusOut && !moving_ && !filling_) {
    // A click elsewhere: the field is left without Enter, which never saves.
    const auto* focus = static_cast<QFocusEvent*>(event);
    // Focus lost to a deactivated window or an opened popup is not a leave; the user is still in
    // the field.
    if (focus->reason() != Qt::ActiveWindowFocusReason &&
        focus->reason() != Qt::PopupFocusReason) {
      Apply(session_->LeaveField(field, false));
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TContestLogStd::keyPressEvent(QKeyEvent* event) {
  // Keys that reach the window outside the entry fields.
  switch (event->key()) {
    case Qt::Key_Escape:
      // Esc outside the fields returns to the call field instead of QDialog's Esc, which would
      // close the window.
      FocusField(EntryField::kCall);
      return;
    case Qt::Key_F7:
      ChooseMode();
      return;
    case Qt::Key_F8:
      ChooseBand();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TContestLogStd::Finish() {
  // finished_ makes the destructor, closeEvent and done share one run.
  if (finished_) return;
  finished_ = true;
  clock_timer_.stop();
  // The grid's column widths go into the contest record first.
  StoreGridColumnWidths(contest_, grid_widths_);
  if (session_ && session_->is_open()) {
    // The session stores the totals into its records as it closes; they go back to the list.
    (void)session_->Close();
    // The note window's place (F6) and the grid's column widths are the window's own; the
    // session's record does not know them.
    const ContestRecord window_record = contest_;
    // The grid widths were written into contest_ before it was copied. The session's record, with
    // its stored totals, now replaces the window's, and the note's place and the widths are taken
    // back from the copy.
    contest_ = session_->contest();
    for (const auto& field :
         {contest::kNoteTop, contest::kNoteLeft, contest::kNoteWidth, contest::kNoteHeight}) {
      contest_.Set(field, window_record.Get(field));
    }
    StoreGridColumnWidths(contest_, StoredGridColumnWidths(window_record));
    // The evaluation record also comes back from the session, with what it stored at closing.
    evaluation_ = session_->evaluation();
  }
}

void TContestLogStd::closeEvent(QCloseEvent* event) {
  // Closing is always allowed.
  Finish();
  // Closing is accepted whatever Finish met.
  event->accept();
  QDialog::closeEvent(event);
}

void TContestLogStd::done(int result) {
  // Finish runs before QDialog::done, so the records are final when exec returns.
  Finish();
  QDialog::done(result);
}

}  // namespace korvelant
