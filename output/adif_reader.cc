/*
 * Turns the bytes of an ADIF file into records of upper-case tags and trimmed values. ReadAdif
 * picks the character set and converts UTF-8 text to Windows-1252. SplitAdifRecords then cuts the
 * text into record texts at each "<EOR>", after dropping comment lines and everything up to the
 * last "<EOH>". ParseAdifRecord splits each record text into fields. The case-blind marker search
 * and the tag-length parsing are shared helpers in the unnamed namespace.
 */
#include "output/adif_reader.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "base/code_page.h"

namespace korvelant {
namespace {

// Both markers are upper case because FindNoCase upper-cases only the searched text, never the
// marker.
constexpr std::string_view kEndOfHeader = "<EOH>";
constexpr std::string_view kEndOfRecord = "<EOR>";

// Only a–z change case; bytes above 0x7F stay as they are, so Windows-1252 letters keep their
// case.
char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Position of `what` (upper case ASCII) in `text` at or after `from`, in any case.
size_t FindNoCase(std::string_view text, std::string_view what, size_t from = 0) {
  // An empty marker, or a text shorter than it, gives npos instead of a match at every position.
  if (what.empty() || text.size() < what.size()) return std::string_view::npos;
  for (size_t i = from; i + what.size() <= text.size(); ++i) {
    if (text[i] != '<' && what[0] == '<') {
      // Every marker starts with "<": skip ahead to the next one.
      const size_t next = text.find('<', i);
      if (next == std::string_view::npos) return std::string_view::npos;
      i = next;
      if (i + what.size() > text.size()) return std::string_view::npos;
    }
    size_t j = 0;
    while (j < what.size() && AsciiUpper(text[i + j]) == what[j]) ++j;
    if (j == what.size()) return i;
  }
  return std::string_view::npos;
}

// Finds the last occurrence by searching forward again from one past each hit; npos when there is
// none.
size_t RFindNoCase(std::string_view text, std::string_view what) {
  size_t found = std::string_view::npos;
  for (size_t at = FindNoCase(text, what); at != std::string_view::npos;
       at = FindNoCase(text, what, at + 1)) {
    found = at;
  }
  return found;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

// The length of a tag ("CALL:6" or "QSO_DATE:8:D"), or nullopt when it gives none or no number.
std::optional<size_t> TagLength(std::string_view spec) {
  // Reads the number between the first and an optional second colon, e.g. "QSO_DATE:8:D" gives 8
  // and " CALL : 6 " gives 6. "CALL", "CALL:" or "CALL:6x" give nullopt.
  const size_t colon = spec.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view digits = Trim(spec.substr(colon + 1));
  digits = digits.substr(0, digits.find(':'));
  digits = Trim(digits);
  // At most 9 digits keeps the value below 10^9, so from_chars cannot overflow size_t.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  size_t n = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

}  // namespace

// A linear scan with exact comparison, so the caller passes the tag in upper case as the parser
// stores it. When a tag repeats, the first one wins.
const std::string* AdifRecord::Find(std::string_view tag) const {
  for (const AdifField& f : fields) {
    if (f.tag == tag) return &f.value;
  }
  return nullptr;
}

// Decodes each multi-byte sequence: the lead byte gives the count of continuation bytes and their
// high bits. Each continuation byte must be 10xxxxxx. The decoded value is then range-checked.
bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int extra = 0;
    uint32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;  // a continuation byte without a lead, 0xC0/0xC1 (overlong) or above 0xF4
    }
    // The last continuation byte is at i + extra, which must be below n.
    if (i + extra >= n) return false;  // the sequence is cut off by the end
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(bytes[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong three- and four-byte forms, values above U+10FFFF and surrogates are refused.
    // Two-byte overlong forms are already excluded because lead bytes 0xC0 and 0xC1 are refused.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

// Lines are split at LF with one trailing CR removed. The loop runs while pos <= size, so a last
// line without a newline is still read.
std::vector<std::string> SplitAdifRecords(std::string_view text) {
  std::vector<std::string> records;
  std::string pending;
  size_t search_from = 0;  // where "<EOR>" may start in `pending` (earlier text was searched)
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only a "#" at the very start of a line marks a comment; a line that starts with a blank and
    // then "#" is data.
    if (!line.empty() && line.front() == '#') continue;
    // The header ends at its "<EOH>": what was read before it is no record.
    if (const size_t h = RFindNoCase(line, kEndOfHeader); h != std::string_view::npos) {
      // Records already split off are discarded as well, so with a second "<EOH>" further down,
      // only the records after it remain.
      records.clear();
      pending.clear();
      search_from = 0;
      line = line.substr(h + kEndOfHeader.size());
    }
    if (Trim(line).empty()) continue;
    pending.append(line);
    size_t start = 0;
    // Only the first search uses search_from; later ones start after the record just taken.
    for (size_t e = FindNoCase(pending, kEndOfRecord, search_from); e != std::string::npos;
         e = FindNoCase(pending, kEndOfRecord, start)) {
      records.emplace_back(pending, start, e - start);
      start = e + kEndOfRecord.size();
    }
    // Finished records are cut from the front and the unfinished tail stays. For example, if
    // pending is "ab<EO", search_from becomes 1; the next line "R>" makes "ab<EOR>", and the
    // search from 1 finds the marker at 2.
    if (start > 0) pending.erase(0, start);
    // A marker may still be completed by the next line: search again from its possible start.
    search_from =
        pending.size() >= kEndOfRecord.size() ? pending.size() - kEndOfRecord.size() + 1 : 0;
  }
  return records;
}

// Scans for "<...>" pairs. The name is the text before the first colon, trimmed and upper-cased.
// The value runs to the next "<", or to the given length when that is confirmed.
AdifRecord ParseAdifRecord(std::string_view text) {
  AdifRecord record;
  size_t pos = 0;
  while (true) {
    size_t lt = text.find('<', pos);
    if (lt == std::string_view::npos) break;
    const size_t gt = text.find('>', lt + 1);
    if (gt == std::string_view::npos) break;
    // A "<" before the ">" starts the tag anew: "<a<CALL:4>" is the tag CALL.
    const size_t again = text.find('<', lt + 1);
    // When there is no further "<", again is npos and never below gt.
    if (again < gt) {
      pos = again;
      continue;
    }
    const std::string_view spec = text.substr(lt + 1, gt - lt - 1);
    const std::string name = UpperAscii(Trim(spec.substr(0, spec.find(':'))));
    const size_t start = gt + 1;
    // Without a further "<", the value runs to the end of the record text.
    const size_t next_tag = std::min(text.find('<', start), text.size());
    size_t end = next_tag;
    // For "<QTH:3>a<b", the length ends the value at the end of the text, so the value is "a<b".
    // For "<CALL:9>DL1ABC<QTH:3>x", the ninth character is "H", not a blank or "<", so the value
    // falls back to "DL1ABC".
    if (const std::optional<size_t> length = TagLength(spec);
        length && *length <= text.size() - start) {
      // The given length holds when only blanks follow it up to the next tag or the end.
      size_t after = start + *length;
      while (after < text.size() && IsSpace(text[after])) ++after;
      if (after == text.size() || text[after] == '<') end = start + *length;
    }
    // Fields with an empty name ("<>" or "<:5>") and stray EOR/EOH markers are dropped, although
    // the scan still moves past their text.
    if (!name.empty() && name != "EOR" && name != "EOH") {
      record.fields.push_back({name, std::string(Trim(text.substr(start, end - start)))});
    }
    // The next search starts after the value, so a "<" inside a value accepted by its length is
    // not taken as a tag; end is never below start.
    pos = std::max(end, start);
  }
  return record;
}

// Decides the character set from the whole body, converts it to Windows-1252 when needed, then
// splits and parses. The tag list collects each name once, in first-seen order.
AdifFile ReadAdif(std::string_view bytes) {
  AdifFile file;
  std::string text;
  std::string_view body = bytes;
  // The UTF-8 byte-order mark is set aside before the validity check.
  const bool bom = body.substr(0, 3) == "\xEF\xBB\xBF";
  if (bom) body.remove_prefix(3);
  // Pure ASCII is valid UTF-8, so such a file reports kUtf8.
  if (IsValidUtf8(body)) {
    file.charset = AdifCharset::kUtf8;
    text = Utf8ToWindows1252(body);
  } else {
    file.charset = AdifCharset::kWindows1252;
    // The Windows-1252 branch uses the original bytes, not the body with its byte-order mark
    // removed.
    text = std::string(bytes);
  }
  std::unordered_set<std::string> seen;
  for (const std::string& record_text : SplitAdifRecords(text)) {
    AdifRecord record = ParseAdifRecord(record_text);
    for (const AdifField& f : record.fields) {
      if (seen.insert(f.tag).second) file.tags.push_back(f.tag);
    }
    file.records.push_back(std::move(record));
  }
  return file;
}

// Opens in binary mode so CR LF pairs reach SplitAdifRecords unchanged.
std::optional<AdifFile> ReadAdifFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // bad() separates a read error from the normal end of the stream; only the error gives nullopt.
  if (in.bad()) return std::nullopt;
  return ReadAdif(bytes);
}

}  // namespace korvelant
