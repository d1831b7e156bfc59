/*
 * Implements the platform services with Qt widgets, processes and printing. Texts arrive as
 * Windows-1252 bytes and pass through FromWindows1252 before any Qt call; the error text of a
 * failed program start goes back through ToWindows1252. QtPrintSurface owns a QPainter that exists
 * only between BeginDocument and EndDocument, so every drawing and measuring call first checks for
 * it. UseQtTranslation keeps the one translator it installed in a function-local static and swaps
 * it on each call.
 */
#include "controls/qt_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QUrl>

#include "base/language.h"
#include "controls/text_convert.h"

namespace korvelant {

namespace {

// adjustSize() runs first so width and height are the box's real size. The box is then centred on
// the primary screen's available area: a 300×120 box on a 1920×1040 area has centre (959, 519) and
// is moved to (809, 459).
int Exec(QMessageBox& box) {
  box.adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = screen->availableGeometry();
    box.move(r.center() - QPoint(box.width() / 2, box.height() / 2));
  }
  return box.exec();
}

}  // namespace

void QtDialogs::ShowInfo(std::string_view text) {
  QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(),
                  FromWindows1252(text), QMessageBox::Ok);
  Exec(box);
}

void QtDialogs::ShowTitledInfo(std::string_view title, std::string_view text) {
  QMessageBox box(QMessageBox::Information, FromWindows1252(title), FromWindows1252(text),
                  QMessageBox::Ok);
  Exec(box);
}

bool QtDialogs::AskYesNo(std::string_view text, std::string_view caption) {
  QMessageBox box(
      QMessageBox::Question,
      caption.empty() ? QApplication::applicationDisplayName() : FromWindows1252(caption),
      FromWindows1252(text), QMessageBox::Yes | QMessageBox::No);
  // The answers in the language of the question (Qt's own texts are English).
  box.button(QMessageBox::Yes)->setText(FromWindows1252(LanguageText("&Ja", "&Yes")));
  box.button(QMessageBox::No)->setText(FromWindows1252(LanguageText("&Nein", "&No")));
  // Enter picks Yes; any other way of ending the box gives a result other than Yes, which returns
  // false.
  box.setDefaultButton(QMessageBox::Yes);
  return Exec(box) == QMessageBox::Yes;
}

bool UseQtTranslation(bool german) {
  // Holds the translator installed by the previous call; it is removed and deleted first, so at
  // most one of these translators is ever installed.
  static QTranslator* translator = nullptr;
  if (translator) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
  }
  // Switching to English is only the removal above, which cannot fail.
  if (!german) return true;
  auto* loaded = new QTranslator;
  // qtbase_de is looked up in Qt's translation directory. If it is missing or cannot be installed,
  // the new translator is deleted and false is returned, and the earlier one stays removed.
  if (!loaded->load(QStringLiteral("qtbase_de"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(loaded)) {
    delete loaded;
    return false;
  }
  translator = loaded;
  return true;
}

bool QtShell::Open(std::string_view target) {
  QString t = FromWindows1252(target);
  // An empty target is refused before any URL parsing.
  if (t.isEmpty()) return false;
  // fromUserInput turns web addresses and mailto: into URLs; a target that exists as a file is
  // replaced by an absolute file URL, so relative paths resolve against the current directory.
  QUrl url = QUrl::fromUserInput(t, QString(), QUrl::AssumeLocalFile);
  if (QFileInfo::exists(t)) url = QUrl::fromLocalFile(QFileInfo(t).absoluteFilePath());
  return url.isValid() && QDesktopServices::openUrl(url);
}

std::string QtShell::Execute(std::string_view program, const std::vector<std::string>& arguments) {
  QProcess process;
  process.setProgram(FromWindows1252(program));
  QStringList args;
  for (const std::string& a : arguments) args << FromWindows1252(a);
  process.setArguments(args);
  // The started program reads its input from the null device. startDetached returns at once, so
  // the result only says whether the start worked: empty on success, otherwise Qt's error text, or
  // a fixed English text when Qt gives none.
  process.setStandardInputFile(QProcess::nullDevice());
  if (process.startDetached()) return "";
  QString reason = process.errorString();
  if (reason.isEmpty()) reason = QStringLiteral("Unknown error");
  return ToWindows1252(reason);
}

QtPrintSurface::~QtPrintSurface() {
  // A document still open when the surface goes away is ended here, which closes the print job or
  // PDF file.
  if (painter_) painter_->end();
}

bool QtPrintSurface::BeginDocument(std::string_view title) {
  printer_.setDocName(FromWindows1252(title));
  // A new painter is made for each document. When begin fails it is dropped, so the drawing and
  // measuring calls become no-ops until the next successful BeginDocument.
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(&printer_)) {
    painter_.reset();
    return false;
  }
  return true;
}

void QtPrintSurface::EndDocument() {
  if (painter_) painter_->end();
  painter_.reset();
}

void QtPrintSurface::NewPage() {
  printer_.newPage();
}

void QtPrintSurface::SetFont(std::string_view name, int point_size, bool bold) {
  if (!painter_) return;
  QFont f(FromWindows1252(name), point_size);
  // Where the named font is not installed the lists still need one of fixed pitch, or their
  // columns would not line up.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setBold(bold);
  painter_->setFont(f);
}

int QtPrintSurface::TextHeight(std::string_view text) {
  if (!painter_) return 0;
  // Measured with the printer as paint device, so sizes come out in printer pixels, the same unit
  // as the positions and PageHeight.
  return QFontMetrics(painter_->font(), &printer_).boundingRect(FromWindows1252(text)).height();
}

int QtPrintSurface::TextWidth(std::string_view text) {
  if (!painter_) return 0;
  return QFontMetrics(painter_->font(), &printer_).horizontalAdvance(FromWindows1252(text));
}

void QtPrintSurface::TextOut(int x, int y, std::string_view text) {
  if (!painter_) return;
  // Positions name the top left of the text, as on the printer canvas.
  QFontMetrics m(painter_->font(), &printer_);
  // drawText takes the baseline, so the ascent is added: with y = 100 and an ascent of 40, the
  // baseline lies at 140.
  painter_->drawText(x, y + m.ascent(), FromWindows1252(text));
}

int QtPrintSurface::PageHeight() const {
  // The height of the printable area in device pixels at the printer's resolution.
  return printer_.pageLayout().paintRectPixels(printer_.resolution()).height();
}

int QtPrintSurface::PixelsPerInch() const {
  return printer_.resolution();
}

}  // namespace korvelant
