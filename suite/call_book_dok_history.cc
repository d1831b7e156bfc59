/*
 * Imports a text file of CALL,DOK lines into the suite's call-book. ParseDokHistory turns the text
 * into entries, counting lines with an empty DOK and reporting malformed lines as skipped.
 * ImportDokHistory then opens the call-book without per-write flushes and picks one line per base
 * call. It stores that line's DOK through StoreCallBookDok, counting each result in the report. It
 * flushes once and always releases the file.
 */
#include "suite/call_book_dok_history.h"

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "suite/call_book.h"
#include "base/code_page.h"
#include "storage/fileobjects/file_object.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/suite_files.h"

namespace korvelant {
namespace {

// Strips blanks and tabs at both ends, and a trailing carriage return, so lines of a CRLF file
// parse like LF lines.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// True when every character is an upper-case ASCII letter or digit, or a slash where allowed. An
// empty text passes, so callers test for emptiness first; texts are upper-cased before this check.
bool AllOf(std::string_view s, bool slash_allowed) {
  for (char c : s) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (slash_allowed && c == '/');
    if (!ok) return false;
  }
  return true;
}

}  // namespace

DokHistory ParseDokHistory(std::string_view text, std::vector<std::string>* messages) {
  DokHistory history;
  int number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    // Every line is counted, blank and comment lines included, so messages give the line number as
    // an editor shows it.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    auto skip = [&](const std::string& why) {
      if (messages) {
        messages->push_back("line " + std::to_string(number) + ": " + why + ", skipped");
      }
    };
    size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
      skip("no \"CALL,DOK\"");
      continue;
    }
    std::string call = UpperCase1252(Trim(line.substr(0, comma)));
    std::string dok = UpperCase1252(Trim(line.substr(comma + 1)));
    if (call.empty() || !AllOf(call, true)) {
      skip("call \"" + call + "\" is malformed");
      continue;
    }
    // An empty DOK is only counted, not reported as a skipped line.
    if (dok.empty()) {
      ++history.without_dok;
      continue;
    }
    // Eight characters is the DOK width the call-book's DOK-and-call key uses.
    if (dok.size() > 8 || !AllOf(dok, false)) {
      skip("DOK \"" + dok + "\" is malformed");
      continue;
    }
    history.entries.push_back({std::move(call), std::move(dok), number});
  }
  return history;
}

bool ImportDokHistory(const std::string& path, const std::string& data_directory,
                      DokImportReport* report) {
  *report = DokImportReport();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    report->failure = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  DokHistory history = ParseDokHistory(text.str(), &report->messages);
  // Every message so far comes from skip, so the message count is the number of skipped lines.
  // Calls found too long while storing are added later.
  report->skipped = report->messages.size();
  report->without_dok = history.without_dok;

  // One flush at the end instead of one per entry: thousands of entries would otherwise cost
  // thousands of disk syncs.
  FileDefinition definition = CallBookFileDefinition();
  definition.flush_after_write = false;
  FileObject* book = nullptr;
  FileStatus s = AcquireDefinedFile(data_directory, definition, &book);
  if (!s.ok()) {
    report->failure =
        "cannot open the call-book (error " + std::to_string(DisplayedErrorNumber(s.error())) + ")";
    return false;
  }
  // The line each base call takes its DOK from: the plain call's, else the first one.
  std::unordered_map<std::string, size_t> chosen;
  std::vector<bool> use(history.entries.size(), false);
  for (size_t i = 0; i < history.entries.size(); ++i) {
    const DokHistoryEntry& entry = history.entries[i];
    const std::string base = CallBookCall(entry.call);
    // A call with no call-book form is kept, so that StoreCallBookDok refuses it with
    // kErrMissingName and the second loop reports its line.
    if (base.empty()) {
      use[i] = true;  // reported below
      continue;
    }
    auto [it, fresh] = chosen.emplace(base, i);
    if (fresh) {
      use[i] = true;
    } else if (entry.call == base && history.entries[it->second].call != base) {
      use[it->second] = false;
      use[i] = true;
      it->second = i;
    }
  }
  for (size_t i = 0; i < history.entries.size(); ++i) {
    if (!use[i]) {
      ++report->superseded;
      continue;
    }
    const DokHistoryEntry& entry = history.entries[i];
    DokStoreResult result;
    FileStatus stored = StoreCallBookDok(book, entry.call, entry.dok, &result);
    if (stored.error() == kErrMissingName) {
      report->messages.push_back("line " + std::to_string(entry.line) + ": call \"" + entry.call +
                                 "\" is longer than the call-book holds, skipped");
      ++report->skipped;
      continue;
    }
    // Any other failure ends the loop, with its status kept in s.
    if (!stored.ok()) {
      s = stored;
      break;
    }
    switch (result) {
      case DokStoreResult::kAdded:
        ++report->added;
        break;
      case DokStoreResult::kUpdated:
        ++report->updated;
        break;
      case DokStoreResult::kUnchanged:
        ++report->unchanged;
        break;
    }
  }
  // After a failure the flush is skipped and that earlier error is reported. The file is released
  // either way, and a release error is reported only when the flush succeeded.
  FileStatus flushed = s.ok() ? book->Flush() : s;
  FileStatus released = ReleaseFile(book);
  if (!flushed.ok() || !released.ok()) {
    int error = !flushed.ok() ? flushed.error() : released.error();
    report->failure =
        "cannot write the call-book (error " + std::to_string(DisplayedErrorNumber(error)) + ")";
    return false;
  }
  return true;
}

}  // namespace korvelant
