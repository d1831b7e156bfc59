// The drawing surface that printed lists and documents are written to: a printer, a PDF file, or
// in tests a recording. Coordinates are device pixels from the top left of the printable area;
// texts are Windows-1252.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvelant {

class PrintSurface {
 public:
  virtual ~PrintSurface() = default;

  // Starts a document with the given title (shown in the printer queue). False when the printer
  // or file cannot be opened; then nothing else may be called.
  virtual bool BeginDocument(std::string_view title) = 0;
  virtual void EndDocument() = 0;
  virtual void NewPage() = 0;

  virtual void SetFont(std::string_view name, int point_size, bool bold) = 0;
  // Height in pixels of a line of the current font.
  virtual int TextHeight(std::string_view text) = 0;
  // Width in pixels of `text` in the current font. The lists are printed in a font of fixed
  // pitch whose characters are half as wide as its lines are high (Courier: 0.6 of the size, a
  // line 1.2 of it); a surface that can measure its real font says so.
  virtual int TextWidth(std::string_view text) {
    return static_cast<int>(text.size()) * TextHeight("X") / 2;
  }
  virtual void TextOut(int x, int y, std::string_view text) = 0;

  virtual int PageHeight() const = 0;  // printable height in pixels
  virtual int PixelsPerInch() const = 0;
};

// For tests: records every call as a line ("font Courier New 10 bold", "text 100 200 DL1ABC",
// "page", ...) on a surface of a fixed size and resolution.
class RecordingPrintSurface : public PrintSurface {
 public:
  RecordingPrintSurface(int page_height = 6600, int pixels_per_inch = 600)
      : page_height_(page_height), ppi_(pixels_per_inch) {}

  bool BeginDocument(std::string_view title) override;
  void EndDocument() override;
  void NewPage() override;
  void SetFont(std::string_view name, int point_size, bool bold) override;
  int TextHeight(std::string_view text) override;
  void TextOut(int x, int y, std::string_view text) override;
  int PageHeight() const override { return page_height_; }
  int PixelsPerInch() const override { return ppi_; }

  const std::vector<std::string>& calls() const { return calls_; }
  int pages() const { return pages_; }

 private:
  int page_height_;
  int ppi_;
  int point_size_ = 10;
  int pages_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace korvelant
