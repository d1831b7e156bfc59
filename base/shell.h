// Opening a document, a web page or a "mailto:" address with the desktop's shell, as the help,
// rules and web-link buttons do. OpenWithShell goes to the installed Shell service: the windows
// install one based on the desktop services, the command-line tool and the default use
// xdg-open, tests install a RecordedShell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvelant {

std::string ShellCommandText(std::string_view program, const std::vector<std::string>& arguments);

class Shell {
 public:
  virtual ~Shell() = default;
  // Asks the desktop to open the target (a file name or an address, Windows-1252) with its
  // usual program, without parameters or a working directory of its own. Returns whether the
  // request could be handed over; it does not wait for the opened program.
  virtual bool Open(std::string_view target) = 0;
  // Starts `program` with `arguments` (each passed as one argument, nothing in them interpreted;
  // Windows-1252) in the background, without waiting for it. Returns "" when it was started,
  // else the system's reason why it could not be.
  virtual std::string Execute(std::string_view program,
                              const std::vector<std::string>& arguments) = 0;
};

// Runs "xdg-open target" in the background. The target is passed as one argument, never through
// a command line a shell would interpret, converted to UTF-8. A file name that begins with "-"
// gets "./" in front so that it cannot be read as an option. Fails for an empty target, when
// xdg-open is not installed, or when no process can be started.
class XdgOpenShell : public Shell {
 public:
  bool Open(std::string_view target) override;
  // Starts the program found on the PATH; "No such file or directory" when there is none.
  std::string Execute(std::string_view program, const std::vector<std::string>& arguments) override;
};

// For tests: records the targets and programs and answers with a set result (for Execute: a
// failure reason, "" for success).
class RecordedShell : public Shell {
 public:
  explicit RecordedShell(bool result = true, std::string execute_failure = "")
      : result_(result), execute_failure_(std::move(execute_failure)) {}
  bool Open(std::string_view target) override {
    opened_.emplace_back(target);
    return result_;
  }
  std::string Execute(std::string_view program,
                      const std::vector<std::string>& arguments) override {
    executed_.push_back(ShellCommandText(program, arguments));
    return execute_failure_;
  }
  const std::vector<std::string>& opened() const { return opened_; }
  // Program and arguments of every Execute, joined by blanks.
  const std::vector<std::string>& executed() const { return executed_; }

 private:
  bool result_;
  std::string execute_failure_;
  std::vector<std::string> opened_;
  std::vector<std::string> executed_;
};

// Installs the service (nullptr goes back to the default XdgOpenShell) and returns the
// previous one; the caller keeps ownership and keeps it alive while installed.
Shell* InstallShell(Shell* shell);
Shell& CurrentShell();

// Opens the target with the installed shell service.
bool OpenWithShell(std::string_view target);

// Starts a program with the installed shell service. When it cannot be started, shows
// ShellFailureMessage (the program was asked for by the user, e.g. the help viewer, so a silent
// failure would leave them waiting) and returns false.
bool ExecuteWithShell(std::string_view program, const std::vector<std::string>& arguments);

// The program and its arguments as one text, separated by blanks.
std::string ShellCommandText(std::string_view program, const std::vector<std::string>& arguments);
// "Function ShellExecute(<command>)", a carriage return, "Returned: <reason>".
std::string ShellFailureMessage(std::string_view command, std::string_view reason);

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
