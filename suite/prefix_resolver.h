// Resolving a call sign to its entry in the suite's prefix data: the DXCC entity, its prefix,
// continent and zones. The data come from a PrefixData source (the files KVPREFIX, KVPREFEE,
// KVPREFES, or a table in memory); the choice among several entities goes to a PrefixChooser.
//
// The search, for a call at a QSO date:
//  1. Exceptional calls. The call as written (upper case, blanks removed, "/" kept) and then ever
//     shorter leading parts of it are looked up in the exception files. A record matches when it
//     was found for the whole call, or when it carries the mark 'J' (it holds for every call
//     beginning with it). The first match ends the search.
//  2. A call with designators is split by the suite's call-sign rules (BaseCall and
//     OtherCallPart): the designator that looks like a prefix (PA in PA/DL1ABC, W4 in W1ABC/4)
//     takes the place of the call; a designator pair stays as prefix + "/" + designator, so that
//     SV1ABC/A is looked up as SV/A. Suffixes such as /P, /M and /QRP are dropped.
//  3. The prefix file is searched with ever shorter leading parts of that text. At each length,
//     records whose prefix equals the leading part come first; then records whose prefix ends in
//     a pattern character at that position ('#' a digit, '?' a letter, '~' any character) and
//     whose limit character is not above the call's character there.
//  4. A record that is not valid at the date, or that has no entity of its own (entity number
//     0), stands for its redirection prefixes: each is looked up exactly in the prefix file and
//     its records are taken the same way, at most 5 redirections deep (a longer chain, or a
//     cycle, gives nothing). A record without redirections that is not valid is passed over.
//  5. When several entries result and one of the records found asks for a choice, the chooser
//     picks one (or none: then the first stands, and no choice is reported).
//  6. The prefix of the entry is completed: a pattern character becomes the call's character at
//     its place, a trailing "-" is removed, and a prefix of one or two letters gets the call's
//     digit that follows it (DL for DL1ABC gives DL1; W for W1ABC/4 gives W4).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "radio/dxcc_entity.h"
#include "suite/prefix_choice.h"
#include "suite/prefix_record.h"

namespace korvelant {

// The two parts of the prefix data a search looks texts up in.
enum class PrefixSource {
  kExceptions,  // the exception files KVPREFEE and KVPREFES
  kPrefixes,    // the prefix file KVPREFIX
};

// Where ResolvePrefix finds its records. Both Find calls append to `out` every live record whose
// lookup text equals `text` exactly (upper case), in index order; they report damaged records
// to their own diagnostics and never fail.
class PrefixData {
 public:
  virtual ~PrefixData() = default;
  // The exception files: KVPREFEE first, then KVPREFES.
  virtual void FindExceptions(std::string_view text, std::vector<PrefixRecord>* out) = 0;
  // The prefix file.
  virtual void FindPrefixes(std::string_view text, std::vector<PrefixRecord>* out) = 0;

  // Before a search looks texts up one by one it hands them here, several at once (`texts` and
  // `present` have the same size). A source may set present[i] to false when no record of
  // `source` has texts[i] as its lookup text; the search then does not look that text up. It
  // never sets an entry to true. Most texts a search asks for are in no record, and a source that
  // keeps its records sorted can rule many of them out together. Leaving an entry as it is is
  // always correct: the default leaves them all.
  virtual void MarkAbsent(PrefixSource source, std::span<const std::string_view> texts,
                          std::span<bool> present) {}
};

// How ResolvePrefix treats a prefix that asks for a choice.
enum class PrefixChoiceMode {
  kNone,    // take the first entry, ask nobody (batch work, exports)
  kQso,     // ask for the QSO being entered
  kPrefix,  // ask for a prefix typed on its own
};

// Maximum number of redirections followed one after another.
inline constexpr int kMaxRedirectionDepth = 5;

struct PrefixMatch {
  PrefixRecord record;     // the entry the call resolved to (after redirections)
  std::string prefix;      // the completed prefix (see step 6)
  bool exception = false;  // found in an exception file
  bool chosen = false;     // the user chose among several entries
};

struct ResolveOptions {
  int32_t date = 0;  // QSO day number (days since 1 January 1600); 0 = ignore validity dates
  PrefixChoiceMode mode = PrefixChoiceMode::kNone;
  PrefixChooser* chooser = nullptr;  // asked in modes kQso and kPrefix; none = first entry
  std::string qso_text;              // shown after "QSO:" in mode kQso
};

// Resolves `call`; nothing when no entry fits (and for an empty call).
std::optional<PrefixMatch> ResolvePrefix(PrefixData& data, std::string_view call,
                                         const ResolveOptions& options = {});

// The text the prefix file search of step 3 runs on, after the splitting of step 2
// (upper case): DL1ABC/P gives DL1ABC, EA8/DL1ABC gives EA8, W1ABC/4 gives W4, SV1ABC/A gives
// SV/A.
std::string PrefixSearchText(std::string_view call);

// What the QSO record's MultiPrefix gets from a match when the contest counts DXCC: the special
// prefix when `use_special` and the entry has one, else the DXCC prefix (at most 6 characters).
std::string MultiPrefixOf(const PrefixMatch& match, bool use_special = false);

// The DXCC entity number of a prefix from the prefix data: the exception files, then the prefix
// file, by the exact prefix; the first record found with a non-zero entity number gives it.
// Nothing when no record has that prefix.
std::optional<int> DxccNumberFromPrefixData(PrefixData& data, std::string_view prefix);

// The last step of DxccNumberOf (radio/dxcc_entity.h) on prefix data: install one with
// InstallDxccPrefixData while the data are open.
class PrefixDataDxccLookup : public DxccPrefixData {
 public:
  explicit PrefixDataDxccLookup(PrefixData& data) : data_(data) {}
  std::optional<int> EntityNumberOf(std::string_view prefix) override {
    return DxccNumberFromPrefixData(data_, prefix);
  }

 private:
  PrefixData& data_;
};

}  // namespace korvelant
