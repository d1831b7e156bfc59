#include "output/pdf_print_surface.h"

#include <cstdio>

namespace korvelant {
namespace {

// Objects written first: 1 the catalogue, 2 the page tree (written last, when its pages are
// known), 3 and 4 the two fonts, 5 the document information.
constexpr int kCatalogObject = 1;
constexpr int kPagesObject = 2;
constexpr int kFontObject = 3;
constexpr int kBoldFontObject = 4;
constexpr int kInfoObject = 5;
constexpr int kFixedObjects = 5;

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// A PDF string literal: the bytes as they are, with "(", ")" and "\" escaped and control
// characters written as octal escapes.
std::string PdfString(std::string_view text) {
  std::string s = "(";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '(' || c == ')' || c == '\\') {
      s += '\\';
      s += c;
    } else if (u < 0x20) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\%03o", u);
      s += buffer;
    } else {
      s += c;
    }
  }
  return s + ")";
}

double ToPoints(int pixels) {
  return pixels * 72.0 / PdfPrintSurface::kPixelsPerInch;
}

}  // namespace

void PdfPrintSurface::Write(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  written_ += bytes.size();
}

int PdfPrintSurface::BeginObject() {
  offsets_.push_back(written_);
  const int number = static_cast<int>(offsets_.size());
  Write(std::to_string(number) + " 0 obj\n");
  return number;
}

bool PdfPrintSurface::BeginDocument(std::string_view title) {
  if (!out_) return false;
  title_ = std::string(title);
  // The binary comment marks the file as 8-bit for transfer programs.
  Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  // Objects 1 and 2 are reserved here and written at the end; their numbers are fixed.
  offsets_.assign(2, 0);
  for (int font = kFontObject; font <= kBoldFontObject; ++font) {
    BeginObject();
    Write(std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") +
          (font == kFontObject ? "Courier" : "Courier-Bold") +
          " /Encoding /WinAnsiEncoding >>\nendobj\n");
  }
  BeginObject();
  Write("<< /Title " + PdfString(title_) + " /Producer (Korvelant) >>\nendobj\n");
  begun_ = true;
  page_.clear();
  return static_cast<bool>(out_);
}

void PdfPrintSurface::FlushPage() {
  const int content = BeginObject();
  Write("<< /Length " + std::to_string(page_.size()) + " >>\nstream\n");
  Write(page_);
  Write("\nendstream\nendobj\n");
  const int page = BeginObject();
  Write("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(kPageWidthPt) + " " +
        Number(kPageHeightPt) + "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
        std::to_string(content) + " 0 R >>\nendobj\n");
  page_objects_.push_back(page);
  page_.clear();
}

void PdfPrintSurface::NewPage() {
  if (!begun_) return;
  FlushPage();
}

void PdfPrintSurface::EndDocument() {
  if (!begun_) return;
  FlushPage();
  begun_ = false;
  offsets_[kPagesObject - 1] = written_;
  std::string kids;
  for (int page : page_objects_) kids += std::to_string(page) + " 0 R ";
  Write("2 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " +
        std::to_string(page_objects_.size()) + " >>\nendobj\n");
  offsets_[kCatalogObject - 1] = written_;
  Write("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  const uint64_t xref = written_;
  Write("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
  for (uint64_t offset : offsets_) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                  static_cast<unsigned long long>(offset));
    Write(entry);
  }
  Write("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R /Info " +
        std::to_string(kInfoObject) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  out_.flush();
  static_assert(kFixedObjects == kInfoObject);
}

void PdfPrintSurface::SetFont(std::string_view, int point_size, bool bold) {
  // Every list is printed in Courier New; its metric twin among the standard fonts is Courier.
  point_size_ = point_size;
  bold_ = bold;
}

int PdfPrintSurface::TextHeight(std::string_view) {
  return point_size_ * kPixelsPerInch * 12 / 720;
}

int PdfPrintSurface::TextWidth(std::string_view text) {
  return static_cast<int>(text.size()) * point_size_ * kPixelsPerInch * 6 / 720;
}

int PdfPrintSurface::PageHeight() const {
  return static_cast<int>(kPageHeightPt * kPixelsPerInch / 72.0);
}

void PdfPrintSurface::TextOut(int x, int y, std::string_view text) {
  if (!begun_) return;
  // (x, y) is the top left of the text; PDF places the baseline, counted from the bottom. The
  // ascent of Courier is about 0.8 of the size.
  const double baseline = kPageHeightPt - ToPoints(y) - point_size_ * 0.8;
  page_ += "BT /" + std::string(bold_ ? "F2 " : "F1 ") + std::to_string(point_size_) + " Tf " +
           Number(ToPoints(x)) + " " + Number(baseline) + " Td " + PdfString(text) + " Tj ET\n";
}

}  // namespace korvelant
