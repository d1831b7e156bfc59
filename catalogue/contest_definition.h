// The contest definition: the rules record of one contest type for the class the user has
// chosen. It says everything the configuration dialog, the logging window, the checks, the
// scoring and the writers need to know about a contest: names, default dates and times, classes,
// periods, permitted modes and bands, the exchange, the duplicate rule, multipliers, DOK lists,
// how the score is formed and which outputs exist.
//
// A definition is built by BuildContestDefinition (contest_catalogue.h) and never stored on disk;
// readers that must not see a later rebuild take a copy by value. Every text is a std::string of
// Windows-1252 bytes of at most 255 characters. The fields are listed in their fixed order, and
// the fixed element counts of the lists are kept (100 modes, 100 bands, 10 periods, 20 classes,
// 100 DOKs, 26 districts): an element number is meaningful (a period or class number, the
// position of a DOK), and unused elements are empty strings or NUL characters.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/contest_codes.h"

namespace korvelant {

inline constexpr size_t kDefinitionModes = 100;
inline constexpr size_t kDefinitionBands = 100;
inline constexpr size_t kDefinitionPeriods = 10;
inline constexpr size_t kDefinitionClasses = 20;
inline constexpr size_t kDokListDoks = 100;
inline constexpr size_t kDokListDistricts = 26;
inline constexpr size_t kValueListValues = 100;
inline constexpr size_t kPeriodBands = 10;
inline constexpr size_t kExchangeFields = 3;  // exchange fields 2, 3 and 4 (field 1 is the report)

// A set of small numbers 0..255 (multiplier kinds, output kinds). Numbers outside 0..255 are
// never members; inserting one does nothing.
class ByteSet {
 public:
  ByteSet() = default;
  ByteSet(std::initializer_list<int> elements);

  bool Contains(int element) const;
  void Insert(int element);
  void Clear() { bits_.reset(); }
  bool Empty() const { return bits_.none(); }
  // The members in ascending order.
  std::vector<int> Elements() const;

  friend bool operator==(const ByteSet&, const ByteSet&) = default;

 private:
  std::bitset<256> bits_;
};

// One contest period. Its element number in `Periods` (1..10) is the period number. A period
// whose start date and both times are empty is not in use.
struct ContestPeriod {
  std::string PeriodStartDate;  // "dd.mm.yyyy"
  std::string PeriodEndDate;    // empty = same day as PeriodStartDate
  std::string PeriodStartTime;  // "hh:mm:ss" (UTC)
  std::string PeriodEndTime;
  std::array<char, kPeriodBands> PeriodBands{};  // band codes permitted in the period, then NULs

  bool InUse() const;
  // The band codes in use, in order ("kl").
  std::string Bands() const;

  friend bool operator==(const ContestPeriod&, const ContestPeriod&) = default;
};

// One class ("Teilnahmeart"). Its element number in `Classes` (1..20) is the class number that
// the contest record stores as ParticipationType.
struct ContestClass {
  std::string Description;  // what the user picks, "A: 80 m"
  uint8_t Period = 0;       // 0 = none; else the period whose dates and times the class selects
  std::string Name;         // short class name for the exports, "Klasse A"; may be empty

  bool InUse() const { return !Description.empty(); }

  friend bool operator==(const ContestClass&, const ContestClass&) = default;
};

// A list of DOKs (or special DOKs) and DARC district letters. An element of `Doks` may be empty,
// also between filled ones; element numbers are kept when a list is copied.
struct DokList {
  std::array<std::string, kDokListDoks> Doks;
  std::array<char, kDokListDistricts> Districts{};  // 'A'..'Z' in use, then NULs

  // In use when the first DOK is not empty or any district is set.
  bool InUse() const;
  bool HasDistrict(char letter) const;
  // The district letters in use, in order ("HSW").
  std::string DistrictLetters() const;

  // The partner rule: the DOK equals one of Doks, or its first character is one of Districts.
  // The empty DOK never matches (an empty element of Doks is a gap, not a value).
  bool MatchesPartner(std::string_view dok) const;
  // The multiplier and area rule: the DOK equals one of Doks, or it is three characters long,
  // its first character is one of Districts and its second and third are digits ("I01").
  // The empty DOK never matches.
  bool MatchesArea(std::string_view dok) const;

  friend bool operator==(const DokList&, const DokList&) = default;
};

// The rules record. Field names are the module's names; the order is fixed.
struct ContestDefinition {
  bool ListenerLog = false;                         // the class is a listener (SWL) class
  std::array<std::string, kDefinitionModes> Modes;  // "CW", "SSB", "FM", "DIGITAL", "PR", ...
  std::array<char, kDefinitionBands> Bands{};       // band codes 'a'..'s', then NULs
  ByteSet MultiplierKinds;                          // empty = no multipliers
  std::array<ContestPeriod, kDefinitionPeriods> Periods;
  std::array<std::string, 3> MultiplierNames;
  std::string EditionLine;  // edition name followed by a notice text
  std::array<int32_t, kExchangeFields> ReceivedExchangeKinds{};
  std::array<int32_t, kExchangeFields> SentExchangeKinds{};
  std::array<std::string, kExchangeFields> SentExchangeValues;  // fixed sent contents, or empty
  uint8_t DupeRule = 0;
  DokList PartnerDokList;                               // DOKs the partner must have
  std::array<std::string, kValueListValues> ValueList;  // permitted values of multiplier kind 10
  DokList MultiplierDokList;  // DOKs and districts counting for multiplier kinds 4, 8 and 17
  DokList AreaDokList;        // DOKs and districts of the organising area (QSO points)
  std::string ContestName;
  std::string EditionName;
  std::array<ContestClass, kDefinitionClasses> Classes;
  std::string DefaultStartDate;  // "dd.mm.yyyy" or empty
  std::string DefaultEndDate;
  std::string DefaultStartTime;  // "hh:mm:ss" or "hh:mm", UTC, or empty
  std::string DefaultEndTime;
  int32_t LocalTimeOffsetHours = 0;  // -1 for winter (CET) contests, -2 for summer (CEST)
  std::string ExcludedDok;           // a received DOK equal to it never counts as a multiplier
  bool EvaluationButton = false;
  uint8_t MultiplierScope = 0;  // 0, 1 or 2
  ByteSet OutputKinds;          // menu entries of the output menu
  bool ScoreIsPointSum = false;
  bool MultiplierDokFlag = false;
  bool ScorePerBand = false;
  std::string MultiplierFilter;
  std::string PointsMarker;
  bool BandFollowsPeriod = false;
  std::array<std::string, kExchangeFields> ReceivedExchangeCaptions;

  // The modes in use (the elements before the first empty one).
  std::vector<std::string> ModeList() const;
  // The band codes in use, in order ("abk").
  std::string BandList() const;
  bool HasMode(std::string_view mode) const;
  bool HasBand(char band) const;
  // The number of classes in use (the elements before the first empty description).
  int ClassCount() const;
  // The class `number` (1..20), or nullptr outside 1..20.
  const ContestClass* Class(int number) const;
  // The period `number` (1..10), or nullptr outside 1..10.
  const ContestPeriod* Period(int number) const;

  // The coded fields by their names (contest_codes.h). `part` 0..2 is exchange field 2..4; a
  // part outside 0..2 is ExchangeKind::kNone.
  ExchangeKind ReceivedKind(size_t part) const;
  ExchangeKind SentKind(size_t part) const;
  bool HasMultiplierKind(MultiplierKind kind) const {
    return MultiplierKinds.Contains(Element(kind));
  }
  // Whether the output menu enables `entry`.
  bool Offers(OutputMenuEntry entry) const { return OutputKinds.Contains(Element(entry)); }
  korvelant::DupeRule NamedDupeRule() const { return static_cast<korvelant::DupeRule>(DupeRule); }
  korvelant::MultiplierScope NamedMultiplierScope() const {
    return static_cast<korvelant::MultiplierScope>(MultiplierScope);
  }

  friend bool operator==(const ContestDefinition&, const ContestDefinition&) = default;
};

}  // namespace korvelant
