// The plumbing every command of korvelant-cli shares: the command table, the streams a run reads
// and writes, exit statuses, usage and failure reports, storage start-up, hex and number parsing.
//
// A command line runs in-process through RunCommandLine with the streams it is given, so that a
// caller (main, a test, a script host) decides where input comes from and output goes to. The
// streams are installed for the length of the run, like the dialogs service: commands write to
// Out() and Err() and read lines with ReadLine().
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/fileobjects/file_status.h"

namespace korvelant::cli {

// Exit statuses of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFaults = 1;   // a check found faults, a text was not understood
inline constexpr int kExitStorage = 2;  // a storage or engine error, reported as "error NNNNN"
inline constexpr int kExitUsage = 64;   // unknown command, bad arguments or bad input

// A command receives its arguments without the command name and returns the exit status.
using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct Command {
  std::string name;   // first word on the command line, e.g. "isam"
  std::string usage;  // one or more lines shown by "korvelant-cli help"
  CommandFn run;
};

std::vector<Command>& Commands();

// Each tools/*.cc file registers its commands with a static CliRegistration.
struct CliRegistration {
  explicit CliRegistration(Command c) { Commands().push_back(std::move(c)); }
};

struct Streams {
  std::FILE* in = stdin;
  std::FILE* out = stdout;
  std::FILE* err = stderr;
};

// Runs one command line (without the program name): "--yes" anywhere answers the module's
// questions with Yes (otherwise No), the first word names the command. "help" (or nothing)
// lists the commands. Returns the exit status; an unknown command gives kExitUsage. Output is
// flushed before the function returns.
int RunCommandLine(std::vector<std::string> args, const Streams& streams);

// The streams of the running command line.
std::FILE* Out();
std::FILE* Err();
// Reads the next line of the input without its line end ("\n" or "\r\n"); false at the end.
bool ReadLine(std::string* line);

// "korvelant-cli COMMAND: WHY", then "usage:" and the usage text, on the error stream.
int Usage(std::string_view command, std::string_view usage, const std::string& why);
// "error NUMBER" on the output stream, flushed; returns kExitStorage.
int StorageFailure(int number);

// The engine on its own, for the commands that work on raw file sets.
int StartEngine();

// The storage system for one command: started on construction, stopped on destruction. With
// `fatal_ends_command`, a fatal storage error ends the process with "error NNNNN" and
// kExitStorage (the message text and the error trail have been written by then); otherwise the
// storage layer's own program end applies. With `answer_no`, the module's questions are answered
// No on the error stream whatever --yes says.
class StorageSession {
 public:
  explicit StorageSession(bool fatal_ends_command = true, bool answer_no = false);
  ~StorageSession();
  StorageSession(const StorageSession&) = delete;
  StorageSession& operator=(const StorageSession&) = delete;
  const FileStatus& status() const { return status_; }

 private:
  struct Questions;
  Questions* questions_ = nullptr;
  FileStatus status_;
};

// Upper-case hex of the bytes.
std::string Hex(std::span<const uint8_t> bytes);
inline std::string Hex(std::string_view bytes) {
  return Hex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()),
                                      bytes.size()));
}
// Hex digits in pairs, either case; "-" stands for no bytes; nullopt for anything else.
std::optional<std::string> ParseHex(std::string_view s);
// A decimal number in min..max, nothing else.
std::optional<int64_t> ParseNumber(std::string_view s, int64_t min, int64_t max);
// The words of a line, separated by blanks and tabs.
std::vector<std::string_view> SplitWords(std::string_view line);
// Writes a Windows-1252 text as a UTF-8 line to the output stream.
void PrintLine(const std::string& windows_text);

}  // namespace korvelant::cli
