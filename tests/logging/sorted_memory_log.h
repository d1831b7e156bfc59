// A QSO log in memory for the multiplier and score tests, fast enough for logs of 100,000 QSOs:
// each index is the sorted list of the keys the QSO log's own key builder makes (equal keys in
// record-number order, as the file keeps them), built when it is first read after a change.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "logging/qso_log_search.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {

class SortedMemoryLog : public QsoLogSearch {
 public:
  // Stores a copy of `r` with the next record number; returns that number.
  int32_t Insert(QsoRecord r) {
    r.Set(qso::kRecordNo, next_++);
    records_[r.Get(qso::kRecordNo)] = r;
    indexes_.clear();
    return r.Get(qso::kRecordNo);
  }
  void Delete(int32_t record_number) {
    records_.erase(record_number);
    indexes_.clear();
  }
  // Writes `r` back over the record with its record number.
  void Update(const QsoRecord& r) {
    records_[r.Get(qso::kRecordNo)] = r;
    indexes_.clear();
  }
  const QsoRecord& Get(int32_t record_number) const { return records_.at(record_number); }
  size_t size() const { return records_.size(); }

  FileStatus ReadLast(int key_number, QsoRecord* record) override {
    const Entries& entries = Index(key_number);
    if (entries.empty()) return FileStatus(kErrEndOfIndex);
    return Take(key_number, entries.size() - 1, record);
  }

  FileStatus ReadAtOrAfter(int key_number, std::string_view key, QsoRecord* record) override {
    const Entries& entries = Index(key_number);
    auto it = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const Entry& e, std::string_view k) { return e.first < k; });
    if (it == entries.end()) return FileStatus(kErrNoKeyAtOrAfter);
    return Take(key_number, static_cast<size_t>(it - entries.begin()), record);
  }

  FileStatus ReadNext(int key_number, QsoRecord* record) override {
    const Entries& entries = Index(key_number);
    if (key_number != key_ || position_ + 1 >= entries.size()) return FileStatus(kErrEndOfIndex);
    return Take(key_number, position_ + 1, record);
  }

  FileStatus ReadRecordNumber(int32_t record_number, QsoRecord* record) override {
    auto it = records_.find(record_number);
    if (it == records_.end()) return FileStatus(kErrRecordDeleted);
    *record = it->second;
    key_ = 0;
    return FileStatus::Ok();
  }

 private:
  using Entry = std::pair<std::string, int32_t>;
  using Entries = std::vector<Entry>;

  FileStatus Take(int key_number, size_t position, QsoRecord* record) {
    key_ = key_number;
    position_ = position;
    *record = records_.at(Index(key_number)[position].second);
    return FileStatus::Ok();
  }

  const Entries& Index(int key_number) {
    auto it = indexes_.find(key_number);
    if (it != indexes_.end()) return it->second;
    Entries entries;
    entries.reserve(records_.size());
    for (const auto& [number, r] : records_) {
      entries.emplace_back(BuildQsoLogKey(key_number, r.Bytes()), number);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return indexes_.emplace(key_number, std::move(entries)).first->second;
  }

  std::map<int32_t, QsoRecord> records_;
  std::map<int, Entries> indexes_;
  int32_t next_ = 1;
  int key_ = 0;
  size_t position_ = 0;
};

}  // namespace korvelant
