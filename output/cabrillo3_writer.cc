/*
 * Writes a Cabrillo 3.0 log: header tags, one "QSO:" line per contact in date-time order, then
 * "END-OF-LOG:". Header values are derived from the contest definition, the chosen class text and
 * the station data. CabrilloCategories guesses operator, power and similar categories by searching
 * the upper-cased class text for words. Text leaving the writer passes through CabrilloAscii, so
 * every line is 7-bit ASCII. WriteCabrillo3File computes the totals first because the header needs
 * the claimed score.
 */
#include "output/cabrillo3_writer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <utility>

#include "base/code_page.h"
#include "base/date_time.h"
#include "base/text.h"
#include "logging/report_text.h"
#include "output/text_blocks.h"
#include "radio/band.h"
#include "radio/mode.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

constexpr size_t kContestNameMax = 32;
constexpr int kCallWidth = 13;

// German letters spelt out; nullptr for every other character.
const char* SpeltOut(unsigned char c) {
  // CabrilloAscii writes "?" for any byte above 0x7F not listed here.
  switch (c) {
    case 0xC4:
      return "Ae";
    case 0xD6:
      return "Oe";
    case 0xDC:
      return "Ue";
    case 0xE4:
      return "ae";
    case 0xF6:
      return "oe";
    case 0xFC:
      return "ue";
    case 0xDF:
      return "ss";
    default:
      return nullptr;
  }
}

// Left-aligned in at least `width` characters; a longer text stays whole.
std::string PadRight(std::string_view text, int width) {
  // Pads to the width but never shortens, unlike a plain PadCut.
  return PadCut(text, std::max(width, static_cast<int>(text.size())));
}

// Matches anywhere in the text, so "MULTI" also matches inside a longer word.
bool Says(const std::string& upper_text, std::string_view word) {
  return upper_text.find(word) != std::string::npos;
}

// A class text contains a short word such as "LP" on its own (not inside another word).
bool SaysWord(const std::string& upper_text, std::string_view word) {
  // For "CLASS LP", "LP" matches; inside "HELP" it does not, because a letter stands before it.
  for (size_t at = upper_text.find(word); at != std::string::npos;
       at = upper_text.find(word, at + 1)) {
    const bool starts = at == 0 || !std::isalnum(static_cast<unsigned char>(upper_text[at - 1]));
    const size_t end = at + word.size();
    const bool ends =
        end >= upper_text.size() || !std::isalnum(static_cast<unsigned char>(upper_text[end]));
    if (starts && ends) return true;
  }
  return false;
}

// The Cabrillo name of a band as CATEGORY-BAND takes it; empty for bands it does not name.
std::string_view CategoryBandOf(BandCode code) {
  // A band code not listed here gives an empty name, and CATEGORY-BAND then falls back to ALL.
  switch (code) {
    case 'a':
      return "160M";
    case 'b':
      return "80M";
    case 'c':
      return "40M";
    case 'e':
      return "20M";
    case 'g':
      return "15M";
    case 'i':
      return "10M";
    case 'j':
      return "6M";
    case 'k':
      return "2M";
    case 'l':
      return "432";
    case 'm':
      return "1.2G";
    case 'n':
      return "2.3G";
    case 'o':
      return "3.4G";
    case 'p':
      return "5.7G";
    case 'q':
      return "10G";
    case 's':
      return "24G";
    default:
      return "";
  }
}

// The band field of the QSO line for 50 MHz and up; empty for the HF bands (kHz there).
std::string_view QsoBandOf(BandCode code) {
  // HF codes give empty, so Cabrillo3Frequency writes those QSOs in kHz instead.
  switch (code) {
    case 'j':
      return "50";
    case 'k':
      return "144";
    case 'l':
      return "432";
    case 'm':
      return "1.2G";
    case 'n':
      return "2.3G";
    case 'o':
      return "3.4G";
    case 'p':
      return "5.7G";
    case 'q':
      return "10G";
    case 's':
      return "24G";
    default:
      return "";
  }
}

// Any mode not listed, including an empty one, counts as DIGI.
std::string_view CategoryModeOf(std::string_view mode) {
  const std::string_view m = TrimBlanks(mode);
  if (m == "CW") return "CW";
  if (m == "SSB" || m == "AM" || m == "USB" || m == "LSB") return "SSB";
  if (m == "FM") return "FM";
  if (m == "RTTY") return "RTTY";
  return "DIGI";
}

// An exchange as Cabrillo writes it: the signal report, then the exchange parts up to the last
// one given, a missing part in between as "-" so that every part keeps its place.
std::string Exchange(std::string_view report) {
  // Received parts "12", "", "" give "599 12    ". Parts "", "X", "" give "- X". A missing signal
  // report is written as "-".
  const ReportParts parts = SplitReport(report);
  std::vector<std::string> items;
  for (const std::string* part : {&parts.part2, &parts.part3, &parts.part4}) {
    items.push_back(std::string(TrimBlanks(*part)));
  }
  while (!items.empty() && items.back().empty()) items.pop_back();
  std::string rest;
  for (const std::string& item : items) {
    if (!rest.empty()) rest += ' ';
    rest += item.empty() ? std::string("-") : CabrilloAscii(item);
  }
  const std::string_view signal = TrimBlanks(parts.signal);
  return PadRight(signal.empty() ? std::string_view("-") : signal, 3) + " " + PadRight(rest, 6);
}

}  // namespace

// Byte by byte: ASCII stays, the bytes of SpeltOut become two letters, and every other byte
// becomes "?".
std::string CabrilloAscii(std::string_view text) {
  std::string ascii;
  ascii.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      ascii += ch;
    } else if (const char* spelt = SpeltOut(c)) {
      ascii += spelt;
    } else {
      ascii += '?';
    }
  }
  return ascii;
}

// Upper-cases the name and splits it at every character that is not A–Z or 0–9. The words are
// joined with "-" for as long as the result fits in 32 characters. For example, "DARC 10m-Contest"
// gives "DARC-10M-CONTEST".
std::string CabrilloContestName(std::string_view contest_name) {
  const std::string upper = UpperCase1252(CabrilloAscii(contest_name));
  std::vector<std::string> words(1);
  for (const char c : upper) {
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      words.back() += c;
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  std::string name;
  for (const std::string& word : words) {
    const size_t length = name.empty() ? word.size() : name.size() + 1 + word.size();
    // The first word that would overflow stops the joining; later shorter words are not tried.
    if (length > kContestNameMax) break;
    if (!name.empty()) name += '-';
    name += word;
  }
  // When even the first word is longer than 32 characters, it is cut to 32 instead of leaving the
  // name empty.
  if (name.empty() && !words.empty()) name = words.front().substr(0, kContestNameMax);
  return name;
}

// Operator, assisted, power and station categories come from the chosen class's description and
// name. Band and mode come from the definition, and SWL comes from the listener-log flag. Without
// a chosen class, the text is empty and SINGLE-OP is written.
std::vector<std::pair<std::string, std::string>> CabrilloCategories(const ExportContext& context) {
  const ContestDefinition& d = context.definition;
  const ContestClass* chosen = context.chosen_class();
  const std::string said =
      chosen != nullptr ? UpperCase1252(CabrilloAscii(chosen->Description + " " + chosen->Name))
                        : "";
  std::vector<std::pair<std::string, std::string>> tags;
  tags.emplace_back("CATEGORY-OPERATOR",
                    Says(said, "MULTI") || Says(said, "MEHRMANN") ? "MULTI-OP" : "SINGLE-OP");
  // NON-ASSISTED is tested first because it contains ASSISTED.
  if (Says(said, "NON-ASSISTED")) {
    tags.emplace_back("CATEGORY-ASSISTED", "NON-ASSISTED");
  } else if (Says(said, "ASSISTED")) {
    tags.emplace_back("CATEGORY-ASSISTED", "ASSISTED");
  }
  const std::string bands = d.BandList();
  // Only a definition with exactly one band that CategoryBandOf names gets a specific band; every
  // other case is ALL.
  const std::string_view band = bands.size() == 1 ? CategoryBandOf(bands[0]) : "";
  tags.emplace_back("CATEGORY-BAND", band.empty() ? "ALL" : std::string(band));
  std::set<std::string_view> modes;
  for (const std::string& mode : d.ModeList()) modes.insert(CategoryModeOf(mode));
  // Modes are merged by category first, so CW and an unlisted digital mode give MIXED, while SSB
  // and USB give SSB. An empty mode list also gives MIXED.
  tags.emplace_back("CATEGORY-MODE", modes.size() == 1 ? std::string(*modes.begin()) : "MIXED");
  // QRP takes precedence over LOW, and LOW over HIGH; a text naming none of them writes no power
  // tag.
  if (Says(said, "QRP")) {
    tags.emplace_back("CATEGORY-POWER", "QRP");
  } else if (Says(said, "LOW POWER") || SaysWord(said, "LP")) {
    tags.emplace_back("CATEGORY-POWER", "LOW");
  } else if (Says(said, "HIGH POWER") || SaysWord(said, "HP") || Says(said, "QRO")) {
    tags.emplace_back("CATEGORY-POWER", "HIGH");
  }
  if (Says(said, "PORTABLE")) tags.emplace_back("CATEGORY-STATION", "PORTABLE");
  if (d.ListenerLog) tags.emplace_back("CATEGORY-TRANSMITTER", "SWL");
  return tags;
}

// Bands from 50 MHz up are written by name. An unknown band code gives "0". HF is written in kHz:
// a stored 3.55 MHz that lies in the QSO's band gives "3550".
std::string Cabrillo3Frequency(const QsoRecord& qso) {
  const BandCode band = qso.Get(qso::kBand);
  const std::string_view named = QsoBandOf(band);
  if (!named.empty()) return std::string(named);
  if (FindBand(band) == nullptr) return "0";
  double mhz = qso.Get(qso::kFreqMHz);
  // A missing frequency, or one outside the QSO's band, is replaced by the band's nominal
  // frequency.
  if (!(mhz > 0) || BandCodeFromFrequency(mhz) != band) mhz = FindBand(band)->nominal_mhz;
  return std::to_string(static_cast<long long>(std::llround(mhz * 1000)));
}

// Reduces the mode to its category, then writes SSB as PH, RTTY as RY and DIGI as DG; CW and FM
// stay as they are.
std::string Cabrillo3Mode(std::string_view mode) {
  const std::string_view category = CategoryModeOf(mode);
  if (category == "SSB") return "PH";
  if (category == "RTTY") return "RY";
  if (category == "DIGI") return "DG";
  return std::string(category);
}

// The own call is trimmed and converted to ASCII once, because Begin and every QSO line use it.
Cabrillo3Writer::Cabrillo3Writer(const ExportContext& context, const ListTotals& totals,
                                 std::ostream& out)
    : context_(context),
      totals_(totals),
      out_(out),
      own_call_(CabrilloAscii(TrimBlanks(context.contest.Get(contest::kOwnCall)))) {}

void Cabrillo3Writer::Begin() {
  const OwnStationData& station = context_.station;
  auto tag = [this](std::string_view name, std::string_view value) {
    WriteFileLine(out_, std::string(name) + ": " + std::string(value));
  };
  auto optional_tag = [&tag](std::string_view name, std::string_view value) {
    const std::string_view trimmed = TrimBlanks(value);
    if (!trimmed.empty()) tag(name, CabrilloAscii(trimmed));
  };
  // The town text is split at its first blank: "12345 Town" gives the postal code "12345" and the
  // city "Town". Without a blank, the whole text becomes the postal code and no city is written.
  const std::string& town = station.town;
  const size_t blank = town.find(' ');

  tag("START-OF-LOG", "3.0");
  tag("CONTEST", CabrilloContestName(context_.definition.ContestName));
  tag("CALLSIGN", own_call_);
  for (const auto& [name, value] : CabrilloCategories(context_)) tag(name, value);
  // The claimed score is the rule score from the totals passed in.
  tag("CLAIMED-SCORE", std::to_string(totals_.rule_score));
  optional_tag("GRID-LOCATOR", station.locator);
  optional_tag("NAME", station.name);
  optional_tag("ADDRESS", station.street);
  if (blank != std::string::npos) optional_tag("ADDRESS-CITY", town.substr(blank + 1));
  optional_tag("ADDRESS-POSTALCODE", town.substr(0, blank));
  optional_tag("ADDRESS-COUNTRY", station.country);
  optional_tag("EMAIL", station.email);
  tag("OPERATORS", own_call_);
  tag("CREATED-BY", CabrilloAscii(context_.definition.EditionName));
}

void Cabrillo3Writer::Record(const QsoRecord& qso) {
  // Band-change markers produce no QSO line.
  if (qso.IsQsyMarker()) return;
  WriteFileLine(out_, QsoLine(qso));
}

void Cabrillo3Writer::End() {
  WriteFileLine(out_, "END-OF-LOG:");
}

// The fields are frequency (at least 5 wide, right-aligned), mode (at least 2 wide), date or
// "0000-00-00", time, own call (13 wide), sent exchange, call or "-" (13 wide) and received
// exchange.
std::string Cabrillo3Writer::QsoLine(const QsoRecord& qso) const {
  std::string line = "QSO: ";
  line += PadLeft(Cabrillo3Frequency(qso), 5);
  line += ' ';
  line += PadRight(Cabrillo3Mode(qso.Get(qso::kMode)), 2);
  line += ' ';
  line +=
      qso.Get(qso::kQsoDate) >= 1 ? DateText(qso.Get(qso::kQsoDate), "yyyy-mm-dd") : "0000-00-00";
  line += ' ';
  line += TimeOrPlaceholder(qso.Get(qso::kQsoTime), "hhmm", "0000");
  line += ' ';
  line += PadRight(own_call_, kCallWidth);
  line += ' ';
  line += Exchange(qso.ReadReport(QsoReport::kSent));
  line += ' ';
  const std::string stored_call = qso.Get(qso::kCall);  // the view below points into it
  const std::string_view call = TrimBlanks(stored_call);
  line += PadRight(call.empty() ? std::string("-") : CabrilloAscii(call), kCallWidth);
  line += ' ';
  line += Exchange(qso.ReadReport(QsoReport::kReceived));
  while (!line.empty() && line.back() == ' ') line.pop_back();
  // Trailing padding blanks are cut, so the line ends with its last exchange item.
  return line;
}

FileStatus WriteCabrillo3File(const ExportContext& context, QsoSource& qsos,
                              const ExportOptions& options, std::ostream& out) {
  // The totals are computed before any output, because the CLAIMED-SCORE header line precedes the
  // QSO lines.
  const ListTotals totals = ComputeListTotals(context);
  Cabrillo3Writer writer(context, totals, out);
  writer.Begin();
  // Contacts are walked by the date-time key, so the QSO lines come in time order. The walk's
  // status is returned after END-OF-LOG has been written.
  const FileStatus status = qsos.Walk(kQsoKeyDateTime, [&](const QsoRecord& qso) {
    writer.Record(qso);
    return true;
  });
  writer.End();
  return status;
}

}  // namespace korvelant
