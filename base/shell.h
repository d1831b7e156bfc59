// Opening a document, a web page or a "mailto:" address with the desktop's shell, as the help,
// rules and web-link buttons do. OpenWithShell goes to the installed Shell service: the windows
// install one based on the desktop services, the command-line tool and the default use
// xdg-open, tests install a RecordedShell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvelant {

class Shell {
 public:
  virtual ~Shell() = default;
  // Asks the desktop to open the target (a file name or an address, Windows-1252) with its
  // usual program, without parameters or a working directory of its own. Returns whether the
  // request could be handed over; it does not wait for the opened program.
  virtual bool Open(std::string_view target) = 0;
};

// Runs "xdg-open target" in the background. The target is passed as one argument, never through
// a command line a shell would interpret, converted to UTF-8. A file name that begins with "-"
// gets "./" in front so that it cannot be read as an option. Fails for an empty target, when
// xdg-open is not installed, or when no process can be started.
class XdgOpenShell : public Shell {
 public:
  bool Open(std::string_view target) override;
};

// For tests: records the targets and answers with a set result.
class RecordedShell : public Shell {
 public:
  explicit RecordedShell(bool result = true) : result_(result) {}
  bool Open(std::string_view target) override {
    opened_.emplace_back(target);
    return result_;
  }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  bool result_;
  std::vector<std::string> opened_;
};

// Installs the service (nullptr goes back to the default XdgOpenShell) and returns the
// previous one; the caller keeps ownership and keeps it alive while installed.
Shell* InstallShell(Shell* shell);
Shell& CurrentShell();

// Opens the target with the installed shell service.
bool OpenWithShell(std::string_view target);

class ScopedShell {
 public:
  explicit ScopedShell(Shell* shell) : previous_(InstallShell(shell)) {}
  ~ScopedShell() { InstallShell(previous_); }
  ScopedShell(const ScopedShell&) = delete;
  ScopedShell& operator=(const ScopedShell&) = delete;

 private:
  Shell* previous_;
};

}  // namespace korvelant
