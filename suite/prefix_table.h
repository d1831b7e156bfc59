// The prefix data held in memory: the records of KVPREFIX, KVPREFEE and KVPREFES indexed by
// their lookup text. ResolvePrefix runs on it without touching the files, which is what the
// logging window needs while a call is typed, and what tests use as a fixture.
//
// The table is a copy: it does not follow later changes of the files (the module never writes
// them; an import replaces them, after which the table is loaded again).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "suite/prefix_resolver.h"

namespace korvelant {

// Which exception file a record comes from; KVPREFEE is searched before KVPREFES.
enum class ExceptionFile { kPrefee = 0, kPrefes = 1 };

class PrefixTable : public PrefixData {
 public:
  PrefixTable() = default;

  // Adds a record to the prefix file's part or to one exception file's part. Records of one
  // lookup text are found in the order they were added (within an exception file; KVPREFEE
  // before KVPREFES). The lookup text is taken as it is (callers store it upper case).
  void AddPrefix(PrefixRecord record);
  void AddException(PrefixRecord record, ExceptionFile file = ExceptionFile::kPrefee);

  void FindExceptions(std::string_view text, std::vector<PrefixRecord>* out) override;
  void FindPrefixes(std::string_view text, std::vector<PrefixRecord>* out) override;

  size_t prefix_count() const { return prefix_count_; }
  size_t exception_count(ExceptionFile file) const {
    return exception_count_[static_cast<int>(file)];
  }
  void Clear();

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Index = std::unordered_map<std::string, std::vector<PrefixRecord>, Hash, std::equal_to<>>;

  static void Find(const Index& index, std::string_view text, std::vector<PrefixRecord>* out);

  Index prefixes_;
  Index exceptions_[2];
  size_t prefix_count_ = 0;
  size_t exception_count_[2] = {0, 0};
};

}  // namespace korvelant
