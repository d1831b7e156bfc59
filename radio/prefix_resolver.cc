#include "radio/prefix_resolver.h"

#include <algorithm>

#include "radio/call_sign.h"
#include "radio/code_page.h"

namespace korvelant {
namespace {

// Prefixes of the prefix file have at most this many characters (pattern character included).
constexpr size_t kMaxPrefixLength = 6;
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

  // Step 1: exceptional calls, the whole call first.
  for (size_t n = std::min(call.size(), static_cast<size_t>(kPrefixRecordLookupCapacity)); n >= 1;
       --n) {
    found.clear();
    data.FindExceptions(std::string_view(call).substr(0, n), &found);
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

  // Steps 2 and 3: the prefix file, by ever shorter leading parts of the search text.
  const std::string text = PrefixSearchText(call);
  for (size_t n = std::min(text.size(), kMaxPrefixLength); n >= 1; --n) {
    const std::string_view part = std::string_view(text).substr(0, n);
    bool choice_asked = false;
    found.clear();
    data.FindPrefixes(part, &found);
    for (const PrefixRecord& record : found) {
      choice_asked = choice_asked || record.choice;
      search.Expand(record, 0, &candidates);
    }
    std::string pattern(part);
    const char at = part[n - 1];
    for (char kind : {kPatternDigit, kPatternLetter, kPatternAny}) {
      pattern.back() = kind;
      found.clear();
      data.FindPrefixes(pattern, &found);
      for (const PrefixRecord& record : found) {
        if (!PatternAccepts(kind, record.limit, at)) continue;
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
