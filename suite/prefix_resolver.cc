#include "suite/prefix_resolver.h"

#include <algorithm>
#include <array>

#include "radio/call_sign.h"
#include "base/code_page.h"

namespace korvelant {
namespace {

// Prefixes of the prefix file have at most this many characters (pattern character included).
constexpr size_t kMaxPrefixLength = 6;
// Lookup texts of the exception files have at most this many characters.
constexpr size_t kMaxExceptionLength = kPrefixRecordLookupCapacity;
// The pattern characters in the order their records are taken at one length.
constexpr std::array<char, 3> kPatternKinds = {kPatternDigit, kPatternLetter, kPatternAny};
// At one length: the leading part itself and its three pattern forms.
constexpr size_t kLookupsPerLength = 1 + kPatternKinds.size();
// Leading parts up to this length are handed to PrefixData::MarkAbsent one length at a time.
constexpr size_t kShortPrefixLengths = 2;
// Entries collected for one call at most: enough for every choice the dialog can show, and a
// bound on what a web of redirections can produce.
constexpr size_t kMaxCandidates = 64;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsCallChar(char c) {
  return IsDigit(c) || IsLetter(c);
}

// Upper case, blanks and tabs removed.
std::string NormalizeCall(std::string_view call) {
  std::string text = UpperCase1252(call);
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; }),
             text.end());
  return text;
}

// Does `c` fill the place of pattern character `pattern` with limit `limit`?
bool PatternAccepts(char pattern, char limit, char c) {
  bool kind_ok = pattern == kPatternDigit    ? IsDigit(c)
                 : pattern == kPatternLetter ? IsLetter(c)
                                             : pattern == kPatternAny;
  if (!kind_ok) return false;
  return limit == 0 || static_cast<uint8_t>(c) >= static_cast<uint8_t>(limit);
}

class Search {
 public:
  Search(PrefixData& data, const ResolveOptions& options) : data_(data), options_(options) {}

  // Appends the entries `record` stands for at the QSO date: itself, or what its redirections
  // lead to. `depth` counts the redirections followed so far.
  void Expand(const PrefixRecord& record, int depth, std::vector<PrefixRecord>* out) {
    if (out->size() >= kMaxCandidates) return;
    bool pointer_only = record.dxcc == 0 && record.HasRedirections();
    if (record.ValidOn(options_.date) && !pointer_only) {
      if (std::find(out->begin(), out->end(), record) == out->end()) out->push_back(record);
      return;
    }
    if (!record.HasRedirections() || depth >= kMaxRedirectionDepth) return;
    for (const std::string& target : record.redirections) {
      if (target.empty()) continue;
      std::vector<PrefixRecord> found;
      data_.FindPrefixes(target, &found);
      for (const PrefixRecord& next : found) Expand(next, depth + 1, out);
    }
  }

  // Picks one of the candidates; asks the chooser when a record asked for a choice.
  PrefixMatch Pick(std::vector<PrefixRecord> candidates, bool choice_asked) {
    PrefixMatch match;
    size_t index = 0;
    if (candidates.size() > 1 && choice_asked && options_.mode != PrefixChoiceMode::kNone &&
        options_.chooser != nullptr) {
      PrefixChoice choice(options_.mode == PrefixChoiceMode::kQso ? PrefixChoice::Kind::kQso
                                                                  : PrefixChoice::Kind::kPrefix,
                          candidates, options_.qso_text);
      std::optional<int> taken = options_.chooser->Choose(choice);
      if (taken && *taken >= 0 && *taken < choice.size()) {
        index = static_cast<size_t>(*taken);
        match.chosen = true;
      }
    }
    match.record = std::move(candidates[index]);
    return match;
  }

 private:
  PrefixData& data_;
  const ResolveOptions& options_;
};

// Step 6: the prefix of the entry, completed from the text that was searched.
std::string CompletePrefix(const PrefixRecord& record, const std::string& text) {
  std::string prefix = record.lookup;
  if (record.Pattern() != 0) {
    size_t at = prefix.size() - 1;
    if (at < text.size()) {
      prefix[at] = text[at];
    } else {
      prefix.pop_back();
    }
  }
  if (!prefix.empty() && prefix.back() == '-') {
    // A trailing "-" marks a prefix that is taken as it stands, without a district digit.
    prefix.pop_back();
    return prefix;
  }
  bool letters_only =
      !prefix.empty() && prefix.size() <= 2 && std::all_of(prefix.begin(), prefix.end(), IsLetter);
  if (letters_only && text.size() > prefix.size() && IsDigit(text[prefix.size()]) &&
      text.compare(0, prefix.size(), prefix) == 0) {
    prefix += text[prefix.size()];
  }
  return prefix;
}

}  // namespace

std::string PrefixSearchText(std::string_view call) {
  std::string text = NormalizeCall(call);
  if (std::all_of(text.begin(), text.end(), IsCallChar)) return text;
  CallParts parts = SplitCall(text);
  std::string search = parts.other.empty() || parts.other == parts.home ? parts.home : parts.other;
  // A designator pair ("SV1ABC/A") is looked up by its country part and designator: "SV/A".
  auto separator =
      std::find_if(search.begin(), search.end(), [](char c) { return !IsCallChar(c); });
  if (separator != search.end()) {
    std::string first(search.begin(), separator);
    std::string second(separator + 1, search.end());
    second.erase(std::find_if(second.begin(), second.end(), [](char c) { return !IsCallChar(c); }),
                 second.end());
    if (IsDesignatorPair(first, second)) {
      bool three = first.compare(0, 3, "3D2") == 0 || first.compare(0, 3, "VQ9") == 0 ||
                   first.compare(0, 3, "ZK1") == 0;
      search = first.substr(0, three ? 3 : 2) + "/" + second;
    } else {
      search = first;
    }
  }
  return search;
}

std::optional<PrefixMatch> ResolvePrefix(PrefixData& data, std::string_view call_text,
                                         const ResolveOptions& options) {
  const std::string call = NormalizeCall(call_text);
  if (call.empty()) return std::nullopt;
  Search search(data, options);
  std::vector<PrefixRecord> found;
  std::vector<PrefixRecord> candidates;

  // Step 1: exceptional calls, the whole call first. Leading parts no exception file holds are
  // ruled out together before any is looked up.
  const size_t exception_parts = std::min(call.size(), kMaxExceptionLength);
  std::array<std::string_view, kMaxExceptionLength> parts;
  std::array<bool, kMaxExceptionLength> part_present;
  for (size_t n = 1; n <= exception_parts; ++n) {
    parts[n - 1] = std::string_view(call).substr(0, n);
    part_present[n - 1] = true;
  }
  data.MarkAbsent(PrefixSource::kExceptions, std::span(parts.data(), exception_parts),
                  std::span(part_present.data(), exception_parts));
  for (size_t n = exception_parts; n >= 1; --n) {
    if (!part_present[n - 1]) continue;
    found.clear();
    data.FindExceptions(parts[n - 1], &found);
    bool choice_asked = false;
    for (const PrefixRecord& record : found) {
      if (n != call.size() && record.mark != kLeadingPartMark) continue;
      choice_asked = choice_asked || record.choice;
      search.Expand(record, 0, &candidates);
    }
    if (!candidates.empty()) {
      PrefixMatch match = search.Pick(std::move(candidates), choice_asked);
      match.prefix = CompletePrefix(match.record, call);
      match.exception = true;
      return match;
    }
  }

  // Steps 2 and 3: the prefix file, by ever shorter leading parts of the search text. At each
  // length the leading part itself and the three pattern forms of it are looked up, after they
  // were handed to the data to rule out those no record has: the long leading parts together
  // (few records begin like them, so the data can rule them out at a stroke), the two shortest
  // ones each on its own and only when the longer ones found nothing (they lie among many
  // records, and most calls resolve at length 2 or 3).
  const std::string text = PrefixSearchText(call);
  const size_t lengths = std::min(text.size(), kMaxPrefixLength);
  // Per length: the leading part, then its pattern forms (the part's first n - 1 characters
  // followed by '#', '?' and '~').
  std::array<std::array<char, kMaxPrefixLength>, kMaxPrefixLength * kPatternKinds.size()> forms;
  std::array<std::string_view, kMaxPrefixLength * kLookupsPerLength> lookups;
  std::array<bool, kMaxPrefixLength * kLookupsPerLength> lookup_present;
  for (size_t n = 1; n <= lengths; ++n) {
    std::string_view* at = &lookups[(n - 1) * kLookupsPerLength];
    at[0] = std::string_view(text).substr(0, n);
    for (size_t k = 0; k < kPatternKinds.size(); ++k) {
      std::array<char, kMaxPrefixLength>& form = forms[(n - 1) * kPatternKinds.size() + k];
      std::copy_n(text.begin(), n - 1, form.begin());
      form[n - 1] = kPatternKinds[k];
      at[1 + k] = std::string_view(form.data(), n);
    }
  }
  std::fill_n(lookup_present.begin(), lengths * kLookupsPerLength, true);
  size_t marked_from = lengths + 1;  // the lengths from here up have been handed over
  for (size_t n = lengths; n >= 1; --n) {
    const size_t first = (n - 1) * kLookupsPerLength;
    if (n < marked_from) {
      marked_from = n > kShortPrefixLengths ? kShortPrefixLengths + 1 : n;
      const size_t from = (marked_from - 1) * kLookupsPerLength;
      const size_t count = (n - marked_from + 1) * kLookupsPerLength;
      data.MarkAbsent(PrefixSource::kPrefixes, std::span(lookups.data() + from, count),
                      std::span(lookup_present.data() + from, count));
    }
    const char at = text[n - 1];
    bool choice_asked = false;
    for (size_t k = 0; k < kLookupsPerLength; ++k) {
      if (!lookup_present[first + k]) continue;
      const char kind = k == 0 ? 0 : kPatternKinds[k - 1];
      found.clear();
      data.FindPrefixes(lookups[first + k], &found);
      for (const PrefixRecord& record : found) {
        if (kind != 0 && !PatternAccepts(kind, record.limit, at)) continue;
        choice_asked = choice_asked || record.choice;
        search.Expand(record, 0, &candidates);
      }
    }
    if (!candidates.empty()) {
      PrefixMatch match = search.Pick(std::move(candidates), choice_asked);
      match.prefix = CompletePrefix(match.record, text);
      return match;
    }
  }
  return std::nullopt;
}

std::string MultiPrefixOf(const PrefixMatch& match, bool use_special) {
  const std::string& prefix = use_special && !match.record.special_prefix.empty()
                                  ? match.record.special_prefix
                                  : match.record.dxcc_prefix;
  return prefix.substr(0, kPrefixRecordShortCapacity);
}

std::optional<int> DxccNumberFromPrefixData(PrefixData& data, std::string_view prefix) {
  std::string text = NormalizeCall(prefix);
  if (text.empty()) return std::nullopt;
  std::vector<PrefixRecord> found;
  data.FindExceptions(text, &found);
  data.FindPrefixes(text, &found);
  for (const PrefixRecord& record : found) {
    if (record.dxcc > 0) return record.dxcc;
  }
  return std::nullopt;
}

}  // namespace korvelant
