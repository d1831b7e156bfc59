/*
 * Turns a CatalogueBuild into the text lines of its contest definition. DefinitionLines walks the
 * fields in a fixed order and formats each one through a few stateless helpers, so that each kind
 * of value has one spelling everywhere. The order of the push_back calls is the order of the
 * output lines. Periods and classes that are not in use are left out, but the ones kept are still
 * numbered by their array position.
 */
#include "catalogue/definition_listing.h"

#include <array>

namespace korvelant {
namespace {

std::string Flag(bool on) {
  return on ? "1" : "0";
}

// Zero characters are empty slots and are skipped, and a comma goes only between kept ones:
// {'a','\0','b'} gives "a,b", and an all-zero array gives an empty string.
template <size_t N>
std::string JoinChars(const std::array<char, N>& chars) {
  std::string out;
  for (char c : chars) {
    if (c == '\0') continue;
    if (!out.empty()) out += ',';
    out += c;
  }
  return out;
}

// Empty texts are skipped; the first flag keeps out a leading comma when earlier elements were
// empty, so {"", "SSB", "CW"} gives "SSB,CW".
template <size_t N>
std::string JoinTexts(const std::array<std::string, N>& texts) {
  std::string out;
  bool first = true;
  for (const auto& t : texts) {
    if (t.empty()) continue;
    if (!first) out += ',';
    out += t;
    first = false;
  }
  return out;
}

// "1:MCM,3:MVP": element numbers keep the gaps visible.
template <size_t N>
std::string NumberedTexts(const std::array<std::string, N>& texts) {
  std::string out;
  for (size_t i = 0; i < N; ++i) {
    if (texts[i].empty()) continue;
    if (!out.empty()) out += ',';
    out += std::to_string(i + 1) + ":" + texts[i];
  }
  return out;
}

std::string JoinSet(const ByteSet& set) {
  std::string out;
  for (int e : set.Elements()) {
    if (!out.empty()) out += ',';
    out += std::to_string(e);
  }
  return out;
}

// Writes all kExchangeFields elements, empty ones included, so the separators keep each value at
// its position. Strings are written as they are, and any other element type goes through
// std::to_string.
template <typename T>
std::string Three(const std::array<T, kExchangeFields>& v) {
  std::string out;
  for (size_t i = 0; i < kExchangeFields; ++i) {
    if (i) out += '|';
    if constexpr (std::is_same_v<T, std::string>) {
      out += v[i];
    } else {
      out += std::to_string(v[i]);
    }
  }
  return out;
}

// Writes two lines per DOK list under the given prefix, so the three DOK lists share one format.
void AddDokList(std::vector<std::string>& lines, const std::string& name, const DokList& list) {
  lines.push_back(name + ".Doks=" + NumberedTexts(list.Doks));
  lines.push_back(name + ".Districts=" + JoinChars(list.Districts));
}

}  // namespace

std::vector<std::string> DefinitionLines(const CatalogueBuild& build) {
  const ContestDefinition& d = build.Definition;
  std::vector<std::string> l;
  l.push_back("ListenerLog=" + Flag(d.ListenerLog));
  l.push_back("Modes=" + JoinTexts(d.Modes));
  l.push_back("Bands=" + JoinChars(d.Bands));
  l.push_back("MultiplierKinds=" + JoinSet(d.MultiplierKinds));
  // Skipped periods leave gaps in the numbering: with only the first and third in use, the lines
  // are Period.1 and Period.3.
  for (size_t i = 0; i < kDefinitionPeriods; ++i) {
    const ContestPeriod& p = d.Periods[i];
    if (!p.InUse()) continue;
    l.push_back("Period." + std::to_string(i + 1) + "=" + p.PeriodStartDate + "|" +
                p.PeriodEndDate + "|" + p.PeriodStartTime + "|" + p.PeriodEndTime + "|" +
                JoinChars(p.PeriodBands));
  }
  l.push_back("MultiplierNames=" + Three(d.MultiplierNames));
  l.push_back("EditionLine=" + d.EditionLine);
  l.push_back("ReceivedExchangeKinds=" + Three(d.ReceivedExchangeKinds));
  l.push_back("SentExchangeKinds=" + Three(d.SentExchangeKinds));
  l.push_back("SentExchangeValues=" + Three(d.SentExchangeValues));
  l.push_back("DupeRule=" + std::to_string(d.DupeRule));
  AddDokList(l, "PartnerDokList", d.PartnerDokList);
  l.push_back("ValueList=" + NumberedTexts(d.ValueList));
  AddDokList(l, "MultiplierDokList", d.MultiplierDokList);
  AddDokList(l, "AreaDokList", d.AreaDokList);
  l.push_back("ContestName=" + d.ContestName);
  l.push_back("EditionName=" + d.EditionName);
  // Classes are numbered by array position in the same way.
  for (size_t i = 0; i < kDefinitionClasses; ++i) {
    const ContestClass& c = d.Classes[i];
    if (!c.InUse()) continue;
    l.push_back("Class." + std::to_string(i + 1) + "=" + c.Description + "|" +
                std::to_string(c.Period) + "|" + c.Name);
  }
  l.push_back("DefaultStartDate=" + d.DefaultStartDate);
  l.push_back("DefaultEndDate=" + d.DefaultEndDate);
  l.push_back("DefaultStartTime=" + d.DefaultStartTime);
  l.push_back("DefaultEndTime=" + d.DefaultEndTime);
  l.push_back("LocalTimeOffsetHours=" + std::to_string(d.LocalTimeOffsetHours));
  l.push_back("ExcludedDok=" + d.ExcludedDok);
  l.push_back("EvaluationButton=" + Flag(d.EvaluationButton));
  l.push_back("MultiplierScope=" + std::to_string(d.MultiplierScope));
  l.push_back("OutputKinds=" + JoinSet(d.OutputKinds));
  l.push_back("ScoreIsPointSum=" + Flag(d.ScoreIsPointSum));
  l.push_back("MultiplierDokFlag=" + Flag(d.MultiplierDokFlag));
  l.push_back("ScorePerBand=" + Flag(d.ScorePerBand));
  l.push_back("MultiplierFilter=" + d.MultiplierFilter);
  l.push_back("PointsMarker=" + d.PointsMarker);
  l.push_back("BandFollowsPeriod=" + Flag(d.BandFollowsPeriod));
  l.push_back("ReceivedExchangeCaptions=" + Three(d.ReceivedExchangeCaptions));
  // This is the only line taken from the build itself rather than from its definition.
  l.push_back("UsesEvaluationRecord=" + Flag(build.UsesEvaluationRecord));
  return l;
}

}  // namespace korvelant
