/*
 * Builds contest definitions from catalogue entries. Small helpers convert UTF-8 texts to
 * Windows-1252, cut them to the 255-character limit and copy them into fixed-size arrays.
 * ClassGroup parses a text list of class numbers, and ResolveSentValue turns a sent-exchange
 * source into text from the user's catalogue inputs. Each Setting function returns a closure that,
 * applied to a BuildState, writes one part of its definition. Most settings convert their values
 * when created. SentValues, ExcludedOwnDok and DefaultDatesToday instead read s.inputs when
 * applied, so the inputs must be filled in before the settings run.
 */
#include "catalogue/catalogue_entry.h"

#include <algorithm>
#include <charconv>

#include "base/code_page.h"
#include "base/date_time.h"
#include "base/picture.h"

namespace korvelant::catalogue {
namespace {

// Every text of a definition is a length-prefixed string of at most 255 characters.
constexpr size_t kMaxText = 255;

// Keeps the first 255 characters, so a 300-character text loses its last 45. Callers cut after
// converting to Windows-1252, so the limit counts the converted characters.
std::string Cut(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

// Strips spaces only; a tab or other whitespace stays and later makes ReadNumber fail.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The whole text must be decimal digits that parse to 0..255. "12a" fails the end check, "-1" and
// "256" fail the range check, and an empty text fails at once.
bool ReadNumber(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out >= 0 && out <= 255;
}

// Every slot is overwritten: texts beyond N are dropped, and slots without a text become empty
// strings, so a shorter list clears what an earlier setting wrote.
template <size_t N>
void FillTexts(std::array<std::string, N>& field, const std::vector<std::string>& texts) {
  for (size_t i = 0; i < N; ++i) field[i] = i < texts.size() ? texts[i] : std::string();
}

// Pads with '\0' and drops the excess. With N = 4, "AB" gives 'A', 'B', '\0', '\0'.
template <size_t N>
void FillChars(std::array<char, N>& field, std::string_view chars) {
  for (size_t i = 0; i < N; ++i) field[i] = i < chars.size() ? chars[i] : '\0';
}

std::vector<std::string> Texts(std::initializer_list<const char*> list) {
  std::vector<std::string> out;
  for (const char* t : list) out.push_back(Cut(Utf8ToWindows1252(t)));
  return out;
}

DokList MakeDokList(const DokListData& data) {
  DokList list;
  std::vector<std::string> doks;
  for (const auto& d : data.doks) doks.push_back(Cut(Utf8ToWindows1252(d)));
  FillTexts(list.Doks, doks);
  FillChars(list.Districts, data.districts);
  return list;
}

template <typename Code>
ByteSet MakeSet(std::initializer_list<Code> codes) {
  ByteSet set;
  for (Code code : codes) set.Insert(Element(code));
  return set;
}

}  // namespace

// Empty DOK data; MakeDokList turns it into all-empty DOK texts and all-'\0' districts.
const DokListData kNoDoks{};

// Valid day numbers run from 1 through the number of 31.12.9999. That limit is computed once, on
// the first call.
bool IsCalendarDay(int32_t day_number) {
  static const int32_t kLastDay = *DayNumberOf(9999, 12, 31);
  return day_number >= 1 && day_number <= kLastDay;
}

// Splits at commas and trims each part. "1, 3, 5 and higher" gives numbers {1, 3} and and_higher_
// 5. The loop ends after the last part or at the first bad part.
ClassGroup::ClassGroup(std::string_view numbers, Settings settings)
    : numbers_text_(numbers), settings_(std::move(settings)) {
  constexpr std::string_view kAndHigher = " and higher";
  std::string_view rest = numbers;
  while (valid_) {
    size_t comma = rest.find(',');
    std::string_view part = Trim(rest.substr(0, comma));
    int n = 0;
    // The length check needs a number before the suffix; after trimming, a bare "and higher" is
    // shorter than the suffix and fails in ReadNumber instead.
    if (part.size() > kAndHigher.size() && part.ends_with(kAndHigher)) {
      // "n and higher" may only close the list.
      valid_ = comma == std::string_view::npos &&
               ReadNumber(Trim(part.substr(0, part.size() - kAndHigher.size())), n);
      and_higher_ = n;
    } else if (ReadNumber(part, n)) {
      numbers_.push_back(n);
    } else {
      valid_ = false;
    }
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // A single bad part empties the whole group. "5 and higher, 7" is rejected because the suffix is
  // not last, and so is an empty text.
  if (!valid_) {
    numbers_.clear();
    and_higher_ = -1;
  }
}

// With numbers {1, 3} and 5 and higher: 3 and 9 are contained, 4 is not. An invalid group contains
// no class.
bool ClassGroup::Contains(int class_number) const {
  if (!valid_) return false;
  if (and_higher_ >= 0 && class_number >= and_higher_) return true;
  return std::find(numbers_.begin(), numbers_.end(), class_number) != numbers_.end();
}

// Sources read from the inputs as they stand, except kText, which is converted from UTF-8. Any
// value outside the listed sources gives an empty text.
std::string ResolveSentValue(const SentValue& value, const CatalogueInputs& in) {
  const int32_t number = in.ExtraNumber;
  switch (value.source) {
    case ValueSource::kEmpty:
      return {};
    case ValueSource::kOwnDok:
      return in.OwnDok;
    case ValueSource::kOwnPostcode:
      return in.OwnPostcode;
    case ValueSource::kOwnPostcodeTwo:
      // Takes the first two characters, or the whole postcode if it is shorter; an empty postcode
      // stays empty.
      return in.OwnPostcode.substr(0, std::min<size_t>(2, in.OwnPostcode.size()));
    case ValueSource::kOwnLdk:
      return in.OwnLdk;
    case ValueSource::kContestNumber:
      // Zero and negative numbers give no text here, while kContestNumberOrNm gives "NM" for them.
      return number > 0 ? std::to_string(number) : std::string();
    case ValueSource::kContestNumberTwo:
      // -1 means the user entered nothing; other negative numbers are no contest number either.
      return number < 0 ? std::string("XX") : FormatPicture(number, "@@");
    case ValueSource::kContestNumberOrNm:
      return number > 0 ? std::to_string(number) : std::string("NM");
    case ValueSource::kContestNumberText:
      return in.ClubCode;
    case ValueSource::kOwnLocator:
      return in.OwnLocator;
    case ValueSource::kOwnLocatorFour:
      return in.OwnLocator.substr(0, std::min<size_t>(4, in.OwnLocator.size()));
    case ValueSource::kText:
      return Utf8ToWindows1252(value.text);
  }
  return {};
}

// The period is built when the setting is made. A number outside 1..kDefinitionPeriods makes the
// setting do nothing when applied.
Setting Period(int number, std::string_view date, std::string_view start_time,
               std::string_view end_time, std::string_view bands) {
  ContestPeriod p;
  p.PeriodStartDate = std::string(date);
  p.PeriodStartTime = std::string(start_time);
  p.PeriodEndTime = std::string(end_time);
  FillChars(p.PeriodBands, bands);
  return [number, p](BuildState& s) {
    if (number >= 1 && number <= static_cast<int>(kDefinitionPeriods)) {
      s.definition.Periods[static_cast<size_t>(number - 1)] = p;
    }
  };
}

Setting Dupe(DupeRule rule) {
  return [rule](BuildState& s) { s.definition.DupeRule = static_cast<uint8_t>(rule); };
}

Setting Outputs(std::initializer_list<OutputMenuEntry> entries) {
  return [set = MakeSet(entries)](BuildState& s) { s.definition.OutputKinds = set; };
}

Setting MultiplierKinds(std::initializer_list<MultiplierKind> kinds) {
  return [set = MakeSet(kinds)](BuildState& s) { s.definition.MultiplierKinds = set; };
}

Setting MultiplierNames(std::initializer_list<const char*> names) {
  return [texts = Texts(names)](BuildState& s) { FillTexts(s.definition.MultiplierNames, texts); };
}

Setting Received(ExchangeKind field2, ExchangeKind field3, ExchangeKind field4) {
  return [kinds = std::array{Stored(field2), Stored(field3), Stored(field4)}](BuildState& s) {
    s.definition.ReceivedExchangeKinds = kinds;
  };
}

Setting Sent(ExchangeKind field2, ExchangeKind field3, ExchangeKind field4) {
  return [kinds = std::array{Stored(field2), Stored(field3), Stored(field4)}](BuildState& s) {
    s.definition.SentExchangeKinds = kinds;
  };
}

// Resolved when applied, from that BuildState's inputs, then cut to 255. The same setting thus
// yields different texts for different users.
Setting SentValues(SentValue field2, SentValue field3, SentValue field4) {
  return [values = std::vector<SentValue>{field2, field3, field4}](BuildState& s) {
    for (size_t i = 0; i < kExchangeFields; ++i) {
      s.definition.SentExchangeValues[i] = Cut(ResolveSentValue(values[i], s.inputs));
    }
  };
}

Setting NoSentValues() {
  return SentValues(kEmpty, kEmpty, kEmpty);
}

Setting Captions(const char* field2, const char* field3, const char* field4) {
  return [texts = Texts({field2, field3, field4})](BuildState& s) {
    FillTexts(s.definition.ReceivedExchangeCaptions, texts);
  };
}

Setting Modes(std::initializer_list<const char*> modes) {
  return [texts = Texts(modes)](BuildState& s) { FillTexts(s.definition.Modes, texts); };
}

Setting Bands(std::string_view codes) {
  return [codes = std::string(codes)](BuildState& s) { FillChars(s.definition.Bands, codes); };
}

Setting PartnerDoks(const DokListData& list) {
  return [l = MakeDokList(list)](BuildState& s) { s.definition.PartnerDokList = l; };
}

Setting MultiplierDoks(const DokListData& list) {
  return [l = MakeDokList(list)](BuildState& s) { s.definition.MultiplierDokList = l; };
}

Setting AreaDoks(const DokListData& list) {
  return [l = MakeDokList(list)](BuildState& s) { s.definition.AreaDokList = l; };
}

Setting Values(std::initializer_list<const char*> values) {
  return [texts = Texts(values)](BuildState& s) { FillTexts(s.definition.ValueList, texts); };
}

// The own DOK is cut but not converted, unlike texts built by Texts.
Setting ExcludedOwnDok() {
  return [](BuildState& s) { s.definition.ExcludedDok = Cut(s.inputs.OwnDok); };
}

Setting Scope(MultiplierScope scope) {
  return [scope](BuildState& s) { s.definition.MultiplierScope = static_cast<uint8_t>(scope); };
}

Setting ListenerLog(bool on) {
  return [on](BuildState& s) { s.definition.ListenerLog = on; };
}

Setting BandFollowsPeriod(bool on) {
  return [on](BuildState& s) { s.definition.BandFollowsPeriod = on; };
}

Setting ScoreIsPointSum() {
  return [](BuildState& s) { s.definition.ScoreIsPointSum = true; };
}

Setting ScorePerBand() {
  return [](BuildState& s) { s.definition.ScorePerBand = true; };
}

Setting EvaluationButton() {
  return [](BuildState& s) { s.definition.EvaluationButton = true; };
}

// Converted to Windows-1252 but not cut to 255, unlike list texts.
Setting MultiplierFilter(const char* text) {
  return [t = Utf8ToWindows1252(text)](BuildState& s) { s.definition.MultiplierFilter = t; };
}

Setting PointsMarker(const char* text) {
  return [t = Utf8ToWindows1252(text)](BuildState& s) { s.definition.PointsMarker = t; };
}

// Marks the build state, not the definition.
Setting SetsStatisticsFlag() {
  return [](BuildState& s) { s.uses_evaluation_record = true; };
}

Setting Message(const char* text) {
  return [t = Utf8ToWindows1252(text)](BuildState& s) { s.message = t; };
}

// Start and end date both get today's date.
Setting DefaultDatesToday() {
  return [](BuildState& s) {
    // Without a known date the defaults stay empty, which the contest record reads as "not set".
    std::string today = IsCalendarDay(s.inputs.Today) ? DateText(s.inputs.Today, "dd.mm.yyyy") : "";
    s.definition.DefaultStartDate = today;
    s.definition.DefaultEndDate = today;
  };
}

}  // namespace korvelant::catalogue
