// A small reader for the rules documents, which are RTF files written by word processors.
//
// It keeps what a reader of the rules needs: paragraphs, bold, italic, underline, font sizes,
// alignment, Windows-1252 escapes ("\'e4") and Unicode characters ("\u8364?"), line breaks and
// tabs; tables come out as readable text (one paragraph per row, cells separated by a tab).
// Groups it does not know that are marked ignorable ("{\*\...}") and the destinations that carry
// no visible text (font and colour tables, style sheets, document information, pictures,
// objects, headers and footers) are skipped.
//
// The reader never fails: any byte sequence gives a document. Nesting deeper than kMaxDepth is
// read as if flat, a "\bin" count larger than the input skips to its end, so damaged or hostile
// files cost at most linear time and memory in their size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvelant {

struct RtfRun {
  std::string text;  // UTF-8
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int half_points = 24;  // font size in half points (RTF "\fs"); 24 = 12 pt
};

enum class RtfAlignment { kLeft, kCenter, kRight, kJustify };

struct RtfParagraph {
  std::vector<RtfRun> runs;
  RtfAlignment alignment = RtfAlignment::kLeft;
  bool table_row = false;  // the paragraph is one row of a table, cells separated by '\t'

  std::string PlainText() const;
};

struct RtfDocument {
  std::vector<RtfParagraph> paragraphs;

  // The whole text, paragraphs separated by '\n' (UTF-8).
  std::string PlainText() const;
};

inline constexpr int kRtfMaxDepth = 256;

RtfDocument ReadRtf(std::string_view bytes);

}  // namespace korvelant
