// The lists of the paper log and the electronic text log: QSO list, band list, multiplier check
// list and cover sheet, each written through a ListLineWriter to a text file (five leading blanks
// per line, CR LF) or to paper (Courier New, page breaks with the page header repeated).
//
// The QSO list is a begin / record / end writer; the others walk the log themselves. All of them
// only read the context and the log.
#pragma once

#include <string>
#include <vector>

#include "output/list_context.h"
#include "output/text_blocks.h"

namespace korvelant {

// The QSO list (list format 0 on paper, 1 in a text file): title, column header, one line per
// contact in entry order, then the score lines.
class QsoListWriter {
 public:
  QsoListWriter(const ExportContext& context, const ListColumns& columns, const ListTotals& totals,
                ListLineWriter& out);
  // Title, blank line and column header (on paper also the page header for later pages).
  void Begin();
  // One entry of the list walk: a contact gives a line, a band-change marker none.
  void Record(const ListEntry& entry);
  // The score lines.
  void End();

  // The title, the column header and the line of a contact, as written. The title of a file is
  // cut or filled to 77 characters; on paper it is never cut (the own call is printed whole) and
  // "Page :" with the page number follows it on the same line (see WriteHeadingWithPage).
  std::string Title() const;
  std::string ColumnHeader() const;
  std::string QsoLine(const QsoRecord& qso, int line_number) const;
  // The score lines without alignment (blank lines as " ").
  std::vector<std::string> ScoreLines() const;

 private:
  const ExportContext& context_;
  const ListColumns& columns_;
  const ListTotals& totals_;
  ListLineWriter& out_;
  size_t longest_line_ = 0;
};

// The column header of the text QSO list, with `separator` between the cells (a blank; ";" for
// CSV).
std::string QsoListColumnHeader(const ExportContext& context, const ListColumns& columns,
                                char separator);

// The text after the points of a contact for contest types 'I' and 'l' (name, and "/" with the
// QTH when both are present) or 'O' (the name); empty for other types. Without the separator.
std::string NameQthText(const ExportContext& context, const QsoRecord& qso);
bool HasNameColumn(char contest_type);

// Whole lists. Each computes what it needs (columns, totals) and walks the log; the status is the
// storage error of a failed read, else ok.
FileStatus WriteQsoList(const ExportContext& context, QsoSource& qsos, ListLineWriter& out);
FileStatus WriteBandList(const ExportContext& context, QsoSource& qsos, ListLineWriter& out);
FileStatus WriteMultiCheckList(const ExportContext& context, QsoSource& qsos, ListLineWriter& out);
FileStatus WriteCoverSheet(const ExportContext& context, QsoSource& qsos, ListLineWriter& out);

}  // namespace korvelant
