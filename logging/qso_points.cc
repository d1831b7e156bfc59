/*
 * Scores one contact by the rule of its contest type. QsoPoints gathers the fields the rules read
 * into one Inputs value. For calls shorter than 3 characters, ShortCallPoints decides between a
 * fixed value and the rule; otherwise RulePoints, a switch on the contest type, gives the result.
 * Types 'N', 'K' and 'R' search the log through Walk, after which QsoPoints reads a stored QSO
 * back by record number so it is the log's current record again. The result is clamped into
 * 0..65535.
 */
#include "logging/qso_points.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <string>

#include "base/code_page.h"
#include "base/text.h"
#include "config/contest_record.h"
#include "logging/exchange_check.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// The upper bound of the Points field; QsoPoints clamps every result to it.
constexpr int64_t kMaxPoints = 65535;

// What a short call (fewer than 3 characters: it never passes the save check, but its value shows
// while the call is typed) scores instead of the rule.
constexpr int kByRule = -1;         // the rule applies
constexpr int kByRuleFromTwo = -2;  // 0 below 2 characters, the rule from 2 on

// Returns a fixed value of at least 0, or one of the two negative markers, which QsoPoints tells
// apart from fixed values. For example, type '7' with call "DL" scores 10, and type '4' with "D"
// scores 0 while "DL" goes to the rule. An unset type (0) matches no list and scores 2.
int ShortCallPoints(char type) {
  auto one_of = [type](std::string_view types) {
    return type != '\0' && types.find(type) != std::string_view::npos;
  };
  if (one_of("123OQcf")) return 1;
  if (one_of("4k")) return kByRuleFromTwo;
  if (one_of("56ABCHKVYegi")) return kByRule;
  if (type == '7') return 10;
  if (one_of("89EFGIJLNPRSTUZabdhjl")) return 0;
  return 2;  // 'D' and the types without a rule of their own
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Upper-case ASCII letters only, so "i01" is not a normal DOK.
bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

// substr clamps its length, so a head longer than the text never matches.
bool StartsWith(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// The normal DOK: a district letter and two digits ("I01").
bool IsNormalDok(std::string_view dok) {
  // "I01" passes; "I1", "DVT" and "I012" do not.
  return dok.size() == 3 && IsLetter(dok[0]) && IsDigit(dok[1]) && IsDigit(dok[2]);
}

// The whole text as a decimal number (an optional sign, then digits); 0 for anything else.
int64_t NumberOrZero(std::string_view text) {
  // from_chars takes no leading '+', so it is dropped here, while a '-' is still parsed. "+12"
  // gives 12, "-3" gives -3, and "12A", "" and "+" give 0.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An out-of-range value also lands here and gives 0.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

// Everything the rules read, taken out of the record once.
struct Inputs {
  // The three references must outlive the Inputs; QsoPoints uses it only within its own call.
  const QsoRecord& qso;
  const ContestDefinition& definition;
  const QsoPointsContext& context;
  std::string call;
  std::string dok;
  std::string report;    // the received report text
  std::string exchange;  // the received report from its 4th character on, trimmed
  // Gather clamps a negative stored distance to 0, so the distance rules never score below 0.
  int64_t km;
  int class_number;

  // Both sides are trimmed; note that an empty own DOK equals an empty received DOK.
  bool OwnDok() const { return dok == TrimBlanks(context.own_dok); }
  bool BonusDok() const { return definition.AreaDokList.MatchesArea(dok); }
  bool InEurope() const { return qso.Get(qso::kContinent) == "EU"; }
  bool ClassIn(std::initializer_list<int> classes) const {
    return std::find(classes.begin(), classes.end(), class_number) != classes.end();
  }
};

Inputs Gather(const QsoRecord& qso, const ContestDefinition& definition,
              const QsoPointsContext& context) {
  // Aggregate initialisation follows the declaration order of the members, so this list must keep
  // that order; exchange starts empty and is filled below.
  Inputs in{qso,
            definition,
            context,
            qso.Get(qso::kCall),
            std::string(TrimBlanks(qso.ReadDok())),
            qso.ReadReport(QsoReport::kReceived),
            {},
            std::max<int64_t>(qso.Get(qso::kDistanceKm), 0),
            context.class_number};
  // "59 I01" gives the exchange "I01", and "599 12" gives "12". A report of 3 characters or fewer
  // leaves the exchange empty.
  if (in.report.size() > 3) in.exchange = std::string(TrimBlanks(in.report.substr(3)));
  return in;
}

// Reads on through index `key_number` from `key` while the keys start with `key`, calling
// `visit` for every record that is a contact; `visit` returns false to stop.
template <typename Visit>
FileStatus Walk(QsoLogSearch& log, int key_number, const std::string& key, Visit visit) {
  QsoRecord r;
  // The seek puts the position at the first key not below `key`; because keys are ordered, the
  // first key without that prefix ends the run.
  FileStatus s = log.ReadAtOrAfter(key_number, key, &r);
  while (s.ok()) {
    // The search returns the record, not its key, so the key is rebuilt from the record's bytes to
    // test the prefix.
    if (BuildQsoLogKey(key_number, r.Bytes()).compare(0, key.size(), key) != 0) break;
    // Band-change markers are skipped, but the walk goes on past them.
    if (!r.IsQsyMarker() && !visit(r)) break;
    s = log.ReadNext(key_number, &r);
  }
  // Running off the end of the index is the normal end of a walk, not a failure.
  return s.not_found() ? FileStatus::Ok() : s;
}

// Type 'N': the first QSO of its band in a locator square gets 500 more. It is the first when no
// contact of the same band and square was stored before it (a lower record number); a QSO not yet
// stored and a QSO without a square get no bonus.
int64_t NordicSquareBonus(const Inputs& in, QsoLogSearch* log, FileStatus* status) {
  const std::string locator = in.qso.Get(qso::kLocator);
  // A QSO not yet stored has a RecordNo of 0 or below and gets no bonus.
  if (log == nullptr || in.qso.Get(qso::kRecordNo) <= 0 || locator.size() < 4) return 0;
  // The key is the band character followed by the first four locator characters in upper case;
  // band 'k' with "jo31ab" gives "kJO31".
  const std::string key =
      std::string(1, in.qso.Get(qso::kBand)) + UpperCase1252(locator.substr(0, 4));
  bool earlier = false;
  *status = Walk(*log, kQsoKeyBandLocator, key, [&](const QsoRecord& r) {
    // The walk stops at the first lower record number; the QSO's own record and later records do
    // not count as earlier.
    if (r.Get(qso::kRecordNo) < in.qso.Get(qso::kRecordNo)) earlier = true;
    return !earlier;
  });
  // A failed walk gives no bonus, even if an earlier record was seen before the failure.
  return status->ok() && !earlier ? 500 : 0;
}

// Type 'N': the distance weighed by band. 6 m, 2 m and 70 cm count at most 2000 km; the
// microwave bands count their distance 1 (23 cm) to 6 (1.2 cm) times.
int64_t NordicDistancePoints(char band, int64_t km) {
  // Bands not listed score no distance. For example, band 'o' at 700 km gives 2100, and large
  // products are cut to 65535 only at the end.
  switch (band) {
    case 'j':
    case 'k':
    case 'l':
      return std::min<int64_t>(km, 2000);
    case 'm':
      return km;
    case 'n':
      return 2 * km;
    case 'o':
      return 3 * km;
    case 'p':
      return 4 * km;
    case 'q':
      return 5 * km;
    case 's':
      return 6 * km;
    default:
      return 0;
  }
}

int64_t NordicPoints(const Inputs& in, QsoLogSearch* log, FileStatus* status) {
  return NordicDistancePoints(in.qso.Get(qso::kBand), in.km) + NordicSquareBonus(in, log, status);
}

// Types 'K' and 'R': whether the QSO is the first one in the log with its DOK. Equal keys of
// index 18 come in insertion order, so the first entry is the earliest QSO with that DOK.
bool FirstWithDok(const Inputs& in, QsoLogSearch* log, FileStatus* status) {
  if (log == nullptr) return true;
  bool first = true;
  *status =
      Walk(*log, kQsoKeyDok, BuildQsoLogKey(kQsoKeyDok, in.qso.Bytes()), [&](const QsoRecord& r) {
        // Only the first contact of the run is examined. The QSO is first when that record has the
        // same call, date and time. An empty run or a failed walk leaves `first` true.
        first = r.Get(qso::kCall) == in.qso.Get(qso::kCall) &&
                r.Get(qso::kQsoDate) == in.qso.Get(qso::kQsoDate) &&
                r.Get(qso::kQsoTime) == in.qso.Get(qso::kQsoTime);
        return false;
      });
  return first;
}

int64_t FebruaryPartyPoints(const Inputs& in) {
  int64_t points;
  // "00" or "0" gives 100, "XX" gives 20, "35" gives 35, and any non-number gives 0. A call
  // starting with "DN" then adds 20.
  if (in.exchange == "00" || in.exchange == "0") {
    points = 100;
  } else if (in.exchange == "XX") {
    points = 20;
  } else {
    points = NumberOrZero(in.exchange);
  }
  if (StartsWith(in.call, "DN")) points += 20;
  return points;
}

int64_t SchwabenPoints(const Inputs& in) {
  if (!in.BonusDok()) return 1;
  // Only the second and third characters are checked; "DK0XY" counts as a club station.
  const bool club_station = in.call.size() >= 3 && in.call[2] == '0' &&
                            (in.call[1] == 'F' || in.call[1] == 'K' || in.call[1] == 'L');
  return club_station || in.dok == "DVT" ? 10 : 5;
}

// Calls are compared whole, so any call with a "/" suffix does not match these lists.
constexpr std::array<std::string_view, 12> kDtcStations = {"DA0HSC", "DK0HSC", "DL0HSC", "DA0RTC",
                                                           "DK0RTC", "DL0RTC", "DF0ACW", "DF0AGC",
                                                           "DL0AGC", "DK0AG",  "DL0CWW", "DL0DA"};
constexpr std::array<std::string_view, 5> kRuhrgebietStations = {"DL0JRR", "DL0DRG", "DK0RYL",
                                                                 "DF0KOL", "DL0YLL"};
constexpr std::array<std::string_view, 9> kVfdbStations = {
    "DB0DBP", "DA0DBP", "DL0Z", "DK0Z", "DF0Z", "DA0Z", "DF0DBP", "DK0DBP", "DL0DBP"};
constexpr std::array<std::string_view, 3> kQcwaStations = {"DA0QC", "DK0QCW", "DL0QCW"};

// The result is 64-bit because distance rules can go past 65535 before QsoPoints clamps them.
int64_t RulePoints(const Inputs& in, QsoLogSearch* log, FileStatus* status) {
  const char band = in.qso.Get(qso::kBand);
  const bool two_metre_or_70 = band == 'k' || band == 'l';
  switch (in.context.contest_type) {
    case '1':
    case 'D':
      return in.context.contest_type == 'D' ? 2 : 1;
    case '2':
      if (in.call == "DF0WN") return 6;
      // A received DOK of 2 or 3 characters ending in 'N' (for example "EN") scores 3.
      if ((in.dok.size() == 2 || in.dok.size() == 3) && in.dok.back() == 'N') return 3;
      return IsSpecialStation(in.call) ? 2 : 1;
    case '3':
      if (in.call == "DF0WN") return 10;
      return IsSpecialStation(in.call) ? 5 : 1;
    case '4': {
      const size_t slash = in.report.find('/');
      // The slash must have at least one character after it: "59/" scores 1, while "59/3" scores
      // 2.
      return slash != std::string::npos && slash + 1 < in.report.size() ? 2 : 1;
    }
    case '5':
      return StartsWith(in.call, "DN") ? 5 : 3;
    case '6':
      if (StartsWith(in.exchange, "NM")) return 1;
      return in.exchange.empty() ? 1 : 5;
    case '7': {
      // Classes 3 and 4 score the distance. The other classes score 10 when the first 4 exchange
      // characters hold something other than "0" and the exchange does not start with "NM". "1234
      // X" gives 10.
      if (in.ClassIn({3, 4})) return in.km;
      const std::string_view member = TrimBlanks(std::string_view(in.exchange).substr(0, 4));
      return !member.empty() && member != "0" && !StartsWith(in.exchange, "NM") ? 10 : 1;
    }
    case '8':
    case 'j':
      return in.km;
    case '9': {
      const bool portable = IsPortableCall(in.call);
      if (!portable) {
        // A non-portable call in class 6 scores nothing.
        if (in.class_number == 6) return 0;
        return in.InEurope() ? 2 : 3;
      }
      return in.InEurope() ? 4 : 6;
    }
    case 'A':
      return OneOf(kDtcStations, in.call) ? 2 : 1;
    case 'B':
      // Rule 'B' requires a non-empty own DOK before comparing, so an empty own DOK never counts
      // as a match here.
      if (!TrimBlanks(in.context.own_dok).empty() && in.OwnDok()) {
        return in.class_number == 4 ? 1 : 0;
      }
      if (in.class_number == 4) return 2;
      return in.ClassIn({2, 3}) ? in.km : 1;
    case 'C':
      // A listener log scores 1 per QSO, whatever the class or DOK.
      if (in.definition.ListenerLog) return 1;
      if (!in.ClassIn({1, 4})) return 3;
      return in.BonusDok() ? 3 : 1;
    case 'E':
      return in.InEurope() ? in.km : 0;
    case 'F':
      if (in.OwnDok()) return 0;
      return in.ClassIn({3, 4}) ? in.km : 1;
    case 'G':
      if (in.ClassIn({7, 8}) && in.OwnDok()) return 0;
      return in.ClassIn({3, 4, 5, 6}) ? in.km : 1;
    case 'H':
      // Points are given only with multiplier prefix "4X" and a DOK that is a holy-land area;
      // bands 'a' to 'c' then score 2.
      if (TrimBlanks(in.qso.Get(qso::kMultiPrefix)) != "4X" || !IsHolylandArea(in.dok)) return 0;
      return band == 'a' || band == 'b' || band == 'c' ? 2 : 1;
    case 'I':
    case 'l':
      return !in.dok.empty() && in.dok[0] == 'I' && IsSpecialStation(in.call) ? 2 : 1;
    case 'J':
      return two_metre_or_70 ? in.km : 1;
    case 'K':
      if (!in.OwnDok()) return 1;
      return FirstWithDok(in, log, status) ? 1 : 0;
    case 'L':
      if (OneOf(kRuhrgebietStations, in.call)) return 10;
      return IsSpecialStation(in.call) ? 5 : 1;
    case 'N':
      return NordicPoints(in, log, status);
    case 'O':
      if (in.OwnDok()) return 0;
      return two_metre_or_70 ? in.km : 1;
    case 'P':
      return FebruaryPartyPoints(in);
    case 'Q':
      return SchwabenPoints(in);
    case 'R':
      if (!in.OwnDok()) return in.ClassIn({1, 3, 5}) ? 5 : 1;
      return FirstWithDok(in, log, status) ? 1 : 0;
    case 'S':
    case 'T':
    case 'U':
    case 'a':
    case 'b':
    case 'f':
      return 1;
    case 'V':
      if (in.ClassIn({8, 9})) return in.BonusDok() ? 1 : 0;
      return in.BonusDok() ? 3 : 1;
    case 'Y': {
      if (OneOf(kVfdbStations, in.call)) return 10;
      const DokList& area = in.definition.AreaDokList;
      // A district of the area list followed by two digits scores 5. So does any exact entry of
      // the multiplier DOK list.
      if (in.dok.size() == 3 && area.HasDistrict(in.dok[0]) && IsDigit(in.dok[1]) &&
          IsDigit(in.dok[2])) {
        return 5;
      }
      const auto& second = in.definition.MultiplierDokList.Doks;
      if (!in.dok.empty() && std::find(second.begin(), second.end(), in.dok) != second.end()) {
        return 5;
      }
      return 1;
    }
    case 'Z': {
      const std::string& marker = in.definition.PointsMarker;
      // An empty marker is excluded because find would match it at position 0 in any report.
      return !marker.empty() && in.report.find(marker) != std::string::npos ? 5 : 1;
    }
    case 'c': {
      const std::string mode = in.qso.Get(qso::kMode);
      // The mode text is compared exactly, so "USB" or "LSB" score 1.
      if (mode == "FM") return 2;
      if (mode == "SSB") return 4;
      if (mode == "CW") return 6;
      return 1;
    }
    case 'd':
      if (!in.BonusDok()) return 1;
      return IsSpecialStation(in.call) ? 3 : 2;
    case 'e':
      if (in.OwnDok()) return 0;
      // Square distance plus 10 for a special DOK.
      return SquareDistance(in.context.own_locator, in.qso.Get(qso::kLocator)) +
             (IsSpecialDok(in.dok) ? 10 : 0);
    case 'g':
      if (in.OwnDok()) return 0;
      return SquareDistance(in.context.own_locator, in.qso.Get(qso::kLocator)) +
             (in.BonusDok() && !IsNormalDok(in.dok) ? 10 : 0);
    case 'h':
      if (in.OwnDok()) return 0;
      if (band == 'm') return 2;
      return band == 'n' ? 3 : 1;
    case 'i':
      if (in.exchange.empty() || StartsWith(in.exchange, "NM")) return 1;
      // An exchange starting with a digit scores 1; one starting with any other character scores
      // 10.
      return IsDigit(in.exchange[0]) ? 1 : 10;
    case 'k':
      if (OneOf(kQcwaStations, in.call)) return 10;
      return in.exchange.size() >= 5 ? 5 : 1;
    default:
      return 2;
  }
}

}  // namespace

QsoPointsContext PointsContextOf(const ContestRecord& contest, std::string_view own_locator) {
  QsoPointsContext context;
  context.contest_type = contest.Get(contest::kContestType);
  context.class_number = contest.Get(contest::kParticipationType);
  context.own_dok = contest.Get(contest::kOwnDok);
  context.own_locator = std::string(own_locator);
  return context;
}

uint16_t QsoPoints(const QsoRecord& qso, const ContestDefinition& definition,
                   const QsoPointsContext& context, QsoLogSearch* log, FileStatus* status) {
  // This stays ok unless a log search fails; it is handed out through *status.
  FileStatus read;
  int64_t points = 0;
  if (!qso.IsQsyMarker()) {
    const Inputs in = Gather(qso, definition, context);
    const int short_points = ShortCallPoints(context.contest_type);
    // Type 'A' always goes to its rule. Type '4' goes to its rule from 2 characters, so "DL" is
    // scored by the rule. Type '1' with "DL" takes its fixed 1.
    if (in.call.size() >= 3 || short_points == kByRule ||
        (short_points == kByRuleFromTwo && in.call.size() == 2)) {
      points = RulePoints(in, log, &read);
    } else {
      // A negative marker reaching this branch (type '4' with fewer than 2 characters) scores 0.
      points = short_points < 0 ? 0 : short_points;
    }
  }
  // The log's searches moved its position; a stored QSO becomes its current record again.
  if (log != nullptr && qso.Get(qso::kRecordNo) > 0 &&
      (context.contest_type == 'N' || context.contest_type == 'K' || context.contest_type == 'R')) {
    QsoRecord again;
    FileStatus back = log->ReadRecordNumber(qso.Get(qso::kRecordNo), &again);
    // A search failure takes precedence over the status of this re-read.
    if (read.ok()) read = back;
  }
  if (status != nullptr) *status = read;
  // Band 's' at 12000 km gives 72000, which is clamped to 65535; any negative value becomes 0.
  return static_cast<uint16_t>(std::clamp<int64_t>(points, 0, kMaxPoints));
}

bool IsSpecialStation(std::string_view call) {
  if (call == "DP0EPO") return true;
  if (call.size() > 2 && call[0] == 'D') {
    const char second = call[1];
    if (std::string_view("ACFKLNO").find(second) != std::string_view::npos && call[2] == '0') {
      return true;
    }
    if (second == 'Q' || second == 'R') return true;
  }
  // "DK0AB" and "DQ50X" pass earlier checks. "DA1X" passes here, being 4 characters with 'A' in
  // A..R. "DL1AB" fails every test.
  return call.size() == 4 && call[0] == 'D' && call[1] >= 'A' && call[1] <= 'R';
}

bool IsPortableCall(std::string_view call) {
  constexpr std::array<std::string_view, 8> kMarks = {"/p",  "/P",  "/m",  "/M",
                                                      "/mm", "/MM", "/am", "/AM"};
  // The mark may appear anywhere in the call, so "DL1ABC/P" counts as portable.
  return std::any_of(kMarks.begin(), kMarks.end(), [&](std::string_view mark) {
    return call.find(mark) != std::string_view::npos;
  });
}

bool IsSpecialDok(std::string_view dok) {
  // "DVT" and "I1" are special; "I01" and the single-character "A" are not.
  return dok.size() >= 2 && !IsNormalDok(dok);
}

int SquareDistance(std::string_view own_locator, std::string_view locator) {
  if (own_locator.size() < 4 || locator.size() < 4) return 0;
  // Both locators are upper-cased, so lower-case locators give the same distance.
  const std::string a = UpperCase1252(own_locator.substr(0, 4));
  const std::string b = UpperCase1252(locator.substr(0, 4));
  // For example, "JO31" and "JO40" give longitude steps 93 and 94 and latitude steps 141 and 140.
  // The larger difference is 1, so the result is 2; the same square gives 1.
  const int longitude =
      std::abs((10 * (a[0] - 'A') + (a[2] - '0')) - (10 * (b[0] - 'A') + (b[2] - '0')));
  const int latitude =
      std::abs((10 * (a[1] - 'A') + (a[3] - '0')) - (10 * (b[1] - 'A') + (b[3] - '0')));
  return std::max(longitude, latitude) + 1;
}

}  // namespace korvelant
