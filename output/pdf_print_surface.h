// A drawing surface that writes a PDF file, without any toolkit: A4 pages, the PDF standard fonts
// Courier and Courier-Bold (which every PDF reader has, so nothing is embedded) with the
// Windows-1252 encoding (WinAnsiEncoding), so the record texts go into the file as they are.
//
// Device pixels are 1/600 inch, as on a printer; a page is 210 x 297 mm. Each page is written to
// the stream when the next one begins, so memory holds one page at a time.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "output/print_surface.h"

namespace korvelant {

class PdfPrintSurface : public PrintSurface {
 public:
  static constexpr int kPixelsPerInch = 600;
  // A4 in points (1/72 inch).
  static constexpr double kPageWidthPt = 595.28;
  static constexpr double kPageHeightPt = 841.89;

  explicit PdfPrintSurface(std::ostream& out) : out_(out) {}

  bool BeginDocument(std::string_view title) override;
  void EndDocument() override;
  void NewPage() override;
  void SetFont(std::string_view name, int point_size, bool bold) override;
  // A line of the current font: 1.2 x its size, in device pixels.
  int TextHeight(std::string_view text) override;
  // Courier's characters are 0.6 of the size wide.
  int TextWidth(std::string_view text) override;
  void TextOut(int x, int y, std::string_view text) override;
  int PageHeight() const override;
  int PixelsPerInch() const override { return kPixelsPerInch; }

  int pages() const { return static_cast<int>(page_objects_.size()) + (begun_ ? 1 : 0); }

 private:
  void Write(std::string_view bytes);
  int BeginObject();  // writes "n 0 obj" and returns n
  void FlushPage();

  std::ostream& out_;
  uint64_t written_ = 0;
  std::vector<uint64_t> offsets_;  // of objects 1..n
  std::vector<int> page_objects_;
  std::string page_;  // content stream of the current page
  std::string title_;
  int point_size_ = 10;
  bool bold_ = false;
  bool begun_ = false;
};

}  // namespace korvelant
