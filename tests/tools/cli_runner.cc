#include "cli_runner.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>

#include "tools/cli_support.h"

namespace korvelant::cli_test {
namespace {

std::string ReadAll(std::FILE* f) {
  std::string text;
  // rewind clears the FILE's buffer and goes back to the start, because the child's writes through
  // the shared descriptor moved the position to the end.
  std::rewind(f);
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  return text;
}

int StatusOf(int raw) {
  // A child ended by a signal, and not by exit, counts as -1.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

}  // namespace

std::vector<std::string> CliRun::OutLines() const {
  std::vector<std::string> lines;
  std::istringstream in(out);
  // getline drops each '\n'; "a\nb" gives two lines, and so does "a\nb\n".
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

CliRun RunCli(const std::vector<std::string>& args, const CliOptions& options) {
  CliRun run;
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  // With merge_err both streams are the same FILE, so error text lands in out in the order it was
  // written.
  std::FILE* err = options.merge_err ? out : std::tmpfile();
  if (in == nullptr || out == nullptr || err == nullptr) return run;
  std::fwrite(options.input.data(), 1, options.input.size(), in);
  std::fflush(in);
  // The input is written and rewound before the fork, so the child reads it from the start.
  std::rewind(in);
  std::fflush(nullptr);  // nothing buffered in the test may be written twice
  pid_t pid = ::fork();
  if (pid == 0) {
    // 125 marks a failed chdir before the tool has run.
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(125);
    int status = cli::RunCommandLine(args, cli::Streams{in, out, err});
    // _exit does not flush stdio buffers, so this flush is what puts the tool's output into the
    // temporary files.
    std::fflush(nullptr);
    ::_exit(status);
  }
  int raw = 0;
  // When fork or waitpid fails, status keeps its -1.
  if (pid > 0 && ::waitpid(pid, &raw, 0) == pid) run.status = StatusOf(raw);
  run.out = ReadAll(out);
  if (!options.merge_err) run.err = ReadAll(err);
  std::fclose(in);
  std::fclose(out);
  // When merged, err is the same FILE as out, which was closed just above, so it is not closed a
  // second time.
  if (!options.merge_err) std::fclose(err);
  return run;
}

CliRun RunCliWords(const std::string& words, const CliOptions& options) {
  std::vector<std::string> args;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : words) {
    // Example: the text "a 'b c' ''" gives the words a, "b c" and one empty word. An opening quote
    // marks a word as started, so '' still adds a word. A run of blanks adds nothing, and a quote
    // that is never closed takes the rest of the text into the word.
    if (quoted) {
      if (c == '\'') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '\'') {
      quoted = in_word = true;
    } else if (c == ' ') {
      if (in_word) args.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) args.push_back(word);
  return RunCli(args, options);
}

CliSession::CliSession(const std::vector<std::string>& args, const std::string& directory) {
  int in[2], out[2];
  // If a pipe cannot be made, pid_ stays -1; ReadLine then returns false and Finish returns -1.
  if (::pipe(in) != 0) return;
  if (::pipe(out) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  // Flushed before the fork, so the child does not write out the test's buffered text a second
  // time.
  std::fflush(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(in[1]);
    ::close(out[0]);
    // 125 marks a failed chdir; the child's error stream is the test's own stderr.
    if (::chdir(directory.c_str()) != 0) ::_exit(125);
    std::FILE* child_in = ::fdopen(in[0], "r");
    std::FILE* child_out = ::fdopen(out[1], "w");
    int status = cli::RunCommandLine(args, cli::Streams{child_in, child_out, stderr});
    std::fflush(nullptr);
    ::_exit(status);
  }
  ::close(in[0]);
  ::close(out[1]);
  // The parent keeps only the write end of the input and the read end of the output; with the
  // child's ends closed here, the child sees end of input once to_child_ is closed.
  to_child_ = in[1];
  from_child_ = out[0];
}

CliSession::~CliSession() {
  // Kills a child still running, then reaps it through Finish; the output pipe is closed last.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    (void)Finish();
  }
  if (from_child_ >= 0) ::close(from_child_);
}

void CliSession::Write(const std::string& text) {
  size_t done = 0;
  // write may accept only part of the text, so it loops until all is written; it stops at the
  // first error.
  while (to_child_ >= 0 && done < text.size()) {
    ssize_t n = ::write(to_child_, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

bool CliSession::ReadLine(std::string* line, int timeout_ms) {
  // The deadline is fixed once, so all the polls together wait at most timeout_ms. Lines already
  // in pending_ are returned without reading. Text after the last newline is never returned, even
  // at end of output.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    size_t nl = pending_.find('\n');
    if (nl != std::string::npos) {
      *line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0 || from_child_ < 0) return false;
    pollfd p{from_child_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buf[512];
    ssize_t n = ::read(from_child_, buf, sizeof buf);
    if (n <= 0) return false;
    pending_.append(buf, static_cast<size_t>(n));
  }
}

int CliSession::Finish() {
  if (to_child_ >= 0) {
    ::close(to_child_);
    to_child_ = -1;
  }
  if (pid_ <= 0) return -1;
  int raw = 0;
  pid_t waited = ::waitpid(pid_, &raw, 0);
  // pid_ is reset, so a second Finish, or the destructor afterwards, returns -1 without waiting.
  pid_ = -1;
  return waited > 0 ? StatusOf(raw) : -1;
}

}  // namespace korvelant::cli_test
