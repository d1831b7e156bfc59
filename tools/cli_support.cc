/*
 * Holds the command table, installs the caller's streams for one run, dispatches the first word to
 * a registered command, and supplies helpers the commands share. RunCommandLine swaps the global
 * streams in, strips --yes, and installs console dialogs for the run. It then dispatches, flushes,
 * and restores the previous streams, so successive or nested runs each see their own.
 * StorageSession brackets a command with storage start and stop, optionally under its own dialogs
 * that answer No.
 */
#include "tools/cli_support.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>

#include "base/code_page.h"
#include "base/dialogs.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"

namespace korvelant::cli {

// The table is a function-local static, so registrations made by static objects in other files
// find it built whatever the order of initialization.
std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

namespace {

Streams g_streams;

int Help() {
  // Help sorts a copy, so the table itself keeps its registration order.
  auto commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  std::fprintf(Out(), "korvelant-cli: the contest module of Korvelant without windows.\n");
  std::fprintf(Out(), "The data directory is the working directory. Questions of the module are\n");
  std::fprintf(Out(), "answered No, or Yes with --yes.\n\nCommands:\n");
  for (const auto& c : commands) std::fprintf(Out(), "%s\n", c.usage.c_str());
  return kExitOk;
}

int Dispatch(std::vector<std::string>& args) {
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") return Help();
  for (const auto& c : Commands()) {
    if (c.name == args[0]) {
      // The command name is removed, so the command sees only its own arguments.
      args.erase(args.begin());
      return c.run(args);
    }
  }
  std::fprintf(Err(), "korvelant-cli: unknown command \"%s\"; \"korvelant-cli help\" lists them\n",
               args[0].c_str());
  return kExitUsage;
}

}  // namespace

int RunCommandLine(std::vector<std::string> args, const Streams& streams) {
  const Streams previous = g_streams;
  g_streams = streams;
  // "--yes" anywhere answers the module's questions with Yes; without it they are answered No.
  bool yes = false;
  // The assignment in the && runs only for "--yes", and every occurrence is removed wherever it
  // stands.
  std::erase_if(args, [&](const std::string& a) { return a == "--yes" && (yes = true); });
  int status = kExitOk;
  {
    ConsoleDialogs dialogs(Err(), yes);
    // The dialogs scope closes with the block, before the flush and the stream restore.
    ScopedDialogs dialogs_scope(&dialogs);
    status = Dispatch(args);
  }
  std::fflush(Out());
  std::fflush(Err());
  // Restoring the previous streams lets a run made inside another run hand back the outer run's
  // streams.
  g_streams = previous;
  return status;
}

std::FILE* Out() { return g_streams.out; }
std::FILE* Err() { return g_streams.err; }

bool ReadLine(std::string* line) {
  line->clear();
  int c;
  bool any = false;
  // Reads byte by byte. A last line without "\n" is still returned, and a bare "\n" gives true
  // with an empty line.
  while ((c = std::fgetc(g_streams.in)) != EOF) {
    any = true;
    if (c == '\n') break;
    line->push_back(static_cast<char>(c));
  }
  if (!any) return false;
  // Only one trailing "\r" is removed, so "\r\n" and "\n" line ends read alike.
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

int Usage(std::string_view command, std::string_view usage, const std::string& why) {
  // %.*s is used because a string_view need not end in a null byte.
  std::fprintf(Err(), "korvelant-cli %.*s: %s\nusage:\n%.*s\n", static_cast<int>(command.size()),
               command.data(), why.c_str(), static_cast<int>(usage.size()), usage.data());
  return kExitUsage;
}

int StorageFailure(int number) {
  std::fprintf(Out(), "error %d\n", number);
  std::fflush(Out());
  return kExitStorage;
}

int StartEngine() {
  // A started engine is left as it is, and 0 is returned.
  if (engine::EngineStarted()) return 0;
  return engine::EngineStart(engine::kDefaultPageBuffers);
}

struct StorageSession::Questions {
  // The dialogs answer No on the error stream, and the scope keeps them installed for as long as
  // the session holds them.
  Questions() : dialogs(Err(), false), scope(&dialogs) {}
  ConsoleDialogs dialogs;
  ScopedDialogs scope;
};

StorageSession::StorageSession(bool fatal_ends_command, bool answer_no) {
  // The dialogs are installed before storage starts, so questions asked during start-up are
  // answered No as well.
  if (answer_no) questions_ = new Questions;
  // A fatal storage error then exits the process at once with status 2, after printing "error N".
  if (fatal_ends_command) SetProgramEnd([](int error) { std::exit(StorageFailure(error)); });
  status_ = StartStorage();
  // Start-up is ended only after a successful start, and the destructor stops storage only in that
  // case too.
  if (status_.ok()) EndStorageStartup();
}

StorageSession::~StorageSession() {
  if (status_.ok()) StopStorage();
  // The dialogs are deleted after StopStorage, so questions asked while stopping still get No.
  delete questions_;
}

std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(2 * bytes.size());
  for (uint8_t b : bytes) {
    // High nibble first: the byte 0x0A gives "0A".
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::optional<std::string> ParseHex(std::string_view s) {
  // "-" and "" both give no bytes. An odd length or a non-hex character gives nullopt; "0aFF"
  // gives the bytes 0x0A and 0xFF.
  if (s == "-") return std::string();
  if (s.size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  out.reserve(s.size() / 2);
  for (size_t i = 0; i < s.size(); i += 2) {
    const int hi = digit(s[i]);
    const int lo = digit(s[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

std::optional<int64_t> ParseNumber(std::string_view s, int64_t min, int64_t max) {
  int64_t v = 0;
  // from_chars accepts a leading '-' but no '+' or blanks, and the whole text must be used, so
  // "12x" fails just like a value outside min..max.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < min || v > max) return std::nullopt;
  return v;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Runs of blanks or tabs yield no empty words.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

void PrintLine(const std::string& windows_text) {
  // The newline is added after the conversion, and the line is written with fwrite, so it is
  // written as one block without a format string.
  std::string line = Windows1252ToUtf8(windows_text) + "\n";
  std::fwrite(line.data(), 1, line.size(), Out());
}

}  // namespace korvelant::cli
