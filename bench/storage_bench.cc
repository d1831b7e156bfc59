// The storage benchmark: the QSO file's workload through the ISAM engine and through SQLite with
// the same 27 indexes, in one process, on the same disk.
//
// Cases, for each log size N:
//   insert_durable  inserts, each made durable before the next (engine: flush after every insert;
//                   SQLite: autocommit with synchronous=FULL, in WAL and in rollback-journal
//                   mode). For large N only the last `--durable` inserts are timed: the records
//                   before them are loaded with one flush (one transaction), so the timed inserts
//                   still go into a file of N records.
//   renumber        read every record in date/time order, delete all, insert them again with new
//                   numbers in that order, one flush at the end (SQLite: one transaction, 64 MiB
//                   cache).
//   lookup_*        exact look-ups on the 21-byte band+call+mode index and on the 14-byte call
//                   index, keys that are present and keys that are not, each look-up on its own;
//                   p50 and p99.
//   walk            every record in date/time order (index 1), record bytes included.
// The last lines are "ratio CASE N VALUE": how many times faster the engine is than SQLite
// (insert_durable: against WAL mode), and "ratio insert_durable_vs_fdatasync N VALUE": the
// engine's durable insert rate over the rate of a bare write+fdatasync loop.
//
// Usage: bench_storage_bench [--quick] [--n N[,N...]] [--durable M] [--dir FOLDER]
//        [--engine-only]   (the engine's figures alone, for profiling; no ratios)
//        [--burst-window MS] (the engine's bulk flush mode; default 0, as the program runs)
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/qso_workload.h"
#include "bench/sqlite_peer.h"
#include "storage/engine/engine.h"

namespace korvelant::bench {
namespace {

constexpr int kLookups = 5000;         // look-ups per kind and peer
constexpr int kFdatasyncLoops = 3000;  // iterations of the bare fdatasync loop
constexpr int kBcmIndex = 9;           // band + base call + mode, 21 bytes
constexpr int kCallIndex = 6;          // base call, 14 bytes
constexpr int kDateTimeIndex = 1;      // date + time, 8 bytes
constexpr int64_t kRenumberCacheKib = 64 * 1024;

// Keeps the results of look-ups and walks alive, so that no work is optimised away.
volatile int64_t g_sink = 0;

struct Options {
  std::vector<int> sizes = {1000, 10000, 100000};
  int durable = 10000;  // at most this many timed durable inserts per N
  std::string dir;
  bool engine_only = false;  // for profiling: no SQLite runs, no ratios
};

struct Latency {
  double p50_us = 0;
  double p99_us = 0;
};

struct Figures {
  double insert_rate = 0;  // durable inserts per second
  double renumber_s = 0;
  double walk_s = 0;
  Latency bcm_hit, bcm_miss, call_hit, call_miss;
  int64_t peak_kib = 0;  // engine only
};

struct Queries {
  std::vector<Key> bcm_hit, bcm_miss, call_hit, call_miss;
};

[[noreturn]] void Die(const std::string& what, int error) {
  std::fprintf(stderr, "storage_bench: %s failed with engine error %d\n", what.c_str(), error);
  std::exit(1);
}

void Check(int rc, const char* what) {
  if (rc != 0) Die(what, rc);
}

Queries MakeQueries(const QsoWorkload& w, const std::vector<KeySet>& keys) {
  Queries q;
  std::mt19937 rng(7);
  const auto& recs = w.records();
  std::uniform_int_distribution<size_t> pick(0, recs.size() - 1);
  for (int i = 0; i < kLookups; ++i) {
    const KeySet& k = keys[pick(rng)];
    q.bcm_hit.push_back(k[kBcmIndex - 1]);
    q.call_hit.push_back(k[kCallIndex - 1]);
    // A miss: a call never logged, next to calls that are (a logged base call with "QQQ"
    // appended: the workload's suffixes have at most 3 letters), on a band and in a mode that
    // the log has, so that misses spread over the whole index as hits do.
    const KeySet& other = keys[pick(rng)];
    std::string base = other[kCallIndex - 1];
    base.erase(base.find_last_not_of(' ') + 1);
    std::string call = FixedWidth(base + "QQQ", kBaseCallKeyWidth);
    q.bcm_miss.push_back(other[kBcmIndex - 1].substr(0, 1) + call +
                         other[kBcmIndex - 1].substr(15));
    q.call_miss.push_back(call);
  }
  return q;
}

template <typename Fn>
Latency TimeEach(const std::vector<Key>& keys, std::vector<double>& samples, Fn&& lookup) {
  samples.clear();
  for (const Key& k : keys) {
    auto start = Clock::now();
    lookup(k);
    samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  Latency l;
  l.p50_us = Percentile(samples, 50);
  l.p99_us = Percentile(samples, 99);
  return l;
}

// Sets the record and QSO number of a record taken into the new order.
void Renumbered(Record& r, int32_t number) {
  qso::kRecordNo.Write(r, number);
  qso::kQsoNo.Write(r, number);
}

// ---- The engine -------------------------------------------------------------------------------

class EngineRun {
 public:
  EngineRun(const std::string& dir, const std::vector<Record>& recs,
            const std::vector<KeySet>& keys, std::vector<Record>& scratch)
      : name_(dir + "/KVLK0001"), recs_(recs), keys_(keys), scratch_(scratch) {}

  Figures Run(int durable, const Queries& q, std::vector<double>& samples) {
    Figures f;
    std::vector<engine::KeyDefinition> defs;
    for (const KeyShape& s : kQsoKeyShapes) defs.push_back({s.length, s.dups});
    Check(engine::CreateFileblock(name_, kQsoRecLen, defs), "create");
    Check(engine::OpenFileblock(name_, false, &fb_), "open");
    size_t n = recs_.size(), timed = std::min(n, static_cast<size_t>(durable));
    for (size_t i = 0; i < n - timed; ++i) Insert(recs_[i], keys_[i]);
    Check(engine::FlushFileblock(fb_), "flush");
    auto start = Clock::now();
    for (size_t i = n - timed; i < n; ++i) {
      Insert(recs_[i], keys_[i]);
      Check(engine::FlushFileblock(fb_), "flush");
    }
    f.insert_rate = static_cast<double>(timed) / SecondsSince(start);

    // Every look-up must give the expected outcome, or the figures would mean nothing.
    auto locate = [&](int index, bool hit) {
      return [this, index, hit](const Key& k) {
        int32_t recno = 0;
        int rc = engine::LocateKey(fb_, index, recno, k);
        if (rc != (hit ? 0 : engine::kErrKeyNotFound)) Die("locate", rc);
        sink_ += recno;
      };
    };
    f.bcm_hit = TimeEach(q.bcm_hit, samples, locate(kBcmIndex, true));
    f.bcm_miss = TimeEach(q.bcm_miss, samples, locate(kBcmIndex, false));
    f.call_hit = TimeEach(q.call_hit, samples, locate(kCallIndex, true));
    f.call_miss = TimeEach(q.call_miss, samples, locate(kCallIndex, false));

    start = Clock::now();
    size_t walked = Walk([&](int32_t, const Record& r) { sink_ += r[qso::kBand.offset]; });
    f.walk_s = SecondsSince(start);
    if (walked != n) Die("walk: " + std::to_string(walked) + " records", 0);

    start = Clock::now();
    Renumber();
    f.renumber_s = SecondsSince(start);
    Check(engine::CloseFileblock(fb_), "close");
    fb_ = nullptr;
    Check(engine::EraseFileblock(name_), "erase");
    return f;
  }

  int64_t sink() const { return sink_; }

 private:
  void Insert(const Record& r, const KeySet& keys) {
    int32_t recno = 0;
    Check(engine::InsertRecord(fb_, r, recno), "insert record");
    for (int k = 0; k < kQsoKeys; ++k) Check(engine::InsertKey(fb_, k + 1, recno, keys[k]), "key");
  }

  // Reads every record in date/time order; returns how many.
  template <typename Fn>
  size_t Walk(Fn&& each) {
    Check(engine::ResetCursor(fb_, kDateTimeIndex), "reset");
    int32_t recno = 0;
    std::string key;
    Record r;
    size_t count = 0;
    int rc;
    while ((rc = engine::StepNext(fb_, kDateTimeIndex, recno, key)) == 0) {
      Check(engine::ReadRecord(fb_, recno, r), "read");
      each(recno, r);
      ++count;
    }
    if (rc != engine::kErrEndOfIndex) Die("step", rc);
    return count;
  }

  // Everything in date/time order into the scratch buffer, everything out, everything back in
  // with new numbers, one flush.
  void Renumber() {
    size_t count = 0;
    std::vector<int32_t>& old = old_numbers_;
    old.clear();
    Walk([&](int32_t recno, const Record& r) {
      scratch_[count++] = r;
      old.push_back(recno);
    });
    for (size_t i = 0; i < count; ++i) {
      KeySet keys = BuildQsoKeys(scratch_[i]);
      for (int k = 0; k < kQsoKeys; ++k)
        Check(engine::RemoveKey(fb_, k + 1, old[i], keys[k]), "remove key");
      Check(engine::RemoveRecord(fb_, old[i]), "remove record");
    }
    for (size_t i = 0; i < count; ++i) {
      Renumbered(scratch_[i], static_cast<int32_t>(i + 1));
      Insert(scratch_[i], BuildQsoKeys(scratch_[i]));
    }
    Check(engine::FlushFileblock(fb_), "flush");
  }

  std::string name_;
  const std::vector<Record>& recs_;
  const std::vector<KeySet>& keys_;
  std::vector<Record>& scratch_;
  std::vector<int32_t> old_numbers_;
  engine::Fileblock* fb_ = nullptr;
  int64_t sink_ = 0;
};

// ---- SQLite -----------------------------------------------------------------------------------

Figures RunSqlite(const std::string& dir, SqlitePeer::Journal journal, bool full,
                  const std::vector<Record>& recs, const std::vector<KeySet>& keys, int durable,
                  const Queries& q, std::vector<Record>& scratch, std::vector<double>& samples,
                  int64_t& sink) {
  Figures f;
  SqlitePeer db(dir + "/qso.sqlite", journal);
  size_t n = recs.size(), timed = std::min(n, static_cast<size_t>(durable));
  db.Exec("BEGIN");
  for (size_t i = 0; i < n - timed; ++i) db.Insert(static_cast<int64_t>(i + 1), recs[i], keys[i]);
  db.Exec("COMMIT");
  auto start = Clock::now();
  for (size_t i = n - timed; i < n; ++i) db.Insert(static_cast<int64_t>(i + 1), recs[i], keys[i]);
  f.insert_rate = static_cast<double>(timed) / SecondsSince(start);
  if (!full) return f;

  auto lookup = [&](bool bcm, bool hit) {
    return [&db, &sink, bcm, hit](const Key& k) {
      int64_t id = bcm ? db.LookupBcm21(k) : db.LookupCall14(k);
      if ((id != 0) != hit) Die("sqlite lookup", 0);
      sink += id;
    };
  };
  f.bcm_hit = TimeEach(q.bcm_hit, samples, lookup(true, true));
  f.bcm_miss = TimeEach(q.bcm_miss, samples, lookup(true, false));
  f.call_hit = TimeEach(q.call_hit, samples, lookup(false, true));
  f.call_miss = TimeEach(q.call_miss, samples, lookup(false, false));

  start = Clock::now();
  int64_t walked =
      db.Walk([&](int64_t, const uint8_t* rec, int) { sink += rec[qso::kBand.offset]; });
  f.walk_s = SecondsSince(start);
  if (walked != static_cast<int64_t>(n)) Die("sqlite walk", 0);

  start = Clock::now();
  db.Exec("PRAGMA cache_size=-" + std::to_string(kRenumberCacheKib));
  db.Exec("BEGIN");
  size_t count = 0;
  db.Walk([&](int64_t, const uint8_t* rec, int size) {
    std::memcpy(scratch[count++].data(), rec, std::min<size_t>(size, kQsoRecLen));
  });
  db.Exec("DELETE FROM qso");
  for (size_t i = 0; i < count; ++i) {
    Renumbered(scratch[i], static_cast<int32_t>(i + 1));
    db.Insert(static_cast<int64_t>(i + 1), scratch[i], BuildQsoKeys(scratch[i]));
  }
  db.Exec("COMMIT");
  f.renumber_s = SecondsSince(start);
  return f;
}

// ---- Report -----------------------------------------------------------------------------------

void PrintLatency(const char* what, const Latency& e, const Latency& s) {
  std::printf("  %-22s engine p50 %8.2f us  p99 %8.2f us | sqlite p50 %8.2f us  p99 %8.2f us\n",
              what, e.p50_us, e.p99_us, s.p50_us, s.p99_us);
}

struct Result {
  int n;
  Figures engine, wal, rollback;
  double fdatasync_rate;
};

int Main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--quick") {
      opt.sizes = {1000, 10000};
    } else if (a == "--n" && i + 1 < argc) {
      opt.sizes.clear();
      for (char* p = argv[++i]; *p;) {
        opt.sizes.push_back(static_cast<int>(std::strtol(p, &p, 10)));
        if (*p == ',') ++p;
      }
    } else if (a == "--durable" && i + 1 < argc) {
      opt.durable = std::atoi(argv[++i]);
    } else if (a == "--burst-window" && i + 1 < argc) {
      // Bulk mode of the engine's flush (default 0: every flush complete, as the program runs).
      engine::SetFlushBurstWindow(std::chrono::milliseconds(std::atoi(argv[++i])));
    } else if (a == "--engine-only") {
      opt.engine_only = true;
    } else if (a == "--dir" && i + 1 < argc) {
      opt.dir = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: bench_storage_bench [--quick] [--n N[,N...]] [--durable M] "
                   "[--dir FOLDER] [--engine-only] [--burst-window MS]\n");
      return 2;
    }
  }
  for (int n : opt.sizes) {
    if (n < 1) {
      std::fprintf(stderr, "storage_bench: every N must be at least 1\n");
      return 2;
    }
  }
  if (opt.durable < 1) opt.durable = 1;
  std::string base = opt.dir.empty() ? std::filesystem::temp_directory_path().string() : opt.dir;
  std::string tmpl = base + "/korvelant-bench-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (::mkdtemp(buf.data()) == nullptr) {
    std::perror("storage_bench: mkdtemp");
    return 1;
  }
  const std::string dir = buf.data();
  std::printf("storage benchmark in %s (sqlite %s)\n", dir.c_str(), sqlite3_libversion());

  std::vector<Result> results;
  int64_t sink = 0;
  for (int n : opt.sizes) {
    QsoWorkload w(n, 1234u + static_cast<uint32_t>(n));
    std::vector<KeySet> keys;
    keys.reserve(w.records().size());
    for (const Record& r : w.records()) keys.push_back(BuildQsoKeys(r));
    Queries q = MakeQueries(w, keys);
    // Buffers the benchmark itself needs are made (and touched) before the memory base is
    // taken, so that the peak beyond it is the engine's.
    std::vector<Record> scratch(static_cast<size_t>(n), Record{});
    std::vector<double> samples(kLookups, 0.0);
    int durable = std::min(n, opt.durable);

    Result res;
    res.n = n;
    res.fdatasync_rate = FdatasyncRate(dir, kFdatasyncLoops);
    {
      EngineRun run(dir, w.records(), keys, scratch);
      int64_t base_kib = StartPeakMeasurement();
      Check(engine::EngineStart(engine::kDefaultPageBuffers), "engine start");
      res.engine = run.Run(durable, q, samples);
      engine::EngineStop();
      res.engine.peak_kib = PeakBeyond(base_kib);
      sink += run.sink();
    }
    if (opt.engine_only) {
      std::printf("\nN = %d: engine only\n", n);
      std::printf(
          "  insert_durable %.0f/s (bare fdatasync %.0f/s), renumber %.2f ms, walk %.2f ms\n",
          res.engine.insert_rate, res.fdatasync_rate, res.engine.renumber_s * 1e3,
          res.engine.walk_s * 1e3);
      std::printf("  p50 bcm21 hit %.2f miss %.2f, call14 hit %.2f miss %.2f us; peak %lld KiB\n",
                  res.engine.bcm_hit.p50_us, res.engine.bcm_miss.p50_us, res.engine.call_hit.p50_us,
                  res.engine.call_miss.p50_us, static_cast<long long>(res.engine.peak_kib));
      std::fflush(stdout);
      continue;
    }
    res.wal = RunSqlite(dir, SqlitePeer::Journal::kWal, true, w.records(), keys, durable, q,
                        scratch, samples, sink);
    res.rollback = RunSqlite(dir, SqlitePeer::Journal::kRollback, false, w.records(), keys, durable,
                             q, scratch, samples, sink);

    std::printf("\nN = %d (durable inserts timed: the last %d)\n", n, durable);
    std::printf(
        "  %-22s engine %9.0f/s | sqlite WAL %9.0f/s | sqlite rollback %9.0f/s | "
        "bare fdatasync %9.0f/s\n",
        "insert_durable", res.engine.insert_rate, res.wal.insert_rate, res.rollback.insert_rate,
        res.fdatasync_rate);
    std::printf("  %-22s engine %9.2f ms | sqlite %9.2f ms\n", "renumber",
                res.engine.renumber_s * 1e3, res.wal.renumber_s * 1e3);
    PrintLatency("lookup_bcm21_hit", res.engine.bcm_hit, res.wal.bcm_hit);
    PrintLatency("lookup_bcm21_miss", res.engine.bcm_miss, res.wal.bcm_miss);
    PrintLatency("lookup_call14_hit", res.engine.call_hit, res.wal.call_hit);
    PrintLatency("lookup_call14_miss", res.engine.call_miss, res.wal.call_miss);
    std::printf("  %-22s engine %9.2f ms | sqlite %9.2f ms\n", "walk", res.engine.walk_s * 1e3,
                res.wal.walk_s * 1e3);
    std::printf("  %-22s engine %lld KiB beyond the process's base (%d page buffers)\n",
                "peak_memory", static_cast<long long>(res.engine.peak_kib),
                engine::kDefaultPageBuffers);
    std::fflush(stdout);
    results.push_back(res);
  }
  ::rmdir(dir.c_str());

  std::printf("\n");
  for (const Result& r : results) {
    auto line = [&](const char* what, double value) {
      std::printf("ratio %s %d %.2f\n", what, r.n, value);
    };
    line("insert_durable", r.engine.insert_rate / r.wal.insert_rate);
    line("insert_durable_vs_fdatasync", r.engine.insert_rate / r.fdatasync_rate);
    line("renumber", r.wal.renumber_s / r.engine.renumber_s);
    line("lookup_bcm21_hit", r.wal.bcm_hit.p50_us / r.engine.bcm_hit.p50_us);
    line("lookup_bcm21_miss", r.wal.bcm_miss.p50_us / r.engine.bcm_miss.p50_us);
    line("lookup_call14_hit", r.wal.call_hit.p50_us / r.engine.call_hit.p50_us);
    line("lookup_call14_miss", r.wal.call_miss.p50_us / r.engine.call_miss.p50_us);
    line("walk", r.wal.walk_s / r.engine.walk_s);
  }
  g_sink = sink;
  return 0;
}

}  // namespace
}  // namespace korvelant::bench

int main(int argc, char** argv) {
  return korvelant::bench::Main(argc, argv);
}
