/*
 * Implements the test surface: every call appends one readable line to calls_, BeginDocument
 * resets the page count to 1, and each NewPage adds one to it.
 */
#include "output/print_surface.h"

namespace korvelant {

bool RecordingPrintSurface::BeginDocument(std::string_view title) {
  calls_.push_back("begin " + std::string(title));
  // The first page is counted at begin, so begin followed by two NewPage calls gives 3.
  pages_ = 1;
  return true;
}

void RecordingPrintSurface::EndDocument() {
  calls_.push_back("end");
}

void RecordingPrintSurface::NewPage() {
  calls_.push_back("page");
  ++pages_;
}

void RecordingPrintSurface::SetFont(std::string_view name, int point_size, bool bold) {
  point_size_ = point_size;
  calls_.push_back("font " + std::string(name) + " " + std::to_string(point_size) +
                   (bold ? " bold" : ""));
}

// At 10 points and 600 ppi a line is 10*600*12/720 = 100 pixels; multiplying first truncates only
// once.
int RecordingPrintSurface::TextHeight(std::string_view) {
  // A line is 1.2 times the point size, as printers measure it.
  return point_size_ * ppi_ * 12 / 720;
}

void RecordingPrintSurface::TextOut(int x, int y, std::string_view text) {
  calls_.push_back("text " + std::to_string(x) + " " + std::to_string(y) + " " + std::string(text));
}

}  // namespace korvelant
