/*
 * Provides the side dialogs of the contest list: the note editor, the rules viewer, a text file
 * viewer and editor, plain-text printing and the other-programs dialog. Files are held as lines of
 * Windows-1252 text, and JoinLines and SplitLines convert them to and from the editors' text. Both
 * editors save through WriteNoteLines before closing by their save button or printing. Printing
 * reads the file from disk, so the printed text is the saved one.
 */
#include "app/side_windows.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "module/contest_note.h"
#include "module/contest_rules.h"
#include "controls/rtf_text_document.h"
#include "controls/text_convert.h"
#include "base/code_page.h"
#include "base/dialogs.h"
#include "base/shell.h"

namespace korvelant {

namespace {

// Converts each line and joins them with newlines; an empty vector gives an empty text.
QString JoinLines(const std::vector<std::string>& lines) {
  QStringList l;
  for (const auto& s : lines) l << FromWindows1252(s);
  return l.join('\n');
}

// Splits on newlines and drops one trailing empty line: "a\nb\n" gives {"a","b"}, "a\n\n" keeps
// {"a",""}, and an empty text gives no lines at all.
std::vector<std::string> SplitLines(const QString& text) {
  std::vector<std::string> lines;
  for (const QString& l : text.split('\n')) lines.push_back(ToWindows1252(l));
  // The editor shows no line after the last line end; the file has none either.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

// Cancelling the print dialog prints nothing; the document is built from the file's lines, not
// from any open editor.
void PrintTextFile(const std::string& file_name, const std::string& title, QWidget* parent) {
  QPrinter printer;
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return;
  printer.setDocName(FromWindows1252(title));
  QTextDocument doc;
  doc.setPlainText(JoinLines(ReadNoteLines(file_name)));
  doc.print(&printer);
}

// ---- Note editor ----

TNoteForm::TNoteForm(const NoteRequest& request, const std::vector<std::string>& lines,
                     QWidget* parent)
    : QDialog(parent), file_name_(request.file_name) {
  setWindowTitle(FromWindows1252(request.file_name));
  auto* layout = new QVBoxLayout(this);
  eNotiz_ = new QPlainTextEdit(this);
  eNotiz_->setPlainText(JoinLines(lines));
  layout->addWidget(eNotiz_, 1);
  auto* buttons = new QHBoxLayout;
  auto* btnBeenden = new QPushButton(QStringLiteral("ESC: Speichern und Beenden"), this);
  auto* btnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
  buttons->addWidget(btnBeenden);
  buttons->addWidget(btnDrucken);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(btnBeenden, &QPushButton::clicked, this, [this] { btnBeendenClick(); });
  connect(btnDrucken, &QPushButton::clicked, this, [this] { btnDruckenClick(); });
  // The caret starts in the first line directly after " > ".
  QTextCursor c = eNotiz_->textCursor();
  c.movePosition(QTextCursor::Start);
  // A block's length counts its separator, so one is taken off; the caret column is clamped to
  // that length, so a column of 20 on a 12-character first line puts the caret at 12.
  int first_len = eNotiz_->document()->firstBlock().length() - 1;
  c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                 std::min(request.caret_column, first_len));
  eNotiz_->setTextCursor(c);
  eNotiz_->setFocus();
  // A stored width above zero restores the stored geometry; otherwise the window gets 600 by 400.
  if (request.geometry.width > 0) {
    setGeometry(request.geometry.left, request.geometry.top, request.geometry.width,
                request.geometry.height);
  } else {
    resize(600, 400);
  }
}

bool TNoteForm::Save() {
  return WriteNoteLines(file_name_, SplitLines(eNotiz_->toPlainText()));
}

// Esc saves and closes like the first button instead of QDialog's plain reject.
void TNoteForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    btnBeendenClick();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TNoteForm::btnBeendenClick() {
  if (!Save()) {
    ShowInfo("Die Notizdatei konnte nicht gespeichert werden: " + file_name_);
    return;  // the text stays in the window: nothing typed is lost
  }
  accept();
}

// Printing saves first because PrintTextFile reads the file, not the editor.
void TNoteForm::btnDruckenClick() {
  if (!Save()) {
    ShowInfo("Die Notizdatei konnte nicht gespeichert werden: " + file_name_);
    return;
  }
  PrintTextFile(file_name_, file_name_, this);
}

// PrependNote writes the header line into the file before the editor opens; if that fails, the
// editor is not shown and false returns with the request's geometry untouched.
bool OpenContestNote(NoteRequest& request, QWidget* parent) {
  bool ok = false;
  std::vector<std::string> lines = PrependNote(request.file_name, request.header_line, ok);
  if (!ok) {
    ShowInfo("Die Notizdatei konnte nicht gespeichert werden: " + request.file_name);
    return false;
  }
  TNoteForm form(request, lines, parent);
  form.exec();
  // The geometry is read however the editor closed and is narrowed into NoteGeometry's int16_t
  // fields.
  QRect g = form.geometry();
  request.geometry =
      NoteGeometry{static_cast<int16_t>(g.top()), static_cast<int16_t>(g.left()),
                   static_cast<int16_t>(g.width()), static_cast<int16_t>(g.height())};
  return true;
}

// ---- Rules ----

TRegelnForm::TRegelnForm(const std::string& document, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Regeln"));
  auto* layout = new QVBoxLayout(this);
  reRegeln_ = new QTextEdit(this);
  // Read-only, without wrapping and with both scroll bars always on, so the rules keep their line
  // layout.
  reRegeln_->setReadOnly(true);
  reRegeln_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reRegeln_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  reRegeln_->setLineWrapMode(QTextEdit::NoWrap);
  LoadRtfFile(FromWindows1252(document), *reRegeln_->document());
  layout->addWidget(reRegeln_, 1);
  auto* buttons = new QHBoxLayout;
  auto* btnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
  auto* btnSchliessen = new QPushButton(QString::fromUtf8("Schließen"), this);
  buttons->addWidget(btnDrucken);
  buttons->addStretch(1);
  buttons->addWidget(btnSchliessen);
  layout->addLayout(buttons);
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::reject);  // Esc as well
  // Prints the document as it is shown in the editor, once the print dialog is accepted.
  connect(btnDrucken, &QPushButton::clicked, this, [this] {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    printer.setDocName(QStringLiteral("Contest-Regeln"));
    reRegeln_->document()->print(&printer);
  });
  resize(760, 560);
}

// The language question appears only for codes where RulesAskLanguage holds; a web source opens
// through the shell and returns, and any other source opens its document in the rules dialog.
void ShowContestRules(char code, QWidget* parent) {
  bool english = false;
  if (RulesAskLanguage(code)) english = AskYesNo("English?");
  RulesSource source = RulesFor(code, english);
  if (source.web) {
    (void)OpenWithShell(WebTarget(source.address));  // no browser: nothing happens
    return;
  }
  TRegelnForm form(source.document, parent);
  form.exec();
}

// ---- Text viewer ----

TTextViewForm::TTextViewForm(const std::string& file_name, QWidget* parent)
    : QDialog(parent), file_name_(file_name) {
  // The file name is a path of the file system (UTF-8); shown, it is a text like any other.
  setWindowTitle(FromWindows1252(Utf8ToWindows1252(file_name)));
  auto* layout = new QVBoxLayout(this);
  eText_ = new QPlainTextEdit(this);
  eText_->setPlainText(JoinLines(ReadNoteLines(file_name)));
  eText_->setFont(QFont(QStringLiteral("Courier New"), 10));
  layout->addWidget(eText_, 1);
  auto* buttons = new QHBoxLayout;
  auto* btnDrucken = new QPushButton(QStringLiteral("Drucken"), this);
  auto* btnBeenden = new QPushButton(QStringLiteral("Speichern und Beenden"), this);
  buttons->addWidget(btnDrucken);
  buttons->addStretch(1);
  buttons->addWidget(btnBeenden);
  layout->addLayout(buttons);
  // The window closes only after a successful save; a failed save shows the message and keeps the
  // text.
  connect(btnBeenden, &QPushButton::clicked, this, [this] {
    if (Save()) accept();
  });
  connect(btnDrucken, &QPushButton::clicked, this, [this] {
    if (Save()) PrintTextFile(file_name_, Utf8ToWindows1252(file_name_), this);
  });
  resize(760, 560);
}

bool TTextViewForm::Save() {
  if (WriteNoteLines(file_name_, SplitLines(eText_->toPlainText()))) return true;
  ShowInfo("Die Datei konnte nicht gespeichert werden: " + file_name_);
  return false;
}

// True only when closed through the save button; Esc or closing the window gives a rejected
// result.
bool ShowTextFile(const std::string& file_name, QWidget* parent) {
  TTextViewForm form(file_name, parent);
  return form.exec() == QDialog::Accepted;
}

// ---- Other programs ----

void ShowOtherPrograms(QWidget* parent) {
  QDialog d(parent);
  d.setWindowTitle(QStringLiteral("weitere AFU-Programme"));
  auto* layout = new QVBoxLayout(&d);
  layout->addWidget(new QLabel(
      QString::fromUtf8(
          "Korvelant ist eine Programmfamilie f\xC3\xBCr den Amateurfunk: Logbuch, Contest-Module, "
          "QSL-Verwaltung und Diplome.\nMehr dazu auf der Webseite des Herstellers."),
      &d));
  struct Link {
    const char* caption;
    const char* target;
  };
  const Link links[] = {{"Webseite", "https://www.korvelant.de/"},
                        {"Programme", "https://www.korvelant.de/programme/"},
                        {"E-Mail", "info@korvelant.de"}};
  auto* row = new QHBoxLayout;
  // Each link button opens its target through WebTarget and the shell; the close button accepts
  // the dialog.
  for (const Link& l : links) {
    auto* b = new QPushButton(QString::fromUtf8(l.caption), &d);
    std::string target = l.target;
    QObject::connect(b, &QPushButton::clicked, &d,
                     [target] { (void)OpenWithShell(WebTarget(target)); });
    row->addWidget(b);
  }
  auto* close = new QPushButton(QString::fromUtf8("Schlie\xC3\x9F"
                                                  "en"),
                                &d);
  QObject::connect(close, &QPushButton::clicked, &d, &QDialog::accept);
  row->addStretch(1);
  row->addWidget(close);
  layout->addLayout(row);
  d.exec();
}

}  // namespace korvelant
