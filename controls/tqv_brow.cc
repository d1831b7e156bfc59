/*
 * Implements a record list: a QTableWidget whose rows come from a TKBrowser window over one index
 * of a FileObject, with its own scroll bars, sort list, quick search and navigation buttons.
 * SetBrowseFile must succeed first; until then browser_ is null and every move does nothing. Each
 * move goes through the browser and then AfterMove, which copies the browser's rows into the grid,
 * syncs the vertical bar, tells the owner and reports read errors. The owner supplies row texts,
 * column widths, sort and search keys, deletion and extra keys through the On... hooks. filling_
 * marks changes made by the code itself, so grid clicks and search edits during a fill are
 * ignored.
 */
#include "controls/tqv_brow.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "base/dialogs.h"
#include "base/language.h"
#include "controls/cached_scroll_bar.h"
#include "controls/text_convert.h"
#include "storage/fileobjects/storage_system.h"

namespace korvelant {

namespace {

// Shown in place of a row whose record the owner could not read.
const char* const kNotReadable = "***** Datensatz nicht lesbar *****";

// A text of the grid's own controls in the interface language (texts in Windows-1252).
QString Lang(std::string_view german, std::string_view english) {
  return FromWindows1252(LanguageText(german, english));
}

// Splits at every ';' and keeps empty cells: "a;;b" gives {"a", "", "b"}, and an empty line gives
// one empty cell.
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    size_t p = line.find(';', start);
    cells.push_back(line.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return cells;
}

}  // namespace

TqvBrow::TqvBrow(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Header bar: close button and the header line.
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  close_top_ = new QToolButton(this);
  close_top_->setFixedSize(14, 14);
  close_top_->setToolTip(
      Lang("Schlie\xDF"
           "en der Liste",
           "Close the list"));
  close_top_->setAccessibleName(close_top_->toolTip());
  close_top_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  // Both close buttons start hidden; ShowCloseButtons shows or hides the two together.
  close_top_->setVisible(false);
  header_label_ = new QLabel(this);
  header_label_->setFixedHeight(15);
  top->addWidget(close_top_);
  top->addWidget(header_label_, 1);
  outer->addLayout(top);

  // The list: a grid without scroll bars of its own, and our scroll bars beside it.
  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  // The grid's own bars are off. It only ever holds one screen of rows, and the bars below move
  // the browser rather than the grid.
  grid_ = new QTableWidget(0, kColumns, this);
  // The owner names the list after what it shows; until then a screen reader hears "Liste".
  grid_->setAccessibleName(Lang("Liste", "List"));
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->verticalHeader()->setVisible(false);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setShowGrid(true);
  // Row height is the height of 'X' plus a fifth plus one pixel, and at least 12: a 13-pixel 'X'
  // gives 13*12/10+1 = 16.
  int row_height = QFontMetrics(font()).boundingRect('X').height() * 12 / 10 + 1;
  grid_->verticalHeader()->setMinimumSectionSize(1);
  grid_->verticalHeader()->setDefaultSectionSize(std::max(row_height, 12));
  vbar_ = new CachedScrollBar(Qt::Vertical, this);
  // The bars take no focus, so keys stay with the grid and the search field.
  vbar_->setFocusPolicy(Qt::NoFocus);
  middle->addWidget(grid_, 1);
  middle->addWidget(vbar_);
  outer->addLayout(middle, 1);
  hbar_ = new CachedScrollBar(Qt::Horizontal, this);
  hbar_->setFocusPolicy(Qt::NoFocus);
  // The horizontal bar counts columns, not pixels: its value is the column scrolled to.
  hbar_->setMaximum(kColumns - 1);
  outer->addWidget(hbar_);
  footer_label_ = new QLabel(this);
  outer->addWidget(footer_label_);

  // Bottom bar: sort list, quick search, tool buttons, close button.
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(2, 2, 2, 2);
  sort_caption_ = new QLabel(Lang("Sortierung:", "Sort order:"), this);
  bottom->addWidget(sort_caption_);
  sort_list_ = new QComboBox(this);
  sort_list_->setFixedWidth(120);
  sort_list_->setPlaceholderText(Lang("Sortierung", "Sort order"));
  sort_list_->setAccessibleName(Lang("Sortierung", "Sort order"));
  sort_caption_->setBuddy(sort_list_);
  bottom->addWidget(sort_list_);
  // The magnifier picture is the quick search's caption.
  auto* search_picture = new QLabel(this);
  search_picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(15));
  search_picture->setAccessibleName(Lang("Schnellsuche", "Quick search"));
  bottom->addWidget(search_picture);
  search_ = new TqvEdit(this);
  search_->setFixedWidth(80);
  search_->setAccessibleName(Lang("Schnellsuche", "Quick search"));
  search_picture->setBuddy(search_);
  bottom->addWidget(search_);
  QToolButton* first =
      ToolButton(Lang("Dateianfang", "First record"), QStyle::SP_MediaSkipBackward);
  QToolButton* prev_page =
      ToolButton(Lang("vorige Seite", "Previous page"), QStyle::SP_MediaSeekBackward);
  QToolButton* prev = ToolButton(Lang("voriger Datensatz", "Previous record"), QStyle::SP_ArrowUp);
  QToolButton* next = ToolButton(Lang("n\xE4"
                                      "chster Datensatz",
                                      "Next record"),
                                 QStyle::SP_ArrowDown);
  QToolButton* next_page = ToolButton(Lang("n\xE4"
                                           "chste Seite",
                                           "Next page"),
                                      QStyle::SP_MediaSeekForward);
  QToolButton* last = ToolButton(Lang("Dateiende", "Last record"), QStyle::SP_MediaSkipForward);
  for (QToolButton* b : {first, prev_page, prev, next, next_page, last}) bottom->addWidget(b);
  close_bottom_ = new QPushButton(this);
  close_bottom_->setFixedSize(60, 15);
  close_bottom_->setToolTip(close_top_->toolTip());
  close_bottom_->setAccessibleName(close_top_->toolTip());
  close_bottom_->setVisible(false);
  bottom->addWidget(close_bottom_);
  bottom->addStretch(1);
  outer->addLayout(bottom);

  connect(first, &QToolButton::clicked, this, [this] { FirstRecord(); });
  connect(prev_page, &QToolButton::clicked, this, [this] { PreviousPage(); });
  connect(prev, &QToolButton::clicked, this, [this] { PreviousRecord(); });
  connect(next, &QToolButton::clicked, this, [this] { NextRecord(); });
  connect(next_page, &QToolButton::clicked, this, [this] { NextPage(); });
  connect(last, &QToolButton::clicked, this, [this] { LastRecord(); });
  // Both close buttons run the owner's hook first and then emit closeRequested.
  auto close = [this] {
    if (OnBrowCloseBtnKlick) OnBrowCloseBtnKlick();
    emit closeRequested();
  };
  connect(close_top_, &QToolButton::clicked, this, close);
  connect(close_bottom_, &QPushButton::clicked, this, close);
  connect(sort_list_, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { SortChosen(index); });
  connect(search_, &QLineEdit::textChanged, this, [this] { SearchChanged(); });
  // The double-clicked row becomes the browser's highlight before the hook runs, so the hook sees
  // that row as current.
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    if (browser_) browser_->SetHighlighted(row);
    if (OnBrowDoppelKlick) OnBrowDoppelKlick();
  });
  // A single click moves the highlight and does the usual after-move work; it is ignored while
  // ShowRows refills the grid.
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) {
    if (!browser_ || filling_) return;
    browser_->SetHighlighted(row);
    AfterMove();
  });
  // Scrolls to the chosen column by making its first-row cell visible; with no rows there is
  // nothing to scroll.
  connect(hbar_, &QScrollBar::valueChanged, this, [this](int column) {
    if (grid_->rowCount() > 0) grid_->scrollToItem(grid_->item(0, column));
  });
  // Arrow, page and end actions of the vertical bar become record moves. Other actions, such as
  // dragging the slider, reach the default case and move nothing.
  connect(vbar_, &QScrollBar::actionTriggered, this, [this](int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd:
        NextRecord();
        break;
      case QAbstractSlider::SliderSingleStepSub:
        PreviousRecord();
        break;
      case QAbstractSlider::SliderPageStepAdd:
        NextPage();
        break;
      case QAbstractSlider::SliderPageStepSub:
        PreviousPage();
        break;
      case QAbstractSlider::SliderToMinimum:
        FirstRecord();
        break;
      case QAbstractSlider::SliderToMaximum:
        LastRecord();
        break;
      default:
        break;
    }
  });
  // Keys are filtered on the grid, its viewport, the search field and the widget itself, so
  // HandleKey sees them wherever the focus is; the viewport filter also sees its resizes.
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);
  search_->installEventFilter(this);
  installEventFilter(this);
}

TqvBrow::~TqvBrow() = default;

QToolButton* TqvBrow::ToolButton(const QString& hint, QStyle::StandardPixmap icon) {
  auto* b = new QToolButton(this);
  b->setFixedSize(15, 15);
  b->setToolTip(hint);
  b->setAccessibleName(hint);  // a screen reader names the icon by its hint
  b->setIcon(style()->standardIcon(icon));
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

int TqvBrow::VisibleRows() const {
  int row_height = grid_->verticalHeader()->defaultSectionSize();
  int available = grid_->viewport()->height();
  // The number of whole rows that fit, clamped to 1..TKBrowser::kMaxRows: a 160-pixel viewport
  // with 16-pixel rows gives 10.
  return std::clamp(available / std::max(row_height, 1), 1, TKBrowser::kMaxRows);
}

bool TqvBrow::SetBrowseFile(FileObject* file, int key_number, const std::string& low_key,
                            const std::string& high_key, int, int) {
  // Each failure shows its text with the step number and returns false, leaving any earlier
  // browser_ untouched.
  auto fail = [](int step, const char* text) {
    ShowInfo(std::string(text) + "\n\nFehler beim Erstellen der Liste! (FNr " +
             std::to_string(step) + ")");
    return false;
  };
  // Step 1: the storage side must be usable.
  if (!StorageStarted())
    return fail(1,
                "Fehler beim \xD6"
                "ffnen der Datenbanken!");
  // Step 2: the binding.
  if (file == nullptr) return fail(2, "ung\xFCltiger Treiber");
  file_ = file;
  // Step 3: the file set open, the index one of its own; then positioned on the first key of the
  // range.
  if (key_number < 1 || key_number > file->definition().KeyCount() || !file->Open().ok()) {
    // Key numbers run from 1 to the definition's KeyCount; on a bad key or a failed Open, the
    // file_ just set is dropped again.
    file_ = nullptr;
    return fail(3,
                "Datenbank kann nicht ge\xF6"
                "ffnet werden!");
  }
  // filling_ stays set through the build and reset, so clearing the search field below does not
  // start a search.
  filling_ = true;
  browser_ = std::make_unique<TKBrowser>(
      file, key_number, low_key, high_key, [this](int32_t recno, std::string& line) {
        // The owner reads the record first. An unreadable record still yields a row carrying the
        // marker text; otherwise OnBuildRow decides, and without that hook the row is accepted
        // with the line as given.
        if (OnReadRecord && !OnReadRecord(recno)) {
          line = kNotReadable;  // shown, so that the list does not silently lose a record
          return true;
        }
        return !OnBuildRow || OnBuildRow(recno, line);
      });
  // Step 4: sort list, layout, header and footer.
  ClearSortList();
  if (OnInitSortList) OnInitSortList();
  // The row count is set before First, so the first fill reads exactly one screen of rows.
  browser_->SetRowCount(VisibleRows());
  browser_->First();
  if (OnSetHeaderFooter) OnSetHeaderFooter();
  // Step 5: a sort list with fewer than two entries is of no use.
  if (sort_list_->count() < 2) {
    // With one entry the list is disabled but shows that entry; with none it stays disabled and
    // empty.
    sort_list_->setEnabled(false);
    if (sort_list_->count() == 1) sort_list_->setCurrentIndex(0);
  } else {
    sort_list_->setEnabled(true);
    // Step 6: no selection, the list shows "Sortierung".
    sort_list_->setCurrentIndex(-1);
  }
  search_->clear();
  filling_ = false;
  // filling_ is cleared before ShowRows, which sets and clears it itself.
  ShowRows();
  AfterMove();
  return true;
}

void TqvBrow::SetHeaderFooter(const std::string& header, const std::string& footer) {
  QStringList labels;
  // Header cells are split at ';' and padded with empty labels up to kColumns, so a short header
  // leaves the remaining columns untitled.
  for (const auto& cell : SplitCells(header)) labels << FromWindows1252(cell);
  while (labels.size() < kColumns) labels << QString();
  grid_->setHorizontalHeaderLabels(labels);
  header_label_->setText(QString());
  footer_ = footer;
  footer_label_->setText(FromWindows1252(footer));
  // Each column gets the owner's width; a width of 0 or less hides that column.
  if (OnBrowColWidths) {
    for (int c = 0; c < kColumns; ++c) {
      int w = OnBrowColWidths(c);
      grid_->setColumnWidth(c, w);
      grid_->setColumnHidden(c, w <= 0);
    }
  }
  LayoutRows();
}

void TqvBrow::LayoutRows() {
  if (!browser_) return;
  // The browser learns the new number of visible rows first, then the grid is refilled from its
  // rows.
  browser_->SetRowCount(VisibleRows());
  ShowRows();
}

void TqvBrow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutRows();
}

void TqvBrow::ShowRows() {
  filling_ = true;
  const auto& rows = browser_ ? browser_->Rows() : std::vector<BrowseRow>{};
  int visible = browser_ ? browser_->RowCount() : 0;
  grid_->setRowCount(visible);
  // The grid always gets RowCount rows; rows past the browser's data stay blank, so 3 records in a
  // 10-row window leave rows 3 to 9 empty.
  for (int r = 0; r < visible; ++r) {
    std::vector<std::string> cells;
    if (r < static_cast<int>(rows.size())) cells = SplitCells(rows[r].text);
    for (int c = 0; c < kColumns; ++c) {
      QString text = c < static_cast<int>(cells.size()) ? FromWindows1252(cells[c]) : QString();
      QTableWidgetItem* item = grid_->item(r, c);
      if (!item) {
        grid_->setItem(r, c, new QTableWidgetItem(text));
      } else if (item->text() != text) {
        item->setText(text);  // only cells whose text changed are rewritten
      }
    }
  }
  // The grid's selection mirrors the browser's highlight, where a negative value means no row.
  if (browser_ && browser_->Highlighted() >= 0) {
    grid_->selectRow(browser_->Highlighted());
  } else {
    grid_->clearSelection();
  }
  filling_ = false;
}

void TqvBrow::ReportReadError() {
  // Only errors the browser marks as needing a message are shown.
  if (browser_ && BrowseErrorNeedsMessage(browser_->LastError())) {
    ShowInfo(BrowseErrorMessage(browser_->LastError()));
  }
}

void TqvBrow::AfterMove() {
  ShowRows();
  if (browser_) {
    int max = browser_->ScrollMaximum();
    // Signals are blocked while range, page step and value are set, so these changes emit nothing.
    // The page step is one screen of rows, and at least 1.
    vbar_->blockSignals(true);
    vbar_->setMaximum(max);
    vbar_->setPageStep(std::max(browser_->RowCount(), 1));
    vbar_->setValue(browser_->ScrollPosition());
    vbar_->blockSignals(false);
  }
  // The owner hears of every move before any read error is reported.
  if (OnBrowScroll) OnBrowScroll();
  ReportReadError();
}

void TqvBrow::Reposition(const std::string& key, int32_t recno) {
  if (!browser_) return;
  browser_->Reposition(key, recno);
  AfterMove();
}

void TqvBrow::Refresh() {
  if (!browser_) return;
  // The row is copied, so its key and record number stay at hand while the browser repositions.
  const BrowseRow* cur = browser_->Current();
  if (cur) {
    BrowseRow keep = *cur;
    browser_->Reposition(keep.key, keep.recno);
  } else {
    // Without a current row, the list starts again at its first record.
    browser_->First();
  }
  AfterMove();
}

int32_t TqvBrow::CurrentRecordNumber() const {
  const BrowseRow* cur = browser_ ? browser_->Current() : nullptr;
  // 0 stands for no current record.
  return cur ? cur->recno : 0;
}

bool TqvBrow::CurrentRecordAvailable() {
  int32_t recno = CurrentRecordNumber();
  // No current record, no read hook and a failed read all give the same message and false.
  if (recno <= 0 || !OnReadRecord || !OnReadRecord(recno)) {
    ShowInfo("Datensatz konnte nicht gelesen werden");
    return false;
  }
  return true;
}

void TqvBrow::FirstRecord() {
  if (!browser_) return;
  browser_->First();
  AfterMove();
}

void TqvBrow::LastRecord() {
  if (!browser_) return;
  browser_->Last();
  AfterMove();
}

void TqvBrow::NextRecord() {
  if (!browser_) return;
  if (browser_->Next()) {
    AfterMove();
  } else {
    ReportReadError();  // at the edge nothing moved; a failed read is shown
  }
}

void TqvBrow::PreviousRecord() {
  if (!browser_) return;
  if (browser_->Previous()) {
    AfterMove();
  } else {
    ReportReadError();  // at the edge nothing moved; a failed read is shown
  }
}

void TqvBrow::NextPage() {
  if (!browser_) return;
  if (browser_->NextPage()) {
    AfterMove();
  } else {
    ReportReadError();  // at the edge nothing moved; a failed read is shown
  }
}

void TqvBrow::PreviousPage() {
  if (!browser_) return;
  if (browser_->PreviousPage()) {
    AfterMove();
  } else {
    ReportReadError();  // at the edge nothing moved; a failed read is shown
  }
}

// Deletion passes several gates, each able to stop it: a current row, a readable record,
// OnBefore_Loesch, a Yes to the question naming the entry from OnLoesch_Feld (empty without that
// hook), and a successful OnDatensatz_Loeschen.
void TqvBrow::DeleteCurrent() {
  if (!browser_ || !browser_->Current()) return;
  if (!CurrentRecordAvailable()) return;
  if (OnBefore_Loesch && !OnBefore_Loesch()) return;
  std::string name = OnLoesch_Feld ? OnLoesch_Feld() : std::string();
  if (!AskYesNo(" L\xF6schen \"" + name + "\"", "Sicherheitsabfrage")) return;
  if (!OnDatensatz_Loeschen || !OnDatensatz_Loeschen()) return;
  // Stand on the entry that now follows the deleted one.
  BrowseRow gone = *browser_->Current();
  browser_->Reposition(gone.key, gone.recno);
  AfterMove();
}

void TqvBrow::SortChosen(int index) {
  // The owner maps the entry to a key number and may change low and high for it; 0, or the key
  // already in use, changes nothing.
  if (!browser_ || !OnSortList2Key) return;
  std::string low = browser_->LowKey(), high = browser_->HighKey();
  int key = OnSortList2Key(index, low, high);
  if (key == 0 || key == browser_->KeyNumber()) return;
  // The record number is taken while the old index is still in use.
  int32_t recno = CurrentRecordNumber();
  browser_->SetKey(key, low, high);
  // Stay on the current record: its key under the new index comes from the owner's key builder.
  if (recno > 0 && OnKeyOfRecord) {
    // The list stays on the same record by its key under the new index; without a current record
    // or the key builder, it starts at the first entry.
    browser_->Reposition(OnKeyOfRecord(key, recno), recno);
  } else {
    browser_->First();
  }
  // Header and footer are renewed for the new order, and the search text is dropped.
  if (OnSetHeaderFooter) OnSetHeaderFooter();
  search_->clear();
  AfterMove();
}

void TqvBrow::SearchChanged() {
  // Runs on every edit of the search field; it does nothing while filling or without a key
  // builder, and an empty key leaves the list where it is.
  if (filling_ || !browser_ || !OnSuchFeld2KeyStr) return;
  std::string key = OnSuchFeld2KeyStr(search_->Text1252());
  if (key.empty()) return;
  browser_->Reposition(key);
  AfterMove();
}

void TqvBrow::ClearSortList() {
  sort_list_->clear();
}
void TqvBrow::AddSortListEntry(const std::string& text) {
  sort_list_->addItem(FromWindows1252(text));
}
int TqvBrow::SortlistItemIndex() const {
  return sort_list_->currentIndex();
}
void TqvBrow::SetSortlistItemIndex(int index) {
  sort_list_->setCurrentIndex(index);
}
void TqvBrow::SetSortlistVisible(bool on) {
  // The caption goes with its list: a caption without a list would name nothing.
  sort_caption_->setVisible(on);
  sort_list_->setVisible(on);
}
void TqvBrow::SetSortlistEnabled(bool on) {
  sort_list_->setEnabled(on);
}
void TqvBrow::ShowCloseButtons(bool on) {
  close_top_->setVisible(on);
  close_bottom_->setVisible(on);
}

bool TqvBrow::eventFilter(QObject* watched, QEvent* event) {
  // The number of rows follows the list's own height, which its layout may settle after this
  // widget's size (a dialog shown for the first time): a list filled for one row would stay so.
  if (watched == grid_->viewport() && event->type() == QEvent::Resize) {
    LayoutRows();
    // Returning false lets the viewport handle its resize as well.
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    bool from_search = watched == search_;
    if (from_search) {
      // Letters and digits are typed into the field; every other key acts on the list.
      QString t = ke->text();
      // ASCII letters and digits and Backspace stay in the field: 'a' or '7' is typed, while 'ä',
      // a space or an arrow goes to HandleKey first.
      if (t.size() == 1 && t[0].isLetterOrNumber() && t[0].unicode() < 128) return false;
      if (ke->key() == Qt::Key_Backspace) return false;
    }
    // A key HandleKey takes is consumed; any other key goes on to normal processing.
    if (HandleKey(ke, from_search)) return true;
  }
  return QWidget::eventFilter(watched, event);
}

bool TqvBrow::HandleKey(QKeyEvent* ke, bool from_search) {
  bool ctrl = ke->modifiers() & Qt::ControlModifier;
  // handled starts true, so every listed key counts as handled unless its case returns false;
  // unlisted keys count as handled only when OnWeitere_Befehle accepts them.
  bool handled = true;
  bool keep_search = false;
  switch (ke->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter in the search field goes to OnBrowSuchfeldEnter when it is set, otherwise to
      // OnBrowEnter. Either way, Enter from the search field keeps the typed text.
      if (from_search && OnBrowSuchfeldEnter) {
        OnBrowSuchfeldEnter();
        keep_search = true;
      } else if (OnBrowEnter) {
        OnBrowEnter();
        keep_search = from_search;
      }
      break;
    case Qt::Key_Escape:
      // The list records that it was closed with Escape before asking the owner to close it.
      closed_with_esc_ = true;
      emit closeRequested();
      break;
    case Qt::Key_Up:
      // Up and Down stay with the sort list while it has focus, so it can change its entry.
      if (sort_list_->hasFocus()) return false;
      PreviousRecord();
      break;
    case Qt::Key_Down:
      if (sort_list_->hasFocus()) return false;
      NextRecord();
      break;
    case Qt::Key_PageUp:
      // With Ctrl, PageUp and PageDown jump to the first or last record; without Ctrl they move
      // one page.
      ctrl ? FirstRecord() : PreviousPage();
      break;
    case Qt::Key_PageDown:
      ctrl ? LastRecord() : NextPage();
      break;
    case Qt::Key_Home:
      if (ctrl) {
        FirstRecord();
      } else {
        // Without Ctrl, Home and End scroll to the first or last column.
        hbar_->setValue(0);
      }
      break;
    case Qt::Key_End:
      if (ctrl) {
        LastRecord();
      } else {
        hbar_->setValue(hbar_->maximum());
      }
      break;
    case Qt::Key_Left:
      // Left and Right scroll one column only with Ctrl or when the grid has focus; otherwise the
      // focused widget, such as the search field, gets the key. QAbstractSlider clamps values
      // beyond either end.
      if (!ctrl && !grid_->hasFocus()) return false;
      hbar_->setValue(hbar_->value() - 1);
      break;
    case Qt::Key_Right:
      if (!ctrl && !grid_->hasFocus()) return false;
      hbar_->setValue(hbar_->value() + 1);
      break;
    case Qt::Key_Delete:
      DeleteCurrent();
      break;
    default:
      handled = OnWeitere_Befehle && OnWeitere_Befehle(ke);
      break;
  }
  // After any handled key except an Enter that keeps the text, the search field is cleared under
  // filling_, so the clearing does not move the list.
  if (handled && !keep_search && !search_->text().isEmpty()) {
    filling_ = true;
    search_->clear();
    filling_ = false;
  }
  return handled;
}

}  // namespace korvelant
