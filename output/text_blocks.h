// Text building blocks of all writers, and the line output of the lists (file or paper).
//
// File output is Windows-1252 bytes with CR LF line ends. Every list line of a text file gets
// five leading blanks, except in CSV; on paper a line is drawn at the left margin and the line
// position moves down by one line height, starting a new page (and repeating the page header)
// when the next line would not fit.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "catalogue/contest_codes.h"
#include "output/print_surface.h"
#include "radio/band.h"
#include "base/text.h"  // PadCut, PadLeft, TrimBlanks

namespace korvelant {

inline constexpr char kLineEnd[] = "\r\n";
inline constexpr char kListIndent[] = "     ";

// For ADIF and CSV the trimmed text, for every other format PadCut(text, n).
std::string ColumnText(ListFormat format, std::string_view text, int n);

// A whole number with the n-digit picture ("#####" for 5), and the same trimmed.
std::string DigitsText(int64_t value, int digits);
std::string DigitsTrimmed(int64_t value, int digits);

// The band column: BandName without its last character ("160 m" -> "160 ", "70 cm" -> "70 c"),
// made 4 wide with ColumnText; then a "c" in it is deleted and one blank appended ("70 c" ->
// "70  ", "1.2c" -> "1.2 "). For CSV the trimmed text loses its "c" the same way, so "80 m"
// gives "80" and "70 cm" gives "70  ".
std::string BandColumn(ListFormat format, BandCode code);

// A date by picture ("ddmmyy", "yymmdd", "yyyymmdd", "dd.mm.yyyy"); a day number below 1 gives
// `placeholder` (the format's blank or dash text).
std::string DateOrPlaceholder(int32_t day_number, std::string_view picture,
                              std::string_view placeholder);
// A time by picture ("hhmm", "hh:mm", "hh:mm:ss"); a value outside the day gives `placeholder`.
std::string TimeOrPlaceholder(int32_t seconds, std::string_view picture,
                              std::string_view placeholder);

// Writes one file line: the text and CR LF.
void WriteFileLine(std::ostream& out, std::string_view text);

// The page layout on paper: left margin 1.4 cm, first line 1 cm below the top, line height 1.1 x
// the text height of "XygW" in the current font, all truncated to whole pixels.
struct PageLayout {
  int left_margin = 0;
  int top = 0;
  int line_height = 0;
};
PageLayout PageLayoutFor(PrintSurface& surface);

inline constexpr char kPrinterFont[] = "Courier New";

// The line output of the lists: WriteListLine and the page rules.
class ListLineWriter {
 public:
  // Lines to a file, in `format` (CSV lines are not indented, every other format's are).
  ListLineWriter(std::ostream& out, ListFormat format);
  // Lines to paper. The document must have been begun and the font set; the layout is taken from
  // the surface's current font.
  explicit ListLineWriter(PrintSurface& surface);

  bool on_paper() const { return surface_ != nullptr; }
  ListFormat format() const { return format_; }

  // The common line output. On paper: a new page first when the page height is smaller than the
  // line position plus one line height (the page header is then repeated), then the text at the
  // left margin; the position moves down by one line height.
  void WriteListLine(std::string_view text);
  // The same, drawn bold on paper (a file line is the same either way).
  void WriteBoldLine(std::string_view text);
  // A bold heading with the page number on paper: `heading` at the left margin and `page_text`
  // on the same line where column `page_column` of the heading begins, or two blanks' width
  // after the heading's last character when it reaches that far. Both are measured in the
  // surface's font, so the page number never touches or covers the heading. A file gets
  // `heading` alone.
  void WriteHeadingWithPage(std::string_view heading, std::string_view page_text, int page_column);

  // The page header, written after every page break on paper (not on the first page: the list
  // writes its first header itself). It receives the new page number.
  void SetPageHeader(std::function<void(ListLineWriter&, int page)> header);
  // Paper: lines that still fit on the current page. A file: a large number.
  int LinesLeft() const;
  // Paper: starts a new page and writes the page header. A file: nothing.
  void NewPage();
  int page() const { return page_; }
  // The font of the paper lines (Courier New at the given size); ignored for a file.
  void SetFontSize(int point_size);

 private:
  void Emit(std::string_view text, bool bold);
  void BreakPageIfFull();

  std::ostream* out_ = nullptr;
  PrintSurface* surface_ = nullptr;
  ListFormat format_ = ListFormat::kText;
  PageLayout layout_;
  int y_ = 0;
  int page_ = 1;
  int point_size_ = 9;
  bool in_header_ = false;
  std::function<void(ListLineWriter&, int)> header_;
};

}  // namespace korvelant
