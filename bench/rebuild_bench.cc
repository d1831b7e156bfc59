// The rebuild benchmark: how long a QSO log takes to be rebuilt from its data file (reorganise,
// then all 27 indexes from the records with the log's own key builder, made durable and put in
// place), against SQLite loading the same rows with their 27 key columns into a fresh database
// with the same 27 indexes in one transaction; and how long opening a clean QSO log through its
// file object takes.
//
// For each N: the data file is written with N QSOs (and left as a crash leaves it, DirtyFlag 1),
// then
//   rebuild     the open through the file object that rebuilds it (the program's path)
//   sqlite      CREATE TABLE + 27 CREATE INDEX, then BEGIN, N inserts, COMMIT (rollback journal,
//               synchronous=FULL, 64 MiB cache); the key strings are built beforehand and not
//               timed, which favours SQLite
//   open        AcquireQsoLog + ReleaseFile of the clean log, median of 50
// and prints "ratio rebuild_vs_sqlite N VALUE" (how many times faster the rebuild is).
//
// Usage: bench_rebuild_bench [--n N[,N...]] [--dir FOLDER] [--no-sqlite]
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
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

// Writes the data file of KVLK0001 with the workload's records and leaves the set as a crash
// would: DirtyFlag 1.
void WriteCrashedLog(const std::string& dir, const std::vector<Record>& records) {
  const std::string path = dir + "/" + QsoLogFileName(1);
  FileDefinition def = QsoLogDefinition(1);
  std::vector<engine::KeyDefinition> keys;
  for (const auto& k : def.keys) keys.push_back({k.length, k.duplicates});
  if (int e = engine::CreateFileblock(path, def.record_length, keys)) Fail("create", e);
  engine::Fileblock* fb = nullptr;
  if (int e = engine::OpenFileblock(path, false, &fb)) Fail("open", e);
  for (const Record& r : records) {
    int32_t recno = 0;
    if (int e = engine::InsertRecord(fb, r, recno)) Fail("insert", e);
  }
  if (int e = engine::CloseFileblock(fb)) Fail("close", e);
  std::FILE* f = std::fopen((path + ".DAT").c_str(), "r+b");
  if (f == nullptr) Fail("mark", 0);
  std::fseek(f, 20, SEEK_SET);
  std::fputc(1, f);
  std::fclose(f);
}

void Run(const std::string& dir, int n, bool with_sqlite) {
  QsoWorkload workload(n, 4711);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  WriteCrashedLog(dir, workload.records());

  auto start = Clock::now();
  double cpu_start = CpuSeconds();
  FileObject* qso = nullptr;
  if (FileStatus s = AcquireQsoLog(dir, 1, &qso); !s.ok()) Fail("rebuilding open", s.error());
  double rebuild = SecondsSince(start);
  double rebuild_cpu = CpuSeconds() - cpu_start;
  if (qso->last_open_outcome() != OpenOutcome::kRebuilt) Fail("rebuild did not happen", 0);
  int64_t kept = qso->last_rebuild().records_kept;
  if (FileStatus s = ReleaseFile(qso); !s.ok()) Fail("release", s.error());

  std::vector<double> opens;
  for (int i = 0; i < 50; ++i) {
    start = Clock::now();
    if (FileStatus s = AcquireQsoLog(dir, 1, &qso); !s.ok()) Fail("open", s.error());
    if (FileStatus s = ReleaseFile(qso); !s.ok()) Fail("release", s.error());
    opens.push_back(SecondsSince(start));
  }

  std::printf("rebuild   N=%-7d %8.3f s  (processor %.3f s, %lld records kept)\n", n, rebuild,
              rebuild_cpu, static_cast<long long>(kept));
  std::printf("open      N=%-7d %8.3f ms (median of 50, clean log)\n", n,
              Percentile(opens, 50) * 1000.0);
  std::fflush(stdout);
  if (!with_sqlite) return;
  std::vector<KeySet> keys;
  keys.reserve(workload.records().size());
  for (const Record& r : workload.records()) {
    KeySet k;
    for (int i = 0; i < kQsoKeys; ++i) k[i] = BuildQsoLogKey(i + 1, r);
    keys.push_back(std::move(k));
  }
  start = Clock::now();
  cpu_start = CpuSeconds();
  {
    SqlitePeer peer(dir + "/sqlite.db", SqlitePeer::Journal::kRollback, 64 * 1024);
    peer.Exec("BEGIN");
    for (size_t i = 0; i < keys.size(); ++i) {
      peer.Insert(static_cast<int64_t>(i) + 1, workload.records()[i], keys[i]);
    }
    peer.Exec("COMMIT");
  }
  double sqlite = SecondsSince(start);
  std::printf("sqlite    N=%-7d %8.3f s  (processor %.3f s)\n", n, sqlite,
              CpuSeconds() - cpu_start);
  std::printf("ratio rebuild_vs_sqlite %d %.2f\n", n, sqlite / rebuild);
}

}  // namespace
}  // namespace korvelant::bench

int main(int argc, char** argv) {
  using namespace korvelant;
  std::vector<int> sizes = {1000, 10000, 100000};
  std::string dir = std::filesystem::temp_directory_path().string() + "/kv-rebuild-bench";
  bool with_sqlite = true;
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
    } else if (a == "--no-sqlite") {
      with_sqlite = false;
    } else if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: bench_rebuild_bench [--n N[,N...]] [--dir FOLDER] [--no-sqlite]\n");
      return 2;
    }
  }
  SetTrailDirectory(dir);
  if (!StartStorage().ok()) return 1;
  EndStorageStartup();
  for (int n : sizes) bench::Run(dir + "/n" + std::to_string(n), n, with_sqlite);
  StopStorage();
  std::filesystem::remove_all(dir);
  return 0;
}
