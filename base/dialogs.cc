/*
 * Routes the module's message boxes to one installed Dialogs service and implements the console
 * and scripted services. The free functions look up the service on each call, so installing
 * another takes effect at once. With none installed, a ConsoleDialogs on stderr that answers No is
 * used.
 */
#include "base/dialogs.h"

#include "base/code_page.h"
#include "base/language.h"

namespace korvelant {
namespace {

Dialogs* g_dialogs = nullptr;

Dialogs& DefaultDialogs() {
  static ConsoleDialogs dialogs(stderr, false);
  return dialogs;
}

// Message texts may hold CR LF line ends; a terminal wants LF only.
std::string ForTerminal(std::string_view text) {
  std::string out = Windows1252ToUtf8(text);
  // This removes every CR, not only those before an LF.
  std::erase(out, '\r');
  return out;
}

}  // namespace

Dialogs* InstallDialogs(Dialogs* dialogs) {
  // Unlike InstallClock, this returns nullptr while the default is in use, and ScopedDialogs
  // passes that back to restore the default.
  Dialogs* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

Dialogs& CurrentDialogs() {
  return g_dialogs != nullptr ? *g_dialogs : DefaultDialogs();
}

void ShowInfo(std::string_view text) {
  CurrentDialogs().ShowInfo(text);
}

bool AskYesNo(std::string_view text, std::string_view caption) {
  return CurrentDialogs().AskYesNo(text, caption);
}

void ShowTitledInfo(std::string_view title, std::string_view text) {
  CurrentDialogs().ShowTitledInfo(title, text);
}

void ConsoleDialogs::ShowInfo(std::string_view text) {
  std::string line = ForTerminal(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
}

bool ConsoleDialogs::AskYesNo(std::string_view text, std::string_view caption) {
  // The answer is fixed at construction; the printed word only reports it.
  std::string answer = answer_ ? LanguageText("Ja", "Yes") : LanguageText("Nein", "No");
  std::string line = ForTerminal(text) + " [" + answer + "]\n";
  if (!caption.empty()) line = ForTerminal(caption) + "\n" + line;
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fflush(out_);
  return answer_;
}

void ScriptedDialogs::ShowInfo(std::string_view text) {
  shown_.push_back({Kind::kInfo, std::string(text), false});
}

bool ScriptedDialogs::AskYesNo(std::string_view text, std::string_view caption) {
  bool answer = default_answer_;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  } else {
    ++unexpected_questions_;
  }
  // Every question is recorded, scripted or not, with the answer it actually got.
  shown_.push_back({Kind::kQuestion, std::string(text), answer, std::string(caption)});
  return answer;
}

std::vector<std::string> ScriptedDialogs::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(shown_.size());
  for (const auto& s : shown_) texts.push_back(s.text);
  return texts;
}

}  // namespace korvelant
