/*
 * Holds the prefix and exception records in memory, in hash maps keyed by lookup text: one map for
 * the prefix file and one for each exception file. Each key keeps its records in the order they
 * were added. A lookup appends copies of the matching records, taking the first exception map
 * before the second.
 */
#include "suite/prefix_table.h"

namespace korvelant {

void PrefixTable::AddPrefix(PrefixRecord record) {
  std::string key = record.lookup;
  prefixes_[std::move(key)].push_back(std::move(record));
  ++prefix_count_;
}

void PrefixTable::AddException(PrefixRecord record, ExceptionFile file) {
  // The enum values 0 and 1 double as the index into exceptions_ and exception_count_.
  int i = static_cast<int>(file);
  std::string key = record.lookup;
  exceptions_[i][std::move(key)].push_back(std::move(record));
  ++exception_count_[i];
}

void PrefixTable::Find(const Index& index, std::string_view text, std::vector<PrefixRecord>* out) {
  // The transparent Hash and std::equal_to<> let a string_view find its key without building a
  // std::string.
  auto it = index.find(text);
  if (it == index.end()) return;
  out->insert(out->end(), it->second.begin(), it->second.end());
}

void PrefixTable::FindExceptions(std::string_view text, std::vector<PrefixRecord>* out) {
  Find(exceptions_[0], text, out);
  Find(exceptions_[1], text, out);
}

void PrefixTable::FindPrefixes(std::string_view text, std::vector<PrefixRecord>* out) {
  Find(prefixes_, text, out);
}

void PrefixTable::Clear() {
  prefixes_.clear();
  exceptions_[0].clear();
  exceptions_[1].clear();
  prefix_count_ = 0;
  exception_count_[0] = exception_count_[1] = 0;
}

}  // namespace korvelant
