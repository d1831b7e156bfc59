// The platform services as the windows provide them: modal message boxes centred on the screen,
// the desktop's shell, and a printer (or PDF file) as a print surface.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPrinter>
#include <memory>
#include <string_view>

#include "base/dialogs.h"
#include "base/shell.h"
#include "output/print_surface.h"

namespace korvelant {

// Information boxes and Yes/No questions as modal QMessageBoxes with the standard icons,
// centred on the screen. The caption is the application's title unless a question brings its own.
class QtDialogs : public Dialogs {
 public:
  void ShowInfo(std::string_view text) override;
  bool AskYesNo(std::string_view text, std::string_view caption) override;
  void ShowTitledInfo(std::string_view title, std::string_view text) override;
};

// Opens files, web pages and "mailto:" addresses through QDesktopServices; starts programs as
// detached processes.
class QtShell : public Shell {
 public:
  bool Open(std::string_view target) override;
  std::string Execute(std::string_view program, const std::vector<std::string>& arguments) override;
};

// Qt's own texts (the buttons and captions of the file, print and message dialogs) in the
// interface language: with `german`, Qt's German translation is installed into the application
// (when the system has it; Debian's qt6-translations-l10n), otherwise it is removed again.
// Returns whether Qt's texts are now in the asked language.
bool UseQtTranslation(bool german);

// A print surface on a QPrinter: the system printer, or a PDF file when the printer's output
// file name is set.
class QtPrintSurface : public PrintSurface {
 public:
  explicit QtPrintSurface(QPrinter& printer) : printer_(printer) {}
  ~QtPrintSurface() override;

  bool BeginDocument(std::string_view title) override;
  void EndDocument() override;
  void NewPage() override;
  void SetFont(std::string_view name, int point_size, bool bold) override;
  int TextHeight(std::string_view text) override;
  // Measured in the font the printer really uses (a substitute where Courier New is missing).
  int TextWidth(std::string_view text) override;
  void TextOut(int x, int y, std::string_view text) override;
  int PageHeight() const override;
  int PixelsPerInch() const override;

 private:
  QPrinter& printer_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace korvelant
