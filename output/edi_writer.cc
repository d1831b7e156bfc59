/*
 * Writes the EDI file in two passes over the QSOs. WriteEdiFile first feeds every record, in date
 * and time order, to EdiStatistics, which counts QSOs, distinct locator squares and prefixes and
 * keeps the highest-scoring QSO. The finished statistics, the participant values and the list
 * totals then go by reference into EdiWriter: Begin writes the whole header from them, and Record
 * writes one EdiQsoLine per non-marker entry. The statistics must be complete before Begin,
 * because the QSO count is printed in CQSOs and in the QSO section name.
 */
#include "output/edi_writer.h"

#include <string_view>

#include "base/date_time.h"
#include "base/text.h"
#include "output/text_blocks.h"
#include "radio/mode.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// The section names and the fixed header lines of the format.
constexpr std::string_view kExportedUsing = "This data was exported using TAVRIX ";
constexpr std::string_view kSectionHeader = "[REG1TEST;1]";
constexpr std::string_view kSectionRemarks = "[Remarks]";
// Maker comment lines before the first section; readers skip them.
constexpr std::string_view kMakerRights = "; (C) ";
constexpr std::string_view kMakerRightsHolder = " the Korvelant developers";
constexpr std::string_view kMakerSupport = "; Support: the Korvelant project's issue tracker";
constexpr std::string_view kMakerHome = "; Home page: the Korvelant project's repository";

// The line lengths the format's readers accept for these two values.
constexpr size_t kRCallLineMax = 18;
constexpr size_t kStxEqLineMax = 36;

void Line(std::ostream& out, std::string_view text) {
  WriteFileLine(out, text);
}

// Keeps at most n characters; shorter text passes unchanged.
std::string Cut(std::string text, size_t n) {
  if (text.size() > n) text.resize(n);
  return text;
}

// A start past the end gives an empty field instead of throwing, and substr clips the count at the
// end: Part("59", 3, 3) is empty, Part("599001", 3, 3) is "001".
std::string_view Part(std::string_view text, size_t from, size_t count) {
  return from < text.size() ? text.substr(from, count) : std::string_view();
}

// The character after the first "/" of a received report text. A second "/" right after the
// first means the part is empty, so the field is empty too.
std::string ReceivedExchange(std::string_view received) {
  const size_t slash = received.find('/');
  // E.g. "59001/A" gives "A"; "59001/" and "59001//x" give an empty field.
  if (slash == std::string_view::npos || slash + 1 >= received.size()) return "";
  const char c = received[slash + 1];
  return c == '/' ? std::string() : std::string(1, c);
}

std::string TDate(const ContestRecord& contest) {
  // Either date below 1 counts as unset, and both are then written as 0.
  if (contest.Get(contest::kStartDate) < 1 || contest.Get(contest::kEndDate) < 1) return "0;0";
  return DateText(contest.Get(contest::kStartDate), "yyyymmdd") + ";" +
         DateText(contest.Get(contest::kEndDate), "yyyymmdd");
}

// An empty text writes no line, and a final line break writes no empty last line, while inner
// empty lines are kept: "a\n\nb\n" gives a, an empty line, b.
void WriteRemarks(std::ostream& out, std::string_view remarks) {
  // The lines as a multi-line edit holds them: a last line break starts no further line.
  size_t start = 0;
  while (start < remarks.size()) {
    size_t end = remarks.find('\n', start);
    if (end == std::string_view::npos) end = remarks.size();
    std::string_view line = remarks.substr(start, end - start);
    // A CR before the LF is dropped, so text with CR LF breaks does not leave a stray CR at the
    // end of the written line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Line(out, line);
    start = end + 1;
  }
}

}  // namespace

void EdiStatistics::Add(const QsoRecord& qso) {
  // Markers are skipped here just as in Record, so QsoCount equals the number of QSO lines
  // written.
  if (qso.IsQsyMarker()) return;
  ++qso_count_;
  // substr(0, 4) keeps a shorter locator whole, so each short or empty locator counts as a square
  // of its own.
  squares_.insert(qso.Get(qso::kLocator).substr(0, 4));
  prefixes_.insert(qso.Get(qso::kMultiPrefix));
  const int points = qso.Get(qso::kPoints);
  // Strictly greater keeps the first QSO on a tie; because the start value is -1, the first QSO
  // with 0 or more points sets the ODX text, and a log whose QSOs all score below 0 leaves it
  // empty.
  if (points > odx_points_) {
    odx_points_ = points;
    odx_text_ = qso.Get(qso::kCall) + ";" + qso.Get(qso::kLocator) + ";" + DigitsTrimmed(points, 6);
  }
}

EdiWriter::EdiWriter(const ExportContext& context, const EdiParticipant& participant,
                     const EdiStatistics& statistics, const ListTotals& totals, std::ostream& out)
    : context_(context),
      participant_(participant),
      statistics_(statistics),
      totals_(totals),
      out_(out) {}

void EdiWriter::Begin() {
  std::ostream& out = out_;
  const EdiParticipant& p = participant_;
  const ContestRecord& contest = context_.contest;
  const ContestDefinition& definition = context_.definition;
  const std::string& edition = definition.EditionName;
  // Both values are formatted once because each is written twice: the points in CQSOP and CToSc,
  // the QSO count in CQSOs and in the QSO section name.
  const std::string points = DigitsTrimmed(totals_.points, 6);
  const std::string qsos = DigitsTrimmed(statistics_.QsoCount(), 6);

  Line(out, "[" + edition + "]");
  Line(out, std::string(kExportedUsing) + edition);
  Line(out, "Call:" + contest.Get(contest::kOwnCall));
  Line(out, "Logs generated on " + DateText(context_.today, "dd.mm.yyyy") + " " +
                TimeText(context_.now_time, "hh:mm:ss"));
  Line(out, std::string(kMakerRights) + DateText(context_.today, "yyyy") +
                std::string(kMakerRightsHolder));
  Line(out, kMakerSupport);
  Line(out, kMakerHome);
  Line(out, kSectionHeader);
  Line(out, "TName=" + definition.ContestName);
  Line(out, "TDate=" + TDate(contest));
  Line(out, "PCall=" + p.pcall);
  Line(out, "PWWLo=" + p.ploc);
  Line(out, "PExch=");
  Line(out, "PAdr1=" + p.padr1);
  Line(out, "PAdr2=" + p.padr2);
  Line(out, "PSect=" + p.psect);
  Line(out, "PBand=" + p.pband);
  Line(out, "PClub=" + p.pclub1 + ";" + p.pclub2);
  Line(out, "RName=" + p.rname);
  Line(out, Cut("RCall=" + contest.Get(contest::kOwnCall), kRCallLineMax));
  Line(out, "RAdr1=" + p.radr1);
  Line(out, "RAdr2=" + p.radr2);
  Line(out, "RPoCo=" + p.rpoco);
  Line(out, "RCity=" + p.rcity);
  Line(out, "RCoun=" + p.rcoun);
  Line(out, "RPhon=");
  Line(out, "RHBBS=" + p.remail);
  Line(out, "MOpe1=" + p.mope1);
  Line(out, "MOpe2=" + p.mope2);
  Line(out, Cut("STXEq=" + contest.Get(contest::kTxEquipment), kStxEqLineMax));
  Line(out, "SPowe=" + p.rpower);
  Line(out, "SRXEq=" + p.rtrx);
  Line(out, "SAnte=" + p.rant);
  // Antenna height, bonus and exchange counts are written as fixed values and are not taken from
  // the log.
  Line(out, "SAntH=0;0");
  Line(out, "CQSOs=" + qsos + ";1");
  Line(out, "CQSOP=" + points);
  Line(out, "CWWLs=" + DigitsTrimmed(statistics_.LocatorSquares(), 4) + ";0;1");
  Line(out, "CWWLB=0");
  Line(out, "CExcs=0;0;1");
  Line(out, "CExcB=");
  Line(out, "CDXCs=" + DigitsTrimmed(statistics_.Prefixes(), 4) + ";0;1");
  Line(out, "CDXCB=0");
  Line(out, "CToSc=" + points);
  Line(out, "CODXC=" + statistics_.OdxText());
  Line(out, kSectionRemarks);
  WriteRemarks(out, p.rremarks);
  Line(out, "[QSORecords;" + qsos + "]");
}

void EdiWriter::Record(const ListEntry& entry) {
  if (entry.marker) return;
  Line(out_, EdiQsoLine(entry.qso));
}

std::string EdiQsoLine(const QsoRecord& qso) {
  // The report texts are split by position: characters 1 to 3 are the report and 4 to 6 the
  // number, so "599012" gives 599 and 012.
  const std::string sent = qso.ReadReport(QsoReport::kSent);
  const std::string received = qso.ReadReport(QsoReport::kReceived);
  std::string line;
  line.reserve(64);
  line += DateText(qso.Get(qso::kQsoDate), "yymmdd");
  line += ';';
  line += TimeText(qso.Get(qso::kQsoTime), "hhmm");
  line += ';';
  line += TrimBlanks(qso.Get(qso::kCall));
  line += ';';
  line += EdiModeDigit(qso.Get(qso::kMode));
  line += ';';
  line += Part(sent, 0, 3);
  line += ';';
  line += Part(sent, 3, 3);
  line += ';';
  line += Part(received, 0, 3);
  line += ';';
  line += Part(received, 3, 3);
  line += ';';
  line += ReceivedExchange(received);
  line += ';';
  line += PadCut(qso.Get(qso::kLocator), 6);
  line += ';';
  line += DigitsTrimmed(qso.Get(qso::kPoints), 6);
  line += ";;;;";
  return line;
}

FileStatus WriteEdiFile(const ExportContext& context, QsoSource& qsos, const ExportOptions& options,
                        std::ostream& out) {
  EdiStatistics statistics;
  // The statistics walk has to succeed before anything is written, so a read failure here leaves
  // the stream untouched.
  FileStatus status = qsos.Walk(kQsoKeyDateTime, [&](const QsoRecord& qso) {
    statistics.Add(qso);
    return true;
  });
  if (!status.ok()) return status;
  // The participant values are copied into a local object, so the reference the writer keeps stays
  // valid for the whole write.
  const EdiParticipant participant =
      options.edi_participant != nullptr
          ? *options.edi_participant
          : OpenEdiParticipant(context.contest, context.definition, context.station);
  const ListTotals totals = ComputeListTotals(context);
  EdiWriter writer(context, participant, statistics, totals, out);
  writer.Begin();
  status = WalkListEntries(qsos, [&](const ListEntry& entry) {
    writer.Record(entry);
    return true;
  });
  // End runs even after a failed second walk, and that walk's status is returned; by then the
  // header has already been written.
  writer.End();
  return status;
}

}  // namespace korvelant
