/*
 * Answers, for each multiplier kind a contest counts, several questions: which value a QSO record
 * contributes, whether it is counted per band or over the whole log, its weight, its caption,
 * which extra columns it fills and which log index walks it. The constructor copies what it needs
 * from the contest definition and the contest record, and fixes kinds_ in kEvaluationOrder. The
 * other methods read only that stored state. ValueOf trims trailing blanks so that its values
 * agree with the blank-padded index keys. File-local helpers hold the DOK eligibility and
 * district-letter rules, which DokIsEligible and DistrictValue also expose.
 */
#include "logging/multiplier_rules.h"

#include <algorithm>

#include "base/text.h"
#include "logging/exchange_check.h"
#include "radio/call_sign.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// The order in which one record's kinds are evaluated; when two kinds write the same extra
// column, the one evaluated later stands.
constexpr MultiplierKind kEvaluationOrder[] = {
    MultiplierKind::kDxcc,         MultiplierKind::kUsState,   MultiplierKind::kPostcode,
    MultiplierKind::kMemberNumber, MultiplierKind::kNaval,     MultiplierKind::kDok,
    MultiplierKind::kArea,         MultiplierKind::kLdk,       MultiplierKind::kDistrict,
    MultiplierKind::kLocator,      MultiplierKind::kCallMulti,
};

// Index keys pad texts with blanks, so a value ends where its blanks begin: "DL" and "DL " are
// one value for the recount that walks the keys, and must be one for the running count too.
std::string TrimTrailing(std::string_view text) {
  // A text that is empty or all blanks gives an empty string; leading blanks are kept.
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsUpperLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

// A letter A..Z and two digits: the normal form of a district DOK ("I01").
bool NormalDokForm(std::string_view dok) {
  return dok.size() == 3 && IsUpperLetter(dok[0]) && IsDigit(dok[1]) && IsDigit(dok[2]);
}

bool InList(std::string_view value, const std::array<std::string, kDokListDoks>& list) {
  // Empty list slots never match, so an empty value is never found in a partly filled list.
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& entry) { return !entry.empty() && entry == value; });
}

bool EligibleDok(std::string_view dok, const DokList& list, std::string_view excluded,
                 bool dok_flag, char contest_type) {
  // Empty and excluded DOKs always fail. With neither a DOK list nor a district list, every other
  // DOK passes. Otherwise the list or the district form decides, and the special-DOK rule is the
  // last chance.
  if (dok.empty()) return false;
  if (dok == excluded) return false;
  bool by_doks = !list.Doks[0].empty();
  bool by_districts = list.Districts[0] != 0;
  if (!by_doks && !by_districts) return true;
  bool passes = by_doks && InList(dok, list.Doks);
  if (!passes && by_districts) {
    // A district DOK needs a listed first letter and two digits. "M26" and "M29" are refused even
    // when M is listed, and the special-DOK rule cannot rescue them because they have the normal
    // form.
    passes = dok.size() == 3 && list.HasDistrict(dok[0]) && IsDigit(dok[1]) && IsDigit(dok[2]) &&
             dok != "M26" && dok != "M29";
  }
  if (passes) return true;
  // Special DOKs (club and event DOKs) count in contests that say so, whatever the lists hold.
  return dok_flag && DokIsValid(dok, contest_type) && !NormalDokForm(dok);
}

std::string DistrictLetter(std::string_view dok, const DokList& list, char contest_type) {
  // Any three-character text ending in two digits is a candidate. Type 'h' counts the letters A..I
  // and L..Y without looking at the list; other types ask the list. For example, "K12" in type 'h'
  // gives an empty value.
  if (dok.size() != 3 || !IsDigit(dok[1]) || !IsDigit(dok[2])) return "";
  char first = dok[0];
  bool counts = contest_type == 'h'
                    ? (first >= 'A' && first <= 'I') || (first >= 'L' && first <= 'Y')
                    : list.HasDistrict(first);
  return counts ? std::string(1, first) : std::string();
}

// Type 'U': the own group is district U and a few special DOKs.
bool InDistrictUGroup(std::string_view dok) {
  static constexpr std::string_view kSpecial[] = {"Z16", "Z44", "Z64", "Z76", "BBT", "DVU", "DB0"};
  if (dok.size() == 3 && dok[0] == 'U' && IsDigit(dok[1]) && IsDigit(dok[2])) return true;
  return std::find(std::begin(kSpecial), std::end(kSpecial), dok) != std::end(kSpecial);
}

}  // namespace

MultiplierCount& MultiplierCount::operator+=(const MultiplierCount& other) {
  total += other.total;
  for (int c = 0; c < kExtraColumns; ++c) columns[c] += other.columns[c];
  return *this;
}

bool DokIsEligible(std::string_view dok, const ContestDefinition& definition, char contest_type) {
  return EligibleDok(dok, definition.MultiplierDokList, definition.ExcludedDok,
                     definition.MultiplierDokFlag, contest_type);
}

std::string DistrictValue(std::string_view dok, const ContestDefinition& definition,
                          char contest_type) {
  return DistrictLetter(dok, definition.MultiplierDokList, contest_type);
}

MultiplierRules::MultiplierRules(const ContestDefinition& definition, const ContestRecord& contest)
    : set_(definition.MultiplierKinds),
      has_kinds_(!definition.MultiplierKinds.Empty()),
      type_(contest.Get(contest::kContestType)),
      party_(contest.Get(contest::kPartyAnswer)),
      filter_(definition.MultiplierFilter),
      names_(definition.MultiplierNames),
      value_list_(definition.ValueList),
      multiplier_doks_(definition.MultiplierDokList),
      excluded_dok_(definition.ExcludedDok),
      dok_flag_(definition.MultiplierDokFlag) {
  uint8_t scope = definition.MultiplierScope;
  // A stored scope of 1 means per contest and 2 means per band and mode. Any other value, 0
  // included, means per band.
  scope_ = scope == 1   ? MultiplierScope::kPerContest
           : scope == 2 ? MultiplierScope::kPerBandAndMode
                        : MultiplierScope::kPerBand;
  keeps_call2_ =
      definition.ListenerLog || type_ == '7' || type_ == 'f' || type_ == 'i' || type_ == 'k';
  // kinds_ takes the counted kinds in kEvaluationOrder, not in the order of the definition's set.
  // Flag kinds that are absent from that order list are never evaluated as multipliers.
  for (MultiplierKind kind : kEvaluationOrder) {
    if (!Has(kind)) continue;
    // US states are a per-band multiplier only; other scopes leave them uncounted.
    if (kind == MultiplierKind::kUsState && scope_ != MultiplierScope::kPerBand) continue;
    kinds_.push_back(kind);
  }
}

bool MultiplierRules::DokKind(MultiplierKind kind) const {
  return kind == MultiplierKind::kDok || kind == MultiplierKind::kArea ||
         kind == MultiplierKind::kLdk;
}

MultiplierScope MultiplierRules::ScopeOf(MultiplierKind kind) const {
  switch (kind) {
    case MultiplierKind::kDxcc:
    case MultiplierKind::kDok:
    case MultiplierKind::kArea:
    case MultiplierKind::kLdk:
      return scope_;
    case MultiplierKind::kLocator:
    case MultiplierKind::kPostcode:
    case MultiplierKind::kDistrict:
      // Locator, postcode and district drop to per contest under both of the other scopes; per
      // band and mode does not carry over to them.
      return scope_ == MultiplierScope::kPerBand ? MultiplierScope::kPerBand
                                                 : MultiplierScope::kPerContest;
    case MultiplierKind::kMemberNumber:
      return type_ == 'f' ? MultiplierScope::kPerBand : MultiplierScope::kPerContest;
    case MultiplierKind::kNaval:
      return MultiplierScope::kPerContest;
    default:  // US state, call
      return MultiplierScope::kPerBand;
  }
}

BandCode MultiplierRules::BucketOf(MultiplierKind kind, BandCode band) const {
  // The bucket is either the band or kWholeLog. A per-band-and-mode scope still yields the band
  // here, so mode is not part of the bucket this returns.
  if (scope_ == MultiplierScope::kPerContest) return kWholeLog;
  if (ScopeOf(kind) == MultiplierScope::kPerContest) return kWholeLog;
  return band;
}

// True only for the DOK, area and LDK kinds in contest type 'L'; every other kind or type gives
// false.
bool MultiplierRules::NeverWorked(MultiplierKind kind) const {
  return type_ == 'L' && DokKind(kind);
}

// With no filter, every record qualifies. Otherwise the received report is searched for the filter
// text as a substring, except for "Naval".
bool MultiplierRules::Qualifies(const QsoRecord& record) const {
  if (filter_.empty()) return true;
  std::string report = record.ReadReport(QsoReport::kReceived);
  if (filter_ == "Naval") {
    // The exchange follows the three characters of the signal report. Members send their
    // member number, which starts with a letter; others send a serial number.
    std::string_view exchange = report.size() > 3 ? std::string_view(report).substr(3) : "";
    exchange = TrimBlanks(exchange);
    return exchange.empty() || !IsDigit(exchange[0]);
  }
  return report.find(filter_) != std::string::npos;
}

std::string MultiplierRules::ValueOf(MultiplierKind kind, const QsoRecord& record) const {
  switch (kind) {
    case MultiplierKind::kDxcc: {
      // A station that sends a region code (a US state in type 'Z') counts for its region, not
      // for its country; the same holds for every earlier record it is compared with.
      if (type_ == 'Z' && !TrimTrailing(record.Get(qso::kRegionCode)).empty()) return "";
      // With kEuropeOnly set, only records whose Continent is "EU" give a DXCC value.
      if (Has(MultiplierKind::kEuropeOnly) && TrimTrailing(record.Get(qso::kContinent)) != "EU")
        return "";
      std::string value = TrimTrailing(record.Get(qso::kMultiPrefix));
      if (value == "DL" && !Has(MultiplierKind::kDlCounts)) return "";
      return value;
    }
    case MultiplierKind::kUsState:
    case MultiplierKind::kPostcode:
      return TrimTrailing(record.Get(qso::kRegionCode));
    case MultiplierKind::kMemberNumber:
    case MultiplierKind::kNaval:
      // Member numbers count by their first six characters, trimmed, so "1234  " and "1234" are
      // one value.
      return TrimTrailing(record.Get(qso::kCall2).substr(0, 6));
    case MultiplierKind::kDok: {
      std::string dok = TrimTrailing(record.ReadDok());
      // When the contest also counts areas or LDKs, the DOK is taken as typed. Only a plain DOK
      // multiplier applies the eligibility lists.
      if (Has(MultiplierKind::kArea) || Has(MultiplierKind::kLdk)) return dok;
      return EligibleDok(dok, multiplier_doks_, excluded_dok_, dok_flag_, type_) ? dok : "";
    }
    case MultiplierKind::kArea:
    case MultiplierKind::kLdk:
      return TrimTrailing(record.ReadDok());
    case MultiplierKind::kDistrict:
      return DistrictLetter(TrimTrailing(record.ReadDok()), multiplier_doks_, type_);
    case MultiplierKind::kLocator: {
      // The Hamburg contest counts locator squares on 2 m and 70 cm only, live and in the recount.
      if (type_ == 'J' && record.Get(qso::kBand) != 'k' && record.Get(qso::kBand) != 'l') return "";
      // Only the first four locator characters count, so "JO31LK" and "JO31AB" are one value.
      return TrimTrailing(record.Get(qso::kLocator).substr(0, 4));
    }
    case MultiplierKind::kCallMulti: {
      std::string call = record.Get(qso::kCall);
      // When its first slot is set, the value list admits only calls whose text before the first
      // "/" (the whole call when there is none) equals a list entry. The counted value is then the
      // base call.
      if (!value_list_[0].empty()) {
        std::string_view head = std::string_view(call).substr(0, call.find('/'));
        bool listed = std::any_of(value_list_.begin(), value_list_.end(),
                                  [&](const std::string& v) { return !v.empty() && v == head; });
        if (!listed) return "";
      }
      return TrimTrailing(BaseCall(call));
    }
    default:
      return "";
  }
}

int MultiplierRules::Weight(MultiplierKind kind, std::string_view value) const {
  if (DokKind(kind)) {
    if (type_ == 'G' && value == "HT09") return 2;
    // Example: in type '2', "WN" counts 6 and any other two- or three-character DOK ending in N,
    // such as "5N", counts 3. Every other DOK in type '2' counts 1.
    if (type_ == '2') {
      if (value == "WN") return 6;
      if ((value.size() == 2 || value.size() == 3) && value.back() == 'N') return 3;
    }
    if (type_ == 'U') {
      // A DOK of the other group counts 2, one of the own group 1.
      int weight = party_ ? 2 : 1;
      if (InDistrictUGroup(value)) weight += party_ ? -1 : 1;
      return weight;
    }
    return 1;
  }
  if (kind == MultiplierKind::kLocator) {
    if (type_ == 'Y') return 5;
    if (type_ == '2') return 3;
  }
  return 1;
}

std::string_view MultiplierRules::Caption(MultiplierKind kind) const {
  switch (kind) {
    case MultiplierKind::kDxcc:
      return Has(MultiplierKind::kOwnPrefix) ? "Prefix" : "DXCC";
    case MultiplierKind::kUsState:
      return "US-State";
    case MultiplierKind::kPostcode:
      return "PLZ";
    case MultiplierKind::kMemberNumber:
      return type_ == 'f' ? "AGCW" : type_ == 'k' ? "QCWA" : "DIG";
    case MultiplierKind::kNaval:
      return type_ == 'k' ? "QCWA" : "Naval";
    case MultiplierKind::kDok:
      return "DOK";
    case MultiplierKind::kArea:
      return "Area";
    case MultiplierKind::kLdk:
      return "LDK";
    case MultiplierKind::kLocator:
      return "Loc";
    case MultiplierKind::kCallMulti:
      return "Callmulti";
    default:
      return "";
  }
}

unsigned MultiplierRules::ColumnsOf(MultiplierKind kind) const {
  unsigned columns = 0;
  for (int c = 0; c < kExtraColumns; ++c) {
    const std::string& name = names_[c];
    if (name.empty()) continue;
    // Bit c is set when extra column c's name matches the kind's caption. Example: the names
    // "DOK", "" and "Loc" give 1 for kDok and 4 for kLocator.
    bool names_kind = name == Caption(kind);
    // The member-number kinds are captioned after their club; any of the club names names them.
    if (kind == MultiplierKind::kMemberNumber) {
      // The member-number and naval kinds override the caption match. So "QCWA" names both kinds,
      // and one column can count more than one kind.
      names_kind = name == "DIG" || name == "AGCW" || name == "QCWA";
    } else if (kind == MultiplierKind::kNaval) {
      names_kind = name == "Naval" || name == "QCWA";
    }
    if (names_kind) columns |= 1u << c;
  }
  return columns;
}

// Gives the index key for a whole-log walk of a kind's values. It returns 0 when the kind has
// none, as for kCallMulti.
int MultiplierRules::WholeLogKey(MultiplierKind kind) {
  switch (kind) {
    case MultiplierKind::kDxcc:
      return kQsoKeyMultiPrefix;
    case MultiplierKind::kPostcode:
    case MultiplierKind::kUsState:
      return kQsoKeyRegion;
    case MultiplierKind::kMemberNumber:
    case MultiplierKind::kNaval:
      return kQsoKeyCall2;
    case MultiplierKind::kDok:
    case MultiplierKind::kArea:
    case MultiplierKind::kLdk:
    case MultiplierKind::kDistrict:
      return kQsoKeyDok;
    case MultiplierKind::kLocator:
      return kQsoKeyLocatorDateTime;
    default:
      return 0;
  }
}

// The per-band counterpart of WholeLogKey. Unlike it, kCallMulti has a key here; unknown kinds
// give 0.
int MultiplierRules::PerBandKey(MultiplierKind kind) {
  switch (kind) {
    case MultiplierKind::kDxcc:
      return kQsoKeyBandMultiPrefix;
    case MultiplierKind::kPostcode:
    case MultiplierKind::kUsState:
      return kQsoKeyBandRegion;
    case MultiplierKind::kMemberNumber:
    case MultiplierKind::kNaval:
      return kQsoKeyBandCall2;
    case MultiplierKind::kDok:
    case MultiplierKind::kArea:
    case MultiplierKind::kLdk:
    case MultiplierKind::kDistrict:
      return kQsoKeyBandDok;
    case MultiplierKind::kLocator:
      return kQsoKeyBandLocator;
    case MultiplierKind::kCallMulti:
      return kQsoKeyBandCallMode;
    default:
      return 0;
  }
}

}  // namespace korvelant
