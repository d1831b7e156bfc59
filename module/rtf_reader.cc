/*
 * Reads RTF bytes in a single pass into a document of paragraphs, each made of runs that share
 * bold, italic, underline and size. A Reader walks the input character by character. Braces save
 * and restore a GroupState on a stack, control words change that state or emit characters, and
 * plain bytes are converted from Windows-1252 to UTF-8. Groups that are marked as skipped, or that
 * open a listed destination, produce no text. Table cells become tab-separated lines, one per row.
 * ReadRtf is the entry point, and PlainText flattens the result.
 */
#include "module/rtf_reader.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/code_page.h"

namespace korvelant {

namespace {

// Destinations whose contents are never shown.
constexpr std::array<std::string_view, 38> kSkippedDestinations = {"fonttbl",
                                                                   "colortbl",
                                                                   "stylesheet",
                                                                   "info",
                                                                   "pict",
                                                                   "object",
                                                                   "header",
                                                                   "headerl",
                                                                   "headerr",
                                                                   "headerf",
                                                                   "footer",
                                                                   "footerl",
                                                                   "footerr",
                                                                   "footerf",
                                                                   "fldinst",
                                                                   "listtable",
                                                                   "listoverridetable",
                                                                   "rsidtbl",
                                                                   "xmlnstbl",
                                                                   "themedata",
                                                                   "colorschememapping",
                                                                   "latentstyles",
                                                                   "datastore",
                                                                   "generator",
                                                                   "filetbl",
                                                                   "revtbl",
                                                                   "footnote",
                                                                   "annotation",
                                                                   "bkmkstart",
                                                                   "bkmkend",
                                                                   "xe",
                                                                   "tc",
                                                                   "txe",
                                                                   "private",
                                                                   "pntext",
                                                                   "pntxta",
                                                                   "pntxtb",
                                                                   "nonshppict"};

// A linear comparison against the fixed list of destination names.
bool IsSkippedDestination(std::string_view word) {
  for (auto d : kSkippedDestinations) {
    if (d == word) return true;
  }
  return false;
}

// Encodes a code point as UTF-8 by its range. For example, 0x2014 becomes E0|2, 80|0, 80|0x14,
// which is E2 80 94.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Returns -1 for any character that is not a hex digit, and callers treat that as "no escape".
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The formatting in effect inside one brace group. It is copied onto the stack at '{' and restored
// at '}', so nested groups inherit it, including skip. half_points follows RTF's \fs unit, so 24
// means 12 points.
struct GroupState {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int half_points = 24;
  bool skip = false;
  int unicode_skip = 1;  // "\ucN": characters that stand in for each "\u" character
};

class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  // Main loop: braces and backslashes are dispatched, raw line ends are dropped, and every other
  // byte is treated as text.
  RtfDocument Read() {
    while (pos_ < in_.size()) {
      char c = in_[pos_++];
      switch (c) {
        case '{':
          OpenGroup();
          break;
        case '}':
          CloseGroup();
          break;
        case '\\':
          ControlSymbolOrWord();
          break;
        case '\r':
        case '\n':
          break;  // line ends in the file carry no meaning
        default:
          TextByte(static_cast<unsigned char>(c));
          break;
      }
    }
    // A last paragraph with no runs is dropped. Paragraphs finished earlier are kept even when
    // they are empty.
    if (!paragraph_.runs.empty()) FinishParagraph();
    return std::move(doc_);
  }

 private:
  void OpenGroup() {
    // Past kRtfMaxDepth, groups are only counted in overflow_, so their closing braces are used up
    // without popping the stack.
    if (stack_.size() >= static_cast<size_t>(kRtfMaxDepth)) {
      ++overflow_;  // too deep: read on as if the group were not there
      return;
    }
    stack_.push_back(state_);
    // group_start_ marks that the next control may be "\*", which makes the group skippable only
    // in that position.
    group_start_ = true;
  }

  void CloseGroup() {
    group_start_ = false;
    pending_skip_ = 0;
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.empty()) return;  // unbalanced: ignore the extra brace
    state_ = stack_.back();
    stack_.pop_back();
  }

  void ControlSymbolOrWord() {
    // Only the first control after '{' sees the group start, because the flag is cleared here.
    bool at_group_start = group_start_;
    group_start_ = false;
    if (pos_ >= in_.size()) return;
    char c = in_[pos_];
    if (!IsLetter(c)) {
      ++pos_;
      switch (c) {
        case '\\':
        case '{':
        case '}':
          TextByte(static_cast<unsigned char>(c));
          break;
        case '\'': {
          // "\'" needs two hex digits. For example, "\'7b" gives byte 7*16+11 = 123. With fewer
          // digits nothing is emitted, and the characters that follow are read as ordinary input.
          int hi = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
          int lo = pos_ + 1 < in_.size() ? HexValue(in_[pos_ + 1]) : -1;
          if (hi >= 0 && lo >= 0) {
            pos_ += 2;
            TextByte(static_cast<unsigned char>(hi * 16 + lo));
          }
          break;
        }
        case '~':
          // "\~" becomes a no-break space and "\_" a plain hyphen.
          Character(0xA0);
          break;
        case '_':
          Character('-');
          break;
        case '-':
          break;  // optional hyphen
        case '*':
          if (at_group_start) state_.skip = true;
          break;
        case '\r':
        case '\n':
          // A backslash followed by a line end counts as a paragraph break, like "\par".
          Paragraph();
          break;
        default:
          break;
      }
      return;
    }
    size_t start = pos_;
    while (pos_ < in_.size() && IsLetter(in_[pos_]) && pos_ - start < 32) ++pos_;
    std::string_view word = in_.substr(start, pos_ - start);
    bool has_param = false;
    long param = 0;
    bool negative = false;
    // A minus sign belongs to the parameter only when a digit follows it.
    if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && IsDigit(in_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    size_t digits = 0;
    while (pos_ < in_.size() && IsDigit(in_[pos_])) {
      // Digits after the tenth are consumed but not added to the value.
      if (digits < 10) param = param * 10 + (in_[pos_] - '0');
      ++digits;
      ++pos_;
    }
    if (digits > 0) {
      has_param = true;
      if (negative) param = -param;
    }
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiting blank belongs to the word
    Word(word, has_param, param);
  }

  void Word(std::string_view w, bool has_param, long p) {
    if (w == "bin") {
      // Binary data of p bytes follows; never shown.
      size_t n = has_param && p > 0 ? static_cast<size_t>(p) : 0;
      // "\bin" skips its byte count, clamped to the end of the input, so that binary data is never
      // parsed as RTF.
      pos_ = n > in_.size() - pos_ ? in_.size() : pos_ + n;
      return;
    }
    if (IsSkippedDestination(w)) {
      // The skip applies to the current group and ends when CloseGroup restores the outer state.
      state_.skip = true;
      return;
    }
    // A toggle with no parameter or a nonzero one turns the attribute on; "\b0" turns it off.
    bool on = !has_param || p != 0;
    if (w == "par") {
      Paragraph();
    } else if (w == "line") {
      Character('\n');
    } else if (w == "tab") {
      Character('\t');
    } else if (w == "cell" || w == "nestcell") {
      // Each cell ends in a tab, and "\row" removes the last tab before finishing the row as one
      // paragraph.
      paragraph_.table_row = true;
      Character('\t');
    } else if (w == "row" || w == "nestrow") {
      paragraph_.table_row = true;
      // The last cell's separator is not wanted at the end of the row.
      if (!paragraph_.runs.empty()) {
        auto& t = paragraph_.runs.back().text;
        if (!t.empty() && t.back() == '\t') t.pop_back();
      }
      FinishParagraph();
      in_table_ = false;
    } else if (w == "intbl") {
      in_table_ = true;
    } else if (w == "pard") {
      // "\pard" resets alignment and also ends the table context that "\intbl" started.
      paragraph_.alignment = RtfAlignment::kLeft;
      in_table_ = false;
    } else if (w == "ql") {
      paragraph_.alignment = RtfAlignment::kLeft;
    } else if (w == "qc") {
      paragraph_.alignment = RtfAlignment::kCenter;
    } else if (w == "qr") {
      paragraph_.alignment = RtfAlignment::kRight;
    } else if (w == "qj") {
      paragraph_.alignment = RtfAlignment::kJustify;
    } else if (w == "b") {
      state_.bold = on;
    } else if (w == "i") {
      state_.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash") {
      state_.underline = on;
    } else if (w == "ulnone") {
      state_.underline = false;
    } else if (w == "fs") {
      // Sizes outside 1..3276 half-points are ignored, and the current size stays.
      if (has_param && p > 0 && p <= 3276) state_.half_points = static_cast<int>(p);
    } else if (w == "plain") {
      state_.bold = state_.italic = state_.underline = false;
      state_.half_points = 24;
    } else if (w == "uc") {
      // Only fallback counts from 0 to 16 are accepted.
      if (has_param && p >= 0 && p <= 16) state_.unicode_skip = static_cast<int>(p);
    } else if (w == "u") {
      if (!has_param) return;
      long v = p;
      if (v < 0) v += 65536;  // written as a signed 16-bit number
      if (v < 0 || v > 0xFFFF) v = 0xFFFD;
      UnicodeUnit(static_cast<uint32_t>(v));
      pending_skip_ = state_.unicode_skip;
    } else if (w == "emdash") {
      Character(0x2014);
    } else if (w == "endash") {
      Character(0x2013);
    } else if (w == "bullet") {
      Character(0x2022);
    } else if (w == "lquote") {
      Character(0x2018);
    } else if (w == "rquote") {
      Character(0x2019);
    } else if (w == "ldblquote") {
      Character(0x201C);
    } else if (w == "rdblquote") {
      Character(0x201D);
    }
  }

  // "\u" units may be UTF-16 surrogate pairs.
  void UnicodeUnit(uint32_t unit) {
    // A high surrogate waits for its low half. A second high surrogate replaces the first one and
    // emits U+FFFD for it.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (high_surrogate_) Character(0xFFFD);
      high_surrogate_ = unit;
      return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (high_surrogate_) {
        // For example, D83D followed by DE00 gives 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
        uint32_t cp = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (unit - 0xDC00);
        high_surrogate_ = 0;
        Character(cp);
      } else {
        Character(0xFFFD);
      }
      return;
    }
    Character(unit);
  }

  void TextByte(unsigned char b) {
    // The fallback count is checked before the skip flag, so fallback bytes are consumed even in
    // skipped groups.
    if (pending_skip_ > 0) {  // the stand-in of a preceding "\u" character
      --pending_skip_;
      return;
    }
    if (state_.skip) return;
    // Control bytes other than tab are dropped.
    if (b < 0x20 && b != '\t') return;
    if (b < 0x80) {
      Character(b);
      return;
    }
    char c = static_cast<char>(b);
    // Bytes of 0x80 and above are single Windows-1252 characters.
    Append(Windows1252ToUtf8(std::string_view(&c, 1)));
  }

  void Character(uint32_t cp) {
    if (state_.skip) return;
    // A high surrogate left waiting is emitted as U+FFFD before any character that is not a low
    // surrogate.
    if (high_surrogate_ && !(cp >= 0xDC00 && cp <= 0xDFFF)) {
      high_surrogate_ = 0;
      std::string s;
      AppendUtf8(s, 0xFFFD);
      Append(s);
    }
    std::string s;
    AppendUtf8(s, cp);
    Append(s);
  }

  void Append(const std::string& utf8) {
    if (state_.skip) return;
    auto& runs = paragraph_.runs;
    // Text with the same formatting as the last run is appended to it; a change in any attribute
    // starts a new run.
    if (runs.empty() || runs.back().bold != state_.bold || runs.back().italic != state_.italic ||
        runs.back().underline != state_.underline ||
        runs.back().half_points != state_.half_points) {
      RtfRun r;
      r.bold = state_.bold;
      r.italic = state_.italic;
      r.underline = state_.underline;
      r.half_points = state_.half_points;
      runs.push_back(std::move(r));
    }
    runs.back().text += utf8;
  }

  void Paragraph() {
    if (state_.skip) return;
    // Inside a table, a paragraph break becomes a blank so the cell stays on its row's line.
    if (in_table_) {
      Character(' ');  // a paragraph inside a cell: keep the cell on its row
      return;
    }
    FinishParagraph();
  }

  void FinishParagraph() {
    // Alignment is carried into the next paragraph; only "\pard" or an explicit alignment word
    // changes it.
    RtfAlignment keep = paragraph_.alignment;
    doc_.paragraphs.push_back(std::move(paragraph_));
    paragraph_ = RtfParagraph();
    paragraph_.alignment = keep;  // alignment lasts until "\pard"
  }

  std::string_view in_;
  size_t pos_ = 0;
  GroupState state_;
  std::vector<GroupState> stack_;
  int overflow_ = 0;
  bool group_start_ = false;
  bool in_table_ = false;
  int pending_skip_ = 0;
  uint32_t high_surrogate_ = 0;
  RtfParagraph paragraph_;
  RtfDocument doc_;
};

}  // namespace

std::string RtfParagraph::PlainText() const {
  std::string s;
  for (const auto& r : runs) s += r.text;
  return s;
}

// Paragraphs are joined with '\n', with no line end after the last one.
std::string RtfDocument::PlainText() const {
  std::string s;
  for (size_t i = 0; i < paragraphs.size(); ++i) {
    if (i) s += '\n';
    s += paragraphs[i].PlainText();
  }
  return s;
}

// A new Reader for each call, so no state is kept between documents.
RtfDocument ReadRtf(std::string_view bytes) {
  return Reader(bytes).Read();
}

}  // namespace korvelant
