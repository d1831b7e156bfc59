/*
 * Holds the text helpers shared by the writers, and ListLineWriter, which sends each list line
 * either to a stream or to a PrintSurface. On a stream a line is the five-blank indent (none for
 * CSV), the text and CR LF. On paper the writer keeps a line position, page number and layout
 * taken from the surface's font. Before drawing it breaks to a new page when the line would not
 * fit, and it reruns the page header callback with in_header_ set so that the header's own lines
 * cannot break again.
 */
#include "output/text_blocks.h"

#include <algorithm>
#include <climits>

#include "base/date_time.h"
#include "base/picture.h"

namespace korvelant {

std::string ColumnText(ListFormat format, std::string_view text, int n) {
  // ADIF and CSV fields are trimmed rather than padded to n.
  if (format == ListFormat::kAdif || format == ListFormat::kCsv) {
    return std::string(TrimBlanks(text));
  }
  return PadCut(text, n);
}

std::string DigitsText(int64_t value, int digits) {
  return FormatPicture(value, DigitPicture(digits));
}

std::string DigitsTrimmed(int64_t value, int digits) {
  return std::string(TrimBlanks(DigitsText(value, digits)));
}

std::string BandColumn(ListFormat format, BandCode code) {
  std::string name = BandName(code);
  // An empty band name stays empty.
  if (!name.empty()) name.pop_back();
  std::string text = ColumnText(format, name, 4);
  if (const size_t c = text.find('c'); c != std::string::npos) {
    // Only the first "c" is removed, and the appended blank keeps a padded column at width 4.
    text.erase(c, 1);
    text += ' ';
  }
  return text;
}

std::string DateOrPlaceholder(int32_t day_number, std::string_view picture,
                              std::string_view placeholder) {
  // A day number of 0 or below gives the placeholder.
  if (day_number < 1) return std::string(placeholder);
  return DateText(day_number, picture);
}

std::string TimeOrPlaceholder(int32_t seconds, std::string_view picture,
                              std::string_view placeholder) {
  // Valid times are 0 to kSecondsPerDay - 1 seconds.
  if (seconds < 0 || seconds >= kSecondsPerDay) return std::string(placeholder);
  return TimeText(seconds, picture);
}

void WriteFileLine(std::ostream& out, std::string_view text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.write(kLineEnd, 2);
}

PageLayout PageLayoutFor(PrintSurface& surface) {
  const double ppi = surface.PixelsPerInch();
  PageLayout layout;
  // At 600 ppi the margin is 600*1.4/2.54 = 330.7, truncated to 330 pixels, and the top is 236.
  layout.left_margin = static_cast<int>(ppi * 1.4 / 2.54);
  layout.top = static_cast<int>(ppi / 2.54);
  // Whole pixels: the height of "XygW" times 1.1, truncated (integer arithmetic avoids 1.1 being
  // stored as 1.1000000000000001 and rounding a whole product up).
  layout.line_height = surface.TextHeight("XygW") * 11 / 10;
  return layout;
}

ListLineWriter::ListLineWriter(std::ostream& out, ListFormat format)
    : out_(&out), format_(format) {}

ListLineWriter::ListLineWriter(PrintSurface& surface)
    : surface_(&surface), format_(ListFormat::kPrinted) {
  layout_ = PageLayoutFor(surface);
  // Lines start at the layout's top on page 1.
  y_ = layout_.top;
}

void ListLineWriter::SetFontSize(int point_size) {
  point_size_ = point_size;
  if (surface_ == nullptr) return;
  surface_->SetFont(kPrinterFont, point_size, false);
  // The line height depends on the font, so the layout is measured again after the font changes.
  layout_ = PageLayoutFor(*surface_);
}

void ListLineWriter::SetPageHeader(std::function<void(ListLineWriter&, int)> header) {
  header_ = std::move(header);
}

int ListLineWriter::LinesLeft() const {
  // A file, or a surface font with no height, counts as never full.
  if (surface_ == nullptr || layout_.line_height <= 0) return INT_MAX;
  // Page height 6600, position 236 and line height 110 give 6364 / 110 = 57 lines.
  const int left = (surface_->PageHeight() - y_) / layout_.line_height;
  return left < 0 ? 0 : left;
}

void ListLineWriter::NewPage() {
  if (surface_ == nullptr) return;
  surface_->NewPage();
  ++page_;
  y_ = layout_.top;
  // in_header_ stops header lines that reach the page bottom from calling NewPage again.
  if (header_ && !in_header_) {
    in_header_ = true;
    header_(*this, page_);
    in_header_ = false;
  }
}

void ListLineWriter::BreakPageIfFull() {
  // A page header taller than a page would break forever; it is drawn on as it is.
  if (in_header_) return;
  // At position 6500 with line height 110 the line would end at 6610, below a 6600-pixel page, so
  // a new page begins first.
  if (surface_->PageHeight() < y_ + layout_.line_height) NewPage();
}

void ListLineWriter::Emit(std::string_view text, bool bold) {
  if (surface_ == nullptr) {
    if (format_ != ListFormat::kCsv) out_->write(kListIndent, 5);
    WriteFileLine(*out_, text);
    return;
  }
  BreakPageIfFull();
  // The font goes back to regular at point_size_ after a bold line, so the lines after it are
  // regular.
  if (bold) surface_->SetFont(kPrinterFont, point_size_, true);
  surface_->TextOut(layout_.left_margin, y_, text);
  if (bold) surface_->SetFont(kPrinterFont, point_size_, false);
  y_ += layout_.line_height;
}

void ListLineWriter::WriteListLine(std::string_view text) {
  Emit(text, false);
}

void ListLineWriter::WriteBoldLine(std::string_view text) {
  Emit(text, true);
}

void ListLineWriter::WriteHeadingWithPage(std::string_view heading, std::string_view page_text,
                                          int page_column) {
  if (surface_ == nullptr) {
    Emit(heading, true);
    return;
  }
  BreakPageIfFull();
  surface_->SetFont(kPrinterFont, point_size_, true);
  surface_->TextOut(layout_.left_margin, y_, heading);
  std::string_view used = heading;
  while (!used.empty() && used.back() == ' ') used.remove_suffix(1);
  const int column = surface_->TextWidth(PadCut(heading, page_column));
  const int after_heading = surface_->TextWidth(std::string(used) + "  ");
  // The later of the two positions wins. With page_column 60 and a heading of 65 visible
  // characters, the page text starts at the width of 67 characters.
  surface_->TextOut(layout_.left_margin + std::max(column, after_heading), y_, page_text);
  surface_->SetFont(kPrinterFont, point_size_, false);
  y_ += layout_.line_height;
}

}  // namespace korvelant
