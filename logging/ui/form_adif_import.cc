/*
 * Runs the dialog that imports an ADIF file's records into the open contest session. btnDateiClick
 * picks a file, and ReadFile loads it into file_ and hands its tags to mapping_. ShowLists redraws
 * both lists from mapping_ after every drop or assignment, so all mapping rules live in
 * AdifMapping. Drags from TagListWidget carry the tag name under a private MIME type, and
 * FieldListWidget asks the dialog through the CanDropOn and DropTag callbacks. btnStartClick runs
 * ImportAdif to its end inside the click. The progress callback repaints and pumps events, so
 * Abbruch, Esc or closing the window can set stop_, which the next callback returns as a stop
 * request.
 */
#include "logging/ui/form_adif_import.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragMoveEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "base/dialogs.h"
#include "base/language.h"
#include "config/contest_record.h"
#include "controls/text_convert.h"
#include "logging/contest_log_session.h"

namespace korvelant {
namespace {

// What a dragged tag carries: its name, as UTF-8.
constexpr char kTagMime[] = "application/x-korvelant-adif-tag";

// How often the window is redrawn and "Abbruch" looked at during an import: often enough to
// look alive, seldom enough not to slow a long file down.
constexpr qint64 kProgressEveryMs = 50;

// Converts Windows-1252 text to a QString; captions, the mapping's tags and field texts are all
// held in that encoding.
QString T(std::string_view windows_text) {
  return FromWindows1252(windows_text);
}

// Picks the German or English text through LanguageText, then converts it from Windows-1252 as T
// does.
QString Lang(std::string_view german, std::string_view english) {
  return FromWindows1252(LanguageText(german, english));
}

// The file's tags: dragging one carries its name.
class TagListWidget : public QListWidget {
 public:
  explicit TagListWidget(QWidget* parent) : QListWidget(parent) {
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // A copy: the view must not remove the dragged row itself; the tag leaves the list when the
    // mapping takes it, and the list is drawn again from the mapping.
    setDefaultDropAction(Qt::CopyAction);
  }

 protected:
  QStringList mimeTypes() const override { return {QString::fromLatin1(kTagMime)}; }
  // Only the first selected item travels; a QListWidget keeps single selection by default, so this
  // is the dragged tag. An empty selection yields no data and so no drag.
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
    if (items.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kTagMime), items.first()->text().toUtf8());
    return data;
  }
};

// The fields of the log: a tag can be dropped on an item that has none yet, nowhere else.
class FieldListWidget : public QListWidget {
 public:
  // can_drop answers per row whether a tag may land there, and drop performs the drop and reports
  // success. Both come from the dialog, which owns the mapping.
  FieldListWidget(QWidget* parent, std::function<bool(int)> can_drop,
                  std::function<bool(const QString&, int)> drop)
      : QListWidget(parent), can_drop_(std::move(can_drop)), drop_(std::move(drop)) {
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(true);
  }

 protected:
  // Entering accepts any drag that carries a tag before the row is known, so the move events that
  // follow reach dragMoveEvent. A drag of other data is refused here.
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (event->mimeData()->hasFormat(QString::fromLatin1(kTagMime))) {
      Take(event);
    } else {
      event->ignore();
    }
  }
  // Each move checks the row under the cursor again, so the cursor shows refusal over mapped
  // fields and over the empty space below the last row.
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (Target(event) >= 0) {
      Take(event);
    } else {
      event->ignore();
    }
  }
  // Target repeats the row check at drop time. DropTag can still refuse, for instance when the
  // text is no tag of the mapping, and the drop is then ignored.
  void dropEvent(QDropEvent* event) override {
    const int row = Target(event);
    const QString tag = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kTagMime)));
    if (row >= 0 && drop_(tag, row)) {
      Take(event);
    } else {
      event->ignore();
    }
  }

 private:
  // Forces the copy action the tag list offers, so the source view never deletes its row.
  static void Take(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }

  // The row a drop would land on, or -1 when nothing can be dropped there.
  int Target(const QDropEvent* event) const {
    if (!event->mimeData()->hasFormat(QString::fromLatin1(kTagMime))) return -1;
    // position() is in this widget's coordinates; itemAt gives null over empty space, which yields
    // -1.
    const QListWidgetItem* item = itemAt(event->position().toPoint());
    if (!item) return -1;
    const int r = row(item);
    // can_drop_ is the dialog's CanDropOn, so mapped fields, and every row while an import runs,
    // give -1.
    return can_drop_(r) ? r : -1;
  }

  // Both callbacks capture the dialog; this widget is created inside the dialog as a child and
  // goes with it.
  std::function<bool(int)> can_drop_;
  std::function<bool(const QString&, int)> drop_;
};

// The name a screen reader reads for a control.
void Named(QWidget* widget, const QString& name) {
  widget->setAccessibleName(name);
}

}  // namespace

// Worked case: "description (*.adi, *.adif)|*.ADI;*.ADIF" is cut at '|' and at " (" to
// "description". The patterns "*.ADI" and "*.ADIF" expand to "*.adi *.ADI *.adif *.ADIF". The
// result is "description (*.adi *.ADI *.adif *.ADIF)".
QString AdifOpenDialogFilter(const std::string& filter) {
  const size_t bar = filter.find('|');
  std::string_view description = std::string_view(filter).substr(0, bar);
  // The name without the pattern list the entry writes in its own way ("(*.adi, *.adif)").
  if (const size_t open = description.find(" ("); open != std::string_view::npos) {
    description = description.substr(0, open);
  }
  QStringList patterns;
  // Without a '|' the whole entry serves as the description and no patterns are added, giving
  // "name ()".
  if (bar != std::string::npos) {
    for (const QString& p : T(std::string_view(filter).substr(bar + 1)).split(QLatin1Char(';'))) {
      const QString pattern = p.trimmed();
      if (pattern.isEmpty()) continue;
      // Lower case first, then upper. Forms already present are skipped, so a repeated or
      // already-lowercase pattern adds each form only once.
      for (const QString& form : {pattern.toLower(), pattern.toUpper()}) {
        if (!patterns.contains(form)) patterns << form;
      }
    }
  }
  return T(description) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
         QStringLiteral(")");
}

// mapping_ is built from the session's contest definition and contest type in the initializer
// list. ShowLists, at the end of the constructor, draws the field list from it.
TFormadifimport::TFormadifimport(ContestLogSession& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      mapping_(session.definition(), session.contest().Get(contest::kContestType)) {
  setObjectName(QStringLiteral("TFormadifimport"));
  setWindowTitle(T(kAdifImportCaption));
  setAccessibleName(windowTitle());

  auto* top = new QVBoxLayout(this);
  lText_ = new QLabel(T(kAdifImportIntro), this);
  lText_->setWordWrap(true);
  Named(lText_, lText_->text());
  top->addWidget(lText_);

  // The file: the button and the chosen name beside it.
  auto* file_row = new QHBoxLayout;
  btnDatei_ = new QPushButton(T(kAdifChooseFileCaption), this);
  btnDatei_->setObjectName(QStringLiteral("btnDatei"));
  Named(btnDatei_, btnDatei_->text());
  lDatei_ = new QLabel(this);
  lDatei_->setObjectName(QStringLiteral("lDatei"));
  lDatei_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lDatei_->setWordWrap(true);
  // Twenty widths of 'W' leave room for a path before the label wraps.
  lDatei_->setMinimumWidth(lDatei_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 20);
  Named(lDatei_, Lang("Gew\xE4hlte Datei: keine", "Chosen file: none"));
  file_row->addWidget(btnDatei_);
  file_row->addWidget(lDatei_, 1);
  top->addLayout(file_row);

  // The page "Feldzuordnung": the hint, the two lists, the keyboard's assign button between them.
  auto* pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl"));
  auto* page = new QWidget(pages);
  page->setObjectName(QStringLiteral("tsFeldzuordnung"));
  pages->addTab(page, T(kAdifMappingPage));
  pages->setAccessibleName(T(kAdifMappingPage));
  auto* grid = new QGridLayout(page);
  auto* hint = new QLabel(T(kAdifMappingHint), page);
  hint->setWordWrap(true);
  Named(hint, hint->text());
  grid->addWidget(hint, 0, 0, 1, 3);

  auto* tag_caption = new QLabel(T(kAdifTagListCaption), page);
  auto* field_caption = new QLabel(T(kAdifFieldListCaption), page);
  lbAdif_ = new TagListWidget(page);
  lbAdif_->setObjectName(QStringLiteral("lbAdif"));
  // The field list reaches the mapping only through these two callbacks into the dialog.
  lbLog_ = new FieldListWidget(
      page, [this](int row) { return CanDropOn(row); },
      [this](const QString& tag, int row) { return DropTag(tag, row); });
  lbLog_->setObjectName(QStringLiteral("lbLog"));
  tag_caption->setBuddy(lbAdif_);
  field_caption->setBuddy(lbLog_);
  Named(tag_caption, tag_caption->text());
  Named(field_caption, field_caption->text());
  Named(lbAdif_, tag_caption->text());
  Named(lbLog_, field_caption->text());
  lbAdif_->setAccessibleDescription(Lang(
      "Tags der gew\xE4hlten Datei. Einen Eintrag w\xE4hlen, dann in \"Felder im Log\" ein Feld "
      "w\xE4hlen und Zuordnen (Alt+Z) oder die Eingabetaste dr\xFC"
      "cken.",
      "Tags of the chosen file. Pick one, then pick a field in \"Felder im Log\" and press "
      "Assign (Alt+Z) or Enter."));
  lbLog_->setAccessibleDescription(Lang(
      "Felder des Logs. Die Eingabetaste ordnet den links gew\xE4hlten Tag dem gew\xE4hlten Feld "
      "zu.",
      "Fields of the log. Enter assigns the tag picked on the left to the picked field."));
  // Both lists get the same minimum width of 16 'W' widths, and columns 0 and 2 stretch equally
  // below, so they stay the same size side by side.
  const int list_width = lbAdif_->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 16;
  lbAdif_->setMinimumWidth(list_width);
  lbLog_->setMinimumWidth(list_width);
  lbAdif_->setMinimumHeight(lbAdif_->fontMetrics().lineSpacing() * 12);
  grid->addWidget(tag_caption, 1, 0);
  grid->addWidget(field_caption, 1, 2);
  grid->addWidget(lbAdif_, 2, 0);
  grid->addWidget(lbLog_, 2, 2);

  btnZuordnen_ = new QPushButton(Lang("&Zuordnen >", "&Assign >"), page);
  btnZuordnen_->setObjectName(QStringLiteral("btnZuordnen"));
  Named(btnZuordnen_, Lang("Zuordnen", "Assign"));
  btnZuordnen_->setAccessibleDescription(Lang(
      "Ordnet den links gew\xE4hlten Tag der ADIF-Datei dem rechts gew\xE4hlten Feld im Log zu, "
      "wie das Ziehen mit der Maus. Die Eingabetaste in der rechten Liste tut dasselbe.",
      "Assigns the tag picked in the left list to the field picked in the right list, as dragging "
      "with the mouse does. Enter in the right list does the same."));
  // No button in the dialog is auto-default, so Enter in a list never starts the import or opens
  // the file dialog. In the field list, eventFilter turns Enter into Assign.
  btnZuordnen_->setAutoDefault(false);
  auto* middle = new QVBoxLayout;
  middle->addStretch(1);
  middle->addWidget(btnZuordnen_);
  middle->addStretch(1);
  grid->addLayout(middle, 2, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);

  cbKeineUeberpruefung_ = new QCheckBox(T(kAdifNoCheckCaption), page);
  cbKeineUeberpruefung_->setObjectName(QStringLiteral("cbKeineUeberpruefung"));
  Named(cbKeineUeberpruefung_, cbKeineUeberpruefung_->text());
  grid->addWidget(cbKeineUeberpruefung_, 3, 0, 1, 3);
  top->addWidget(pages, 1);

  // The progress of an import and its counts so far.
  pbFortschritt_ = new QProgressBar(this);
  pbFortschritt_->setObjectName(QStringLiteral("pbFortschritt"));
  // Range 0..1 at value 0 until a file gives the real record count; a 0..0 range would make
  // QProgressBar show a busy indicator instead.
  pbFortschritt_->setRange(0, 1);
  pbFortschritt_->setValue(0);
  // %v and %m are QProgressBar's value and maximum, so the bar reads like "3 of 120 records".
  pbFortschritt_->setFormat(Lang("%v von %m Datens\xE4tzen", "%v of %m records"));
  // Until a file is read there is nothing to count.
  pbFortschritt_->setTextVisible(false);
  Named(pbFortschritt_, Lang("Fortschritt des Imports", "Import progress"));
  top->addWidget(pbFortschritt_);
  lZaehler_ = new QLabel(this);
  lZaehler_->setObjectName(QStringLiteral("lZaehler"));
  lZaehler_->setWordWrap(true);
  Named(lZaehler_, Lang("Stand des Imports", "Import counts"));
  top->addWidget(lZaehler_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnStart_ = new QPushButton(T(kAdifStartCaption), this);
  btnStart_->setObjectName(QStringLiteral("btnStart"));
  btnAbbruch_ = new QPushButton(T(kAdifCancelCaption), this);
  btnAbbruch_->setObjectName(QStringLiteral("btnAbbruch"));
  for (QPushButton* b : {btnStart_, btnAbbruch_}) {
    Named(b, b->text());
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  btnDatei_->setAutoDefault(false);
  // Start stays off until ShowLists finds mapping_.start_enabled() true.
  btnStart_->setEnabled(false);
  top->addLayout(buttons);

  connect(btnDatei_, &QPushButton::clicked, this, [this] { btnDateiClick(); });
  connect(btnZuordnen_, &QPushButton::clicked, this, [this] { btnZuordnenClick(); });
  connect(btnStart_, &QPushButton::clicked, this, [this] { btnStartClick(); });
  connect(btnAbbruch_, &QPushButton::clicked, this, [this] { btnAbbruchClick(); });
  // Each pick is passed to the mapping. ShowPicks then enables Assign only when both picks form an
  // allowed drop. Row -1, meaning no current item, clears the pick.
  connect(lbAdif_, &QListWidget::currentRowChanged, this, [this](int row) {
    mapping_.PickTag(row >= 0 ? std::optional<size_t>(row) : std::nullopt);
    ShowPicks();
  });
  connect(lbLog_, &QListWidget::currentRowChanged, this, [this](int row) {
    mapping_.PickField(row >= 0 ? std::optional<size_t>(row) : std::nullopt);
    ShowPicks();
  });
  // Catches Enter in the field list for eventFilter.
  lbLog_->installEventFilter(this);

  ShowLists();
  // At least 620 by 520 pixels, larger when the layout asks for more.
  resize(sizeHint().expandedTo(QSize(620, 520)));
}

TFormadifimport::~TFormadifimport() = default;

// The dialog opens in the process's current directory, and only an accepted choice of an existing
// file is read. ReadFile's result is not needed here, because it shows its own message on failure.
void TFormadifimport::btnDateiClick() {
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(AdifOpenDialogFilter(kAdifOpenFilter));
  // The default extension is stored as a pattern; removing "*." leaves the bare suffix QFileDialog
  // appends to a name typed without one.
  QString suffix = T(kAdifDefaultExtension);
  suffix.remove(QStringLiteral("*."));
  dialog.setDefaultSuffix(suffix);
  dialog.setDirectory(QDir::currentPath());
  dialog.setAccessibleName(dialog.windowTitle());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  (void)ReadFile(dialog.selectedFiles().constFirst());
}

bool TFormadifimport::ReadFile(const QString& path) {
  // The old list goes first, whatever the new file holds.
  file_ = AdifFile{};
  mapping_.SetTags({});
  lDatei_->setText(path);
  Named(lDatei_, Lang("Gew\xE4hlte Datei: ", "Chosen file: ") + path);
  std::optional<AdifFile> read;
  // encodeName turns the path into the local 8-bit file name form, which ReadAdifFile takes as a
  // std::string. A path that does not exist leaves read empty.
  if (QFile::exists(path)) read = ReadAdifFile(QFile::encodeName(path).toStdString());
  // On failure the progress text and counts are cleared as well, so nothing of an earlier file
  // stays on screen, and ShowLists draws the emptied tag list.
  if (!read) {
    pbFortschritt_->setTextVisible(false);
    pbFortschritt_->setValue(0);
    lZaehler_->clear();
    ShowLists();
    ShowInfo(kAdifFileMissing);
    return false;
  }
  file_ = std::move(*read);
  mapping_.SetTags(file_.tags);
  // The bar's maximum is the record count, but at least 1; a file without records shows 0 of 1.
  pbFortschritt_->setRange(0, std::max<int>(1, static_cast<int>(file_.records.size())));
  pbFortschritt_->setValue(0);
  pbFortschritt_->setTextVisible(true);
  lZaehler_->clear();
  ShowLists();
  return true;
}

// The row is the field's index in the mapping. Negative or out-of-range rows, mapped fields and
// any row during an import are refused.
bool TFormadifimport::CanDropOn(int field) const {
  return !running_ && field >= 0 && static_cast<size_t>(field) < mapping_.fields().size() &&
         !mapping_.fields()[field].mapped();
}

// The dropped text is converted back to Windows-1252 and looked up by name, so the mapping's own
// index of that tag is used. Drop itself decides whether the pair is allowed.
bool TFormadifimport::DropTag(const QString& tag, int field) {
  if (running_ || field < 0) return false;
  const std::optional<size_t> t = mapping_.TagIndex(ToWindows1252(tag));
  if (!t || !mapping_.Drop(*t, static_cast<size_t>(field))) return false;
  ShowLists();
  // The field just mapped stays the current one, so the keyboard user hears the new text.
  lbLog_->setCurrentRow(field);
  return true;
}

void TFormadifimport::btnZuordnenClick() {
  if (running_) return;
  // The row is read before Assign, because ShowLists rebuilds the list without a current row.
  // Setting it again keeps the keyboard user's place, and focus returns to the tag list for the
  // next tag.
  const int field = lbLog_->currentRow();
  if (!mapping_.Assign()) return;
  ShowLists();
  lbLog_->setCurrentRow(field);
  lbAdif_->setFocus();
}

void TFormadifimport::ShowLists() {
  // The lists are rebuilt from the mapping; their row signals must not pick anything meanwhile.
  const QSignalBlocker block_tags(lbAdif_);
  const QSignalBlocker block_fields(lbLog_);
  lbAdif_->clear();
  for (const std::string& tag : mapping_.tags()) lbAdif_->addItem(T(tag));
  lbLog_->clear();
  for (const AdifFieldItem& item : mapping_.fields()) {
    auto* row = new QListWidgetItem(T(item.Text()), lbLog_);
    // A mapped field takes nothing more: it is shown as such.
    if (item.mapped()) row->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
  }
  // The rebuilt lists hold no current item, and the blocked signals cannot say so, so the
  // mapping's picks are reset here to match.
  mapping_.PickTag(std::nullopt);
  mapping_.PickField(std::nullopt);
  // Start needs the mapping's own condition and no import in progress.
  btnStart_->setEnabled(mapping_.start_enabled() && !running_);
  ShowPicks();
}

void TFormadifimport::ShowPicks() {
  // Assign is offered only when both lists have a pick and the mapping allows that tag on that
  // field.
  btnZuordnen_->setEnabled(!running_ && mapping_.picked_tag() && mapping_.picked_field() &&
                           mapping_.CanDrop(*mapping_.picked_tag(), *mapping_.picked_field()));
}

// Enter or the keypad's Enter in the field list act as Assign and are consumed, so the dialog's
// own key handling never sees them; every other event passes on.
bool TFormadifimport::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lbLog_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      btnZuordnenClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool TFormadifimport::Progress(const AdifImportProgress& p) {
  // Draws on the first call, on the last, and otherwise at most every kProgressEveryMs. For
  // example, 10000 records imported in 2 s give about 40 redraws instead of 10000.
  if (p.done == 0 || p.done == p.total || since_shown_.elapsed() >= kProgressEveryMs) {
    pbFortschritt_->setRange(0, std::max<int>(1, static_cast<int>(p.total)));
    pbFortschritt_->setValue(static_cast<int>(p.done));
    QString counts = T(AdifImportMessage(p.counts));
    // The counts message breaks its lines with "\r\n"; "; " turns it into one running line for the
    // label.
    counts.replace(QStringLiteral("\r\n"), QStringLiteral("; "));
    lZaehler_->setText(counts);
    lZaehler_->setAccessibleDescription(counts);
    // The window redraws and "Abbruch" can be pressed; everything else is disabled meanwhile.
    QApplication::processEvents();
    // Restarted after processEvents, so the time spent handling events does not count toward the
    // next interval.
    since_shown_.restart();
  }
  // stop_ is set by btnAbbruchClick, reject or closeEvent while processEvents runs. Returning
  // false asks ImportAdif to stop.
  return !stop_;
}

void TFormadifimport::btnStartClick() {
  if (running_ || !mapping_.start_enabled()) return;
  // running_ makes CanDropOn, DropTag, Assign and Start refuse, and the loop disables the widgets
  // themselves. Only Abbruch and the window's close stay live while ImportAdif runs. The widgets
  // are not enabled again because the dialog closes afterwards.
  running_ = true;
  stop_ = false;
  for (QWidget* w : std::initializer_list<QWidget*>{btnDatei_, btnStart_, btnZuordnen_, lbAdif_,
                                                    lbLog_, cbKeineUeberpruefung_}) {
    w->setEnabled(false);
  }
  AdifImportOptions options;
  options.no_check = cbKeineUeberpruefung_->isChecked();
  // The first Progress call, with done == 0, is shown anyway; the timer measures from here for the
  // ones after it.
  since_shown_.start();
  result_ = ImportAdif(session_, mapping_, file_.records, options,
                       [this](const AdifImportProgress& p) { return Progress(p); });
  running_ = false;
  // A failed insert has gone the storage error path already; the counts tell what was saved.
  ShowInfo(AdifImportMessage(result_->counts));
  // The dialog accepts even after an early stop, and result() holds what ImportAdif returned.
  accept();
}

void TFormadifimport::btnAbbruchClick() {
  // During an import only the flag is set. The next Progress call returns false, and btnStartClick
  // finishes and closes the dialog as accepted.
  if (running_) {
    stop_ = true;
    return;
  }
  QDialog::reject();
}

void TFormadifimport::reject() {
  // Esc during an import asks it to stop; the window closes when it has.
  btnAbbruchClick();
}

// A close while an import runs is refused and turned into a stop request; the dialog closes when
// btnStartClick accepts.
void TFormadifimport::closeEvent(QCloseEvent* event) {
  if (running_) {
    stop_ = true;
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace korvelant
