/*
 * Implements the small queries of the definition record: membership in the 256-element ByteSet,
 * which lists and classes are in use, and DOK matching. The fixed-size arrays mark unused elements
 * with empty strings or NUL. Most list readers stop at the first unused element, while the
 * district helpers skip gaps and read the whole array.
 */
#include "catalogue/contest_definition.h"

#include <algorithm>

namespace korvelant {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

template <size_t N>
std::string UsedChars(const std::array<char, N>& chars) {
  // Stops at the first NUL, so a band placed after a gap is not reported.
  std::string out;
  for (char c : chars) {
    if (c == '\0') break;
    out += c;
  }
  return out;
}

}  // namespace

ByteSet::ByteSet(std::initializer_list<int> elements) {
  for (int e : elements) Insert(e);
}

bool ByteSet::Contains(int element) const {
  // The range is checked before test(), which throws for positions past 255.
  return element >= 0 && element <= 255 && bits_.test(static_cast<size_t>(element));
}

void ByteSet::Insert(int element) {
  if (element >= 0 && element <= 255) bits_.set(static_cast<size_t>(element));
}

std::vector<int> ByteSet::Elements() const {
  std::vector<int> out;
  for (int e = 0; e <= 255; ++e) {
    if (bits_.test(static_cast<size_t>(e))) out.push_back(e);
  }
  return out;
}

bool ContestPeriod::InUse() const {
  return !PeriodStartDate.empty() || !PeriodStartTime.empty() || !PeriodEndTime.empty();
}

std::string ContestPeriod::Bands() const {
  return UsedChars(PeriodBands);
}

bool DokList::InUse() const {
  // Only Doks[0] is checked, so a list whose first DOK is empty but whose later ones are filled
  // counts as unused unless a district is set.
  return !Doks[0].empty() ||
         std::any_of(Districts.begin(), Districts.end(), [](char c) { return c != '\0'; });
}

bool DokList::HasDistrict(char letter) const {
  if (letter == '\0') return false;
  return std::find(Districts.begin(), Districts.end(), letter) != Districts.end();
}

std::string DokList::DistrictLetters() const {
  // Districts may in principle hold gaps; every letter set counts.
  std::string out;
  for (char c : Districts) {
    if (c != '\0') out += c;
  }
  return out;
}

bool DokList::MatchesPartner(std::string_view dok) const {
  if (dok.empty()) return false;
  // The empty check above matters here: an empty dok would otherwise equal every empty gap in
  // Doks.
  if (std::find(Doks.begin(), Doks.end(), dok) != Doks.end()) return true;
  // Any DOK starting with a listed district matches, e.g. "I5A" when 'I' is listed.
  return HasDistrict(dok[0]);
}

bool DokList::MatchesArea(std::string_view dok) const {
  if (dok.empty()) return false;
  if (std::find(Doks.begin(), Doks.end(), dok) != Doks.end()) return true;
  // Stricter than the partner rule: "I5A" fails the digit test, while "I01" passes.
  return dok.size() == 3 && HasDistrict(dok[0]) && IsDigit(dok[1]) && IsDigit(dok[2]);
}

std::vector<std::string> ContestDefinition::ModeList() const {
  std::vector<std::string> out;
  for (const auto& m : Modes) {
    if (m.empty()) break;
    out.push_back(m);
  }
  return out;
}

std::string ContestDefinition::BandList() const {
  return UsedChars(Bands);
}

bool ContestDefinition::HasMode(std::string_view mode) const {
  if (mode.empty()) return false;
  for (const auto& m : Modes) {
    // Stops at the first empty mode, in line with ModeList.
    if (m.empty()) break;
    if (m == mode) return true;
  }
  return false;
}

bool ContestDefinition::HasBand(char band) const {
  if (band == '\0') return false;
  for (char b : Bands) {
    if (b == '\0') break;
    if (b == band) return true;
  }
  return false;
}

int ContestDefinition::ClassCount() const {
  int n = 0;
  for (const auto& c : Classes) {
    // Counting stops at the first unused class, even if later ones are filled.
    if (!c.InUse()) break;
    ++n;
  }
  return n;
}

const ContestClass* ContestDefinition::Class(int number) const {
  if (number < 1 || number > static_cast<int>(kDefinitionClasses)) return nullptr;
  // Any number in range yields a pointer, also to an unused class with an empty Description.
  return &Classes[static_cast<size_t>(number - 1)];
}

const ContestPeriod* ContestDefinition::Period(int number) const {
  if (number < 1 || number > static_cast<int>(kDefinitionPeriods)) return nullptr;
  return &Periods[static_cast<size_t>(number - 1)];
}

ExchangeKind ContestDefinition::ReceivedKind(size_t part) const {
  // The stored number is cast as it stands, without being checked against the named kinds.
  return part < kExchangeFields ? ToExchangeKind(ReceivedExchangeKinds[part]) : ExchangeKind::kNone;
}

ExchangeKind ContestDefinition::SentKind(size_t part) const {
  return part < kExchangeFields ? ToExchangeKind(SentExchangeKinds[part]) : ExchangeKind::kNone;
}

}  // namespace korvelant
