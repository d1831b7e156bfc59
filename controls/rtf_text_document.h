// Puts a rules document read by ReadRtf into a QTextDocument for the rules window.
#pragma once

#include <QTextDocument>
#include <string_view>

#include "module/rtf_reader.h"

namespace korvelant {

// Replaces the contents of `target` with `doc`: one block per paragraph with its alignment, one
// fragment per run with its weight, slant, underline and point size. Line breaks inside a
// paragraph become soft line breaks; table rows keep their tab-separated cells.
void FillTextDocument(const RtfDocument& doc, QTextDocument& target);

// Reads an RTF file into `target`. A file that cannot be read leaves the document empty and
// returns false.
bool LoadRtfFile(const QString& path, QTextDocument& target);

}  // namespace korvelant
