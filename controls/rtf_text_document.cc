/*
 * Turns a parsed RTF document into Qt rich text. FillTextDocument walks the paragraphs and runs
 * with a single QTextCursor, giving each paragraph a block format and each run a character format.
 * LoadRtfFile reads the file's bytes, parses them with ReadRtf and hands the result on.
 */
#include "controls/rtf_text_document.h"

#include <QFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

namespace korvelant {

namespace {

Qt::Alignment ToQt(RtfAlignment a) {
  switch (a) {
    case RtfAlignment::kCenter:
      return Qt::AlignHCenter;
    case RtfAlignment::kRight:
      return Qt::AlignRight;
    case RtfAlignment::kJustify:
      return Qt::AlignJustify;
    case RtfAlignment::kLeft:
      break;
  }
  // kLeft, and any value the switch does not list, falls back to left alignment.
  return Qt::AlignLeft;
}

}  // namespace

void FillTextDocument(const RtfDocument& doc, QTextDocument& target) {
  target.clear();
  QTextCursor cursor(&target);
  bool first = true;
  for (const auto& p : doc.paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(ToQt(p.alignment));
    // A cleared document already holds one empty block; the first paragraph takes it over instead
    // of leaving an empty line on top.
    if (first) {
      cursor.setBlockFormat(block);
      first = false;
    } else {
      cursor.insertBlock(block);
    }
    for (const auto& r : p.runs) {
      QTextCharFormat f;
      f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
      f.setFontItalic(r.italic);
      f.setFontUnderline(r.underline);
      // RTF sizes are in half points: 24 becomes 12.0 pt.
      f.setFontPointSize(r.half_points / 2.0);
      QString text = QString::fromUtf8(r.text.data(), static_cast<qsizetype>(r.text.size()));
      // A LineSeparator breaks the line inside the block, so the paragraph keeps one block and one
      // alignment.
      text.replace(QChar('\n'), QChar(QChar::LineSeparator));
      cursor.insertText(text, f);
    }
  }
}

bool LoadRtfFile(const QString& path, QTextDocument& target) {
  target.clear();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray bytes = f.readAll();
  FillTextDocument(ReadRtf(std::string_view(bytes.constData(), bytes.size())), target);
  return true;
}

}  // namespace korvelant
