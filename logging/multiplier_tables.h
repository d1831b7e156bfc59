// The multipliers of an open contest: which values are worked, the tables of worked values that
// the logging window shows for its current band, the evaluation of the entry being typed and the
// running count, and the recount from the QSO log that recalculation stores.
//
// Two ways to the same numbers:
// - MultiplierLedger keeps, in memory, every qualifying value of the stored contacts with the
//   number of contacts that carry it (per band, per band and mode, or over the whole log, as the
//   kind counts) and the count of every total. It is built once from the log when the window
//   opens and follows every save, edit and deletion, so a band or mode change only rebuilds the
//   tables of the new band from it and never reads the log.
// - CountMultipliers walks the kind's index of the QSO log in key order and counts the values
//   that qualify. Recalculation uses it; its result equals the ledger's count for every total.
//
// A value is worked when some stored contact carries it and qualifies (marker text, DOK
// eligibility, the Europe, region and band restrictions), not merely when a contact with that
// value exists: the same rules decide for the entry and for the contacts it is compared with.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/contest_definition.h"
#include "config/contest_record.h"
#include "logging/multiplier_rules.h"
#include "logging/qso_log_search.h"
#include "logging/qso_record.h"
#include "radio/band.h"
#include "storage/fileobjects/file_status.h"

namespace korvelant {

// The state of a table entry.
enum class MultiplierState : uint8_t {
  kWorked = 0,    // worked earlier
  kNew = 1,       // new in the entry being typed
  kRepeated = 2,  // worked earlier and repeated by the entry being typed
};

struct MultiplierEntry {
  std::string value;
  MultiplierState state = MultiplierState::kWorked;
  friend bool operator==(const MultiplierEntry&, const MultiplierEntry&) = default;
};

// A table keeps at most this many values of one kind: the smallest in text order. Values beyond
// it still count.
inline constexpr size_t kMultiplierTableCapacity = 500;

// Calls `visit` for every contact (band-change markers skipped) of index `key_number`, from the
// first key at or after `from` on, while `visit` returns true. An empty index or the end of the
// index ends the walk without error; another failed read is returned.
FileStatus WalkContacts(QsoLogSearch& log, int key_number, std::string_view from,
                        const std::function<bool(const QsoRecord&)>& visit);

// The stored contacts' qualifying values and the multiplier counts they give.
class MultiplierLedger {
 public:
  explicit MultiplierLedger(MultiplierRules rules = {});

  const MultiplierRules& rules() const { return rules_; }

  // A contact is stored, or removed. Band-change markers and records that do not qualify change
  // nothing. Removing a record that was never added is the caller's error; counts never go
  // below what the remaining records give.
  void Add(const QsoRecord& record);
  void Remove(const QsoRecord& record);
  void Clear();

  // Some stored contact makes `value` of `kind` worked for a contact on `band` in `mode`:
  // over the whole log, on the band, or on the band in the same mode, as the kind counts.
  bool Worked(MultiplierKind kind, std::string_view value, BandCode band,
              std::string_view mode) const;
  // The count under a total: a band code or kWholeLog.
  const MultiplierCount& Count(BandCode bucket) const { return counts_[Slot(bucket)]; }
  // The values of `kind` a table of `band` holds (over the whole log for a kind that counts
  // once in the log), ascending, at most `limit`.
  std::vector<std::string> Values(MultiplierKind kind, BandCode band, size_t limit) const;

 private:
  using Counter = std::map<std::string, int, std::less<>>;
  struct KindLedger {
    Counter whole_log;                  // kinds counted once in the log: value -> contacts
    std::map<BandCode, Counter> bands;  // per band: value (per band and mode: value, 1, mode)
  };

  static size_t Slot(BandCode bucket) { return static_cast<unsigned char>(bucket); }
  void Apply(const QsoRecord& record, int delta);

  MultiplierRules rules_;
  std::array<KindLedger, 20> kinds_;
  std::array<MultiplierCount, 256> counts_{};
};

// The window's multiplier tables for its current band, and the evaluation of the entry.
class MultiplierTables {
 public:
  MultiplierTables(const ContestDefinition& definition, const ContestRecord& contest);
  explicit MultiplierTables(MultiplierRules rules);

  const MultiplierRules& rules() const { return ledger_.rules(); }
  const MultiplierLedger& ledger() const { return ledger_; }

  // Opening the window: the ledger from every contact of the log (entry order, index 4), then
  // the tables of `band`. `each`, when given, sees every contact of the same walk (the totals
  // are counted in it, so the log is read once). On a failed read the ledger is left empty and
  // the status returned.
  [[nodiscard]] FileStatus Load(QsoLogSearch& log, BandCode band,
                                const std::function<void(const QsoRecord&)>& each = {});
  // The band or the mode changed: the tables of `band` from the ledger. A pending evaluation
  // is dropped.
  void Rebuild(BandCode band);
  BandCode band() const { return band_; }

  // Evaluates `record` (the entry being typed, or a record about to be stored): first removes
  // what the previous evaluation of the entry added, then clears NewMultiMark1/2 (and Call2
  // where it carries no exchange item), and, when the record qualifies, decides for every kind
  // whether its value is new or worked. A new value goes into the mark field whose extra column
  // names the kind, into the table (state new) and into the count; a worked value's entry
  // turns repeated. Tables change only for values of the current band or of the whole log; the
  // worked test does not depend on the tables' band, so renumbering evaluates and stores every
  // record in turn without switching the tables from band to band.
  void EvaluateMultipliers(QsoRecord& record);
  // The entry was cleared or abandoned: the values its evaluation inserted are removed again,
  // repeated entries turn worked and the count is what the stored contacts give.
  void AbandonEntry();
  // Turns every new or repeated entry into a worked one (after every save).
  void ResetMultiplierMarks();

  // The record is stored (the entry saved, or a QSO imported): its values count from now on
  // and stay in the tables; marks are reset. When the pending evaluation was made for a record
  // with the same band, mode and values, its table entries are kept as they are (no rebuild).
  void Stored(const QsoRecord& record);
  // A stored record was deleted, or changed from `before` to `after`: counts and tables follow.
  void Removed(const QsoRecord& record);
  void Changed(const QsoRecord& before, const QsoRecord& after);

  // The table of a kind (empty for a kind the contest does not count).
  const std::vector<MultiplierEntry>& Table(MultiplierKind kind) const;
  // The entries of all tables merged in text order, at most `limit`.
  std::vector<MultiplierEntry> MergedEntries(size_t limit = kMultiplierTableCapacity) const;

  // The count under a total with the entry being typed: a band code or kWholeLog.
  MultiplierCount LiveCount(BandCode bucket) const;
  // The running count shown for the current band: its own count plus the whole log's.
  int64_t RunningCount() const;

 private:
  // What decides a record's multipliers: whether it qualifies, its band, mode and values.
  std::vector<std::string> Signature(const QsoRecord& record) const;
  void InsertValue(MultiplierKind kind, const std::string& value, MultiplierState state);
  void RebuildTable(MultiplierKind kind);
  bool TableHolds(MultiplierKind kind, BandCode band) const;

  MultiplierLedger ledger_;
  BandCode band_ = kNoBand;
  std::array<std::vector<MultiplierEntry>, 20> tables_;
  // What the pending evaluation added, per total.
  std::map<BandCode, MultiplierCount> pending_;
  std::array<bool, 20> touched_{};
  // The signature of the record the pending evaluation was made for.
  std::vector<std::string> evaluated_;
};

// The recount of recalculation: walks each kind's index of the log and counts what stands under
// `bucket` (a band code: the kinds counted on that band; kWholeLog: the kinds counted in the
// whole log, and with the per-contest scope every kind). The same rules and extra counts as the
// running count; per band and mode a value counts again for each further mode.
[[nodiscard]] FileStatus CountMultipliers(QsoLogSearch& log, const MultiplierRules& rules,
                                          BandCode bucket, MultiplierCount* count);

}  // namespace korvelant
