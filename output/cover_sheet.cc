// The cover sheet of the paper and electronic log: own station, contest, participant, band table,
// final score, declaration and signature, in German or English by the program-wide language.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "logging/multiplier_rules.h"
#include "logging/qso_points.h"
#include "output/stf_writer.h"
#include "output/text_lists.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {

namespace {

constexpr int kLabelWidth = 12;         // labels of the own-station block
constexpr int kFieldLabelWidth = 16;    // labels of the participant lines ("IPARC-Mitglied: ")
constexpr int kFigureLabelWidth = 18;   // labels of the ODX and count lines of type '8'
constexpr size_t kValueLineWidth = 77;  // the value lists of type 'h' wrap after this width
const std::string kTableIndent(10, ' ');

// What the cover sheet counts from the log itself rather than from the stored summary: the
// figures the stored summary does not hold (type 'h': DOKs, special DOKs and districts; type 'i':
// how the contest-wide Naval multipliers fall on the bands) and the values listed by name.
struct LogFigures {
  struct Band {
    int64_t qsos = 0, points = 0;
    std::set<std::string> doks, special_doks, districts;
    int64_t new_values = 0;  // multiplier values first worked on this band
  };
  std::map<char, Band> bands;
  // Over the whole log, in text order.
  std::set<std::string> doks, special_doks, districts, squares, special_calls, prefixes;
  // The contact with the most points (type '8': the longest distance); the first one wins a tie.
  int64_t odx_points = -1;
  std::string odx_call, odx_locator;
};

class CoverSheet {
 public:
  CoverSheet(const ExportContext& context, QsoSource& qsos, ListLineWriter& out)
      : c_(context),
        d_(context.definition),
        qsos_(qsos),
        out_(out),
        totals_(ComputeListTotals(context)) {}

  FileStatus Write();

 private:
  std::string T(const char* german, const char* english) const {
    return c_.german ? german : english;
  }
  char type() const { return c_.contest_type(); }
  bool listener() const { return d_.ListenerLog; }
  std::string OwnCall() const { return std::string(TrimBlanks(c_.contest.Get(contest::kOwnCall))); }
  void Line(const std::string& text) { out_.WriteListLine(text.empty() ? " " : text); }
  void Bold(const std::string& text) { out_.WriteBoldLine(text.empty() ? " " : text); }
  void Field(const std::string& label, const std::string& value) {
    Line(PadCut(label, kFieldLabelWidth) + value);
  }

  void OwnStationBlock();
  void ContestNameLine();
  void ParticipantLines();
  FileStatus CountLog();
  void BandTable();
  void DistanceLines();
  void ValueLines(const std::string& label, const std::set<std::string>& values);
  void CollectedValues();
  std::string ScoreText() const;
  void ScoreLine();
  FileStatus ExtraMultiplierLine();
  void StationLines();
  void Declaration();
  void Signature();

  // Per band position: QSOs, points, multipliers, column multipliers 1..3.
  struct BandFigures {
    int64_t qsos = 0, points = 0, multi = 0, column[3] = {0, 0, 0};
  };
  BandFigures FiguresOf(int position, char band) const;

  const ExportContext& c_;
  const ContestDefinition& d_;
  QsoSource& qsos_;
  ListLineWriter& out_;
  ListTotals totals_;
  LogFigures counted_;
};

void CoverSheet::OwnStationBlock() {
  const OwnStationData& s = c_.station;
  Bold(PadCut("Name:", kLabelWidth) + s.name);
  Bold(PadCut(T("Anschrift:", "Address:"), kLabelWidth) + s.street);
  Bold(PadCut(T("Ort:", ""), kLabelWidth) + s.town);
  Line(" ");
  if (!c_.german) Bold(PadCut("Country:", kLabelWidth) + s.country);
  Line(" ");
}

void CoverSheet::ContestNameLine() {
  // Centred in 60 characters: the free space split with the smaller half on the left.
  const std::string& name = d_.ContestName;
  const int free = 60 - static_cast<int>(name.size());
  Bold(free > 0 ? PadCut(std::string(free / 2, ' ') + name, 60) : name);
  Line(" ");
}

void CoverSheet::ParticipantLines() {
  if (listener()) {
    Field("SWL:", c_.listener_id);
  } else {
    Field(T("Call:", "Callsign:"), OwnCall());
  }
  if (type() == 'A') {
    Field("LDK:", c_.contest.Get(contest::kOwnLdk));
  } else {
    Field("DOK:", c_.contest.Get(contest::kOwnDok));
  }
  const std::string locator = c_.contest.Get(contest::kCreationLocator).empty()
                                  ? c_.station.locator
                                  : c_.contest.Get(contest::kCreationLocator);
  Field("Loc:", locator);
  if (type() == '7') Field("DIG: ", std::to_string(c_.contest.Get(contest::kExtraNumber)));
  if (type() == '4') Field("RTC: ", std::to_string(c_.contest.Get(contest::kExtraNumber)));
  const ContestClass* chosen = c_.chosen_class();
  Field(T("Teilnahmeart:", "Category:"), chosen != nullptr ? chosen->Description : "");
  const int32_t extra = c_.contest.Get(contest::kExtraNumber);
  if (type() == 'P') Field("Lebensalter: ", extra == -1 ? "XX" : std::to_string(extra));
  if (type() == 'Z')
    Field("IPARC-Mitglied: ", c_.contest.Get(contest::kPartyAnswer) ? "Ja" : "Nein");
  if (type() == 'Y') {
    static const char* const kGroups[] = {"S: Single = Single OP/Single TX",
                                          "M: Multi = Multi OP/Single TX", "SWL"};
    Field("Wertungsgruppe: ", extra >= 0 && extra <= 2 ? kGroups[extra] : "");
  }
  Line(" ");
}

// One walk for types '8', 'h' and 'i': in date and time order for the ODX of type '8' (as the
// EDI file finds it), in entry order otherwise. Band-change markers are no contacts.
FileStatus CoverSheet::CountLog() {
  const char t = type();
  if (t == '8') {
    // Locator squares and prefixes worked; a contact without one adds none.
    return qsos_.Walk(kQsoKeyDateTime, [this](const QsoRecord& q) {
      if (q.IsQsyMarker()) return true;
      const std::string locator(TrimBlanks(q.Get(qso::kLocator)));
      const std::string square(TrimBlanks(locator.substr(0, 4)));
      if (!square.empty()) counted_.squares.insert(square);
      const std::string prefix(TrimBlanks(q.Get(qso::kMultiPrefix)));
      if (!prefix.empty()) counted_.prefixes.insert(prefix);
      if (q.Get(qso::kPoints) > counted_.odx_points) {
        counted_.odx_points = q.Get(qso::kPoints);
        counted_.odx_call = std::string(TrimBlanks(q.Get(qso::kCall)));
        counted_.odx_locator = locator;
      }
      return true;
    });
  }
  if (t != 'h' && t != 'i') return FileStatus::Ok();
  const MultiplierRules rules(d_, c_.contest);
  const bool special_calls_listed = !d_.ValueList[0].empty();
  std::set<std::string> worked;  // type 'i': the Naval values worked so far
  return qsos_.Walk(kQsoKeyRecordNumber, [&](const QsoRecord& q) {
    if (q.IsQsyMarker()) return true;
    LogFigures::Band& band = counted_.bands[q.Get(qso::kBand)];
    ++band.qsos;
    band.points += q.Get(qso::kPoints);
    if (t == 'i') {
      // The Naval multipliers count once in the whole contest: each stands under the band it
      // was first worked on, so the bands add up to the contest's count.
      if (!rules.Qualifies(q)) return true;
      const std::string value = rules.ValueOf(MultiplierKind::kNaval, q);
      if (!value.empty() && worked.insert(value).second) ++band.new_values;
      return true;
    }
    // Type 'h': a DOK of one letter and two digits is a DOK of a district, any other a special
    // DOK; the district is the letter of a district DOK.
    const std::string dok(TrimBlanks(q.ReadDok()));
    if (IsSpecialDok(dok)) {
      band.special_doks.insert(dok);
      counted_.special_doks.insert(dok);
    } else if (dok.size() == 3) {
      band.doks.insert(dok);
      counted_.doks.insert(dok);
    }
    const std::string district = DistrictValue(dok, d_, t);
    if (!district.empty()) {
      band.districts.insert(district);
      counted_.districts.insert(district);
    }
    const std::string square(TrimBlanks(q.Get(qso::kLocator).substr(0, 4)));
    if (!square.empty()) counted_.squares.insert(square);
    if (special_calls_listed) {
      const std::string call = rules.ValueOf(MultiplierKind::kCallMulti, q);
      if (!call.empty()) counted_.special_calls.insert(call);
    }
    return true;
  });
}

CoverSheet::BandFigures CoverSheet::FiguresOf(int position, char band_code) const {
  BandFigures f;
  if (type() == 'i') {
    // QSOs, points and the Naval multipliers of each band, counted from the log.
    const auto it = counted_.bands.find(band_code);
    if (it == counted_.bands.end()) return f;
    f.qsos = it->second.qsos;
    f.points = it->second.points;
    f.column[0] = it->second.new_values;
    return f;
  }
  if (c_.contest.Get(contest::kUsesEvaluationRecord)) {
    const EvaluationRecord& e = c_.evaluation;
    f.qsos = e.Get(evaluation::kEvalQso, position);
    f.points = e.Get(evaluation::kEvalPoints, position);
    f.multi = e.Get(evaluation::kEvalMulti, position);
    for (int k = 0; k < 3; ++k) f.column[k] = EvalColumnMulti(e, k + 1, position);
  } else if (position <= kContestSlots) {
    const ContestRecord& r = c_.contest;
    f.qsos = r.Get(contest::kSlotQso, position);
    f.points = r.Get(contest::kSlotPoints, position);
    f.multi = r.Get(contest::kSlotMulti, position);
    f.column[0] = r.Get(contest::kSlotMulti2, position);
    f.column[1] = r.Get(contest::kSlotMulti3, position);
  }
  if (type() == 'h') {
    // The DOK columns count the band's distinct DOKs, special DOKs and districts.
    const auto it = counted_.bands.find(band_code);
    const LogFigures::Band none;
    const LogFigures::Band& b = it == counted_.bands.end() ? none : it->second;
    f.column[0] = static_cast<int64_t>(b.doks.size());
    f.column[1] = static_cast<int64_t>(b.special_doks.size());
    f.column[2] = static_cast<int64_t>(b.districts.size());
  }
  return f;
}

void CoverSheet::BandTable() {
  const bool per_contest = d_.MultiplierScope == static_cast<uint8_t>(MultiplierScope::kPerContest);
  if (per_contest && type() != 'i') return;
  // Header cells; a number is right-aligned to the end of its cell's word.
  struct Cell {
    std::string header;
    int number_width;
  };
  std::vector<Cell> cells = {{"QSO  ", 3}, {T(" Punkte  ", " Points  "), 7}};
  const int name_widths[3] = {8, 10, 10};
  std::vector<int> named;
  if (type() == 'h') {
    // DOKs, special DOKs and (up to class 3) districts, counted in extra columns 1, 2 and 3.
    cells.push_back({"     DOK", 8});
    cells.push_back({"   SDOK", 7});
    named = {0, 1};
    if (c_.contest.Get(contest::kParticipationType) <= 3) {
      cells.push_back({"    Distrikte", 13});
      named.push_back(2);
    }
  } else {
    for (int k = 0; k < 3; ++k) {
      if (HasExtraColumn(d_, k)) {
        cells.push_back({PadLeft(d_.MultiplierNames[k], name_widths[k]), name_widths[k]});
        named.push_back(k);
      }
    }
  }
  if (d_.ScorePerBand) cells.push_back({"    Gesamt", 10});
  std::string header = PadLeft("Band", 8);
  for (const Cell& cell : cells) header += cell.header;
  Line(kTableIndent + header);

  auto numbers_of = [&](const BandFigures& f) {
    std::vector<int64_t> numbers = {f.qsos, f.points};
    for (int k : named) numbers.push_back(f.column[k]);
    if (d_.ScorePerBand) numbers.push_back(f.multi > 0 ? f.multi * f.points : f.points);
    return numbers;
  };
  auto row = [&](const std::string& label, const std::vector<int64_t>& numbers) {
    std::string text = PadLeft(label, 8);
    for (size_t i = 0; i < cells.size(); ++i) {
      text += PadCut(PadLeft(std::to_string(numbers[i]), cells[i].number_width),
                     static_cast<int>(cells[i].header.size()));
    }
    Line(kTableIndent + text);
  };
  // The sum row adds up every column, the band scores of "Gesamt" included.
  std::vector<int64_t> sum(cells.size(), 0);
  int position = 0;
  for (char band : d_.BandList()) {
    const std::vector<int64_t> numbers = numbers_of(FiguresOf(++position, band));
    row(BandName(band), numbers);
    for (size_t i = 0; i < sum.size(); ++i) sum[i] += numbers[i];
  }
  row("Summe", sum);
  Line(" ");
}

// Type '8': the longest distance and how many locator squares and prefixes were worked.
void CoverSheet::DistanceLines() {
  if (type() != '8') return;
  auto figure = [&](const std::string& label, const std::string& value) {
    Line(kTableIndent + PadCut(label, kFigureLabelWidth) + value);
  };
  // Call, locator and the points, which are the kilometres in this contest.
  std::string odx;
  if (counted_.odx_points >= 0) {
    odx = counted_.odx_call;
    if (!counted_.odx_locator.empty()) odx += " " + counted_.odx_locator;
    odx += " " + std::to_string(counted_.odx_points) + " km";
  }
  figure("ODX:", odx);
  figure(T("Locatorfelder:", "Locator squares:"), std::to_string(counted_.squares.size()));
  figure(T("Prefixe:", "Prefixes:"), std::to_string(counted_.prefixes.size()));
  Line(" ");
}

std::string CoverSheet::ScoreText() const {
  const std::string points = std::to_string(totals_.points);
  const std::string multi = std::to_string(totals_.multipliers);
  const std::string unit = T(" Punkte", "  Points");
  if (d_.ScorePerBand) return std::to_string(totals_.score);
  if (d_.MultiplierKinds.Empty()) return points + unit;
  if (d_.ScoreIsPointSum) {
    // A blank separates the points' word from the multiplier total that follows it.
    if (type() == '5') return points + " Punkte " + multi + " PLZ-Bereiche";
    if (type() == 'P') return points + T(" Punkte   ", " Points   ") + multi + " Prefixe";
    return points + T(" Punkte (", " Points (") + multi + " Multi) = " + points + unit;
  }
  const int64_t score =
      totals_.multipliers >= 1 ? totals_.points * totals_.multipliers : totals_.points;
  return points + T(" Punkte x ", " Points x ") + multi + " Multi = " + std::to_string(score) +
         unit;
}

void CoverSheet::ScoreLine() {
  Line(kTableIndent + T("Endergebnis:", "Final Score:") + " " + ScoreText());
  int rule = 47;
  if (d_.ScorePerBand) rule += 8;
  if (type() == 'h') rule += 16;
  Line(kTableIndent + std::string(rule, '_'));
  Line(" ");
}

FileStatus CoverSheet::ExtraMultiplierLine() {
  if (type() != 'G') return FileStatus::Ok();
  // Whether a district exchange was worked: index 18 is the 8-character DOK.
  auto worked = [&](std::string_view dok, bool* found) {
    *found = false;
    return qsos_.WalkFrom(kQsoKeyDok, PadCut(dok, 8), [&](const QsoRecord& q) {
      if (TrimBlanks(q.ReadDok()) != dok) return false;
      if (!q.IsQsyMarker()) {
        *found = true;
        return false;
      }
      return true;
    });
  };
  bool f28 = false, ht06 = false;
  if (FileStatus s = worked("F28", &f28); !s.ok()) return s;
  if (FileStatus s = worked("HT06", &ht06); !s.ok()) return s;
  if (f28 && ht06) Line("Multiberechnung inklusive Zusatzmultipunkte F28 und HT06");
  if (f28 && !ht06) Line("Multiberechnung inklusive Zusatzmultipunkt F28");
  if (!f28 && ht06) Line("Multiberechnung inklusive Zusatzmultipunkt HT06");
  if (f28 || ht06) Line(" ");
  return FileStatus::Ok();
}

void CoverSheet::StationLines() {
  const char t = type();
  if (t != 'b' && t != 'j') return;
  if (t == 'b') {
    const int32_t extra = c_.contest.Get(contest::kExtraNumber);
    Line("Im OQRPC habe ich auf dem 80/40/20m-Band");
    if (extra == 2) Line("mit einem von mir selbstgebauten Bausatz teilgenommen.");
    if (extra == 3) Line("mit einem individuellen Unikat teilgenommen.");
    Line("Angaben zur Station:");
  }
  const std::string path =
      StfStationFilePath(c_.data_directory, t, c_.contest.Get(contest::kContestNumber));
  for (const std::string& line : ReadStationFileLines(path)) Line(line);
  Line(" ");
}

void CoverSheet::Declaration() {
  if (c_.german) {
    Line("Ich erkl\xE4re, dass ich die Regeln f\xFCr \"" + d_.ContestName + "\"");
    Line("beachtet und die Lizenzbestimmungen meines Landes eingehalten habe.");
    Line("Die Angaben des Logs entsprechen der Wahrheit.");
  } else {
    Line("I affirm that I have observed all rules of " + d_.ContestName);
  }
  Line(" ");
  Line(" ");
}

// A label and its values, each after a blank; a line that would grow wider than the lists
// goes on in the next line under the first value.
void CoverSheet::ValueLines(const std::string& label, const std::set<std::string>& values) {
  std::string line = label;
  for (const std::string& value : values) {
    if (line.size() > label.size() && line.size() + 1 + value.size() > kValueLineWidth) {
      Line(line);
      line = std::string(label.size(), ' ');
    }
    line += " " + value;
  }
  Line(line);
}

// Type 'h': the districts, DOKs, special DOKs, locator squares and special calls of the log.
void CoverSheet::CollectedValues() {
  if (type() != 'h') return;
  ValueLines("Distrikte: ", counted_.districts);
  ValueLines("DOK:       ", counted_.doks);
  ValueLines("S-DOK:     ", counted_.special_doks);
  ValueLines("Loc:       ", counted_.squares);
  ValueLines("Sondercall:", counted_.special_calls);
  Line(" ");
}

void CoverSheet::Signature() {
  // The place is the "PLZ+Ort" line without its postcode.
  const std::string& town = c_.station.town;
  const size_t blank = town.find(' ');
  const std::string place = blank == std::string::npos ? town : town.substr(blank + 1);
  const std::string date = DateText(c_.today, "dd.mm.yyyy");
  const std::string who = listener() ? c_.listener_id : OwnCall();
  if (c_.german) {
    Line("Ort: " + place + "     Datum: " + date + (listener() ? "   SWL :" : "   Call: ") + who);
    Line(" ");
    Line("Unterschrift _______________");
  } else {
    Line(" City: " + place + " Date " + date + (listener() ? " SWL  " : " Call ") + who);
    Line(" ");
    Line("Sign _______________");
  }
  Line(" ");
  // The closing line names the program. The maker has no web address of its own to name, so
  // none is written (an address nobody owns would send the organiser to a stranger's site).
  if (out_.on_paper()) {
    Line(d_.EditionName);
  } else {
    Line("Dieses ContestLog wurde mit " + d_.EditionName + " erstellt.");
  }
}

FileStatus CoverSheet::Write() {
  Line(" ");
  Line(" ");
  Line(" ");
  OwnStationBlock();
  ContestNameLine();
  ParticipantLines();
  if (FileStatus s = CountLog(); !s.ok()) return s;
  BandTable();
  DistanceLines();
  ScoreLine();
  if (FileStatus s = ExtraMultiplierLine(); !s.ok()) return s;
  StationLines();
  Declaration();
  CollectedValues();
  Signature();
  return FileStatus::Ok();
}

}  // namespace

FileStatus WriteCoverSheet(const ExportContext& context, QsoSource& qsos, ListLineWriter& out) {
  return CoverSheet(context, qsos, out).Write();
}

}  // namespace korvelant
