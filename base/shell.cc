#include "base/shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "base/code_page.h"
#include "base/dialogs.h"

extern char** environ;

namespace korvelant {
namespace {

Shell* g_shell = nullptr;

Shell& DefaultShell() {
  static XdgOpenShell shell;
  return shell;
}

// Started through /bin/sh only to put xdg-open into the background, so that no process of ours
// waits for the opened program. The target arrives as the positional parameter $1 and is never
// part of the script text, so nothing in it is interpreted.
constexpr char kScript[] =
    "command -v xdg-open >/dev/null 2>&1 || exit 127\n"
    "xdg-open \"$1\" </dev/null >/dev/null 2>&1 &\n";

// Starts "$@" in the background after checking that the program exists, for the same reason:
// nothing of ours waits for the started program, and no argument is interpreted.
constexpr char kExecuteScript[] =
    "command -v \"$1\" >/dev/null 2>&1 || exit 127\n"
    "\"$@\" </dev/null >/dev/null 2>&1 &\n";

bool LooksLikeAddress(std::string_view target) {
  // "https://...", "mailto:...", "file:...": a scheme of letters followed by ':'.
  size_t colon = target.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    char c = target[i];
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool XdgOpenShell::Open(std::string_view target) {
  if (target.empty()) return false;
  std::string arg = Windows1252ToUtf8(target);
  if (arg.find('\0') != std::string::npos) return false;  // no program argument can hold it
  if (arg[0] == '-' && !LooksLikeAddress(target)) arg.insert(0, "./");

  char sh[] = "/bin/sh";
  char dash_c[] = "-c";
  std::string script = kScript;
  char name[] = "korvelant-open";
  char* argv[] = {sh, dash_c, script.data(), name, arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, sh, nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string XdgOpenShell::Execute(std::string_view program,
                                  const std::vector<std::string>& arguments) {
  if (program.empty()) return std::strerror(ENOENT);
  std::vector<std::string> args = {"/bin/sh", "-c", kExecuteScript, "korvelant-execute",
                                   Windows1252ToUtf8(program)};
  for (const std::string& a : arguments) args.push_back(Windows1252ToUtf8(a));
  std::vector<char*> argv;
  for (std::string& a : args) {
    if (a.find('\0') != std::string::npos) return std::strerror(EINVAL);
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (int e = posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ)) {
    return std::strerror(e);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::strerror(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return std::strerror(ENOENT);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::strerror(ECHILD);
  return "";
}

Shell* InstallShell(Shell* shell) {
  Shell* previous = g_shell;
  g_shell = shell;
  return previous;
}

Shell& CurrentShell() {
  return g_shell != nullptr ? *g_shell : DefaultShell();
}

bool OpenWithShell(std::string_view target) {
  return CurrentShell().Open(target);
}

std::string ShellCommandText(std::string_view program, const std::vector<std::string>& arguments) {
  std::string text(program);
  for (const std::string& a : arguments) text += " " + a;
  return text;
}

std::string ShellFailureMessage(std::string_view command, std::string_view reason) {
  return "Function ShellExecute(" + std::string(command) + ")\rReturned: " + std::string(reason);
}

bool ExecuteWithShell(std::string_view program, const std::vector<std::string>& arguments) {
  std::string reason = CurrentShell().Execute(program, arguments);
  if (reason.empty()) return true;
  ShowInfo(ShellFailureMessage(ShellCommandText(program, arguments), reason));
  return false;
}

}  // namespace korvelant
