// The PDF surface: a file that readers open (header, objects where the cross-reference table says
// they are, trailer), texts in Windows-1252 with PDF's special characters escaped, one page
// object per page.
#include "output/pdf_print_surface.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "memory_log.h"
#include "output/export_writer.h"

namespace korvelant {
namespace {

std::string Draw(const std::vector<std::string>& pages) {
  std::ostringstream out;
  PdfPrintSurface surface(out);
  EXPECT_TRUE(surface.BeginDocument("Kurzwellenaktivit\xE4tstag"));
  surface.SetFont("Courier New", 9, false);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) surface.NewPage();
    surface.TextOut(330, 236, pages[i]);
  }
  surface.EndDocument();
  return out.str();
}

TEST(PdfPrintSurface, CrossReferenceTablePointsAtEveryObject) {
  const std::string pdf = Draw({"Seite 1", "Seite 2", "Seite 3"});
  ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  ASSERT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  const size_t startxref = pdf.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  const size_t xref = std::stoul(pdf.substr(startxref + 10));
  ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
  std::istringstream table(pdf.substr(xref + 5));
  int first = -1, count = 0;
  table >> first >> count;
  ASSERT_EQ(first, 0);
  // Objects: catalogue, page tree, two fonts, information, and a content stream and a page per
  // page.
  ASSERT_EQ(count, 1 + 5 + 2 * 3);
  std::string offset, generation, kind;
  table >> offset >> generation >> kind;  // the free entry 0
  EXPECT_EQ(kind, "f");
  for (int object = 1; object < count; ++object) {
    table >> offset >> generation >> kind;
    ASSERT_EQ(offset.size(), 10u);
    EXPECT_EQ(kind, "n");
    const std::string head = std::to_string(object) + " 0 obj\n";
    EXPECT_EQ(pdf.compare(std::stoul(offset), head.size(), head), 0) << object;
  }
  EXPECT_NE(pdf.find("/Type /Pages /Kids [7 0 R 9 0 R 11 0 R ] /Count 3"), std::string::npos);
  EXPECT_NE(pdf.find("trailer\n<< /Size 12 /Root 1 0 R /Info 5 0 R >>"), std::string::npos);
}

TEST(PdfPrintSurface, StreamLengthsMatchTheirContent) {
  const std::string pdf = Draw({"eins", "zwei"});
  size_t at = 0;
  int streams = 0;
  while ((at = pdf.find("/Length ", at)) != std::string::npos) {
    const size_t length = std::stoul(pdf.substr(at + 8));
    const size_t begin = pdf.find("stream\n", at) + 7;
    EXPECT_EQ(pdf.compare(begin + length, 10, "\nendstream"), 0);
    at = begin;
    ++streams;
  }
  EXPECT_EQ(streams, 2);
}

TEST(PdfPrintSurface, TextsAreWindows1252WithParenthesesAndBackslashEscaped) {
  const std::string pdf = Draw({"DL1ABC (\xC4rger) C:\\ \x01"});
  EXPECT_NE(pdf.find("(DL1ABC \\(\xC4rger\\) C:\\\\ \\001) Tj"), std::string::npos) << pdf;
  EXPECT_NE(pdf.find("/BaseFont /Courier /Encoding /WinAnsiEncoding"), std::string::npos);
  EXPECT_NE(pdf.find("/Title (Kurzwellenaktivit\xE4tstag)"), std::string::npos);
}

TEST(PdfPrintSurface, PixelsBecomePointsFromTheTopOfAnA4Page) {
  std::ostringstream out;
  PdfPrintSurface surface(out);
  ASSERT_TRUE(surface.BeginDocument("t"));
  surface.SetFont("Courier New", 10, true);
  EXPECT_EQ(surface.PixelsPerInch(), 600);
  EXPECT_EQ(surface.PageHeight(), 7015);  // 297 mm at 600 pixels per inch
  EXPECT_EQ(surface.TextHeight("XygW"), 100);
  // 600 pixels are one inch: 72 points from the left; the baseline 72 points and 0.8 of the
  // size below the top.
  surface.TextOut(600, 600, "x");
  surface.EndDocument();
  EXPECT_NE(out.str().find("BT /F2 10 Tf 72.00 761.89 Td (x) Tj ET"), std::string::npos)
      << out.str();
}

// Courier's characters are 0.6 of the size wide: 45 pixels at 9 point, 600 pixels per inch.
TEST(PdfPrintSurface, MeasuresCourierWidths) {
  std::ostringstream out;
  PdfPrintSurface surface(out);
  ASSERT_TRUE(surface.BeginDocument("t"));
  surface.SetFont("Courier New", 9, false);
  EXPECT_EQ(surface.TextWidth(""), 0);
  EXPECT_EQ(surface.TextWidth("DL1NOR"), 6 * 45);
  surface.SetFont("Courier New", 10, true);
  EXPECT_EQ(surface.TextWidth("Page :"), 6 * 50);
  surface.EndDocument();
}

std::string CommandOutput(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  pclose(pipe);
  return text;
}

// The printed QSO list's title read back from the PDF as a PDF reader lays it out: the title,
// then blanks, then the page number, whether the title is shorter than its 77 characters, fills
// them exactly or is longer (the own call is then printed whole, not cut).
TEST(PdfPrintSurface, QsoListTitleAndPageNumberStaySeparate) {
  if (CommandOutput("command -v pdftotext").empty()) {
    GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "kvpdf.XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  for (const char* call : {"DL1A", "DL1NOR", "DL1NOR/P", "DL1NORDSEE/M"}) {
    SCOPED_TRACE(call);
    ExportContext context = formats::NordseeContext();
    context.contest.Set(contest::kOwnCall, call);
    formats::MemoryQsoSource qsos(formats::NordseeLog());
    const std::filesystem::path pdf = dir / "list.pdf";
    {
      std::ofstream file(pdf, std::ios::binary);
      PdfPrintSurface surface(file);
      bool written = false;
      ASSERT_TRUE(PrintExport(ExportKind::kPaperQsoList, context, qsos, surface, &written).ok());
      ASSERT_TRUE(written);
    }
    const std::string text =
        CommandOutput("pdftotext -layout -enc Latin1 -l 1 '" + pdf.string() + "' -");
    // The reader spaces words by their positions; runs of blanks are compared as one.
    std::string first_line;
    for (char c : text.substr(0, text.find('\n'))) {
      if (c == ' ' && (first_line.empty() || first_line.back() == ' ')) continue;
      first_line += c;
    }
    EXPECT_EQ(first_line, std::string("Kurzwellenaktivit\xE4tstag des Distriktes Nordsee - "
                                      "QSO-Liste CALL: ") +
                              call + " Page : 1");
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace korvelant
