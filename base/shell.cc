#include "base/shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

#include "base/code_page.h"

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

}  // namespace korvelant
