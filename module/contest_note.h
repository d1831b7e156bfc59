// The contest note file: a plain text file in the data directory, one note per line, newest
// first, named after the contest's title. Each opening of the note editor puts a new first line
// with the date, the time and the call of the current QSO.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvelant {

// The note file's name: the contest title with every character removed that is not a letter
// A-Z or a-z, a digit, a blank, "+", "-" or "_", followed by ".TXT". "KW-Test 2008/1" gives
// "KW-Test 20081.TXT".
std::string NoteFileName(std::string_view contest_title);

// The new first line: date text, blank, time text, blank, the call padded or cut to 10
// characters, and " > ".
std::string NoteHeaderLine(std::string_view date_text, std::string_view time_text,
                           std::string_view call);

// Where the caret starts in the first line: directly after " > " (the date picture's length +
// the time picture's length + 15 characters).
int NoteCaretColumn(std::string_view date_picture, std::string_view time_picture);

// Reads the note file as lines (Windows-1252; CR LF or LF line ends). A missing file gives an
// empty list.
std::vector<std::string> ReadNoteLines(const std::string& path);

// Writes the lines with CR LF. The file is written to a temporary name and renamed over the
// old one, so that a failure never leaves half a note file. Returns false on failure.
bool WriteNoteLines(const std::string& path, const std::vector<std::string>& lines);

// Steps 1 and 2 of opening the note editor: puts `header` before the existing lines and saves
// the file at once. Returns the lines now in the file (empty with `ok` false on failure).
std::vector<std::string> PrependNote(const std::string& path, const std::string& header, bool& ok);

}  // namespace korvelant
