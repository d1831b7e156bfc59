/*
 * Implements the entry checks declared in the header. Small file-local tables and character tests
 * back the call, DOK, Holyland-area and US-state checks. ParsePart handles one received part by
 * its kind, and ParseReceivedExchange runs it over parts 2 to 4 in order. ResolveQsoPrefix fills
 * MultiPrefix, Continent and Points from a hand-picked match or from a lookup in the prefix data.
 * SaveCheck runs its checks one after another and returns at the first one that refuses.
 */
#include "logging/exchange_check.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/language.h"
#include "base/text.h"
#include "catalogue/contest_codes.h"
#include "logging/call_prefix.h"
#include "logging/dupe_check.h"
#include "radio/call_sign.h"
#include "radio/locator.h"

namespace korvelant {
namespace {

// These letters are compared with the contest_type argument. 'B' makes every call German in
// IsGermanCall, and 'H' switches DokIsValid to the Holyland area rule.
constexpr char kBwaContest = 'B';
constexpr char kHolylandContest = 'H';

// DOKs of two characters that exist; every other DOK has at least three.
constexpr std::array<std::string_view, 35> kTwoCharacterDoks = {
    "BN", "BS", "BY", "CW", "DC", "DN", "DW", "DX", "FA", "FM", "IM", "IW",
    "JK", "JL", "JR", "KA", "MF", "MH", "ND", "RP", "SD", "SH", "SQ", "WN",
    "XX", "YL", "1N", "2N", "3N", "4N", "5N", "6N", "7N", "8N", "9N"};

// OneOf compares the whole text, case-sensitively, so "tx" or a padded "TX " is not a state.
constexpr std::array<std::string_view, 51> kUsStates = {
    "AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DC", "DE", "FL", "GA", "HI", "IA",
    "ID", "IL", "IN", "KS", "KY", "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS",
    "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY", "OH", "OK", "OR", "PA",
    "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"};

// The district codes of Holyland area codes (characters 4 and 5).
constexpr std::array<std::string_view, 23> kHolylandDistricts = {
    "AK", "HF", "RA", "YZ", "AS", "HS", "RM", "ZF", "AZ", "HB", "RH", "BS",
    "JN", "SM", "BL", "JS", "TA", "HD", "KT", "TK", "HG", "PT", "YN"};

template <size_t N>
bool OneOf(const std::array<std::string_view, N>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

// The first n characters of a text (all of it when it is shorter).
std::string_view Head(std::string_view text, size_t n) {
  return text.substr(0, n);
}

bool IsBlank(std::string_view text) {
  return TrimBlanks(text).empty();
}

// A DOK typed with "J" and a digit is an LDK (district code) in the wrong field.
bool LooksLikeLdk(std::string_view text) {
  return text.size() == 3 && text[0] == 'J' && IsDigit(text[1]);
}

// Parses one received part; returns the message the part gives, if any.
std::optional<std::string> ParsePart(std::string_view text, ExchangeKind kind,
                                     const ExchangeParseContext& context, QsoRecord& record) {
  switch (kind) {
    case ExchangeKind::kDok:
      // Only a DOK the check accepts is stored: the record never keeps a DOK that the screen
      // does not show as accepted (an earlier value, or one the user is told is wrong).
      if (!IsGermanCall(record.Get(qso::kCall), context.contest_type) ||
          !DokIsValid(text, context.contest_type)) {
        // A non-German call or an invalid DOK clears the DOK silently; no message is given even
        // when the part has the focus.
        record.WriteDok("");
        return std::nullopt;
      }
      // This is reached only after DokIsValid passed, which any three-character text does. So
      // "J12" gets here and is both cleared and reported.
      if (LooksLikeLdk(text)) {
        record.WriteDok("");
        return std::string(kDokErrorMessage);
      }
      record.WriteDok(text);
      return std::nullopt;
    case ExchangeKind::kLocator:
    case ExchangeKind::kLocatorAlt: {
      // Like the DOK, the locator fields follow the part as typed: a locator that is not stored
      // must not leave an earlier one (with its distance gone) behind.
      const bool valid = IsValidLocator(text);
      if (!valid || text.size() < 4) {
        record.Set(qso::kLocator, "");
        record.Set(qso::kDistanceKm, 0);
        if (!valid) return std::string(kLocatorErrorMessage);
        return std::nullopt;
      }
      // A valid locator longer than the Locator field is cut to the field's capacity. The distance
      // is computed from the cut text, so it matches what is stored.
      const std::string_view locator = Head(text, qso::kLocator.capacity);
      record.Set(qso::kLocator, locator);
      record.Set(qso::kDistanceKm, QsoDistanceKm(context.own_locator, locator));
      return std::nullopt;
    }
    case ExchangeKind::kArea:
    case ExchangeKind::kLdk:
      // Area and district codes are stored as typed, with no check and for any call; an empty part
      // writes an empty DOK.
      record.WriteDok(text);
      return std::nullopt;
    case ExchangeKind::kUsState:
      // An unknown state clears RegionCode. The postcode and member-number parts below differ:
      // they write only when their head is not blank, so emptying the part leaves an earlier value
      // in place.
      record.Set(qso::kRegionCode, IsUsStateCode(text) ? text : "");
      return std::nullopt;
    case ExchangeKind::kPostcode:
      if (!IsBlank(Head(text, 2))) record.Set(qso::kRegionCode, Head(text, 2));
      return std::nullopt;
    case ExchangeKind::kMemberNumber:
      if (!IsBlank(Head(text, 4))) record.Set(qso::kCall2, Head(text, 4));
      return std::nullopt;
    case ExchangeKind::kMemberNumber6:
      if (!IsBlank(Head(text, 6))) record.Set(qso::kCall2, Head(text, 6));
      return std::nullopt;
    default:
      // Serial numbers live in the report text only; kind 0 parts do not exist.
      return std::nullopt;
  }
}

}  // namespace

bool CallIsValid(std::string_view call) {
  const std::string base = BaseCall(TrimBlanks(call));
  // Example: "9A2" passes every test: it has 3 characters, does not start with D, and starts with
  // a digit then a letter. The index base[1] is read only after the length check guarantees 3
  // characters.
  if (base.size() < 3) return false;
  if (base.size() < 4 && base[0] == 'D') return false;
  if (IsDigit(base[0]) && IsDigit(base[1])) return false;
  if (IsLetter(base[0]) && IsLetter(base[1]) && IsLetter(base[2])) return false;
  return true;
}

bool IsGermanCall(std::string_view call, char contest_type) {
  if (contest_type == kBwaContest) return true;
  // Outside type 'B', a call shorter than two characters is never German. A D-call whose second
  // character is I, S..Z or a digit is foreign, so "DI1X" and "D2A" are not German.
  if (call.size() < 2 || call[0] != 'D') return false;
  const char second = call[1];
  return (second >= 'A' && second <= 'H') || (second >= 'J' && second <= 'R');
}

bool DokIsValid(std::string_view text, char contest_type) {
  if (contest_type == kHolylandContest) return IsHolylandArea(text);
  // Outside type 'H', any text of three or more characters passes with no content check, so "ABCD"
  // counts as valid. A two-character text must be in the table, and a shorter one always fails.
  if (text.size() >= 3) return true;
  return text.size() == 2 && OneOf(kTwoCharacterDoks, text);
}

bool IsHolylandArea(std::string_view text) {
  return text.size() == 5 && IsLetter(text[0]) && IsDigit(text[1]) && IsDigit(text[2]) &&
         OneOf(kHolylandDistricts, text.substr(3, 2));
}

bool IsUsStateCode(std::string_view text) {
  return OneOf(kUsStates, text);
}

std::optional<std::string> ParseReceivedExchange(const ReportParts& received,
                                                 const ContestDefinition& definition,
                                                 const ExchangeParseContext& context,
                                                 QsoRecord& record) {
  const std::array<const std::string*, kExchangeFields> parts = {&received.part2, &received.part3,
                                                                 &received.part4};
  std::optional<std::string> shown;
  for (size_t i = 0; i < kExchangeFields; ++i) {
    const ExchangeKind kind = ToExchangeKind(definition.ReceivedExchangeKinds[i]);
    std::optional<std::string> message = ParsePart(*parts[i], kind, context, record);
    const int part_number = static_cast<int>(i) + 2;
    // Every part is parsed and written to the record whatever has the focus. Only a message from
    // the focused part is kept, so at most one message is returned.
    if (message && part_number == context.focused_part) shown = std::move(message);
  }
  return shown;
}

bool ResolveQsoPrefix(QsoRecord& record, const ContestDefinition& definition,
                      const QsoPointsContext& points_context, const PrefixLookup& lookup,
                      QsoLogSearch* log) {
  // A locked prefix leaves MultiPrefix, Continent, ForeignFlag and Points exactly as they are.
  if (record.Get(qso::kPrefixLocked) != 0) return true;
  record.Set(qso::kForeignFlag, 0);

  const std::string call = record.Get(qso::kCall);
  std::optional<PrefixMatch> match;
  // A prefix picked by hand wins over the lookup. With neither a picked prefix nor data, match
  // stays empty and only the prefix-counting path can resolve.
  if (lookup.picked != nullptr) {
    match = *lookup.picked;
  } else if (lookup.data != nullptr) {
    ResolveOptions options;
    // A negative QSO date is looked up as 0. The chooser is used, in kQso mode, only when one is
    // given.
    options.date = std::max(record.Get(qso::kQsoDate), 0);
    options.mode = lookup.chooser != nullptr ? PrefixChoiceMode::kQso : PrefixChoiceMode::kNone;
    options.chooser = lookup.chooser;
    options.qso_text = call;
    match = ResolvePrefix(*lookup.data, call, options);
  }

  const bool counts_prefixes =
      definition.MultiplierKinds.Contains(Element(MultiplierKind::kOwnPrefix));
  bool resolved;
  if (match || counts_prefixes) {
    // When prefixes are counted, MultiPrefix is always rewritten from the call itself. Otherwise
    // an existing MultiPrefix is kept and only an empty one is filled from the match.
    if (record.Get(qso::kMultiPrefix).empty() || counts_prefixes) {
      const bool special =
          definition.MultiplierKinds.Contains(Element(MultiplierKind::kSpecialPrefix));
      record.Set(qso::kMultiPrefix,
                 counts_prefixes ? CallOwnPrefix(call) : MultiPrefixOf(*match, special));
    }
    // When prefixes are counted but the lookup found nothing, Continent is cleared while the
    // result is still true.
    record.Set(qso::kContinent, match ? match->record.continent : std::string());
    resolved = true;
  } else {
    record.Set(qso::kMultiPrefix, "");
    record.Set(qso::kContinent, "");
    // Example: "DL" (2 characters) resolves with an empty prefix and still gets its points. A
    // 5-character call with no match, in a contest that does not count prefixes, is unresolved and
    // keeps its old Points.
    resolved = call.size() < 3;
  }
  if (resolved) record.Set(qso::kPoints, QsoPoints(record, definition, points_context, log));
  return resolved;
}

std::string PrefixUnknownMessage() {
  return LanguageText(
      "Pr\xE4"
      "fix unbekannt",
      "prefix not found");
}

SaveCheckResult SaveCheck(const QsoRecord& entry, const ContestDefinition& definition,
                          char contest_type, QsoLogSearch& log) {
  auto refuse = [](SaveCheckField field, std::string message = {}) {
    return SaveCheckResult{false, field, std::move(message), {}};
  };
  // The checks run in this order and the first failure returns. So an entry with no date is
  // refused for its date even when its call is also invalid.
  if (entry.Get(qso::kQsoDate) <= 0) return refuse(SaveCheckField::kDate);
  // Midnight is time 0; only a negative time means "no time".
  if (entry.Get(qso::kQsoTime) < 0) return refuse(SaveCheckField::kTime);
  if (!CallIsValid(entry.Get(qso::kCall))) return refuse(SaveCheckField::kCall);
  if (definition.ListenerLog && TrimBlanks(entry.Get(qso::kCall2)).empty()) {
    return refuse(SaveCheckField::kCall2);
  }

  DupeResult dupe = CheckDuplicateBeforeSave(entry, contest_type, definition.DupeRule, log);
  // A failed read of the log refuses the entry and carries the read status, rather than being
  // treated as a non-duplicate.
  if (!dupe.status.ok()) {
    SaveCheckResult result = refuse(SaveCheckField::kStorage);
    result.status = dupe.status;
    return result;
  }
  if (dupe.duplicate) return refuse(SaveCheckField::kDuplicate, dupe.message);

  // The district restriction holds only for contests that name the partners' DOKs or districts;
  // without such a list every DOK (and none) is allowed.
  const DokList& partners = definition.PartnerDokList;
  if (!partners.InUse()) return SaveCheckResult::Accept();
  const std::string dok = entry.ReadDok();
  if (!partners.Doks[0].empty() && !dok.empty() &&
      std::find(partners.Doks.begin(), partners.Doks.end(), dok) != partners.Doks.end()) {
    return SaveCheckResult::Accept();
  }
  const char first_district = partners.Districts[0];
  // Only the DOK's first character is tested here. Any non-empty DOK whose first letter the list
  // has as a district passes, whatever follows it.
  if (first_district != 0 && !dok.empty() && partners.HasDistrict(dok[0])) {
    return SaveCheckResult::Accept();
  }
  if (dok.empty()) return refuse(SaveCheckField::kDistrict);
  // The message names only the first district letter of the list, even when the list holds more.
  return refuse(SaveCheckField::kDistrict, "Station mu\xDF aus Distrikt " +
                                               CharToText(first_district) +
                                               " sein. Bitte Kontestregeln beachten.");
}

}  // namespace korvelant
