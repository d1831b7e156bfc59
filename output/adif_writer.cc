/*
 * Writes the ADIF export: a title line and "<EOH>", then one "<NAME:n>value" line per contact
 * through ListLineWriter. AdifWriter is driven by WriteAdifFile: Begin, then Record for each list
 * entry from WalkListEntries, then End. Whether reports are split into signal report and exchange
 * is decided once, at construction. A per-prefix cache of DXCC numbers is shared by all QsoLine
 * calls.
 */
#include "output/adif_writer.h"

#include "base/date_time.h"
#include "base/picture.h"
#include "base/text.h"
#include "catalogue/contest_codes.h"
#include "radio/band.h"
#include "radio/dxcc_entity.h"

namespace korvelant {
namespace {

constexpr ListFormat kFormat = ListFormat::kAdif;
constexpr std::string_view kGeneratedWith = "ADIF-Export generated with Tavrix ";

// Copies the text with TrimBlanks applied, for fields stored in fixed widths.
std::string Trimmed(std::string_view text) {
  return std::string(TrimBlanks(text));
}

// Head and Rest split a stored report after its first three characters, e.g. "59912" gives "599"
// and "12"; a report of three characters or fewer has an empty Rest.
std::string_view Head(std::string_view report) {
  return report.substr(0, 3);
}
std::string_view Rest(std::string_view report) {
  return report.size() > 3 ? report.substr(3) : std::string_view();
}

// The tag of the district exchange by the multiplier kinds.
std::string_view DistrictTag(const ContestDefinition& d) {
  // AREA is checked before LDK, so a contest with both kinds writes AREA.
  if (d.MultiplierKinds.Contains(Element(MultiplierKind::kArea))) return "AREA";
  if (d.MultiplierKinds.Contains(Element(MultiplierKind::kLdk))) return "LDK";
  return "DOK";
}

// A QSL mark: nothing for 0 and a blank, "Y" for the German yes ('J', 'j'), else the mark.
void QslField(std::string& line, std::string_view tag, char mark) {
  // A zero byte or a blank leaves the QSL tag out entirely; any other mark is written as it is,
  // except 'J' or 'j', which become "Y".
  if (mark == '\0' || mark == ' ') return;
  line += AdifField(tag, mark == 'J' || mark == 'j' ? std::string("Y") : std::string(1, mark));
}

}  // namespace

// Only type 'A' skips the question.
bool AdifAsksReportsQuestion(char contest_type) {
  return contest_type != 'A';
}

// For type 'A' the reports are split whatever the answer.
bool AdifReportsSplit(char contest_type, bool answer_yes) {
  return contest_type == 'A' || answer_yes;
}

// For example, ("CALL", "DL1ABC") gives "<CALL:6>DL1ABC". The length is the byte count, which for
// Windows-1252 text equals the character count.
std::string AdifField(std::string_view name, std::string_view value) {
  std::string field;
  field.reserve(name.size() + value.size() + 6);
  field += '<';
  field += name;
  field += ':';
  field += std::to_string(value.size());
  field += '>';
  field += value;
  return field;
}

AdifWriter::AdifWriter(const ExportContext& context, bool reports_split, std::ostream& out)
    : context_(context), reports_split_(reports_split), out_(out), lines_(out, kFormat) {}

// The title line is the fixed text followed by the edition name of the definition.
void AdifWriter::Begin() {
  WriteFileLine(out_, std::string(kGeneratedWith) + context_.definition.EditionName);
  WriteFileLine(out_, "<EOH>");
}

void AdifWriter::Record(const ListEntry& entry) {
  // Band-change markers carry no contact and produce no line.
  if (entry.marker) return;
  lines_.WriteListLine(QsoLine(entry.qso));
}

// Looks the prefix up once and keeps the trimmed number. The returned reference stays valid
// because std::map never moves its stored elements.
const std::string& AdifWriter::DxccNumber(const std::string& prefix) const {
  auto found = dxcc_numbers_.find(prefix);
  if (found == dxcc_numbers_.end()) {
    found = dxcc_numbers_.emplace(prefix, Trimmed(DxccNumberOf(prefix))).first;
  }
  return found->second;
}

std::string AdifWriter::QsoLine(const QsoRecord& qso) const {
  const ContestDefinition& d = context_.definition;
  const std::string sent = qso.ReadReport(QsoReport::kSent);
  const std::string received = qso.ReadReport(QsoReport::kReceived);
  std::string line;
  line.reserve(256);
  // A QSO without a date gets no QSO_DATE field, while TIME_ON is always written.
  if (qso.Get(qso::kQsoDate) >= 1)
    line += AdifField("QSO_DATE", DateText(qso.Get(qso::kQsoDate), "yyyymmdd"));
  line += AdifField("TIME_ON", TimeText(qso.Get(qso::kQsoTime), "hhmm"));
  line += AdifField("CALL", qso.Get(qso::kCall));
  // When split, only the first three characters go into the RST fields, and the rest of each
  // report goes into STX and SRX.
  if (reports_split_) {
    // In a listener log the sent and received roles are swapped: RST_SENT carries the received
    // report, and RST_WKD the sent one, with the second call as CALL_WKD.
    if (d.ListenerLog) {
      line += AdifField("RST_SENT", Head(received));
      line += AdifField("CALL_WKD", qso.Get(qso::kCall2));
      line += AdifField("RST_WKD", Head(sent));
    } else {
      line += AdifField("RST_SENT", Head(sent));
      line += AdifField("RST_RCVD", Head(received));
      // STX and SRX are written only when the report has more than its three signal characters.
      if (sent.size() > 3) line += AdifField("STX", Rest(sent));
      if (received.size() > 3) line += AdifField("SRX", Rest(received));
    }
  } else if (d.ListenerLog) {
    line += AdifField("RST_SENT", received);
    line += AdifField("CALL_WKD", qso.Get(qso::kCall2));
    line += AdifField("RST_WKD", sent);
  } else {
    line += AdifField("RST_SENT", sent);
    line += AdifField("RST_RCVD", received);
  }
  // Type 'A' also writes the rest of the received report as LDK, on top of any SRX written by the
  // split above.
  if (context_.contest_type() == 'A' && received.size() > 3) {
    line += AdifField("LDK", Rest(received));
  }
  line += AdifField("BAND", BandName(qso.Get(qso::kBand), true));
  const std::string mode = qso.Get(qso::kMode);
  // PR is written under the ADIF name PKT; any other mode is written untrimmed.
  line += AdifField("MODE", TrimBlanks(mode) == "PR" ? std::string("PKT") : mode);
  line += AdifField("PTS", DigitsTrimmed(qso.Get(qso::kPoints), 6));
  // The district field is written even when empty, as a zero-length field such as "<DOK:0>".
  line += AdifField(DistrictTag(d), Trimmed(qso.ReadDok()));
  line += AdifField("GRIDSQUARE", Trimmed(qso.Get(qso::kLocator)));
  const std::string prefix = Trimmed(qso.Get(qso::kMultiPrefix));
  if (!prefix.empty()) {
    // The prefix data give the number right-aligned in three places; the field carries the
    // number alone, its length counted without the blanks.
    const std::string& dxcc = DxccNumber(prefix);
    if (!dxcc.empty()) {
      line += AdifField("DXCC", dxcc);
      line += AdifField("DXCC_PFX", prefix);
    }
  }
  // FREQ appears only for a stored frequency above 0, formatted to four decimals and trimmed.
  if (qso.Get(qso::kFreqMHz) > 0) {
    line += AdifField("FREQ", Trimmed(FormatRealPicture(qso.Get(qso::kFreqMHz), "#####.####")));
  }
  const NameAndQth name_qth = SplitNameQth(qso.Get(qso::kNameQth));
  if (!name_qth.name.empty()) line += AdifField("NAME", name_qth.name);
  if (!name_qth.qth.empty()) line += AdifField("QTH", name_qth.qth);
  QslField(line, "QSL_SENT", qso.Get(qso::kQslSend));
  QslField(line, "QSL_RCVD", qso.Get(qso::kQslRcvd));
  line += "<EOR>";
  return line;
}

// End writes nothing. The returned status is the one from walking the QSO source.
FileStatus WriteAdifFile(const ExportContext& context, QsoSource& qsos,
                         const ExportOptions& options, std::ostream& out) {
  AdifWriter writer(context, AdifReportsSplit(context.contest_type(), options.adif_answer_yes),
                    out);
  writer.Begin();
  const FileStatus status = WalkListEntries(qsos, [&](const ListEntry& entry) {
    writer.Record(entry);
    return true;
  });
  writer.End();
  return status;
}

}  // namespace korvelant
