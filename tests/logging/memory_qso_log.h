// A QSO log held in memory for the tests of the checks and the points: every index is the sorted
// list of the keys that the QSO log's own key builder makes, equal keys in insertion order, so
// the searches see the same order as on disk. Records get their record numbers on insertion, as
// the file's auto-number gives them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "logging/qso_log_search.h"
#include "storage/files/qso_log_file.h"

namespace korvelant {

class MemoryQsoLog : public QsoLogSearch {
 public:
  // Stores a copy of `r` with the next record number; returns that number.
  int32_t Insert(QsoRecord r) {
    r.Set(qso::kRecordNo, static_cast<int32_t>(records_.size()) + 1);
    records_.push_back(r);
    return r.Get(qso::kRecordNo);
  }

  // Every read from now on fails with `error`.
  void FailWith(int error) { fail_ = error; }
  int reads() const { return reads_; }
  // The record number of the record read last (the log's current record), 0 before any read.
  int32_t current() const { return current_; }

  FileStatus ReadLast(int key_number, QsoRecord* record) override {
    if (auto s = Begin(); !s.ok()) return s;
    auto entries = Index(key_number);
    if (entries.empty()) return FileStatus(kErrEndOfIndex);
    return Take(key_number, entries, entries.size() - 1, record);
  }

  FileStatus ReadAtOrAfter(int key_number, std::string_view key, QsoRecord* record) override {
    if (auto s = Begin(); !s.ok()) return s;
    auto entries = Index(key_number);
    auto it = std::lower_bound(entries.begin(), entries.end(),
                               std::make_pair(std::string(key), size_t{0}));
    if (it == entries.end()) return FileStatus(kErrNoKeyAtOrAfter);
    return Take(key_number, entries, static_cast<size_t>(it - entries.begin()), record);
  }

  FileStatus ReadNext(int key_number, QsoRecord* record) override {
    if (auto s = Begin(); !s.ok()) return s;
    auto entries = Index(key_number);
    if (key_number != key_ || position_ + 1 >= entries.size()) return FileStatus(kErrEndOfIndex);
    return Take(key_number, entries, position_ + 1, record);
  }

  FileStatus ReadRecordNumber(int32_t record_number, QsoRecord* record) override {
    if (auto s = Begin(); !s.ok()) return s;
    if (record_number < 1 || record_number > static_cast<int32_t>(records_.size())) {
      return FileStatus(kErrRecordDeleted);
    }
    *record = records_[record_number - 1];
    current_ = record_number;
    key_ = 0;
    return FileStatus::Ok();
  }

 private:
  using Entries = std::vector<std::pair<std::string, size_t>>;

  FileStatus Begin() {
    ++reads_;
    return fail_ ? FileStatus(*fail_) : FileStatus::Ok();
  }

  FileStatus Take(int key_number, const Entries& entries, size_t position, QsoRecord* record) {
    key_ = key_number;
    position_ = position;
    *record = records_[entries[position].second];
    current_ = record->Get(qso::kRecordNo);
    return FileStatus::Ok();
  }

  Entries Index(int key_number) const {
    Entries entries;
    for (size_t i = 0; i < records_.size(); ++i) {
      entries.emplace_back(BuildQsoLogKey(key_number, records_[i].Bytes()), i);
    }
    std::stable_sort(entries.begin(), entries.end());
    return entries;
  }

  std::vector<QsoRecord> records_;
  std::optional<int> fail_;
  int reads_ = 0;
  int key_ = 0;
  size_t position_ = 0;
  int32_t current_ = 0;
};

// A contact for the tests: call, band, mode, date (day number) and time (seconds).
inline QsoRecord MakeQso(std::string_view call, char band = 'b', std::string_view mode = "CW",
                         int32_t date = 149295, int32_t time = 8 * 3600) {
  QsoRecord r;
  r.Set(qso::kCall, call);
  r.Set(qso::kBand, band);
  r.Set(qso::kMode, mode);
  r.Set(qso::kQsoDate, date);
  r.Set(qso::kQsoTime, time);
  return r;
}

}  // namespace korvelant
