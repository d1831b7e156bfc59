/*
 * Writes the contest's QSO list as lines of ';'-separated values. WriteCsvFile first computes the
 * list columns from the whole log, then builds a CsvWriter that writes the header once and one
 * line per non-marker entry while WalkListEntries drives it. The writer keeps references to the
 * context, columns and stream, so all three must outlive it.
 */
#include "output/csv_writer.h"

#include "output/text_blocks.h"
#include "output/text_lists.h"

namespace korvelant {

namespace {
constexpr auto kCsv = ListFormat::kCsv;
}

CsvWriter::CsvWriter(const ExportContext& context, const ListColumns& columns, std::ostream& out)
    : context_(context), columns_(columns), out_(out) {}

void CsvWriter::Begin() {
  WriteFileLine(out_, QsoListColumnHeader(context_, columns_, ';'));
}

// Every line starts with the same five cells: date, time, call, band and mode, each followed by
// ';'.
std::string CsvWriter::QsoLine(const QsoRecord& qso) const {
  std::string line = DateOrPlaceholder(qso.Get(qso::kQsoDate), "ddmmyy", "") + ";" +
                     TimeOrPlaceholder(qso.Get(qso::kQsoTime), "hh:mm", "") + ";" +
                     QsoFieldTexts::Call(qso, columns_, kCsv) + ";" +
                     BandColumn(kCsv, qso.Get(qso::kBand)) + ";" + QsoFieldTexts::Mode(qso, kCsv) +
                     ";";
  // A listener log puts the received exchange, the second call and then the sent exchange; any
  // other log puts sent before received.
  if (context_.definition.ListenerLog) {
    line += QsoFieldTexts::Received(qso, columns_, kCsv) + ";" +
            QsoFieldTexts::SecondCall(qso, kCsv) + ";" + QsoFieldTexts::Sent(qso, columns_, kCsv) +
            ";";
  } else {
    line += QsoFieldTexts::Sent(qso, columns_, kCsv) + ";" +
            QsoFieldTexts::Received(qso, columns_, kCsv) + ";";
  }
  // Only the extra columns the definition has get a cell, so the number of cells varies with the
  // contest, by up to three.
  for (int k = 0; k < 3; ++k) {
    if (HasExtraColumn(context_.definition, k)) {
      line += QsoFieldTexts::Extra(qso, k, columns_, kCsv) + ";";
    }
  }
  // Points end the line with no trailing separator; a name cell, when the contest type has one,
  // follows after a ';'.
  line += QsoFieldTexts::Points(qso, columns_, kCsv);
  if (HasNameColumn(context_.contest_type())) line += ";" + NameQthText(context_, qso);
  return line;
}

void CsvWriter::Record(const ListEntry& entry) {
  if (entry.marker) return;
  WriteFileLine(out_, QsoLine(entry.qso));
}

FileStatus WriteCsvFile(const ExportContext& context, QsoSource& qsos, const ExportOptions&,
                        std::ostream& out) {
  ListColumns columns;
  if (FileStatus s = ComputeListColumns(context, qsos, &columns); !s.ok()) return s;
  CsvWriter writer(context, columns, out);
  writer.Begin();
  FileStatus s = WalkListEntries(qsos, [&](const ListEntry& entry) {
    writer.Record(entry);
    return true;
  });
  if (s.ok()) writer.End();
  return s;
}

}  // namespace korvelant
