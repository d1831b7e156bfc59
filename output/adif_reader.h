// Reading ADIF files of other logbooks (the ".adi" text form): the records of a file, each as its
// tags and values in file order, and the tag names the file uses in first-seen order.
//
// The file is read line by line:
//   - a line that begins with "#" is a comment and skipped;
//   - "<EOH>" (in any case) ends the header: everything read before it, and the text before it on
//     its line, is no record;
//   - every other line that is not blank is added to the record in progress, without a separator;
//   - every "<EOR>" (in any case) ends the record in progress, so several records, or a whole
//     file, may stand on one line. Text after the last "<EOR>" is an unfinished record and is
//     dropped.
//
// Inside a record, a tag is "<" NAME [":" LENGTH [":" TYPE]] ">"; a "<" that meets another "<"
// before its ">" is no tag. Names are compared in upper case; values keep their case. A value
// runs from the ">" to the next "<", trimmed. When the tag gives a length that ends the value
// exactly where only blanks separate it from the next "<" or the end of the record, that length
// holds instead, so a value may contain "<" when its length is right; a missing or wrong length
// falls back to the next "<".
//
// Character sets: a file that is valid UTF-8 (with or without a byte-order mark) is read as
// UTF-8, any other as Windows-1252. Values come out as Windows-1252, the form of every record
// text of the module; a character Windows-1252 cannot hold becomes "?".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvelant {

struct AdifField {
  std::string tag;    // upper case, e.g. "CALL"
  std::string value;  // Windows-1252, trimmed
  friend bool operator==(const AdifField&, const AdifField&) = default;
};

struct AdifRecord {
  std::vector<AdifField> fields;  // in the order of the record

  // The value of the first field with this tag (upper case), or nullptr. The pointer lives as
  // long as the record is not changed.
  const std::string* Find(std::string_view tag) const;
  friend bool operator==(const AdifRecord&, const AdifRecord&) = default;
};

enum class AdifCharset { kUtf8, kWindows1252 };

struct AdifFile {
  std::vector<AdifRecord> records;
  // Every tag name of the records once, in the order first seen ("EOR" is none).
  std::vector<std::string> tags;
  AdifCharset charset = AdifCharset::kUtf8;
};

// Reads the bytes of an ADIF file. Never fails: bytes that hold no record give no record.
AdifFile ReadAdif(std::string_view bytes);

// Reads the file at `path`; nullopt when it does not exist or cannot be read.
std::optional<AdifFile> ReadAdifFile(const std::string& path);

// The parts of the reader, for tests and the fuzz target.

// The record texts of a file (already in Windows-1252), without their "<EOR>".
std::vector<std::string> SplitAdifRecords(std::string_view text);
// The fields of one record text.
AdifRecord ParseAdifRecord(std::string_view text);
// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace korvelant
