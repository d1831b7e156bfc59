// The two message boxes of the module: an information box with one OK button and a Yes/No
// question. ShowInfo and AskYesNo go to the installed Dialogs service: the windows install one
// that shows modal boxes centred on the screen, the command-line tool a ConsoleDialogs, tests a
// ScriptedDialogs. Texts are Windows-1252 and already chosen by language (LanguageText).
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace korvelant {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows the text with one OK button; returns when it is closed.
  virtual void ShowInfo(std::string_view text) = 0;
  // Asks the question with Yes and No under `caption` (the box's title; "" for the program's
  // own); true for Yes.
  virtual bool AskYesNo(std::string_view text, std::string_view caption) = 0;
  // An information box with a title of its own ("Dateiausgabe:") instead of the program's;
  // services without titles show the text as ShowInfo does.
  virtual void ShowTitledInfo(std::string_view title, std::string_view text) { ShowInfo(text); }
};

// Installs the service (nullptr goes back to the default) and returns the previous one; the
// caller keeps ownership and keeps it alive while installed. The default, used until one is
// installed, is a ConsoleDialogs on stderr that answers every question with No: a question that
// nobody can see must not be taken as a Yes.
Dialogs* InstallDialogs(Dialogs* dialogs);
Dialogs& CurrentDialogs();

void ShowInfo(std::string_view text);
[[nodiscard]] bool AskYesNo(std::string_view text, std::string_view caption = {});
void ShowTitledInfo(std::string_view title, std::string_view text);

// Installs a service for a scope and restores the previous one.
class ScopedDialogs {
 public:
  explicit ScopedDialogs(Dialogs* dialogs) : previous_(InstallDialogs(dialogs)) {}
  ~ScopedDialogs() { InstallDialogs(previous_); }
  ScopedDialogs(const ScopedDialogs&) = delete;
  ScopedDialogs& operator=(const ScopedDialogs&) = delete;

 private:
  Dialogs* previous_;
};

// For the command line: every text goes to `out` (UTF-8, one message per block of lines);
// questions are answered with `answer` (the tool's --yes gives true) and the answer is printed
// after the question ("Ja"/"Nein" in German, "Yes"/"No" in English); a caption goes on a line of
// its own before the question.
class ConsoleDialogs : public Dialogs {
 public:
  explicit ConsoleDialogs(std::FILE* out = stderr, bool answer = false)
      : out_(out), answer_(answer) {}
  void ShowInfo(std::string_view text) override;
  bool AskYesNo(std::string_view text, std::string_view caption) override;

 private:
  std::FILE* out_;
  bool answer_;
};

// For tests: records every box shown and answers questions from a script.
class ScriptedDialogs : public Dialogs {
 public:
  enum class Kind { kInfo, kQuestion };
  struct Shown {
    Kind kind;
    std::string text;
    bool answer;               // the answer given to a question (false for an information box)
    std::string caption = {};  // the question's caption ("" for the program's own)
  };

  // Questions take the queued answers in order; once the queue is empty they get
  // `default_answer`, and unexpected_questions() counts them so a test can insist that every
  // question was scripted.
  explicit ScriptedDialogs(bool default_answer = false) : default_answer_(default_answer) {}
  void QueueAnswer(bool answer) { answers_.push_back(answer); }

  void ShowInfo(std::string_view text) override;
  bool AskYesNo(std::string_view text, std::string_view caption) override;

  const std::vector<Shown>& shown() const { return shown_; }
  std::vector<std::string> Texts() const;
  int unexpected_questions() const { return unexpected_questions_; }
  size_t pending_answers() const { return answers_.size(); }
  void Clear() { shown_.clear(); }

 private:
  bool default_answer_;
  std::deque<bool> answers_;
  std::vector<Shown> shown_;
  int unexpected_questions_ = 0;
};

}  // namespace korvelant
