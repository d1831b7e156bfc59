/*
 * Checks that RTF read by ReadRtf fills a QTextDocument with one block per paragraph, carrying
 * alignment and bold, and that loading a missing file fails and leaves the document empty.
 */
#include "controls/rtf_text_document.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <string>

#include "module/rtf_reader.h"

namespace korvelant {
namespace {

constexpr const char* kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Riched20 10.0;}"
    "{\\info{\\title Regeln}{\\author DL0XX}}\\viewkind4\\uc1\\pard\\f0\\fs20 ";

// Wraps a body in the shared header and closes the outer group that the header opens.
std::string Doc(const std::string& body) {
  return std::string(kHeader) + body + "}";
}

TEST(RtfTextDocument, FillsBlocksWithFormats) {
  QTextDocument doc;
  FillTextDocument(ReadRtf(Doc("\\qc {\\b Regeln}\\par\\pard Text\\par")), doc);
  ASSERT_EQ(doc.blockCount(), 2);
  QTextBlock first = doc.firstBlock();
  EXPECT_EQ(first.text().toStdString(), "Regeln");
  EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(first.next().text().toStdString(), "Text");
}

// A failed load still clears the text the document held before.
TEST(RtfTextDocument, MissingFileLeavesDocumentEmpty) {
  QTextDocument doc;
  doc.setPlainText("old");
  EXPECT_FALSE(LoadRtfFile("/nonexistent/MVPR.RTF", doc));
  EXPECT_TRUE(doc.isEmpty());
}

}  // namespace
}  // namespace korvelant
