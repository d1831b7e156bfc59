/*
 * Builds the main contest-list window. The left column holds a finish label, an edition picture
 * and a clickable hint; the right column holds the title, the own-call label, a TqvBrow grid over
 * the contest file and the buttons. SetUpContestList wires the grid through callbacks that read
 * records into the contest file's work buffer, and the button handlers parse that same buffer.
 * New, change and start chain into the configuration dialog and the logging window through
 * OnOpenConfiguration and OnOpenLogging. Between those steps the grid is repositioned on the
 * contest file's current record, so that HasCurrent finds the contest just saved.
 */
#include "app/contest_brow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "module/contest_list.h"
#include "app/side_windows.h"
#include "catalogue/edition_appearance.h"
#include "config/contest_record.h"
#include "controls/picture_loader.h"
#include "controls/text_convert.h"
#include "controls/window_decoration.h"
#include "base/clock.h"
#include "base/dialogs.h"
#include "base/language.h"
#include "suite/settings_store.h"
#include "base/shell.h"
#include "storage/files/key_encoding.h"

namespace korvelant {

namespace {

constexpr char kMakerHomePage[] = "https://www.korvelant.de/";
constexpr char kTitlePicture[] = "kwnordseetitel.bmp";

// Builds a "#rrggbb" style-sheet string by taking the low byte as red, the next as green and the
// third as blue, each as two lowercase hex digits; for example 0x00FF8000 gives red 0x00, green
// 0x80 and blue 0xFF, so "#0080ff".
QString Colour(int32_t windows_colour) {
  // Windows colour values are 0x00BBGGRR.
  return QStringLiteral("#%1%2%3")
      .arg(windows_colour & 0xFF, 2, 16, QChar('0'))
      .arg((windows_colour >> 8) & 0xFF, 2, 16, QChar('0'))
      .arg((windows_colour >> 16) & 0xFF, 2, 16, QChar('0'));
}

// Picks the German or English text by the interface language and converts the chosen Windows-1252
// bytes to a QString.
QString Lang(std::string_view german, std::string_view english) {
  return FromWindows1252(LanguageText(german, english));
}

}  // namespace

bool HelpRequest(int context, const std::string& data_directory) {
  // Without a help viewer or help file there is nothing to show, as when the help viewer is
  // missing on the module's home platform.
  QString viewer = QStandardPaths::findExecutable(QStringLiteral("xchm"));
  if (viewer.isEmpty()) return false;
  // The help file name is appended to data_directory as it stands, with no separator added, and
  // the existence check below runs on that converted path.
  const std::string chm = data_directory + kCompiledHelpFile;
  if (!QFileInfo::exists(FromWindows1252(chm))) return false;
  // A viewer that is there but cannot be started is reported with its command line.
  return ExecuteWithShell(ToWindows1252(viewer), {"--contextid=" + std::to_string(context), chm});
}

TContestBrow::TContestBrow(ContestModule& module, QWidget* parent)
    : QWidget(parent), module_(module) {
  setWindowTitle(FromWindows1252(kWindowCaption));
  // Every widget is created with this window as parent and the outer layout is set on this window,
  // so Qt deletes them with it and the destructor can stay defaulted.
  auto* outer = new QHBoxLayout(this);

  // Left column: menu label, notice, pictures.
  auto* left = new QVBoxLayout;
  MenueBeenden_ = new QLabel(FromWindows1252(LanguageText("    Beenden", "    Finish")), this);
  MenueBeenden_->setCursor(Qt::PointingHandCursor);
  MenueBeenden_->setProperty(kTagProperty, 100);  // the left column's first main entry
  // QLabel has no click signal, so events on this label and on lHinweis_ go to eventFilter, which
  // turns a mouse release into the action.
  MenueBeenden_->installEventFilter(this);
  imglinks_ = new QLabel(this);
  // Both picture labels start hidden; ApplyPictures shows each one only when its image loads.
  imglinks_->setVisible(false);
  imglinks_->setAccessibleName(Lang("Bild der Ausgabe", "Picture of the edition"));
  lHinweis_ = new QLabel(this);
  lHinweis_->setWordWrap(true);
  lHinweis_->setCursor(Qt::PointingHandCursor);
  lHinweis_->installEventFilter(this);
  btnweitere_ = new QPushButton(QStringLiteral("weitere AFU-Pogramme"), this);
  left->addWidget(MenueBeenden_);
  left->addWidget(imglinks_);
  left->addStretch(1);
  left->addWidget(lHinweis_);
  left->addWidget(btnweitere_);
  auto* left_widget = new QWidget(this);
  left_widget->setLayout(left);
  // The fixed width keeps the left column from growing with the window; the side picture is scaled
  // into it.
  left_widget->setFixedWidth(170);
  outer->addWidget(left_widget);

  // Right: title, labels, the list panel and its buttons, the hints.
  auto* right = new QVBoxLayout;
  auto* top = new QHBoxLayout;
  imgtitel_ = new QLabel(this);
  imgtitel_->setVisible(false);
  imgtitel_->setAccessibleName(Lang("Titelbild", "Title picture"));
  lUtils_ = new QLabel(FromWindows1252(LanguageText("f\xFCr", "FOR")), this);
  lCall_ = new QLabel(this);
  top->addWidget(imgtitel_);
  top->addStretch(1);
  top->addWidget(lUtils_);
  top->addWidget(lCall_);
  right->addLayout(top);
  lworked_ = new QLabel(this);
  lworked_->setVisible(false);
  right->addWidget(lworked_);
  auto* title = new QLabel(QStringLiteral("Liste der Conteste"), this);
  title->setStyleSheet(QStringLiteral("font-weight: bold"));
  right->addWidget(title);
  Brow_ = new TqvBrow(this);
  // The list is named by its title, for a screen reader as for the eye.
  Brow_->setAccessibleName(title->text());
  Brow_->Grid()->setAccessibleName(title->text());
  title->setBuddy(Brow_->Grid());
  right->addWidget(Brow_, 1);
  auto* buttons = new QHBoxLayout;
  btnNeukv3_ = new QPushButton(QStringLiteral("Neu"), this);
  btnAendernKv3_ = new QPushButton(QStringLiteral("Starten"), this);
  btnLoeschenKv3_ = new QPushButton(QString::fromUtf8("Löschen"), this);
  btnendekv3_ = new QPushButton(QString::fromUtf8("Schließen"), this);
  btnHilfeKv3_ = new QPushButton(QStringLiteral("Hilfe"), this);
  // Only the three record buttons go before the stretch, so close and help sit at the right end of
  // the row.
  for (QPushButton* b : {btnNeukv3_, btnAendernKv3_, btnLoeschenKv3_}) buttons->addWidget(b);
  buttons->addStretch(1);
  buttons->addWidget(btnendekv3_);
  buttons->addWidget(btnHilfeKv3_);
  right->addLayout(buttons);
  lhinweisupdate2_ =
      new QLabel(QStringLiteral("Installieren Sie bitte neue Versionen immer in ein neues leeres "
                                "Verzeichnis oder tauschen Sie nur die EXE-Dateien aus."),
                 this);
  lhinweisupdate_ = new QLabel(
      QString::fromUtf8("Neue Versionen finden Sie auf den Webseiten des Herstellers."), this);
  lhinweisupdate2_->setStyleSheet(QStringLiteral("color: yellow"));
  right->addWidget(lhinweisupdate2_);
  right->addWidget(lhinweisupdate_);
  outer->addLayout(right, 1);

  // Default opener: ShowContestConfig runs the dialog modally on the contest file's work buffer
  // and returns true when it was closed with its start button.
  OnOpenConfiguration = [this](ConfigMode mode) {
    return ShowContestConfig(module_, mode, this);
  };
  // The logging window's success flag is dropped here; btnStartClick flushes both files after this
  // returns in either case.
  OnOpenLogging = [this](int32_t contest_number) {
    (void)ShowContestLog(module_, contest_number, this);
  };
  connect(btnNeukv3_, &QPushButton::clicked, this, [this] { btnNeukv3Click(); });
  connect(btnAendernKv3_, &QPushButton::clicked, this, [this] { btnAendernKv3Click(); });
  connect(btnLoeschenKv3_, &QPushButton::clicked, this, [this] { btnLoeschenKv3Click(); });
  connect(btnendekv3_, &QPushButton::clicked, this, [this] { close(); });
  connect(btnHilfeKv3_, &QPushButton::clicked, this, [this] { btnHilfeKv3Click(); });
  connect(btnweitere_, &QPushButton::clicked, this, [this] { ShowOtherPrograms(this); });

  // ApplyPictures and the steps after it need the labels above, so they run only once the whole
  // layout exists.
  ApplyPictures();
  const SuiteSettings& s = WorkingSettings();
  // A plain QWidget subclass paints a style-sheet background only with this attribute; the
  // selector names this class, so the child widgets do not take the background.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("TContestBrow { background: %1 }").arg(Colour(s.background_colour)));
  ApplyMenuLabels(this);
  RefreshOwnCall();
  lHinweis_->setText(FromWindows1252(module_.definition().EditionName +
                                     " - Hinweise und "
                                     "Neuigkeiten auf der Webseite des Herstellers"));
  // Returns at once when the contest file is missing or not open, leaving an empty grid.
  SetUpContestList();
  Brow_->setFocus();
  move(0, 0);
  // A first start with no contest opens "Neu" as soon as the window is shown.
  int64_t count = 0;
  // Set only when the count succeeds and is zero; a missing file or a failed count leaves it
  // false, so no automatic dialog follows.
  auto_new_pending_ =
      module_.contests() && module_.contests()->CountRecords(&count).ok() && count == 0;
}

TContestBrow::~TContestBrow() = default;

// Loads the title picture from the data directory, then the edition's caption and side picture; a
// missing or unreadable file gives a null image and its label stays hidden.
void TContestBrow::ApplyPictures() {
  QString dir = FromWindows1252(module_.data_directory());
  QImage title = LoadPicture(dir + kTitlePicture);
  if (!title.isNull()) {
    imgtitel_->setPixmap(QPixmap::fromImage(title));
    imgtitel_->setVisible(true);
  }
  EditionAppearance appearance = EditionAppearanceOf(kEditionCode);
  lworked_->setText(FromWindows1252(appearance.Caption));
  QFont f = lworked_->font();
  f.setPointSize(12);
  lworked_->setFont(f);
  lworked_->setStyleSheet(QStringLiteral("color: yellow"));
  // An empty caption hides the label, so no empty yellow line takes space.
  lworked_->setVisible(!appearance.Caption.empty());
  if (!appearance.SidePicture.empty()) {
    QImage side = LoadPicture(dir + FromWindows1252(appearance.SidePicture));
    if (!side.isNull()) {
      imglinks_->setPixmap(QPixmap::fromImage(side));
      imglinks_->setScaledContents(true);
      imglinks_->setVisible(true);
    }
  }
}

// Runs on construction and after each configuration dialog, reading the call label from the module
// each time.
void TContestBrow::RefreshOwnCall() {
  std::string call = module_.OwnCallLabel();
  lCall_->setText(FromWindows1252(call));
  lCall_->setAccessibleName(Lang("Eigenes Rufzeichen", "Own call") + QStringLiteral(" ") +
                            lCall_->text());
  // The "for" label is hidden when the call is empty, so it never stands alone.
  lUtils_->setVisible(!call.empty());
}

// True only when the contest file exists and the record reads; on success the record sits in the
// file's work buffer, which the grid callbacks and the change, start and delete handlers parse.
bool TContestBrow::ReadContest(int32_t recno) {
  return module_.contests() && module_.contests()->ReadRecordNumber(recno).ok();
}

void TContestBrow::SetUpContestList() {
  FileObject* contests = module_.contests();
  if (!contests || !contests->is_open()) return;
  Brow_->OnReadRecord = [this](int32_t recno) { return ReadContest(recno); };
  // Parses the work buffer rather than the record number, so it relies on that buffer holding the
  // row's record; an unparsable buffer gives no row.
  Brow_->OnBuildRow = [this](int32_t, std::string& line) {
    auto c = ContestRecord::FromBytes(module_.contests()->work_buffer());
    if (!c) return false;
    line = ContestListLine(Brow_->CurrentKeyNumber(), *c, kDefaultDatePicture);
    return true;
  };
  Brow_->OnInitSortList = [this] {
    for (int i = 0; i < kContestSortEntries; ++i) Brow_->AddSortListEntry(ContestSortEntryText(i));
  };
  // Low and high key are both the edition code, so every sort order stays within this edition's
  // contests; the return value is the file index for that sort position.
  Brow_->OnSortList2Key = [](int position, std::string& low, std::string& high) {
    low = high = std::string(1, kEditionCode);
    return ContestSortIndex(position);
  };
  // Gives an empty key when the record cannot be read, otherwise the key for that index built from
  // the freshly read buffer.
  Brow_->OnKeyOfRecord = [this](int key, int32_t recno) {
    if (!ReadContest(recno)) return std::string();
    return module_.contests()->BuildKey(key);
  };
  Brow_->OnSetHeaderFooter = [this] {
    auto h = ContestListHeadings(Brow_->CurrentKeyNumber(), IsGermanInterface());
    Brow_->SetHeaderFooter(h.header, h.footer);
  };
  // Columns 0 to 3 get 180 pixels each; every further column gets width 0.
  Brow_->OnBrowColWidths = [](int column) { return column < 4 ? 180 : 0; };
  // Enter and a double click in the grid both act like the "Starten" button.
  Brow_->OnBrowEnter = [this] { btnAendernKv3Click(); };
  Brow_->OnBrowDoppelKlick = [this] { btnAendernKv3Click(); };
  Brow_->OnBefore_Loesch = [] { return false; };  // deleting goes through "Löschen"
  // The grid walks the contest file's index through its file object.
  std::string edition(1, kEditionCode);
  // Index 1 with the edition code as both ends of the range limits the list to this edition.
  Brow_->SetBrowseFile(contests, 1, edition, edition);
  RepositionOnCurrent();
}

// Finds the contest file's current record by its key under the grid's current sort; a record
// number of zero or less, or a record that no longer reads, makes the grid just refresh instead.
void TContestBrow::RepositionOnCurrent() {
  FileObject* contests = module_.contests();
  if (!contests) return;
  if (contests->current_record() > 0 && ReadContest(contests->current_record())) {
    Brow_->Reposition(contests->BuildKey(Brow_->CurrentKeyNumber()), contests->current_record());
  } else {
    Brow_->Refresh();
  }
}

// Loads the grid's selected record into the work buffer; change, start and delete return early
// when this is false.
bool TContestBrow::HasCurrent() {
  return Brow_->CurrentRecordNumber() > 0 && ReadContest(Brow_->CurrentRecordNumber());
}

void TContestBrow::btnNeukv3Click() {
  FileObject* contests = module_.contests();
  if (!contests) return;
  // Starts from a cleared buffer with only the type set to the edition code and the start date set
  // to today, written back so the dialog finds them.
  contests->ClearBuffer();
  auto c = ContestRecord::FromBytes(contests->work_buffer());
  c->Set(contest::kContestType, kEditionCode);
  c->Set(contest::kStartDate, CurrentClock().Today());
  (void)c->CopyTo(contests->work_buffer());
  ShowInfo(LanguageText(
      "Bitte pr\xFC"
      "fen Sie vor dem Contest auf den Webportalen des Herstellers, ob Sie die "
      "neueste Version des Programms verwenden.",
      "Before the contest, please check on the maker's web portals whether you are using the "
      "newest version of the program."));
  bool start = false;
  if (OnOpenConfiguration) {
    module_.BuildDefinition();
    start = OnOpenConfiguration(ConfigMode::kNew);
  }
  // Repositioning must come before the start: btnStartClick begins with HasCurrent, which reads
  // the grid's selection, so the grid has to sit on the contest the dialog saved.
  RepositionOnCurrent();
  if (start) btnStartClick();
  RefreshOwnCall();
}

void TContestBrow::btnAendernKv3Click() {
  // HasCurrent leaves the selected record in the work buffer, which the next line parses.
  if (!HasCurrent()) return;
  auto c = ContestRecord::FromBytes(module_.contests()->work_buffer());
  if (module_.evaluations())
    (void)EnsureEvaluationRecord(*module_.evaluations(), c->Get(contest::kContestNumber));
  module_.BuildDefinition();
  char type = c->Get(contest::kContestType);
  // For a type of zero, M, W or X no dialog opens, though the evaluation record and the definition
  // have already been prepared.
  if (type == 0 || type == 'M' || type == 'W' || type == 'X') return;
  bool start = OnOpenConfiguration && OnOpenConfiguration(ConfigMode::kChange);
  RepositionOnCurrent();
  RefreshOwnCall();
  // After a start from the dialog, the logging window runs, then the dialog opens again in
  // kChangeOnly mode, and the grid is set back on the contest file's current record.
  if (start) {
    btnStartClick();
    if (OnOpenConfiguration) (void)OnOpenConfiguration(ConfigMode::kChangeOnly);
    RepositionOnCurrent();
  }
}

void TContestBrow::btnStartClick() {
  if (!HasCurrent()) return;
  auto c = ContestRecord::FromBytes(module_.contests()->work_buffer());
  if (module_.evaluations())
    (void)EnsureEvaluationRecord(*module_.evaluations(), c->Get(contest::kContestNumber));
  char type = c->Get(contest::kContestType);
  // The same four types that btnAendernKv3Click turns away open no logging window; without an
  // OnOpenLogging nothing opens either.
  if (type != 0 && type != 'M' && type != 'W' && type != 'X' && OnOpenLogging) {
    // The list window stays hidden while the logging window runs, because OnOpenLogging returns
    // only once that window has closed.
    hide();
    OnOpenLogging(c->Get(contest::kContestNumber));
    show();
  }
  (void)module_.contests()->Flush();
  // Both files are flushed whether or not a logging window opened.
  if (module_.evaluations()) (void)module_.evaluations()->Flush();
}

void TContestBrow::btnLoeschenKv3Click() {
  if (!HasCurrent()) return;
  FileObject* contests = module_.contests();
  auto c = ContestRecord::FromBytes(contests->work_buffer());
  if (module_.evaluations())
    (void)EnsureEvaluationRecord(*module_.evaluations(), c->Get(contest::kContestNumber));
  // Reads the selected record again so the contest file's work buffer and current record are that
  // contest when DeleteContest takes the file object.
  if (!ReadContest(Brow_->CurrentRecordNumber())) return;
  // Nothing is deleted unless the question, built from the parsed title, is answered yes.
  if (!AskYesNo(DeleteContestQuestion(c->Get(contest::kContestTitle)))) return;
  if (module_.evaluations()) {
    (void)DeleteContest(module_.data_directory(), *contests, *module_.evaluations());
  }
  Brow_->Refresh();
}

void TContestBrow::btnHilfeKv3Click() {
  HelpRequest(1, module_.data_directory());
}

// Return, Enter and F10 act like "Starten"; Esc closes only after a yes; F1 opens help with the
// list's context; every other key goes on to QWidget.
void TContestBrow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F10:
      btnAendernKv3Click();
      return;
    case Qt::Key_Escape:
      if (AskYesNo("Programm beenden?")) {
        closing_confirmed_ = true;
        close();
      }
      return;
    case Qt::Key_F1:
      HelpRequest(kContestListHelpContext, module_.data_directory());
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

bool TContestBrow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == MenueBeenden_) {
      close();
      return true;
    }
    if (watched == lHinweis_) {
      (void)OpenWithShell(kMakerHomePage);
      return true;
    }
  }
  // Enter and Leave underline the hint label while the mouse is over it, so it reads as a link;
  // these events still pass on to the base filter.
  if (watched == lHinweis_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
    QFont f = lHinweis_->font();
    f.setUnderline(event->type() == QEvent::Enter);
    lHinweis_->setFont(f);
  }
  return QWidget::eventFilter(watched, event);
}

// The automatic "Neu" runs from a zero-delay timer, so it starts after the window has finished
// showing; the flag is cleared first, so this happens at most once.
void TContestBrow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (auto_new_pending_) {
    auto_new_pending_ = false;
    QTimer::singleShot(0, this, [this] { btnNeukv3Click(); });
  }
}

void TContestBrow::closeEvent(QCloseEvent* event) {
  // Esc in the list reaches the window through the grid's close request.
  event->accept();
}

}  // namespace korvelant
