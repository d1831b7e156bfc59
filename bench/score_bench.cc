// The score benchmark: the running score of a contest over a QSO log of N QSOs on the ISAM
// engine, through the QSO log's file object as the logging window uses it.
//
//   open         ContestScore::RecomputeTotals: QSOs and points per band and the multiplier
//                ledger from one walk of the log, then the tables of the first band
//   switch       SwitchBand + ShowScore, round the contest's bands, 400 times: the band or mode
//                change of the window (no read of the log)
//   recalculate  Recalculate: every total counted again from the log's indexes, as closing does
//
// The live summary (StoreTotals) must equal the recalculated one; the program fails otherwise.
// Prints "open_ms N", "switch_p50_ms N", "switch_p99_ms N" (wall clock and processor time of the
// switch) and "recalculate_ms N".
//
// The log is written as a crash leaves a data file (records only, dirty flag set) and built by
// the rebuild of the first open, which is not timed.
//
// Usage: bench_score_bench [--n N] [--type CODE] [--class NUMBER] [--dir FOLDER]
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/crashed_log.h"
#include "catalogue/contest_catalogue.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/qso_log_search.h"
#include "logging/qso_record.h"
#include "logging/score.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::bench {
namespace {

[[noreturn]] void Fail(const char* what, int error) {
  std::fprintf(stderr, "score_bench: %s failed with %d\n", what, error);
  std::exit(1);
}

// N contacts on the contest's bands and modes: DOKs of all districts, about 300 DXCC prefixes,
// locator squares, points 1..3, one QSO every 20 seconds.
std::vector<QsoRecord> Contacts(int n, const ContestDefinition& d) {
  std::mt19937 rng(2026);
  std::string bands = d.BandList();
  std::vector<std::string> modes = d.ModeList();
  if (bands.empty()) bands = "b";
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
    r.WriteReport(QsoReport::kReceived, "599");
    r.Set(qso::kPoints, static_cast<uint16_t>(1 + rng() % 3));
    r.Set(qso::kQsoDate, 149295 + i * 20 / 86400);
    r.Set(qso::kQsoTime, i * 20 % 86400);
    records.push_back(r);
  }
  return records;
}

void Run(const std::string& dir, int n, char type, int class_number) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  CatalogueInputs inputs;
  inputs.OwnDok = "F01";
  ContestDefinition d =
      BuildContestDefinition(type, static_cast<uint8_t>(class_number), inputs).Definition;
  ContestRecord contest;
  contest.Set(contest::kContestType, type);
  contest.Set(contest::kUsesEvaluationRecord, true);
  std::string bands = d.BandList();
  if (bands.empty()) Fail("contest without bands", 0);

  WriteCrashedQsoLog("score_bench", dir, Contacts(n, d),
                     [](const QsoRecord& r) { return r.Bytes(); });
  FileObject* qso = nullptr;
  if (FileStatus s = AcquireQsoLog(dir, 1, &qso); !s.ok()) Fail("rebuilding open", s.error());
  FileObjectQsoLogSearch log(qso);

  ContestScore score(d, contest);
  auto start = Clock::now();
  if (FileStatus s = score.RecomputeTotals(log, bands[0]); !s.ok()) Fail("open", s.error());
  double open_ms = SecondsSince(start) * 1000;

  std::vector<double> wall;
  std::vector<double> cpu;
  for (int i = 0; i < 400; ++i) {
    double cpu_start = ThreadCpuMs();
    auto t = Clock::now();
    score.SwitchBand(bands[i % bands.size()]);
    ScoreView view = score.ShowScore();
    wall.push_back(SecondsSince(t) * 1000);
    cpu.push_back(ThreadCpuMs() - cpu_start);
    if (view.total_qsos != n) Fail("QSO total", static_cast<int>(view.total_qsos));
  }

  ContestRecord recalculated = contest;
  EvaluationRecord evaluation;
  start = Clock::now();
  if (FileStatus s = Recalculate(log, d, recalculated, evaluation); !s.ok()) {
    Fail("recalculate", s.error());
  }
  double recalculate_ms = SecondsSince(start) * 1000;
  ContestRecord live = contest;
  EvaluationRecord live_evaluation;
  score.StoreTotals(live, live_evaluation);
  if (!(live_evaluation == evaluation) || !(live == recalculated)) Fail("live = recalculated", 0);

  std::printf("contest type %c class %d, %d QSOs, score %lld\n", type, class_number, n,
              static_cast<long long>(score.Score()));
  std::printf("open_ms %d %.1f\n", n, open_ms);
  std::printf("switch_p50_ms %d %.3f (processor %.3f)\n", n, Percentile(wall, 50),
              Percentile(cpu, 50));
  std::printf("switch_p99_ms %d %.3f (processor %.3f)\n", n, Percentile(wall, 99),
              Percentile(cpu, 99));
  std::printf("recalculate_ms %d %.1f\n", n, recalculate_ms);
  if (FileStatus s = ReleaseFile(qso); !s.ok()) Fail("release", s.error());
}

}  // namespace
}  // namespace korvelant::bench

int main(int argc, char** argv) {
  using namespace korvelant;
  int n = 100000;
  char type = 'G';
  int class_number = 2;
  std::string dir = std::filesystem::temp_directory_path().string() + "/kv-score-bench";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--n" && i + 1 < argc) {
      n = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--type" && i + 1 < argc) {
      type = argv[++i][0];
    } else if (a == "--class" && i + 1 < argc) {
      class_number = std::atoi(argv[++i]);
    } else if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: bench_score_bench [--n N] [--type CODE] [--class NUMBER] "
                   "[--dir FOLDER]\n");
      return 2;
    }
  }
  std::filesystem::create_directories(dir);
  SetTrailDirectory(dir);
  if (!StartStorage().ok()) return 1;
  EndStorageStartup();
  bench::Run(dir + "/n" + std::to_string(n), n, type, class_number);
  StopStorage();
  std::filesystem::remove_all(dir);
  return 0;
}
