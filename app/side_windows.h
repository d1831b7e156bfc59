// The small windows around the main work: the contest note editor, the rules viewer, the text
// viewer after an output to a text file, and the window about the suite's other programs.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace korvelant {

// Where the note window stood; a width above 0 means a stored geometry.
struct NoteGeometry {
  int16_t top = 0;
  int16_t left = 0;
  int16_t width = 0;
  int16_t height = 0;
};

struct NoteRequest {
  std::string file_name;    // NoteFileName of the contest title
  std::string header_line;  // NoteHeaderLine for the current QSO
  int caret_column = 0;     // NoteCaretColumn of the date and time pictures
  NoteGeometry geometry;    // from the contest record
};

// The note editor, modal: Esc or "ESC: Speichern und Beenden" saves and closes with OK;
// "Drucken" saves and prints the file with its name as title.
class TNoteForm : public QDialog {
  Q_OBJECT

 public:
  TNoteForm(const NoteRequest& request, const std::vector<std::string>& lines,
            QWidget* parent = nullptr);
  QPlainTextEdit* eNotiz() { return eNotiz_; }
  bool Save();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void btnBeendenClick();
  void btnDruckenClick();

  std::string file_name_;
  QPlainTextEdit* eNotiz_;
};

// Opens the note editor for the request: adds the header line as the first line, saves the file
// at once, shows the window modal (at the stored geometry when there is one) and returns the
// geometry it had when it closed in `request.geometry`. False when the note file cannot be
// written.
bool OpenContestNote(NoteRequest& request, QWidget* parent = nullptr);

// The rules of contest type `code`: the organiser's web page in the browser, or the rules
// window "Regeln" with the RTF document (empty when the file is missing).
void ShowContestRules(char code, QWidget* parent = nullptr);

// The rules window itself (for tests and for ShowContestRules).
class TRegelnForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRegelnForm(const std::string& document, QWidget* parent = nullptr);
  QTextEdit* reRegeln() { return reRegeln_; }

 private:
  QTextEdit* reRegeln_;
};

// The text viewer: shows the file editable; "Drucken" saves and prints it, "Speichern und
// Beenden" saves and closes with OK. Returns false when the window was closed otherwise.
// `file_name` is a path in the file system's encoding (UTF-8), as the save dialog gives it.
bool ShowTextFile(const std::string& file_name, QWidget* parent = nullptr);

class TTextViewForm : public QDialog {
  Q_OBJECT

 public:
  explicit TTextViewForm(const std::string& file_name, QWidget* parent = nullptr);
  QPlainTextEdit* eText() { return eText_; }
  bool Save();

 private:
  std::string file_name_;
  QPlainTextEdit* eText_;
};

// Information about the suite maker's other programs, with buttons to their web pages.
void ShowOtherPrograms(QWidget* parent = nullptr);

// Prints a text file with the given title on the printer the user chooses.
void PrintTextFile(const std::string& file_name, const std::string& title, QWidget* parent);

}  // namespace korvelant
