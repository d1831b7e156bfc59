// The correction benchmark: a score-relevant edit and a deletion in a QSO log of N QSOs (10,000
// by default), each with everything the user waits for: the record written back or deleted, the
// whole log renumbered (RenumberLog: built beside the old one, made durable, put in place), the
// running score counted again and the summary stored from it into the evaluation record.
//
//   edit     EditQso moving a QSO in the middle of the log to another band (alternating)
//   delete   DeleteQso of a QSO in the middle of the log, the question answered Yes
//
// The peer is SQLite (bench/sqlite_peer.h: the record and its 27 key strings, one index per
// key, WAL, synchronous=FULL, 64 MiB page cache) doing the same in one transaction: the row
// updated or deleted, then the same renumbering (rows read in date/time order through index 1,
// the same numbers and multiplier marks computed by the same code, every row deleted and
// inserted again with its new keys), then the same recount: QSOs and points per band from every
// row in entry order, and each multiplier kind counted by reading the rows in the order of the
// kind's index.
//
// Both peers work on the same log in the same folder in the same process; each case runs
// --repeat times (default 5) and the median is reported. The engine's log and SQLite's table
// must hold the same number of QSOs and give the same QSO and point totals after every case (the
// program fails otherwise).
//
// A breakdown follows: the renumbering alone (the first QSO moved to the end, so that every
// number changes), a renumbering of a log in order (read and compared, nothing written: what
// closing usually finds), recalculation from the log and the running score's count.
//
// Prints, wall clock in milliseconds with the thread's processor time beside it where given:
//   edit_ms N, delete_ms N, sqlite_edit_ms N, sqlite_delete_ms N
//   renumber_ms N, renumber_in_order_ms N, recalculate_ms N, recount_ms N
//   log_kib N data D index I        (the files every renumbering writes and syncs)
//   ratio edit N V, ratio delete N V (SQLite's median over the engine's: how many times faster
//                                     the engine is), ratio edit_processor N V,
//                                     ratio delete_processor N V (the same with processor time,
//                                     steadier when other work shares the machine)
// --no-sqlite leaves the peer out.
//
// Usage: bench_renumber_bench [--n N] [--repeat R] [--type CODE] [--class NUMBER] [--dir FOLDER]
//                             [--no-sqlite]
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "bench/bench_support.h"
#include "bench/crashed_log.h"
#include "bench/sqlite_peer.h"
#include "catalogue/contest_catalogue.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/contest_entry_rules.h"
#include "logging/multiplier_tables.h"
#include "logging/qso_correction.h"
#include "logging/qso_log_search.h"
#include "logging/qso_record.h"
#include "logging/renumber_log.h"
#include "logging/score.h"
#include "radio/mode.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"
#include "suite/prefix_table.h"

namespace korvelant::bench {
namespace {

constexpr int kContest = 1;
constexpr int kSqliteCacheKib = 64 * 1024;

[[noreturn]] void Fail(const char* what, int error) {
  std::fprintf(stderr, "renumber_bench: %s failed with %d\n", what, error);
  std::exit(1);
}

// N contacts on the contest's bands and modes: DOKs of all districts, about 300 DXCC prefixes,
// locator squares, one QSO every 20 seconds, about 3 % typed in late.
std::vector<QsoRecord> Contacts(int n, const ContestDefinition& d) {
  std::mt19937 rng(2026);
  std::string bands = d.BandList();
  std::vector<std::string> modes = d.ModeList();
  if (modes.empty()) modes = {"CW"};
  std::vector<QsoRecord> records;
  records.reserve(n);
  for (int i = 0; i < n; ++i) {
    QsoRecord r;
    r.Set(qso::kRecordNo, i + 1);
    r.Set(qso::kQsoNo, i + 1);
    r.Set(qso::kCall, "DL" + std::to_string(rng() % 10) + std::string(1, 'A' + rng() % 26) +
                          std::string(1, 'A' + rng() % 26) + std::string(1, 'A' + rng() % 26));
    r.Set(qso::kBand, bands[rng() % bands.size()]);
    r.Set(qso::kMode, modes[rng() % modes.size()]);
    r.WriteDok(std::string(1, static_cast<char>('A' + rng() % 26)) +
               std::to_string(10 + rng() % 90));
    r.Set(qso::kMultiPrefix, rng() % 3 ? "DL" : "P" + std::to_string(rng() % 300));
    r.Set(qso::kContinent, "EU");
    r.Set(qso::kLocator, "JO" + std::to_string(10 + rng() % 90) + "AA");
    r.WriteReport(QsoReport::kSent, "599");
    r.WriteReport(QsoReport::kReceived, "599");
    r.Set(qso::kPoints, static_cast<uint16_t>(1 + rng() % 3));
    int64_t seconds = int64_t{i} * 20;
    if (rng() % 100 < 3) seconds -= 60 * (1 + rng() % 180);
    if (seconds < 0) seconds = 0;
    r.Set(qso::kQsoDate, static_cast<int32_t>(149295 + seconds / 86400));
    r.Set(qso::kQsoTime, static_cast<int32_t>(seconds % 86400));
    records.push_back(r);
  }
  return records;
}

// The data file of the log with the records, left as a crash leaves it: the first open
// rebuilds its indexes (not timed).
Record BytesOf(const QsoRecord& r) {
  Record bytes;
  std::memcpy(bytes.data(), r.Bytes().data(), bytes.size());
  return bytes;
}

// The new numbers and marks of the records in date/time order, as RenumberLog gives them.
void Renumber(std::vector<QsoRecord>& records, const MultiplierRules& rules) {
  std::array<int32_t, 256> bands{};
  std::array<int32_t, 256> modes{};
  MultiplierTables tables(rules);
  int32_t number = 0;
  for (QsoRecord& r : records) {
    ++number;
    const auto band = static_cast<unsigned char>(r.Get(qso::kBand));
    const auto mode = static_cast<unsigned char>(ModeCodeOf(r.Get(qso::kMode)));
    if (modes[mode] < 65535) ++modes[mode];
    ++bands[band];
    tables.EvaluateMultipliers(r);
    r.Set(qso::kRecordNo, number);
    r.Set(qso::kQsoNo, number);
    r.Set(qso::kBandSeqA, bands[band]);
    r.Set(qso::kBandSeqB, bands[band]);
    r.Set(qso::kModeSeq, static_cast<uint16_t>(modes[mode]));
    tables.Stored(r);
  }
}

// What a recount gives: QSOs and points of the whole log, multipliers of all totals.
struct Totals {
  int64_t qsos = 0;
  int64_t points = 0;
  int64_t multis = 0;
};

// The SQLite peer: the same log, the same work in one transaction.
class SqliteLog {
 public:
  SqliteLog(const std::string& dir, const std::vector<QsoRecord>& records,
            const MultiplierRules& rules)
      : db_(dir + "/qso.sqlite", SqlitePeer::Journal::kWal, kSqliteCacheKib), rules_(rules) {
    db_.Exec("BEGIN");
    for (const QsoRecord& r : records) {
      Record bytes = BytesOf(r);
      db_.Insert(r.Get(qso::kRecordNo), bytes, BuildQsoKeys(bytes));
    }
    db_.Exec("COMMIT");
    by_id_ = Prepare("SELECT rec FROM qso ORDER BY id");
    delete_ = Prepare("DELETE FROM qso WHERE id = ?");
    for (MultiplierKind kind : rules_.kinds()) {
      const bool whole = rules_.ScopeOf(kind) == MultiplierScope::kPerContest;
      const int key =
          whole ? MultiplierRules::WholeLogKey(kind) : MultiplierRules::PerBandKey(kind);
      by_kind_.push_back(Prepare("SELECT rec FROM qso ORDER BY k" + std::to_string(key) + ", id"));
    }
  }
  ~SqliteLog() {
    for (sqlite3_stmt* s : by_kind_) sqlite3_finalize(s);
    sqlite3_finalize(by_id_);
    sqlite3_finalize(delete_);
  }

  // The QSO with record number `id` changed to `changed`.
  Totals Edit(int64_t id, const QsoRecord& changed) {
    db_.Exec("BEGIN");
    sqlite3_bind_int64(delete_, 1, id);
    if (sqlite3_step(delete_) != SQLITE_DONE) Fail("sqlite delete", 0);
    sqlite3_reset(delete_);
    Record bytes = BytesOf(changed);
    db_.Insert(id, bytes, BuildQsoKeys(bytes));
    return RenumberAndCount();
  }
  Totals Delete(int64_t id) {
    db_.Exec("BEGIN");
    sqlite3_bind_int64(delete_, 1, id);
    if (sqlite3_step(delete_) != SQLITE_DONE) Fail("sqlite delete", 0);
    sqlite3_reset(delete_);
    return RenumberAndCount();
  }

 private:
  Totals RenumberAndCount() {
    std::vector<QsoRecord> records;
    db_.Walk([&](int64_t, const uint8_t* rec, int size) {
      if (size != kQsoRecLen) Fail("sqlite record", size);
      records.push_back(*QsoRecord::FromBytes(std::span<const uint8_t>(rec, kQsoRecLen)));
    });
    Renumber(records, rules_);
    db_.Exec("DELETE FROM qso");
    for (const QsoRecord& r : records) {
      Record bytes = BytesOf(r);
      db_.Insert(r.Get(qso::kRecordNo), bytes, BuildQsoKeys(bytes));
    }
    db_.Exec("COMMIT");
    return Count();
  }

  // QSOs and points from every row in entry order; each kind's values from the rows in the
  // order of its index, counted where they differ from the value before (per band where the
  // kind counts per band).
  Totals Count() {
    Totals t;
    ForEach(by_id_, [&](const QsoRecord& r) {
      ++t.qsos;
      t.points += r.Get(qso::kPoints);
    });
    size_t i = 0;
    for (MultiplierKind kind : rules_.kinds()) {
      const bool whole = rules_.ScopeOf(kind) == MultiplierScope::kPerContest;
      std::string previous;
      bool have = false;
      ForEach(by_kind_[i++], [&](const QsoRecord& r) {
        if (!rules_.Qualifies(r)) return;
        std::string value = rules_.ValueOf(kind, r);
        if (value.empty()) return;
        if (!whole) value.insert(value.begin(), r.Get(qso::kBand));
        if (have && value == previous) return;
        have = true;
        previous = value;
        t.multis += rules_.Weight(kind, value);
      });
    }
    return t;
  }

  template <typename Fn>
  void ForEach(sqlite3_stmt* s, Fn&& each) {
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
      each(*QsoRecord::FromBytes(std::span<const uint8_t>(blob, kQsoRecLen)));
    }
    if (rc != SQLITE_DONE) Fail("sqlite walk", rc);
    sqlite3_reset(s);
  }

  sqlite3_stmt* Prepare(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_.db(), sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
      Fail("sqlite prepare", 0);
    }
    return s;
  }

  SqlitePeer db_;
  const MultiplierRules& rules_;
  sqlite3_stmt* by_id_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  std::vector<sqlite3_stmt*> by_kind_;
};

double Median(std::vector<double> samples) {
  return Percentile(samples, 50);
}

void Run(const std::string& dir, int n, int repeat, char type, int class_number, bool with_sqlite) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  CatalogueInputs inputs;
  inputs.OwnDok = "F01";
  ContestDefinition d =
      BuildContestDefinition(type, static_cast<uint8_t>(class_number), inputs).Definition;
  if (SendsQsoNumbers(d)) Fail("a contest that sends its QSO numbers is never renumbered", 0);
  ContestRecord contest;
  contest.Set(contest::kContestType, type);
  contest.Set(contest::kUsesEvaluationRecord, true);
  const std::string bands = d.BandList();
  if (bands.size() < 2) Fail("a contest with two bands or more", 0);
  EvaluationRecord evaluation;
  PrefixTable prefixes;
  ContestEntryRules rules(d, contest, "JO43AA", &prefixes, nullptr, {});
  ScriptedDialogs dialogs(true);
  ScopedDialogs scoped(&dialogs);

  WriteCrashedQsoLog("renumber_bench", dir, Contacts(n, d),
                     [](const QsoRecord& r) { return r.Bytes(); });
  FileObject* log = nullptr;
  if (FileStatus s = AcquireQsoLog(dir, kContest, &log); !s.ok())
    Fail("rebuilding open", s.error());
  rules.Bind({log, nullptr, nullptr, nullptr});
  ContestScore score(d, contest);
  const MultiplierRules& multipliers = score.tables().rules();
  // The log in order, as it stands after the first close.
  if (RenumberResult r = RenumberLog(log, d, multipliers); !r.status.ok()) {
    Fail("first renumbering", r.status.error());
  }
  FileObjectQsoLogSearch search(log);
  if (FileStatus s = score.RecomputeTotals(search, bands[0]); !s.ok()) Fail("open", s.error());

  std::vector<QsoRecord> records;
  for (FileStatus s = log->ReadFirst(kQsoKeyRecordNumber); s.ok();
       s = log->ReadNext(kQsoKeyRecordNumber)) {
    records.push_back(*QsoRecord::FromBytes(log->image().first(kQsoRecordSize)));
  }
  std::unique_ptr<SqliteLog> peer;
  if (with_sqlite) peer = std::make_unique<SqliteLog>(dir, records, multipliers);

  QsoCorrectionContext context;
  context.log = log;
  context.definition = &d;
  context.contest = &contest;
  context.evaluation = &evaluation;
  context.rules = &rules;
  context.score = &score;
  context.band = bands[0];

  auto check = [&](const Totals& t, const char* what) {
    const ScoreSheet sheet = score.Sheet();
    if (t.qsos != sheet.TotalQsos() || t.points != sheet.TotalPoints()) Fail(what, 0);
  };

  // Wall-clock and processor milliseconds of each run of each case.
  struct Samples {
    std::vector<double> wall, cpu;
    void Add(Clock::time_point start, double cpu_start) {
      wall.push_back(SecondsSince(start) * 1000);
      cpu.push_back(ThreadCpuMs() - cpu_start);
    }
  };
  Samples edit, sqlite_edit, remove, sqlite_remove;
  int32_t live = n;
  for (int i = 0; i < repeat; ++i) {
    // A QSO in the middle moves to the next band.
    int32_t record_no = live / 2 + i;
    QsoRecord before;
    if (log->ReadExact(kQsoKeyRecordNumber, NumberToKey(record_no)).ok()) {
      before = *QsoRecord::FromBytes(log->image().first(kQsoRecordSize));
    } else {
      Fail("read", record_no);
    }
    QsoEditForm form = FillQsoEditForm(before, d, type);
    form.band = bands[(bands.find(before.Get(qso::kBand)) + 1) % bands.size()];
    double cpu = ThreadCpuMs();
    auto start = Clock::now();
    CorrectionResult result = EditQso(context, record_no, form);
    edit.Add(start, cpu);
    if (!result.status.ok() || !result.score_relevant) Fail("edit", result.status.error());
    if (peer) {
      cpu = ThreadCpuMs();
      start = Clock::now();
      Totals t = peer->Edit(record_no, result.record);
      sqlite_edit.Add(start, cpu);
      check(t, "sqlite edit totals");
    }

    cpu = ThreadCpuMs();
    start = Clock::now();
    result = DeleteQso(context, record_no);
    remove.Add(start, cpu);
    if (!result.status.ok() || !result.changed) Fail("delete", result.status.error());
    --live;
    if (score.Sheet().TotalQsos() != live) Fail("QSOs after the deletion", live);
    if (peer) {
      cpu = ThreadCpuMs();
      start = Clock::now();
      Totals t = peer->Delete(record_no);
      sqlite_remove.Add(start, cpu);
      check(t, "sqlite delete totals");
    }
  }

  // Where an edit's time goes: the renumbering alone (processor time beside it: the rest is
  // waiting for the disk), recalculation into the evaluation record, the running score's count.
  std::vector<double> renumber, renumber_cpu, unchanged, recalculate, recount;
  for (int i = 0; i < repeat; ++i) {
    // The first QSO moves to the end of the log, so that every number changes.
    if (!log->ReadFirst(kQsoKeyDateTime).ok()) Fail("read first", 0);
    QsoRecord first = *QsoRecord::FromBytes(log->image().first(kQsoRecordSize));
    first.Set(qso::kQsoDate, first.Get(qso::kQsoDate) + 30);
    (void)first.CopyTo(log->work_buffer());
    if (FileStatus s = log->UpdateCurrent(); !s.ok()) Fail("update", s.error());
    const double cpu = ThreadCpuMs();
    auto start = Clock::now();
    RenumberResult rn = RenumberLog(log, d, multipliers);
    renumber.push_back(SecondsSince(start) * 1000);
    renumber_cpu.push_back(ThreadCpuMs() - cpu);
    if (!rn.status.ok() || !rn.rewritten) Fail("renumbering", rn.status.error());
    // Closing a log in order: everything is read and compared, nothing written.
    start = Clock::now();
    rn = RenumberLog(log, d, multipliers);
    unchanged.push_back(SecondsSince(start) * 1000);
    if (!rn.status.ok() || rn.rewritten) Fail("renumbering a log in order", rn.status.error());
    start = Clock::now();
    if (FileStatus s = Recalculate(search, d, contest, evaluation); !s.ok()) Fail("recalc", 0);
    recalculate.push_back(SecondsSince(start) * 1000);
    start = Clock::now();
    if (FileStatus s = score.RecomputeTotals(search, bands[0]); !s.ok()) Fail("recount", 0);
    recount.push_back(SecondsSince(start) * 1000);
  }

  std::printf("contest type %c class %d, %d QSOs, %d runs, score %lld\n", type, class_number, n,
              repeat, static_cast<long long>(score.Score()));
  auto print = [&](const char* name, const Samples& s) {
    if (s.wall.empty()) return;
    std::printf("%s %d %.1f (processor %.1f)\n", name, n, Median(s.wall), Median(s.cpu));
  };
  print("edit_ms", edit);
  print("delete_ms", remove);
  print("sqlite_edit_ms", sqlite_edit);
  print("sqlite_delete_ms", sqlite_remove);
  std::printf("renumber_ms %d %.1f (processor %.1f)\n", n, Median(renumber), Median(renumber_cpu));
  std::printf("renumber_in_order_ms %d %.1f\n", n, Median(unchanged));
  std::printf("recalculate_ms %d %.1f\n", n, Median(recalculate));
  std::printf("recount_ms %d %.1f\n", n, Median(recount));
  if (peer) {
    std::printf("ratio edit %d %.2f\n", n, Median(sqlite_edit.wall) / Median(edit.wall));
    std::printf("ratio delete %d %.2f\n", n, Median(sqlite_remove.wall) / Median(remove.wall));
    std::printf("ratio edit_processor %d %.2f\n", n, Median(sqlite_edit.cpu) / Median(edit.cpu));
    std::printf("ratio delete_processor %d %.2f\n", n,
                Median(sqlite_remove.cpu) / Median(remove.cpu));
  }
  // What every renumbering writes and makes durable.
  const std::string base = dir + "/" + QsoLogFileName(kContest);
  std::printf("log_kib %d data %lld index %lld\n", n,
              static_cast<long long>(std::filesystem::file_size(base + ".DAT") / 1024),
              static_cast<long long>(std::filesystem::file_size(base + ".IX") / 1024));
  rules.Bind({});
  if (FileStatus s = ReleaseFile(log); !s.ok()) Fail("release", s.error());
}

}  // namespace
}  // namespace korvelant::bench

int main(int argc, char** argv) {
  using namespace korvelant;
  int n = 10000;
  int repeat = 5;
  char type = 'G';
  int class_number = 2;
  bool with_sqlite = true;
  std::string dir = std::filesystem::temp_directory_path().string() + "/kv-renumber-bench";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--n" && i + 1 < argc) {
      n = std::max(10, std::atoi(argv[++i]));
    } else if (a == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--type" && i + 1 < argc) {
      type = argv[++i][0];
    } else if (a == "--class" && i + 1 < argc) {
      class_number = std::atoi(argv[++i]);
    } else if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (a == "--no-sqlite") {
      with_sqlite = false;
    } else {
      std::fprintf(stderr,
                   "usage: bench_renumber_bench [--n N] [--repeat R] [--type CODE] "
                   "[--class NUMBER] [--dir FOLDER] [--no-sqlite]\n");
      return 2;
    }
  }
  std::filesystem::create_directories(dir);
  SetTrailDirectory(dir);
  if (!StartStorage().ok()) return 1;
  EndStorageStartup();
  bench::Run(dir + "/n" + std::to_string(n), n, repeat, type, class_number, with_sqlite);
  StopStorage();
  std::filesystem::remove_all(dir);
  return 0;
}
