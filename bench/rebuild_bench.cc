// The rebuild benchmark: how long a QSO log takes to be rebuilt from its data file (reorganise,
// then all 27 indexes from the records with the log's own key builder, made durable and put in
// place), against SQLite loading the same rows with their 27 key columns into a fresh database
// with the same 27 indexes in one transaction; and how long opening a clean QSO log through its
// file object takes.
//
// For each N (1,000, 10,000 and 100,000 unless --n says otherwise), R times (--repeat, default 3):
//   rebuild     the data file is written with N QSOs and left as a crash leaves it (DirtyFlag 1),
//               then the open through the file object that rebuilds it (the program's path) is
//               timed; the rebuilt log must hold all N QSOs
//   sqlite      CREATE TABLE + 27 CREATE INDEX, then BEGIN, N inserts, COMMIT (rollback journal,
//               synchronous=FULL, 64 MiB cache); the key strings are built beforehand and not
//               timed, which favours SQLite
// then once
//   open        AcquireQsoLog + ReleaseFile of the clean log, 50 times
// and prints the medians, "open_ms N VALUE" (median open time), "ratio rebuild N VALUE" (SQLite's
// wall-clock time over the rebuild's: how many times faster the rebuild is) and
// "ratio rebuild_processor N VALUE" (the same with processor time, steadier on a busy machine).
//
// Usage: bench_rebuild_bench [--n N[,N...]] [--repeat R] [--dir FOLDER] [--no-sqlite]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/crashed_log.h"
#include "bench/qso_workload.h"
#include "bench/sqlite_peer.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::bench {
namespace {

// Processor time of this process: on a machine shared with other work the wall-clock time
// says more about the others than about the rebuild.
double CpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

int Fail(const char* what, int error) {
  std::fprintf(stderr, "rebuild_bench: %s failed with %d\n", what, error);
  std::exit(1);
}

// Processor and wall-clock seconds of one timed run.
struct Timing {
  double wall = 0;
  double cpu = 0;
};

double Median(std::vector<double> v) {
  return Percentile(v, 50);
}

Timing MedianOf(const std::vector<Timing>& runs) {
  std::vector<double> wall, cpu;
  for (const Timing& t : runs) {
    wall.push_back(t.wall);
    cpu.push_back(t.cpu);
  }
  return {Median(wall), Median(cpu)};
}

void Run(const std::string& dir, int n, int repeat, bool with_sqlite) {
  QsoWorkload workload(n, 4711);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  std::vector<Timing> rebuilds;
  for (int r = 0; r < repeat; ++r) {
    WriteCrashedQsoLog("rebuild_bench", dir, workload.records(),
                       [](const Record& record) { return std::span<const uint8_t>(record); });
    auto start = Clock::now();
    double cpu_start = CpuSeconds();
    FileObject* qso = nullptr;
    if (FileStatus s = AcquireQsoLog(dir, 1, &qso); !s.ok()) Fail("rebuilding open", s.error());
    rebuilds.push_back({SecondsSince(start), CpuSeconds() - cpu_start});
    if (qso->last_open_outcome() != OpenOutcome::kRebuilt) Fail("rebuild did not happen", 0);
    // Every QSO number is unique: a rebuild that drops or duplicates a record is a fault.
    int64_t count = 0;
    if (FileStatus s = qso->CountRecords(&count); !s.ok()) Fail("count", s.error());
    if (qso->last_rebuild().records_kept != n || count != n) Fail("records kept", 0);
    if (FileStatus s = ReleaseFile(qso); !s.ok()) Fail("release", s.error());
  }

  // The clean log left by the last rebuild, opened and closed again.
  std::vector<double> opens;
  for (int i = 0; i < 50; ++i) {
    auto start = Clock::now();
    FileObject* qso = nullptr;
    if (FileStatus s = AcquireQsoLog(dir, 1, &qso); !s.ok()) Fail("open", s.error());
    if (qso->last_open_outcome() != OpenOutcome::kOpened) Fail("clean open", 0);
    if (FileStatus s = ReleaseFile(qso); !s.ok()) Fail("release", s.error());
    opens.push_back(SecondsSince(start));
  }

  const Timing rebuild = MedianOf(rebuilds);
  std::printf("rebuild   N=%-7d %8.3f s  (processor %.3f s; median of %d)\n", n, rebuild.wall,
              rebuild.cpu, repeat);
  const double open_p50 = Percentile(opens, 50), open_max = Percentile(opens, 100);
  std::printf("open      N=%-7d %8.3f ms (median of 50, slowest %.3f ms; clean log)\n", n,
              open_p50 * 1000.0, open_max * 1000.0);
  std::printf("open_ms %d %.3f\n", n, open_p50 * 1000.0);
  std::fflush(stdout);
  if (!with_sqlite) return;
  std::vector<KeySet> keys;
  keys.reserve(workload.records().size());
  for (const Record& r : workload.records()) {
    KeySet k;
    for (int i = 0; i < kQsoKeys; ++i) k[i] = BuildQsoLogKey(i + 1, r);
    keys.push_back(std::move(k));
  }
  std::vector<Timing> loads;
  for (int r = 0; r < repeat; ++r) {
    auto start = Clock::now();
    double cpu_start = CpuSeconds();
    {
      SqlitePeer peer(dir + "/sqlite.db", SqlitePeer::Journal::kRollback, 64 * 1024);
      peer.Exec("BEGIN");
      for (size_t i = 0; i < keys.size(); ++i) {
        peer.Insert(static_cast<int64_t>(i) + 1, workload.records()[i], keys[i]);
      }
      peer.Exec("COMMIT");
      // Timed up to the commit; removing the database is not part of the load.
      loads.push_back({SecondsSince(start), CpuSeconds() - cpu_start});
    }
  }
  const Timing sqlite = MedianOf(loads);
  std::printf("sqlite    N=%-7d %8.3f s  (processor %.3f s; median of %d)\n", n, sqlite.wall,
              sqlite.cpu, repeat);
  std::printf("ratio rebuild %d %.2f\n", n, sqlite.wall / rebuild.wall);
  std::printf("ratio rebuild_processor %d %.2f\n", n, sqlite.cpu / rebuild.cpu);
  std::fflush(stdout);
}

}  // namespace
}  // namespace korvelant::bench

int main(int argc, char** argv) {
  using namespace korvelant;
  std::vector<int> sizes = {1000, 10000, 100000};
  std::string dir = std::filesystem::temp_directory_path().string() + "/kv-rebuild-bench";
  bool with_sqlite = true;
  int repeat = 3;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--n" && i + 1 < argc) {
      sizes.clear();
      std::string list = argv[++i];
      for (size_t p = 0; p < list.size();) {
        size_t q = list.find(',', p);
        if (q == std::string::npos) q = list.size();
        sizes.push_back(std::atoi(list.substr(p, q - p).c_str()));
        p = q + 1;
      }
    } else if (a == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--no-sqlite") {
      with_sqlite = false;
    } else if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: bench_rebuild_bench [--n N[,N...]] [--repeat R] [--dir FOLDER] "
                   "[--no-sqlite]\n");
      return 2;
    }
  }
  SetTrailDirectory(dir);
  if (!StartStorage().ok()) return 1;
  EndStorageStartup();
  for (int n : sizes) bench::Run(dir + "/n" + std::to_string(n), n, repeat, with_sqlite);
  StopStorage();
  std::filesystem::remove_all(dir);
  return 0;
}
