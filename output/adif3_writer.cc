/*
 * Turns a contest log into ADIF 3 text. Begin writes the header from the contest definition and
 * the export time, and Record writes one line per contact through QsoRecordText. That method
 * collects values in a Fields accumulator, which converts Windows-1252 log text to UTF-8 and
 * leaves out empty values. Standard fields come first, then the module's application fields. DXCC
 * numbers come through a per-prefix cache that lives as long as the writer. WriteAdif3File runs
 * Begin, a walk over the log in date and time order, and End, and returns the walk's status.
 */
#include "output/adif3_writer.h"

#include <algorithm>

#include "base/code_page.h"
#include "base/date_time.h"
#include "base/picture.h"
#include "base/text.h"
#include "catalogue/contest_codes.h"
#include "logging/report_text.h"
#include "output/adif_writer.h"
#include "output/cabrillo3_writer.h"
#include "output/text_blocks.h"
#include "radio/band.h"
#include "radio/dxcc_entity.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// Fields::App puts this in front of each application field name, so "POINTS" is written as
// "APP_KORVELANT_POINTS".
constexpr std::string_view kAppPrefix = "APP_KORVELANT_";

std::string Utf8(std::string_view text) {
  return Windows1252ToUtf8(text);
}
std::string Trimmed(std::string_view text) {
  return std::string(TrimBlanks(text));
}

// Empty text counts as not numeric, so an empty serial or DXCC number gives no field.
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value without leading zeros ("007" -> "7", "000" -> "0").
std::string WithoutLeadingZeros(std::string_view digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
}

// The ADIF value of a QSL mark in `allowed` ('J' and 'j' are the German yes), or empty.
std::string QslValue(char mark, std::string_view allowed) {
  // Example: 'j' becomes 'Y' and 'n' becomes 'N'. A mark that is not in `allowed` gives an empty
  // result, and the caller then writes the raw mark as an application field.
  char c = mark;
  if (c == 'J' || c == 'j' || c == 'y') c = 'Y';
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return allowed.find(c) != std::string_view::npos ? std::string(1, c) : std::string();
}

enum class District { kDok, kLdk, kArea };

// Multiplier kinds decide first, with Area before LDK. After that the first Area or LDK kind among
// the received exchange kinds decides. An LDK multiplier therefore wins over an Area exchange, and
// a contest with neither is treated as DOK.
District DistrictOf(const ContestDefinition& d) {
  if (d.MultiplierKinds.Contains(Element(MultiplierKind::kArea))) return District::kArea;
  if (d.MultiplierKinds.Contains(Element(MultiplierKind::kLdk))) return District::kLdk;
  for (const int32_t kind : d.ReceivedExchangeKinds) {
    if (ToExchangeKind(kind) == ExchangeKind::kArea) return District::kArea;
    if (ToExchangeKind(kind) == ExchangeKind::kLdk) return District::kLdk;
  }
  return District::kDok;
}

// The record text under construction: fields with UTF-8 values, empty values left out.
class Fields {
 public:
  // Emptiness is tested before conversion, so callers trim values first to keep blank fields out
  // of the record.
  void Add(std::string_view name, std::string_view windows1252_value) {
    if (windows1252_value.empty()) return;
    text_ += Adif3Field(name, Utf8(windows1252_value));
  }
  void App(std::string_view name, std::string_view windows1252_value) {
    Add(std::string(kAppPrefix) + std::string(name), windows1252_value);
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The serial number of an exchange whose first part is a serial number, else empty.
std::string SerialOf(std::string_view report, int32_t stored_kind) {
  // Only the stored kind of the exchange's first element decides whether a serial is read. A part
  // "007" gives "7", and "12A" gives nothing, so no STX or SRX field is written.
  if (!IsSerialNumber(ToExchangeKind(stored_kind))) return "";
  const std::string part = Trimmed(SplitReport(report).part2);
  return AllDigits(part) ? WithoutLeadingZeros(part) : std::string();
}

}  // namespace

std::string Adif3Field(std::string_view name, std::string_view utf8_value) {
  // The module's field form counts bytes too; in UTF-8 a byte is no longer a character.
  return AdifField(name, utf8_value);
}

// Codes 'r' and 's' are answered before the band table is searched. An unknown code gives an empty
// text, and Fields::Add then drops BAND.
std::string Adif3Band(char band_code) {
  if (band_code == 'r') return "2190m";
  if (band_code == 's') return "1.25cm";
  if (FindBand(band_code) == nullptr) return "";
  return BandName(band_code, true);
}

Adif3Mode Adif3ModeOf(std::string_view mode_text) {
  // The comparisons are exact after trimming, so "usb" in lower case gives an empty mode and is
  // carried as APP_KORVELANT_MODE.
  const std::string_view m = TrimBlanks(mode_text);
  if (m == "CW" || m == "A1A" || m == "A1") return {"CW", ""};
  if (m == "SSB" || m == "J3E") return {"SSB", ""};
  if (m == "USB") return {"SSB", "USB"};
  if (m == "LSB") return {"SSB", "LSB"};
  if (m == "AM" || m == "A3E" || m == "A3") return {"AM", ""};
  if (m == "FM" || m == "F3E" || m == "F3") return {"FM", ""};
  if (m == "RTTY") return {"RTTY", ""};
  if (m == "PR" || m == "PKT" || m == "PACKET") return {"PKT", ""};
  if (m == "PSK31" || m == "PSK-31") return {"PSK", "PSK31"};
  // These names are written unchanged as the ADIF mode, with no submode.
  if (m == "PSK" || m == "FSK441" || m == "MT63" || m == "HELL" || m == "SSTV" || m == "ATV" ||
      m == "FAX") {
    return {std::string(m), ""};
  }
  return {"", ""};
}

// The contest id is computed once per writer, and every record reuses it.
Adif3Writer::Adif3Writer(const ExportContext& context, std::ostream& out)
    : context_(context),
      out_(out),
      contest_id_(CabrilloContestName(context.definition.ContestName)) {}

void Adif3Writer::Begin() {
  const std::string& edition = context_.definition.EditionName;
  // The program version is the text after "Version " in the edition name (8 is that word's length
  // with its space). "Spring Test Version 2.1" gives "2.1". Without the word, the whole edition
  // name is used.
  const size_t version_at = edition.find("Version ");
  const std::string version =
      version_at == std::string::npos ? edition : edition.substr(version_at + 8);
  WriteFileLine(out_, Utf8("ADIF export of " + context_.definition.ContestName + ", " + edition));
  WriteFileLine(out_, Adif3Field("ADIF_VER", kAdif3Version));
  WriteFileLine(out_, Adif3Field("PROGRAMID", kAdif3ProgramId));
  WriteFileLine(out_, Adif3Field("PROGRAMVERSION", Utf8(version)));
  WriteFileLine(out_, Adif3Field("CREATED_TIMESTAMP", DateText(context_.today, "yyyymmdd") + " " +
                                                          TimeText(context_.now_time, "hhmmss")));
  WriteFileLine(out_, "<EOH>");
}

// Band-change markers are log entries, not contacts.
void Adif3Writer::Record(const QsoRecord& qso) {
  if (qso.IsQsyMarker()) return;
  WriteFileLine(out_, QsoRecordText(qso));
}

// Although the method is const, it fills the mutable cache. An empty result is cached too, so a
// failed lookup is not repeated. The returned reference stays valid because std::map nodes do not
// move when others are inserted.
const std::string& Adif3Writer::DxccNumber(const std::string& prefix) const {
  auto found = dxcc_numbers_.find(prefix);
  if (found == dxcc_numbers_.end()) {
    found = dxcc_numbers_.emplace(prefix, Trimmed(DxccNumberOf(prefix))).first;
  }
  return found->second;
}

// Each report holds the RST in its first three characters and the exchange after them. Sent
// "59912" gives RST_SENT "599" and STX_STRING "12". A report shorter than three characters is
// taken whole as the RST.
std::string Adif3Writer::QsoRecordText(const QsoRecord& qso) const {
  const ContestDefinition& d = context_.definition;
  const std::string sent = qso.ReadReport(QsoReport::kSent);
  const std::string received = qso.ReadReport(QsoReport::kReceived);
  const std::string sent_rest = sent.size() > 3 ? sent.substr(3) : "";
  const std::string received_rest = received.size() > 3 ? received.substr(3) : "";
  Fields f;
  f.Add("CALL", Trimmed(qso.Get(qso::kCall)));
  // A date below 1 counts as no date, and only times within one day are written.
  if (qso.Get(qso::kQsoDate) >= 1) f.Add("QSO_DATE", DateText(qso.Get(qso::kQsoDate), "yyyymmdd"));
  if (qso.Get(qso::kQsoTime) >= 0 && qso.Get(qso::kQsoTime) < kSecondsPerDay) {
    f.Add("TIME_ON", TimeText(qso.Get(qso::kQsoTime), "hhmm"));
  }
  f.Add("BAND", Adif3Band(qso.Get(qso::kBand)));
  // A frequency of zero or below is not written.
  if (qso.Get(qso::kFreqMHz) > 0)
    f.Add("FREQ", Trimmed(FormatRealPicture(qso.Get(qso::kFreqMHz), "#####.####")));
  const Adif3Mode mode = Adif3ModeOf(qso.Get(qso::kMode));
  f.Add("MODE", mode.mode);
  f.Add("SUBMODE", mode.submode);
  if (d.ListenerLog) {
    // A listener heard `Call` give `received` to the station `Call2`, which gave `sent`.
    f.Add("SWL", "Y");
    f.Add("RST_RCVD", Trimmed(received.substr(0, 3)));
    f.Add("SRX_STRING", Trimmed(received_rest));
  } else {
    f.Add("RST_SENT", Trimmed(sent.substr(0, 3)));
    f.Add("RST_RCVD", Trimmed(received.substr(0, 3)));
    // Whether a serial is written depends on the first sent or received exchange kind.
    f.Add("STX", SerialOf(sent, d.SentExchangeKinds[0]));
    f.Add("STX_STRING", Trimmed(sent_rest));
    f.Add("SRX", SerialOf(received, d.ReceivedExchangeKinds[0]));
    f.Add("SRX_STRING", Trimmed(received_rest));
  }
  // DOK goes into its standard field. LDK and area have no ADIF field, so they are written as
  // application fields.
  const std::string district = Trimmed(qso.ReadDok());
  switch (DistrictOf(d)) {
    case District::kDok:
      f.Add("DARC_DOK", district);
      break;
    case District::kLdk:
      f.App("LDK", district);
      break;
    case District::kArea:
      f.App("AREA", district);
      break;
  }
  f.Add("GRIDSQUARE", Trimmed(qso.Get(qso::kLocator)));
  const NameAndQth name_qth = SplitNameQth(qso.Get(qso::kNameQth));
  f.Add("NAME", name_qth.name);
  f.Add("QTH", name_qth.qth);
  const std::string prefix = Trimmed(qso.Get(qso::kMultiPrefix));
  if (!prefix.empty()) {
    const std::string& dxcc = DxccNumber(prefix);
    // Leading zeros are removed, so "0230" is written as "230". A non-numeric entry gives no DXCC
    // field.
    if (AllDigits(dxcc)) f.Add("DXCC", WithoutLeadingZeros(dxcc));
  }
  // The two allowed sets differ because QSL_SENT and QSL_RCVD have different value lists in ADIF.
  const std::string qsl_sent = QslValue(qso.Get(qso::kQslSend), "YNRQI");
  const std::string qsl_rcvd = QslValue(qso.Get(qso::kQslRcvd), "YNRIV");
  f.Add("QSL_SENT", qsl_sent);
  f.Add("QSL_RCVD", qsl_rcvd);
  f.Add("STATION_CALLSIGN", Trimmed(context_.contest.Get(contest::kOwnCall)));
  f.Add("MY_GRIDSQUARE", Trimmed(context_.station.locator));
  f.Add("CONTEST_ID", contest_id_);
  // The module's own values.
  f.App("POINTS", std::to_string(qso.Get(qso::kPoints)));
  f.App("QSO_NO", std::to_string(qso.Get(qso::kQsoNo)));
  f.App("PREFIX", prefix);
  if (mode.mode.empty()) f.App("MODE", Trimmed(qso.Get(qso::kMode)));
  // In a listener log, what the heard station `Call2` sent has no standard field, so it is kept as
  // application fields.
  if (d.ListenerLog) {
    f.App("CALL_WKD", Trimmed(qso.Get(qso::kCall2)));
    f.App("RST_WKD", Trimmed(sent.substr(0, 3)));
    f.App("STX_WKD", Trimmed(sent_rest));
  } else {
    f.App("CALL2", Trimmed(qso.Get(qso::kCall2)));
  }
  if (qsl_sent.empty()) f.App("QSL_SENT", Trimmed(CharToText(qso.Get(qso::kQslSend))));
  if (qsl_rcvd.empty()) f.App("QSL_RCVD", Trimmed(CharToText(qso.Get(qso::kQslRcvd))));
  // The fields are joined without separators, so each record is written as a single line.
  return f.text() + "<EOR>";
}

FileStatus WriteAdif3File(const ExportContext& context, QsoSource& qsos,
                          const ExportOptions& options, std::ostream& out) {
  Adif3Writer writer(context, out);
  writer.Begin();
  // The callback returns true for every record, so the walk goes on to the end. End is called even
  // when the walk fails, and the walk's status is returned.
  const FileStatus status = qsos.Walk(kQsoKeyDateTime, [&](const QsoRecord& qso) {
    writer.Record(qso);
    return true;
  });
  writer.End();
  return status;
}

}  // namespace korvelant
