// What a QSO contributes to the multipliers of its contest: which kinds count, the value each
// kind takes from a record, whether the record qualifies at all (marker text, DOK eligibility,
// the Europe, region and band restrictions), how a kind follows the multiplier scope and under
// which total its count stands, and the extra counts some contest types give a value.
//
// Both the running count of the logging window and the recount from the QSO log read a record
// through these rules, so that the live score and the stored totals cannot disagree about what a
// record is worth.
//
// Kinds, their captions and the indexes of the QSO log that hold their values in key order:
//
//   kind  caption              value                           whole log  per band
//   2     "DXCC" ("Prefix")    MultiPrefix                     5          10
//   4     "DOK"                DOK (8 characters, eligible)    18         21
//   5     "Loc"                first 4 characters of Locator   3          23
//   8     "Area"               DOK                             18         21
//   10    "Callmulti"          base call                       -          9
//   12    "US-State"           RegionCode                      -          25
//   15    "PLZ"                RegionCode                      26         25
//   16    "DIG"/"AGCW"/"QCWA"  first 6 characters of Call2     20         27
//   17    "LDK"                DOK                             18         21
//   18    (none)               district letter of a DOK        18         21
//   19    "Naval"/"QCWA"       first 6 characters of Call2     20         27
//
// Elements 1, 3, 9 and 14 change how values are formed or checked; element 7 has no effect.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/contest_codes.h"
#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "logging/qso_record.h"
#include "radio/band.h"

namespace korvelant {

// The total a count stands under when it is not a band's own: the whole log. Band totals are
// indexed by band code ('a'..'s'); 1 is no band code.
inline constexpr BandCode kWholeLog = '\x01';

// Extra columns 1..3 (MultiplierNames 1..3 of the definition).
inline constexpr int kExtraColumns = 3;

// A multiplier count: the total and the share of each extra column whose caption names a kind.
struct MultiplierCount {
  int64_t total = 0;
  std::array<int64_t, kExtraColumns> columns{};

  MultiplierCount& operator+=(const MultiplierCount& other);
  friend bool operator==(const MultiplierCount&, const MultiplierCount&) = default;
};

// The DOK counts for kind 4 (the eligibility rule): never when it equals the excluded DOK; else
// the multiplier DOK list decides (one of its DOKs, or a district DOK of one of its districts
// other than "M26" and "M29"); without a list every DOK counts. A DOK failing the list still
// counts with the definition's DOK flag when it is a valid DOK of a special form. The empty DOK
// never counts.
bool DokIsEligible(std::string_view dok, const ContestDefinition& definition, char contest_type);

// The district letter a DOK counts for kind 18: a DOK of exactly 3 characters, two digits after
// the first, whose first character is one of the multiplier list's districts (type 'h': any of
// A..I and L..Y). "" when the DOK gives none.
std::string DistrictValue(std::string_view dok, const ContestDefinition& definition,
                          char contest_type);

// The rules of one contest. Holds its own copy of what it needs of the definition.
class MultiplierRules {
 public:
  // A contest without multipliers.
  MultiplierRules() = default;
  MultiplierRules(const ContestDefinition& definition, const ContestRecord& contest);

  // The contest has multiplier kinds (the score multiplies; the display shows them).
  bool HasMultiplierKinds() const { return has_kinds_; }
  // The kinds evaluated, in evaluation order: DXCC, US state, postal code, member number,
  // Naval, DOK, area, LDK, district, locator, call. US states only with the per-band scope.
  const std::vector<MultiplierKind>& kinds() const { return kinds_; }

  char contest_type() const { return type_; }
  MultiplierScope scope() const { return scope_; }
  // How a kind counts: once per band, once per band and mode, or once in the whole log.
  MultiplierScope ScopeOf(MultiplierKind kind) const;
  // Where the count of a kind found on `band` stands: kWholeLog when the contest counts per
  // contest or the kind counts once in the whole log, else the band.
  BandCode BucketOf(MultiplierKind kind, BandCode band) const;
  // For type 'L' a DOK value is never taken as worked: every DOK contact counts.
  bool NeverWorked(MultiplierKind kind) const;

  // The marker-text rule: with a marker every contact must carry it in its received report
  // (for "Naval": its received exchange must not start with a digit).
  bool Qualifies(const QsoRecord& record) const;
  // The value `kind` takes from `record`, "" when the record gives none for it: the field is
  // empty, the DOK is not eligible, a DXCC value is suppressed ("DL" without element 3, outside
  // Europe with element 9, a region code in type 'Z') or a locator is off 2 m and 70 cm in type
  // 'J'. The marker rule is not part of it (see Qualifies).
  std::string ValueOf(MultiplierKind kind, const QsoRecord& record) const;
  // What a new value adds to the count (1 unless the contest type gives more).
  int Weight(MultiplierKind kind, std::string_view value) const;

  // The kind's caption ("DXCC", "Prefix", "DOK", ...; "" for the district kind).
  std::string_view Caption(MultiplierKind kind) const;
  // Bit c-1 is set when extra column c (1..3) is captioned with a name of the kind.
  unsigned ColumnsOf(MultiplierKind kind) const;
  // Call2 carries an exchange item or a second call (SWL logs, types '7', 'f', 'i', 'k') and is
  // never cleared or written by the evaluation.
  bool KeepsCall2() const { return keeps_call2_; }

  // The index of the QSO log holding the kind's values in key order: over the whole log, or
  // per band (band code first). 0 when there is none.
  static int WholeLogKey(MultiplierKind kind);
  static int PerBandKey(MultiplierKind kind);

 private:
  bool Has(MultiplierKind kind) const { return set_.Contains(Element(kind)); }
  bool DokKind(MultiplierKind kind) const;

  ByteSet set_;
  std::vector<MultiplierKind> kinds_;
  bool has_kinds_ = false;
  char type_ = 0;
  MultiplierScope scope_ = MultiplierScope::kPerBand;
  bool party_ = false;
  bool keeps_call2_ = false;
  std::string filter_;
  std::array<std::string, 3> names_;
  std::array<std::string, kValueListValues> value_list_;
  DokList multiplier_doks_;
  std::string excluded_dok_;
  bool dok_flag_ = false;
};

}  // namespace korvelant
