/*
 * Manages a contest's note file, a text file of lines. NoteFileName turns the contest title into a
 * file name, and NoteHeaderLine and NoteCaretColumn build the new first line and the column where
 * typing starts. PrependNote reads the current lines, puts the header in front of them and writes
 * the file back through WriteNoteLines, which writes a temporary file and renames it over the old
 * one.
 */
#include "module/contest_note.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "base/text.h"

namespace korvelant {

std::string NoteFileName(std::string_view contest_title) {
  std::string name;
  for (char c : contest_title) {
    // Bytes with the high bit set fail every test and are dropped, as is '.': for example, "A.B/C"
    // gives "ABC.TXT".
    bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                c == ' ' || c == '+' || c == '-' || c == '_';
    if (keep) name += c;
  }
  return name + ".TXT";
}

std::string NoteHeaderLine(std::string_view date_text, std::string_view time_text,
                           std::string_view call) {
  return std::string(date_text) + " " + std::string(time_text) + " " + PadCut(call, 10) + " > ";
}

int NoteCaretColumn(std::string_view date_picture, std::string_view time_picture) {
  // The 15 is two blanks + 10 call characters + 3 for " > ". This holds only when the date and
  // time texts are as long as their pictures.
  return static_cast<int>(date_picture.size() + time_picture.size()) + 15;
}

std::vector<std::string> ReadNoteLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  if (!in) return lines;
  // The whole file is read at once. An empty or unreadable file gives no lines.
  std::string all((std::istreambuf_iterator<char>(in)), {});
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    std::string line =
        all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // A last line without a line end is still kept. A file ending in '\n' adds no empty last line,
    // because the loop stops when start reaches the size.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

bool WriteNoteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string tmp = path + ".new";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Every line, including the last one, is written with a CR LF end.
    for (const auto& l : lines) out << l << "\r\n";
    out.flush();
    // A failed write or flush leaves the old file untouched and removes the partial temporary
    // file.
    if (!out) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  // The rename is the only step that replaces the old file. If it fails, the temporary file is
  // removed.
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

std::vector<std::string> PrependNote(const std::string& path, const std::string& header, bool& ok) {
  std::vector<std::string> lines = ReadNoteLines(path);
  lines.insert(lines.begin(), header);
  ok = WriteNoteLines(path, lines);
  // The list is cleared so that callers see an empty result together with ok == false.
  if (!ok) lines.clear();
  return lines;
}

}  // namespace korvelant
