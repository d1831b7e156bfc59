// The one way the tests run korvelant-cli: the command line goes to the tool's own
// RunCommandLine, in a child process of the test (the storage system and the engine are
// process-wide, the data directory is the working directory, and a fatal storage error ends the
// process), with the given text on standard input.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace korvelant::cli_test {

struct CliRun {
  int status = -1;  // the exit status; -1 when the command did not end normally
  std::string out;
  std::string err;  // empty with merge_err: then the error stream went to `out`
  std::vector<std::string> OutLines() const;
};

struct CliOptions {
  std::string input;      // standard input
  std::string directory;  // working directory ("" = the test's own)
  bool merge_err = false;
};

CliRun RunCli(const std::vector<std::string>& args, const CliOptions& options = {});
// The arguments as one text split at blanks; '...' quotes a word (so '' is an empty word).
CliRun RunCliWords(const std::string& words, const CliOptions& options = {});

// A command whose input stays open: the test writes lines and reads the answers while the
// command runs.
class CliSession {
 public:
  CliSession(const std::vector<std::string>& args, const std::string& directory);
  ~CliSession();
  CliSession(const CliSession&) = delete;
  CliSession& operator=(const CliSession&) = delete;

  void Write(const std::string& text);
  // The next output line without its "\n"; false when none arrived within `timeout_ms`.
  bool ReadLine(std::string* line, int timeout_ms);
  // Ends the input and waits for the command; returns its exit status.
  int Finish();

 private:
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string pending_;
};

}  // namespace korvelant::cli_test
