/*
 * Writes the STF export. WriteStfFile computes the list columns, walks the contacts by QSO number
 * for the claimed count, reads the station file of types 'b' and 'j', and computes the totals. It
 * then drives StfWriter through Begin, one Record per list entry, and End. Begin writes the header
 * lines straight to the stream, while contact lines pass through a ListLineWriter for the same
 * stream and so gain its indent. ReportField splits each report into a three-character signal part
 * and a rest that the contest type reshapes.
 */
#include "output/stf_writer.h"

#include <filesystem>
#include <fstream>

#include "base/date_time.h"
#include "base/picture.h"
#include "base/text.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

constexpr ListFormat kFormat = ListFormat::kStf;

// Each header keyword is padded or cut to this width, and its value follows with no separator.
constexpr int kKeywordWidth = 13;
constexpr int kReportRestWidth = 17;
// 13 characters of keyword plus 6 of DOK, so a longer DOK is cut.
constexpr size_t kSpecificLineMax = 19;

constexpr std::string_view kGeneratedWith = "#STF-Export generated with Tavrix ";
// As wide as a yyyymmdd date, so the columns after a missing date stay aligned.
constexpr std::string_view kNoDate = "    -   ";
constexpr std::string_view kNoMode = " - ";
constexpr std::string_view kNoCall = "-";
// Three characters, as wide as a report's signal part after PadCut(head, 3).
constexpr std::string_view kNoSignal = " - ";
constexpr std::string_view kNoRest = " -               ";

constexpr std::string_view kColumnsCommon =
    "QsoOrder     Date Time Band Mode Call SRst Sent RRst Rcvd";
constexpr std::string_view kColumnsType1 =
    "QsoOrder     Date Time Band Mode Call SRst Sent Sent1 RRst Rcvd Rcvd1";
constexpr std::string_view kColumnsTypeJG =
    "QsoOrder     Date Time Band Mode Call SRst Sent Sent2 RRst Rcvd Rcvd2";

constexpr std::string_view kOqrpKit =
    "Im OQRPC habe ich auf dem 80/40/20m-Band mit einem von mir selbstgebauten Bausatz "
    "teilgenommen.";
constexpr std::string_view kOqrpUnique =
    "Im OQRPC habe ich auf dem 80/40/20m-Band mit einem individuellen Unikat teilgenommen.";

// Keyword("MyCall", "DL1ABC") gives "MyCall", seven blanks, then "DL1ABC".
std::string Keyword(std::string_view keyword, std::string_view value) {
  return PadCut(keyword, kKeywordWidth) + std::string(value);
}

std::string Trimmed(std::string_view text) {
  return std::string(TrimBlanks(text));
}

bool IsEmpty(std::string_view text) {
  return TrimBlanks(text).empty();
}

// Only the first slash becomes a blank: "001/A/B" gives "001 A/B".
void ReplaceFirstSlash(std::string& text) {
  const size_t slash = text.find('/');
  if (slash != std::string::npos) text[slash] = ' ';
}

// The rest of a report (characters 4..20) as contest types 'J' and 'G' write it: every part
// present, a missing one as "-".
std::string RestForJG(std::string rest) {
  // A rest that begins with a slash has no first part: "/ABC" gives "-   ABC".
  if (!rest.empty() && rest[0] == '/') return "-   " + rest.substr(1);
  if (rest.find('/') == std::string::npos) {
    // "" or "-" gives "-   -"; "001" gives "001 -".
    return rest.empty() || rest == "-" ? std::string("-   -") : rest + " -";
  }
  // Both parts are present: "001/ABC" gives "001 ABC".
  ReplaceFirstSlash(rest);
  return rest;
}

}  // namespace

std::string StfStationFilePath(const std::string& data_directory, char contest_type,
                               int32_t contest_number) {
  std::string name;
  if (contest_type == 'b') {
    name = "OQRP";
  } else if (contest_type == 'j') {
    name = "mssprint";
  } else {
    // Every other contest type has no station file, and WriteStfFile skips reading one.
    return "";
  }
  // An empty data_directory leaves only the name, a path relative to the working directory.
  name += FormatPicture(contest_number, DigitPicture(6)) + ".STN";
  return (std::filesystem::path(data_directory) / name).string();
}

std::vector<std::string> ReadStationFileLines(const std::string& path) {
  std::vector<std::string> lines;
  // The file is opened in binary mode, so a CR before each LF stays in the line; the next steps
  // strip it, and LF and CR LF files give the same lines.
  std::ifstream in(path, std::ios::binary);
  if (!in) return lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

StfWriter::StfWriter(const ExportContext& context, const ListColumns& columns,
                     const ListTotals& totals, const StfHeaderData& header, std::ostream& out)
    : context_(context),
      columns_(columns),
      totals_(totals),
      header_(header),
      out_(out),
      lines_(out, kFormat) {}

// The columns match QsoLine. Type 'O' adds the name that QsoLine appends. Types '1', 'J' and 'G'
// name a second sent and received part, the rest of the report after ReportField has split it at
// its slash.
std::string StfWriter::ColumnHeader() const {
  switch (context_.contest_type()) {
    case 'O':
      return std::string(kColumnsCommon) + " Name";
    case '1':
      return std::string(kColumnsType1);
    case 'J':
    case 'G':
      return std::string(kColumnsTypeJG);
    default:
      return std::string(kColumnsCommon);
  }
}

void StfWriter::Begin() {
  const ContestRecord& contest = context_.contest;
  const ContestDefinition& d = context_.definition;
  const OwnStationData& station = context_.station;
  const char type = context_.contest_type();
  const ContestClass* chosen = context_.chosen_class();
  const std::string& town = station.town;
  // The town is split at its first blank: "12345 Town" gives the postcode "12345" and the place
  // "Town". Without a blank the place is empty and the postcode is the whole text.
  const size_t blank = town.find(' ');
  const std::string place = blank == std::string::npos ? "" : town.substr(blank + 1);
  const std::string postcode = town.substr(0, blank);
  auto line = [this](std::string_view text) { WriteFileLine(out_, text); };

  line("STF1");
  line("#Data written \"" + DateText(context_.today, "dd.mm.yyyy") + "  " +
       TimeText(context_.now_time, "hh:mm") + "\"");
  line(std::string(kGeneratedWith) + d.EditionName);
  line("Header");
  line(Keyword("Contest", Trimmed(contest.Get(contest::kContestTitle))));
  line(Keyword("MyCall", Trimmed(contest.Get(contest::kOwnCall))));
  line(Keyword("Operator", Trimmed(contest.Get(contest::kOwnCall))));
  line(Keyword("Category", chosen != nullptr ? chosen->Description : ""));
  line(Keyword("MailAddress", Trimmed(station.name)));
  line(Keyword("MailAddress", Trimmed(station.street)));
  // Place is written before postcode.
  line(Keyword("MailAddress", Trimmed(place)));
  line(Keyword("MailAddress", Trimmed(postcode)));
  // An empty or blank country is written as "Germany".
  line(Keyword("MailAddress", IsEmpty(station.country) ? "Germany" : Trimmed(station.country)));
  line("EMail");
  // The number of the last contact, not a count of list lines.
  line(Keyword("ClaimedQSO", DigitsTrimmed(header_.claimed_qsos, 7)));
  line(Keyword("ClaimedPts", DigitsTrimmed(totals_.points, 7)));
  if (!d.MultiplierKinds.Empty()) {
    // Kind total 1 is what extra column 1 counts. Where no extra column is captioned (the
    // Nordsee contests count their DOKs without one), that count is 0 while the score still
    // multiplies: the claim is then the multiplier total, the factor of ClaimedScore.
    const int64_t claimed = HasExtraColumn(d, 0) ? totals_.kind_totals[0] : totals_.multipliers;
    line(Keyword("ClaimedMult", DigitsTrimmed(claimed, 7)));
    // The second and third multiplier kinds get a line only when their total is above 0.
    if (totals_.kind_totals[1] > 0) {
      line(Keyword("ClaimedMult2", DigitsTrimmed(totals_.kind_totals[1], 7)));
    }
    if (totals_.kind_totals[2] > 0) {
      line(Keyword("ClaimedMult3", DigitsTrimmed(totals_.kind_totals[2], 7)));
    }
  }
  if (type != '5' && type != 'P') {
    // With 120 points and 15 multipliers the score is 1800; a contest without multiplier kinds
    // claims its points alone. Types '5' and 'P' get no ClaimedScore line.
    const int64_t score =
        d.MultiplierKinds.Empty() ? totals_.points : totals_.points * totals_.multipliers;
    line(Keyword("ClaimedScore", DigitsTrimmed(score, 9)));
  }
  line("Club");
  // The DOK goes in untrimmed, and the cut below keeps at most its first six characters.
  std::string specific = Keyword("Specific", contest.Get(contest::kOwnDok));
  if (specific.size() > kSpecificLineMax) specific.resize(kSpecificLineMax);
  line(specific);
  if (type == 'b' || type == 'j') {
    // With no station lines, an empty line takes the Equipment line's place.
    if (header_.station_lines.empty()) {
      line("");
    } else {
      std::string equipment = Keyword("Equipment", "");
      if (type == 'b') {
        const int32_t station_class = contest.Get(contest::kExtraNumber);
        // Station class 3 takes the unique-build sentence and 2 the kit sentence; any other class
        // adds no text.
        equipment += station_class == 3   ? kOqrpUnique
                     : station_class == 2 ? kOqrpKit
                                          : std::string_view();
        // One blank after the sentence and one before each station line, so there are two blanks
        // between the sentence and the first line, and also after the keyword when no sentence is
        // added.
        equipment += ' ';
        for (const std::string& text : header_.station_lines) equipment += " " + text;
      } else {
        // Type 'j' joins the lines with single blanks directly after the padded keyword.
        for (size_t i = 0; i < header_.station_lines.size(); ++i) {
          if (i > 0) equipment += ' ';
          equipment += header_.station_lines[i];
        }
      }
      line(equipment);
    }
  }
  line("Power");
  line("Soapbox");
  line("Soapbox");
  line(ColumnHeader());
  line("EndHeader");
  // An empty line separates EndHeader from QsoList.
  line("");
  line("QsoList");
}

void StfWriter::Record(const ListEntry& entry) {
  // A band-change marker gives no contact line.
  if (entry.marker) return;
  lines_.WriteListLine(QsoLine(entry.qso));
}

void StfWriter::End() {
  // Written directly, so unlike the contact lines it gets no five-blank indent.
  WriteFileLine(out_, "EndQSOList");
}

std::string StfWriter::ReportField(std::string_view report) const {
  // The first three characters are the signal part and the rest starts at the fourth. For type
  // '1', "599001/B" gives "599" and "001/B", and the field is "599 001 B" padded to 3 + 1 + 17
  // characters. A report shorter than four characters has an empty rest.
  const std::string_view head = report.substr(0, std::min<size_t>(3, report.size()));
  std::string rest = report.size() > 3 ? std::string(report.substr(3)) : std::string();
  const char type = context_.contest_type();
  if (type == '1') {
    ReplaceFirstSlash(rest);
  } else if (type == 'J' || type == 'G') {
    rest = RestForJG(rest);
  }
  std::string field = IsEmpty(head) ? std::string(kNoSignal) : PadCut(head, 3);
  field += ' ';
  // kNoRest takes the place of an empty or blank rest.
  field += IsEmpty(rest) ? std::string(kNoRest) : PadCut(rest, kReportRestWidth);
  return field;
}

std::string StfWriter::QsoLine(const QsoRecord& qso) const {
  const std::string sent = ReportField(qso.ReadReport(QsoReport::kSent));
  const std::string received = ReportField(qso.ReadReport(QsoReport::kReceived));
  const std::string call = QsoFieldTexts::Call(qso, columns_, kFormat);
  const char band = qso.Get(qso::kBand);
  std::string line;
  line.reserve(96);
  // A day number below 1 gives kNoDate.
  line += DateOrPlaceholder(qso.Get(qso::kQsoDate), "yyyymmdd", kNoDate);
  line += ' ';
  line += QsoFieldTexts::TimeCompact(qso);
  line += ' ';
  // Band code 'p' is written as the fixed text "5   " instead of through BandColumn.
  line += band == 'p' ? std::string("5   ") : BandColumn(kFormat, band);
  line += ' ';
  line += IsEmpty(qso.Get(qso::kMode)) ? std::string(kNoMode) : QsoFieldTexts::Mode(qso, kFormat);
  line += ' ';
  line += IsEmpty(call) ? std::string(kNoCall) : call;
  line += ' ';
  // A listener log puts the received report first, then the second call, then the sent report;
  // otherwise sent then received.
  if (context_.definition.ListenerLog) {
    line += received;
    line += ' ';
    line += QsoFieldTexts::SecondCall(qso, kFormat);
    line += ' ';
    line += sent;
  } else {
    line += sent;
    line += ' ';
    line += received;
  }
  // Type 'O' appends the trimmed name part, except when the trimmed name/QTH field is only ";".
  if (context_.contest_type() == 'O' && TrimBlanks(qso.Get(qso::kNameQth)) != ";") {
    line += ' ';
    line += TrimBlanks(SplitNameQth(qso.Get(qso::kNameQth)).name);
  }
  return line;
}

FileStatus WriteStfFile(const ExportContext& context, QsoSource& qsos, const ExportOptions& options,
                        std::ostream& out) {
  ListColumns columns;
  FileStatus status = ComputeListColumns(context, qsos, &columns);
  // A failure here returns before anything has been written.
  if (!status.ok()) return status;
  StfHeaderData header;
  // The last contact by QSO number: markers carry no QSO number of their own.
  status = qsos.Walk(kQsoKeyQsoNumber, [&](const QsoRecord& qso) {
    // The callback returns true for every record, and the last non-marker contact's number wins;
    // an empty log leaves 0.
    if (!qso.IsQsyMarker()) header.claimed_qsos = qso.Get(qso::kQsoNo);
    return true;
  });
  if (!status.ok()) return status;
  const std::string station_file = StfStationFilePath(
      context.data_directory, context.contest_type(), context.contest.Get(contest::kContestNumber));
  // An empty path (types other than 'b' and 'j') reads nothing, and station_lines stays empty.
  if (!station_file.empty()) header.station_lines = ReadStationFileLines(station_file);
  const ListTotals totals = ComputeListTotals(context);
  StfWriter writer(context, columns, totals, header, out);
  writer.Begin();
  status = WalkListEntries(qsos, [&](const ListEntry& entry) {
    writer.Record(entry);
    return true;
  });
  // EndQSOList is written even when the walk fails; the walk's status is what is returned.
  writer.End();
  return status;
}

}  // namespace korvelant
