// The DOK history of German stations ("WAG_call_history.txt" of the hamradio-files package): one
// "CALL,DOK" a line, "#" lines are comments. Importing it gives every call of the list its DOK in
// the call-book, so that the DOK is filled in from the first QSO of a fresh install.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvelant {

struct DokHistoryEntry {
  std::string call;  // upper case, as written in the file
  std::string dok;   // upper case, 1..8 characters
  int line = 0;
};

struct DokHistory {
  std::vector<DokHistoryEntry> entries;
  size_t without_dok = 0;  // lines "CALL," (a station without DOK), not imported
};

// Reads the text of a DOK history. A line that is no "CALL,DOK" (no comma, a call or DOK with
// other characters than letters, digits and "/", a DOK of more than 8 characters) is skipped
// with a message naming its line.
DokHistory ParseDokHistory(std::string_view text, std::vector<std::string>* messages);

struct DokImportReport {
  size_t added = 0;
  size_t updated = 0;
  size_t unchanged = 0;
  size_t without_dok = 0;
  size_t skipped = 0;     // bad lines and calls without a call-book form
  size_t superseded = 0;  // lines of a call with designators whose plain call has its own line
  std::vector<std::string> messages;
  std::string failure;  // why the import stopped; empty on success
};

// Adds or updates the call-book entries of KVCBUCH in `data_directory` (storage started). Every
// entry is stored under its base call; a line for a call with designators ("DL1ABC/P", a DOK
// given while portable) counts only when the list has no line for the plain call, and of several
// such lines the first counts, so that each station gets one DOK. The call-book is flushed once at
// the end, not after every entry; an import interrupted by a crash leaves the file set marked
// changed, the next open rebuilds it, and the import can be run again.
bool ImportDokHistory(const std::string& path, const std::string& data_directory,
                      DokImportReport* report);

inline constexpr char kDefaultDokHistoryFile[] = "/usr/share/hamradio-files/WAG_call_history.txt";

}  // namespace korvelant
