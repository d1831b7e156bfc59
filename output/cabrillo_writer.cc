/*
 * Writes the module's Cabrillo-style list file. WriteCabrilloFile first works out the list columns
 * from the whole log and the totals, then drives a CabrilloWriter through Begin, one Record per
 * list entry, and End. Header and closing lines go straight to the stream through WriteFileLine,
 * while each QSO line built by QsoLine goes through the ListLineWriter in the Cabrillo list
 * format. The writer holds the columns by reference, so they are computed before it is built.
 */
#include "output/cabrillo_writer.h"

#include <string_view>

#include "base/text.h"
#include "output/text_lists.h"

namespace korvelant {
namespace {

constexpr ListFormat kFormat = ListFormat::kCabrillo;

// A header value in double quotes.
std::string Quoted(std::string_view value) {
  return "\"" + std::string(value) + "\"";
}

std::string Trimmed(std::string_view text) {
  return std::string(TrimBlanks(text));
}

}  // namespace

CabrilloWriter::CabrilloWriter(const ExportContext& context, const ListColumns& columns,
                               const ListTotals& totals, std::ostream& out)
    : context_(context), columns_(columns), totals_(totals), out_(out), lines_(out, kFormat) {}

void CabrilloWriter::Begin() {
  const ContestClass* chosen = context_.chosen_class();
  const OwnStationData& station = context_.station;
  // Without a chosen class the category is written as an empty quoted value, "".
  WriteFileLine(out_, "CATEGORY: " + Quoted(chosen != nullptr ? chosen->Description : ""));
  WriteFileLine(out_, "CLAIMED-SCORE:" + DigitsTrimmed(totals_.rule_score, 9));
  WriteFileLine(out_, "OPERATORS: " + Quoted(Trimmed(context_.contest.Get(contest::kOwnCall))));
  WriteFileLine(out_, "NAME: " + Quoted(Trimmed(station.name)));
  WriteFileLine(out_, "ADDRESS: " + Quoted(Trimmed(station.street)));
  WriteFileLine(out_, "ADDRESS: " + Quoted(Trimmed(station.town)));
  // Only the country line is optional; the street and town lines are written even when empty.
  if (!station.country.empty()) {
    WriteFileLine(out_, "ADDRESS: " + Quoted(Trimmed(station.country)));
  }
  WriteFileLine(out_, "CREATED-BY: " + context_.definition.EditionName);
  WriteFileLine(out_, "START-OF-LOG:");
}

void CabrilloWriter::Record(const ListEntry& entry) {
  if (entry.marker) return;
  lines_.WriteListLine(QsoLine(entry.qso));
}

void CabrilloWriter::End() {
  WriteFileLine(out_, "END-OF-LOG:");
}

std::string CabrilloWriter::QsoLine(const QsoRecord& qso) const {
  const ContestDefinition& d = context_.definition;
  std::string line;
  line.reserve(96);
  auto field = [&line](const std::string& text) {
    line += text;
    line += ' ';
  };
  field(QsoFieldTexts::Date(qso));
  field(QsoFieldTexts::TimeColon(qso));
  field(QsoFieldTexts::Call(qso, columns_, kFormat));
  field(BandColumn(kFormat, qso.Get(qso::kBand)));
  field(QsoFieldTexts::Mode(qso, kFormat));
  if (d.ListenerLog) {
    field(QsoFieldTexts::Received(qso, columns_, kFormat));
    field(QsoFieldTexts::SecondCall(qso, kFormat));
    field(QsoFieldTexts::Sent(qso, columns_, kFormat));
  } else {
    field(QsoFieldTexts::Sent(qso, columns_, kFormat));
    field(QsoFieldTexts::Received(qso, columns_, kFormat));
  }
  // Only the extra columns the definition names are added, checked for columns 0 to 2. Each field
  // ends with a blank, so the points follow without adding one.
  for (int column = 0; column < 3; ++column) {
    if (HasExtraColumn(d, column)) field(QsoFieldTexts::Extra(qso, column, columns_, kFormat));
  }
  // The points carry no trailing blank; the name text, when present, gets its own separating
  // blank.
  line += QsoFieldTexts::Points(qso, columns_, kFormat);
  if (HasNameColumn(context_.contest_type())) {
    line += ' ';
    line += NameQthText(context_, qso);
  }
  return line;
}

FileStatus WriteCabrilloFile(const ExportContext& context, QsoSource& qsos,
                             const ExportOptions& options, std::ostream& out) {
  ListColumns columns;
  FileStatus status = ComputeListColumns(context, qsos, &columns);
  // A failure while reading the log for the columns returns before any line is written.
  if (!status.ok()) return status;
  const ListTotals totals = ComputeListTotals(context);
  CabrilloWriter writer(context, columns, totals, out);
  writer.Begin();
  // The callback always returns true, so the walk covers every entry. End still runs when the walk
  // fails, and the walk's status is returned.
  status = WalkListEntries(qsos, [&](const ListEntry& entry) {
    writer.Record(entry);
    return true;
  });
  writer.End();
  return status;
}

}  // namespace korvelant
