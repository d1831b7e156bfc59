// The QSO list benchmark: the orders of the QSO lists and the age evaluation over a QSO log of N
// QSOs on the ISAM engine, through the QSO log's file object as the windows and the command line
// read it.
//
//   screen_*   the first screen (20 rows) of an order built from its index: the band log, the
//              call search and the list of all QSOs, each 200 times at random bands and calls
//   walk_*     every row of an order rendered (the command line's "list"), and the peak memory
//              beyond the start: a walk keeps one record, not the log
//   evaluate   the age evaluation with 5-year steps (one walk of index 1)
//
// Prints "screen_p50_ms", "screen_p99_ms" per order, "walk_ms" and "walk_peak_kib" per order,
// "evaluate_ms".
//
// The log is written as a crash leaves a data file (records only, dirty flag set) and built by
// the rebuild of the first open, which is not timed.
//
// Usage: bench_qso_list_bench [--n N] [--dir FOLDER]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/crashed_log.h"
#include "config/contest_record.h"
#include "logging/age_evaluation.h"
#include "logging/qso_list_rows.h"
#include "logging/qso_log_search.h"
#include "logging/qso_record.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::bench {
namespace {

constexpr char kBands[] = "bcegik";
constexpr int kScreenRows = 20;
constexpr int kScreens = 200;

[[noreturn]] void Fail(const char* what, int error) {
  std::fprintf(stderr, "qso_list_bench: %s failed with %d\n", what, error);
  std::exit(1);
}

std::string CallOf(int station) {
  return "DL" + std::to_string(station % 10) + std::string(1, 'A' + station / 10 % 26) +
         std::string(1, 'A' + station / 260 % 26) + std::string(1, 'A' + station / 6760 % 26);
}

// N contacts on six bands from about N / 3 stations, with ages 10..99 and "XX", one QSO every 20
// seconds, numbered as entered.
std::vector<QsoRecord> Contacts(int n) {
  std::mt19937 rng(2026);
  std::vector<QsoRecord> records;
  records.reserve(n);
  std::vector<int32_t> band_seq(sizeof kBands, 0);
  for (int i = 0; i < n; ++i) {
    QsoRecord r;
    const size_t band = rng() % (sizeof kBands - 1);
    r.Set(qso::kRecordNo, i + 1);
    r.Set(qso::kQsoNo, i + 1);
    r.Set(qso::kCall, CallOf(static_cast<int>(rng() % (n / 3 + 1))));
    r.Set(qso::kBand, kBands[band]);
    r.Set(qso::kBandSeqA, ++band_seq[band]);
    r.Set(qso::kBandSeqB, band_seq[band]);
    r.Set(qso::kMode, rng() % 2 ? "CW" : "SSB");
    r.Set(qso::kMultiPrefix, rng() % 3 ? "DL" : "P" + std::to_string(rng() % 300));
    const unsigned age = 10 + rng() % 91;
    r.WriteReport(QsoReport::kSent, "59945");
    r.WriteReport(QsoReport::kReceived, age == 100 ? "599XX" : "599" + std::to_string(age));
    r.Set(qso::kPoints, static_cast<uint16_t>(1 + rng() % 3));
    r.Set(qso::kNameQth, "Hans;Bremen");
    r.Set(qso::kQsoDate, 149295 + i * 20 / 86400);
    r.Set(qso::kQsoTime, i * 20 % 86400);
    records.push_back(r);
  }
  return records;
}

// The first screen of `range`, as the grid builds it.
void Screen(QsoLogSearch& log, const QsoGridColumns& columns, const QsoListRange& range) {
  int rows = 0;
  FileStatus s = ForEachInQsoList(log, range, [&](const QsoRecord& q) {
    if (QsoGridRow(q, columns).empty()) Fail("row", 0);
    return ++rows < kScreenRows;
  });
  if (!s.ok()) Fail("screen", s.error());
}

void Run(const std::string& dir, int n) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  WriteCrashedQsoLog("qso_list_bench", dir, Contacts(n),
                     [](const QsoRecord& r) { return r.Bytes(); });
  FileObject* qso = nullptr;
  if (FileStatus s = AcquireQsoLog(dir, 1, &qso); !s.ok()) Fail("rebuilding open", s.error());
  FileObjectQsoLogSearch log(qso);
  QsoGridColumns columns;
  columns.extra_captions = {"Prefix", "", ""};

  std::mt19937 rng(7);
  struct Order {
    const char* name;
    std::function<QsoListRange()> range;
  };
  const Order orders[] = {
      {"band", [&] { return *ParseQsoListOrder("band", std::string(1, kBands[rng() % 6])).range; }},
      {"call",
       [&] {
         return *ParseQsoListOrder("call", CallOf(static_cast<int>(rng() % (n / 3 + 1)))).range;
       }},
      {"all", [&] { return *ParseQsoListOrder("all", "").range; }},
      {"all-call", [&] { return *ParseQsoListOrder("all-call", "").range; }},
  };
  std::printf("%d QSOs\n", n);
  for (const Order& order : orders) {
    std::vector<double> samples;
    for (int i = 0; i < kScreens; ++i) {
      const QsoListRange range = order.range();
      auto start = Clock::now();
      Screen(log, columns, range);
      samples.push_back(SecondsSince(start) * 1000);
    }
    std::printf("screen_p50_ms %s %d %.3f\n", order.name, n, Percentile(samples, 50));
    std::printf("screen_p99_ms %s %d %.3f\n", order.name, n, Percentile(samples, 99));
  }
  for (const char* word : {"all", "band"}) {
    const QsoListRange range = *ParseQsoListOrder(word, "b").range;
    const int64_t base = StartPeakMeasurement();
    int64_t lines = 0;
    size_t bytes = 0;
    auto start = Clock::now();
    FileStatus s = RenderQsoList(log, columns, range, [&](const std::string& line) {
      ++lines;
      bytes += line.size();
    });
    if (!s.ok()) Fail("walk", s.error());
    std::printf("walk_ms %s %d %.1f (%lld lines, %zu bytes)\n", word, n, SecondsSince(start) * 1000,
                static_cast<long long>(lines), bytes);
    std::printf("walk_peak_kib %s %d %lld\n", word, n, static_cast<long long>(PeakBeyond(base)));
  }
  ContestRecord contest;
  contest.Set(contest::kStartDate, 149295);
  AgeEvaluation evaluation;
  auto start = Clock::now();
  if (FileStatus s = EvaluateAges(contest, log, AgeStep::kFiveYears, &evaluation); !s.ok()) {
    Fail("evaluate", s.error());
  }
  std::printf("evaluate_ms %d %.1f (top %d)\n", n, SecondsSince(start) * 1000, evaluation.top);
  if (FileStatus s = ReleaseFile(qso); !s.ok()) Fail("release", s.error());
}

}  // namespace
}  // namespace korvelant::bench

int main(int argc, char** argv) {
  using namespace korvelant;
  int n = 100000;
  std::string dir = std::filesystem::temp_directory_path().string() + "/kv-qso-list-bench";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--n" && i + 1 < argc) {
      n = std::max(3, std::atoi(argv[++i]));
    } else if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: bench_qso_list_bench [--n N] [--dir FOLDER]\n");
      return 2;
    }
  }
  std::filesystem::create_directories(dir);
  SetTrailDirectory(dir);
  if (!StartStorage().ok()) return 1;
  EndStorageStartup();
  bench::Run(dir + "/n" + std::to_string(n), n);
  StopStorage();
  std::filesystem::remove_all(dir);
  return 0;
}
