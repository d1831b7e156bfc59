/*
 * Keeps a contest's multiplier counts in memory and the sorted value tables of one shown band, and
 * recounts them from the QSO log's indexes. MultiplierLedger counts contacts per key for each kind
 * (whole log or per band, the key being the value, or value and mode), and moves the bucket totals
 * only when a key gains its first contact or loses its last. MultiplierTables wraps the ledger.
 * Load fills it from the log, EvaluateMultipliers marks an entry before it is stored and adds its
 * new values as pending counts, and Stored, Removed and Changed commit log edits. CountMultipliers
 * derives the same totals by walking each kind's index.
 */
#include "logging/multiplier_tables.h"

#include <algorithm>
#include <set>
#include <utility>

#include "storage/files/qso_log_file.h"

namespace korvelant {
namespace {

// Per band and mode the ledger keys a value by value, 1, mode: 1 sorts below every character of
// a value, so the keys of one value stay together and in the value's text order.
constexpr char kModeSeparator = '\x01';

// Returns "" when the text is all spaces or empty, so "CW  " and "CW" give the same key.
std::string TrimTrailing(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// Example: value "DL", mode "SSB " gives "DL", 1, "SSB".
std::string ModeKey(std::string_view value, std::string_view mode) {
  std::string key(value);
  key += kModeSeparator;
  key += TrimTrailing(mode);
  return key;
}

// `weight` is negative when a contact is taken back. Example: ColumnsOf giving 5 (bits 0 and 2)
// adds the weight to the total and to columns 1 and 3.
void AddWeight(MultiplierCount& count, const MultiplierRules& rules, MultiplierKind kind,
               int weight) {
  count.total += weight;
  unsigned columns = rules.ColumnsOf(kind);
  for (int c = 0; c < kExtraColumns; ++c) {
    if (columns & (1u << c)) count.columns[c] += weight;
  }
}

// Ledgers and tables are indexed by the kind's element number.
size_t KindSlot(MultiplierKind kind) {
  return static_cast<size_t>(Element(kind));
}

}  // namespace

// Running past the last key (not found) ends the walk as success, so an empty log or an empty
// range visits nothing and returns Ok; any other read error is returned. QSY markers are never
// passed to `visit`, and `visit` returning false stops early with Ok.
FileStatus WalkContacts(QsoLogSearch& log, int key_number, std::string_view from,
                        const std::function<bool(const QsoRecord&)>& visit) {
  QsoRecord record;
  FileStatus status = log.ReadAtOrAfter(key_number, from, &record);
  while (true) {
    if (!status.ok()) return status.not_found() ? FileStatus::Ok() : status;
    if (!record.IsQsyMarker() && !visit(record)) return FileStatus::Ok();
    status = log.ReadNext(key_number, &record);
  }
}

// ---- MultiplierLedger ------------------------------------------------------------------------

MultiplierLedger::MultiplierLedger(MultiplierRules rules) : rules_(std::move(rules)) {}

// Drops every kind's per-key contact counts and all bucket totals.
void MultiplierLedger::Clear() {
  for (KindLedger& k : kinds_) k = KindLedger();
  counts_.fill(MultiplierCount());
}

void MultiplierLedger::Add(const QsoRecord& record) {
  Apply(record, +1);
}
void MultiplierLedger::Remove(const QsoRecord& record) {
  Apply(record, -1);
}

// `delta` is +1 or -1. Per-contest kinds count in the whole-log counter, and the others in the
// band's counter, which operator[] creates on first use.
void MultiplierLedger::Apply(const QsoRecord& record, int delta) {
  if (record.IsQsyMarker() || !rules_.Qualifies(record)) return;
  BandCode band = record.Get(qso::kBand);
  for (MultiplierKind kind : rules_.kinds()) {
    std::string value = rules_.ValueOf(kind, record);
    if (value.empty()) continue;
    KindLedger& ledger = kinds_[KindSlot(kind)];
    MultiplierScope scope = rules_.ScopeOf(kind);
    Counter& counter =
        scope == MultiplierScope::kPerContest ? ledger.whole_log : ledger.bands[band];
    std::string key =
        scope == MultiplierScope::kPerBandAndMode ? ModeKey(value, record.Get(qso::kMode)) : value;
    auto it = counter.find(key);
    int before = it == counter.end() ? 0 : it->second;
    // Taking back a key that was never added is skipped, so a contact count never goes below zero.
    if (delta < 0 && before == 0) continue;  // never added: nothing to take back
    int after = before + delta;
    // An erased key no longer appears in Worked or Values.
    if (after == 0) {
      counter.erase(it);
    } else if (it == counter.end()) {
      counter.emplace(std::move(key), after);
    } else {
      it->second = after;
    }
    // A value counts when its first contact arrives and stops counting with its last one; in
    // type 'L' every DOK contact counts.
    bool changes_count = rules_.NeverWorked(kind) || (before == 0) != (after == 0);
    if (!changes_count) continue;
    // Example: the first contact of "DL" on band 'c' goes 0 to 1 and adds the weight; the second
    // goes 1 to 2 and adds nothing; removing both subtracts it once, at 1 to 0.
    AddWeight(counts_[Slot(rules_.BucketOf(kind, band))], rules_, kind,
              rules_.Weight(kind, value) * delta);
  }
}

// False for NeverWorked kinds and empty values, so such a contact is always taken as new. Per band
// and mode, the same value on another mode is not worked.
bool MultiplierLedger::Worked(MultiplierKind kind, std::string_view value, BandCode band,
                              std::string_view mode) const {
  if (rules_.NeverWorked(kind) || value.empty()) return false;
  const KindLedger& ledger = kinds_[KindSlot(kind)];
  MultiplierScope scope = rules_.ScopeOf(kind);
  if (scope == MultiplierScope::kPerContest) return ledger.whole_log.contains(value);
  auto band_it = ledger.bands.find(band);
  if (band_it == ledger.bands.end()) return false;
  if (scope == MultiplierScope::kPerBandAndMode) {
    return band_it->second.contains(ModeKey(value, mode));
  }
  return band_it->second.contains(value);
}

// `limit` caps distinct values, not keys. Per band and mode the keys of one value are adjacent, so
// stripping the mode suffix and skipping a repeat of the last value gives each value once:
// "DL",1,"CW" and "DL",1,"SSB" yield "DL".
std::vector<std::string> MultiplierLedger::Values(MultiplierKind kind, BandCode band,
                                                  size_t limit) const {
  std::vector<std::string> values;
  const KindLedger& ledger = kinds_[KindSlot(kind)];
  MultiplierScope scope = rules_.ScopeOf(kind);
  const Counter* counter = &ledger.whole_log;
  if (scope != MultiplierScope::kPerContest) {
    auto band_it = ledger.bands.find(band);
    if (band_it == ledger.bands.end()) return values;
    counter = &band_it->second;
  }
  for (const auto& [key, contacts] : *counter) {
    if (values.size() >= limit) break;
    std::string_view value = key;
    if (scope == MultiplierScope::kPerBandAndMode)
      value = value.substr(0, value.find(kModeSeparator));
    if (!values.empty() && values.back() == value) continue;
    values.emplace_back(value);
  }
  return values;
}

// ---- MultiplierTables ------------------------------------------------------------------------

MultiplierTables::MultiplierTables(const ContestDefinition& definition,
                                   const ContestRecord& contest)
    : MultiplierTables(MultiplierRules(definition, contest)) {}

MultiplierTables::MultiplierTables(MultiplierRules rules) : ledger_(std::move(rules)) {}

// Walks the log in record-number order, adding each record when the contest has kinds and passing
// it to `each`. On a read error the counts are cleared so none rest on part of the log; the tables
// are rebuilt for `band` either way.
FileStatus MultiplierTables::Load(QsoLogSearch& log, BandCode band,
                                  const std::function<void(const QsoRecord&)>& each) {
  ledger_.Clear();
  FileStatus status = FileStatus::Ok();
  bool counts = rules().HasMultiplierKinds();
  if (counts || each) {
    status = WalkContacts(log, kQsoKeyRecordNumber, "", [&](const QsoRecord& record) {
      if (counts) ledger_.Add(record);
      if (each) each(record);
      return true;
    });
    if (!status.ok()) ledger_.Clear();
  }
  Rebuild(band);
  return status;
}

// Any mark, pending count or signature of an entry under evaluation is dropped with the tables.
void MultiplierTables::Rebuild(BandCode band) {
  band_ = band;
  pending_.clear();
  touched_.fill(false);
  evaluated_.clear();
  for (auto& table : tables_) table.clear();
  for (MultiplierKind kind : rules().kinds()) RebuildTable(kind);
}

// The table keeps the ledger's smallest values in key order, all marked worked.
void MultiplierTables::RebuildTable(MultiplierKind kind) {
  std::vector<MultiplierEntry>& table = tables_[KindSlot(kind)];
  table.clear();
  for (std::string& value : ledger_.Values(kind, band_, kMultiplierTableCapacity)) {
    table.push_back(MultiplierEntry{std::move(value), MultiplierState::kWorked});
  }
}

// A per-contest table shows values of every band; the others only those of the shown band.
bool MultiplierTables::TableHolds(MultiplierKind kind, BandCode band) const {
  return rules().ScopeOf(kind) == MultiplierScope::kPerContest || band == band_;
}

// A value already present only gets its new state. On a full table a value past the end is
// dropped; one inside is inserted and the largest entry is popped.
void MultiplierTables::InsertValue(MultiplierKind kind, const std::string& value,
                                   MultiplierState state) {
  std::vector<MultiplierEntry>& table = tables_[KindSlot(kind)];
  auto it =
      std::lower_bound(table.begin(), table.end(), value,
                       [](const MultiplierEntry& e, const std::string& v) { return e.value < v; });
  if (it != table.end() && it->value == value) {
    it->state = state;
    return;
  }
  // A full table keeps its smallest values; a larger new value still counts, but is not shown.
  if (table.size() >= kMultiplierTableCapacity && it == table.end()) return;
  table.insert(it, MultiplierEntry{value, state});
  if (table.size() > kMultiplierTableCapacity) table.pop_back();
}

// Band code plus trimmed mode, then each kind's value in evaluation order. Empty for QSY markers
// and records that do not qualify, and never equal to the signature of an entry that was not
// evaluated.
std::vector<std::string> MultiplierTables::Signature(const QsoRecord& record) const {
  std::vector<std::string> signature;
  if (record.IsQsyMarker() || !rules().Qualifies(record)) return signature;
  signature.push_back(std::string(1, record.Get(qso::kBand)) +
                      TrimTrailing(record.Get(qso::kMode)));
  for (MultiplierKind kind : rules().kinds()) signature.push_back(rules().ValueOf(kind, record));
  return signature;
}

void MultiplierTables::EvaluateMultipliers(QsoRecord& record) {
  // Undoes the marks of any earlier evaluation before marking again.
  AbandonEntry();
  const MultiplierRules& r = rules();
  record.Set(qso::kNewMultiMark1, "");
  record.Set(qso::kNewMultiMark2, "");
  if (!r.KeepsCall2()) record.Set(qso::kCall2, "");
  // The marks and Call2 are cleared even when the record does not qualify, so no stale mark is
  // stored with it.
  if (record.IsQsyMarker() || !r.Qualifies(record)) return;
  evaluated_ = Signature(record);
  BandCode band = record.Get(qso::kBand);
  std::string mode = record.Get(qso::kMode);
  for (MultiplierKind kind : r.kinds()) {
    std::string value = r.ValueOf(kind, record);
    if (value.empty()) continue;
    bool shown = TableHolds(kind, band);
    std::vector<MultiplierEntry>& table = tables_[KindSlot(kind)];
    // A worked value is marked repeated only when its table shows it.
    if (ledger_.Worked(kind, value, band, mode)) {
      if (!shown) continue;
      auto it = std::lower_bound(
          table.begin(), table.end(), value,
          [](const MultiplierEntry& e, const std::string& v) { return e.value < v; });
      if (it != table.end() && it->value == value) {
        it->state = MultiplierState::kRepeated;
        touched_[KindSlot(kind)] = true;
      }
      continue;
    }
    unsigned columns = r.ColumnsOf(kind);
    // When several kinds are new, a later kind in evaluation order overwrites an earlier kind's
    // mark in the same column.
    if (columns & 1u) record.Set(qso::kNewMultiMark1, value);
    if (columns & 2u) record.Set(qso::kNewMultiMark2, value);
    if ((columns & 4u) && !r.KeepsCall2()) record.Set(qso::kCall2, value);
    if (shown) {
      InsertValue(kind, value, MultiplierState::kNew);
      touched_[KindSlot(kind)] = true;
    }
    // The weight goes into the pending count of its bucket even when the table does not show the
    // value, so LiveCount includes the entry before it is stored.
    AddWeight(pending_[r.BucketOf(kind, band)], r, kind, r.Weight(kind, value));
  }
}

// Only the tables this entry touched are restored from the ledger.
void MultiplierTables::AbandonEntry() {
  for (MultiplierKind kind : rules().kinds()) {
    if (touched_[KindSlot(kind)]) RebuildTable(kind);
  }
  touched_.fill(false);
  pending_.clear();
  evaluated_.clear();
}

void MultiplierTables::ResetMultiplierMarks() {
  for (auto& table : tables_) {
    for (MultiplierEntry& entry : table) entry.state = MultiplierState::kWorked;
  }
}

void MultiplierTables::Stored(const QsoRecord& record) {
  std::vector<std::string> signature = Signature(record);
  // The usual case: the entry was evaluated as it is stored, so the tables already hold its new
  // values. Renumbering a log stores every record this way, so no table is rebuilt per record.
  bool evaluated = !signature.empty() && signature == evaluated_;
  // A record stored other than as evaluated first has the evaluation's marks undone.
  if (!evaluated) AbandonEntry();
  ledger_.Add(record);
  touched_.fill(false);
  pending_.clear();
  evaluated_.clear();
  // Its values are then put into the shown tables directly rather than rebuilding them.
  if (!evaluated && !signature.empty()) {
    const MultiplierRules& r = rules();
    for (MultiplierKind kind : r.kinds()) {
      std::string value = r.ValueOf(kind, record);
      if (!value.empty() && TableHolds(kind, record.Get(qso::kBand))) {
        InsertValue(kind, value, MultiplierState::kWorked);
      }
    }
  }
  // Once stored, no shown entry stays new or repeated; an evaluated entry's new values become
  // worked here.
  ResetMultiplierMarks();
}

// Removing a contact can take any shown value off its table, so the tables are rebuilt for the
// same band; this also drops the marks of an entry under evaluation.
void MultiplierTables::Removed(const QsoRecord& record) {
  ledger_.Remove(record);
  Rebuild(band_);
}

// Taking back the old record and adding the new one moves its values between bands, modes and
// kinds correctly.
void MultiplierTables::Changed(const QsoRecord& before, const QsoRecord& after) {
  ledger_.Remove(before);
  ledger_.Add(after);
  Rebuild(band_);
}

const std::vector<MultiplierEntry>& MultiplierTables::Table(MultiplierKind kind) const {
  return tables_[KindSlot(kind)];
}

// The stable sort keeps evaluation order among equal values, and a value shown for two kinds stays
// as two entries.
std::vector<MultiplierEntry> MultiplierTables::MergedEntries(size_t limit) const {
  std::vector<MultiplierEntry> merged;
  for (MultiplierKind kind : rules().kinds()) {
    const auto& table = tables_[KindSlot(kind)];
    merged.insert(merged.end(), table.begin(), table.end());
  }
  std::stable_sort(
      merged.begin(), merged.end(),
      [](const MultiplierEntry& a, const MultiplierEntry& b) { return a.value < b.value; });
  if (merged.size() > limit) merged.resize(limit);
  return merged;
}

// The ledger's total for the bucket plus what the entry under evaluation would add to it.
MultiplierCount MultiplierTables::LiveCount(BandCode bucket) const {
  MultiplierCount count = ledger_.Count(bucket);
  auto it = pending_.find(bucket);
  if (it != pending_.end()) count += it->second;
  return count;
}

// The shown band's own total plus the total of kinds counted once in the whole log.
int64_t MultiplierTables::RunningCount() const {
  return LiveCount(band_).total + LiveCount(kWholeLog).total;
}

// ---- The recount ----------------------------------------------------------------------------

namespace {

// Counts one kind by walking its index: the values in key order, each counted when it differs
// from the value counted before it (per band and mode: once for each mode of the value).
FileStatus CountKind(QsoLogSearch& log, const MultiplierRules& rules, MultiplierKind kind,
                     BandCode bucket, MultiplierCount* count) {
  MultiplierScope scope = rules.ScopeOf(kind);
  bool whole_log_index = scope == MultiplierScope::kPerContest;
  // With kWholeLog and a per-band index, every band of the index is walked and counted band by
  // band.
  bool one_band = !whole_log_index && bucket != kWholeLog;
  int key =
      whole_log_index ? MultiplierRules::WholeLogKey(kind) : MultiplierRules::PerBandKey(kind);
  // Per-band index keys begin with the band code, so the walk starts at the bucket's band and
  // stops at the first record of another band.
  std::string from = one_band ? std::string(1, bucket) : std::string();

  bool have_previous = false;
  BandCode previous_band = 0;
  std::string previous_value;
  std::set<std::string> modes;
  return WalkContacts(log, key, from, [&](const QsoRecord& record) {
    if (one_band && record.Get(qso::kBand) != bucket) return false;
    if (!rules.Qualifies(record)) return true;
    std::string value = rules.ValueOf(kind, record);
    if (value.empty()) return true;
    BandCode band = whole_log_index ? kWholeLog : record.Get(qso::kBand);
    bool counts = true;
    if (!rules.NeverWorked(kind)) {
      // This relies on the index keeping equal values together. Example per band and mode: DL/CW,
      // DL/SSB, DL/CW on one band count 1, 1, 0, since the third mode is already in the set.
      bool same = have_previous && band == previous_band && value == previous_value;
      if (!same) {
        have_previous = true;
        previous_band = band;
        previous_value = value;
        modes.clear();
      }
      counts = scope == MultiplierScope::kPerBandAndMode
                   ? modes.insert(TrimTrailing(record.Get(qso::kMode))).second
                   : !same;
    }
    if (counts) AddWeight(*count, rules, kind, rules.Weight(kind, value));
    return true;
  });
}

}  // namespace

// Counts only the kinds whose totals stand under `bucket`: with kWholeLog those counted once in
// the whole log, with a band code the others for that band. On a read error the count is zeroed
// and the status returned.
FileStatus CountMultipliers(QsoLogSearch& log, const MultiplierRules& rules, BandCode bucket,
                            MultiplierCount* count) {
  *count = MultiplierCount();
  for (MultiplierKind kind : rules.kinds()) {
    // Any band code tells whether the kind stands under the whole log.
    bool under_whole_log = rules.BucketOf(kind, 'a') == kWholeLog;
    if (under_whole_log != (bucket == kWholeLog)) continue;
    FileStatus status = CountKind(log, rules, kind, bucket, count);
    if (!status.ok()) {
      *count = MultiplierCount();
      return status;
    }
  }
  return FileStatus::Ok();
}

}  // namespace korvelant
