// ADIF import benchmark: N QSOs of an ADIF file (default 10,000) read and entered into a new
// contest of the edition's type through the entry cycle (checks, duplicate search, numbering,
// points, insert with 27 keys, call-book), flushed every 500 QSOs and at the end; against SQLite
// doing the same inserts with the same 27 indexes, committed (synchronous=FULL, WAL) every 500
// rows, each row after the duplicate look-up the import makes. Both peers write to the same
// folder in one process.
//
//   bench_adif_import_bench [N] [FOLDER]
//
// Prints the figures as "name value" lines; quote the ratio, not the absolute times.
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dialogs.h"
#include "bench/bench_support.h"
#include "bench/qso_workload.h"
#include "bench/sqlite_peer.h"
#include "config/contest_definition_build.h"
#include "logging/contest_entry_rules.h"
#include "logging/contest_log_session.h"
#include "output/adif_import.h"
#include "output/adif_reader.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::bench {
namespace {

namespace fs = std::filesystem;

constexpr size_t kBatch = 500;

// Processor time of the process, in seconds: what the work costs without the waits of a shared
// machine.
double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

class SilentDialogs : public Dialogs {
 public:
  void ShowInfo(std::string_view) override {}
  bool AskYesNo(std::string_view, std::string_view) override { return false; }
};

// N distinct German calls on 80 m in CW, SSB and RTTY, each with a DOK of the district.
std::string AdifText(int n) {
  std::string file = "ADIF benchmark <EOH>\r\n";
  const char* modes[] = {"CW", "SSB", "RTTY"};
  for (int i = 0; i < n; ++i) {
    const std::string call = "D" + std::string(1, "LKJ"[i % 3]) + std::to_string(i % 10) +
                             std::string(1, 'A' + (i / 10) % 26) +
                             std::string(1, 'A' + (i / 260) % 26) +
                             std::string(1, 'A' + (i / 6760) % 26);
    const int minute = (i / 4) % 1440;
    char time[8];
    std::snprintf(time, sizeof time, "%02d%02d", minute / 60, minute % 60);
    const std::string mode = modes[i % 3];
    file += "<CALL:" + std::to_string(call.size()) + ">" + call +
            "<QSO_DATE:8>20261003<TIME_ON:4>" + time +
            "<BAND:3>80m<FREQ:5>3.560<MODE:" + std::to_string(mode.size()) + ">" + mode +
            "<RST_SENT:3>599<RST_RCVD:3>599<DOK:3>I" + std::to_string(10 + i % 40) +
            "<NAME:4>Hans<EOR>\r\n";
  }
  return file;
}

int Run(int n, const fs::path& folder) {
  fs::create_directories(folder);
  const fs::path dir = folder / "adif-import";
  fs::remove_all(dir);
  fs::create_directories(dir);
  SetTrailDirectory(dir.string());
  if (!StartStorage().ok()) return 1;
  EndStorageStartup();

  ContestRecord contest;
  contest.Set(contest::kContestNumber, 7);
  contest.Set(contest::kContestType, 'I');
  contest.Set(contest::kParticipationType, 1);
  contest.Set(contest::kOwnCall, "DL1XYZ");
  contest.Set(contest::kOwnDok, "I01");
  contest.Set(contest::kStartDate, *DayNumberOf(2026, 10, 3));
  const ContestDefinition definition =
      BuildDefinitionForContest(contest, "JO43AA", *DayNumberOf(2026, 10, 3)).Definition;
  SilentDialogs dialogs;
  ContestEntryRules rules(definition, contest, "JO43AA", nullptr, nullptr, nullptr);
  SessionServices services;
  services.dialogs = &dialogs;
  services.data_directory = dir.string();
  services.own_locator = "JO43AA";
  ContestLogSession session(definition, contest, EvaluationRecord(), rules, services);
  if (!session.OpenContestLog().ok()) return 1;

  const std::string text = AdifText(n);
  const auto start = Clock::now();
  const double cpu_start = CpuSeconds();
  const AdifFile file = ReadAdif(text);
  const double read_s = SecondsSince(start);
  AdifMapping mapping(definition, 'I');
  mapping.SetTags(file.tags);
  AdifImportOptions options;
  options.batch_size = kBatch;
  const AdifImportResult result = ImportAdif(session, mapping, file.records, options);
  const double import_s = SecondsSince(start);
  const double import_cpu_s = CpuSeconds() - cpu_start;
  if (!result.storage.ok() || result.counts.imported != n) {
    std::fprintf(stderr, "adif import bench: %lld of %d imported (error %d)\n",
                 static_cast<long long>(result.counts.imported), n, result.storage.error());
    return 1;
  }

  // The peer: the stored records with their keys, inserted as the import inserted them.
  std::vector<Record> records;
  FileObject* log = session.log();
  for (FileStatus s = log->ReadFirst(kQsoKeyRecordNumber); s.ok();
       s = log->ReadNext(kQsoKeyRecordNumber)) {
    Record r{};
    std::copy_n(log->image().begin(), r.size(), r.begin());
    records.push_back(r);
  }
  (void)session.Close();
  StopStorage();

  std::vector<KeySet> keys;
  for (const Record& r : records) keys.push_back(BuildQsoKeys(r));
  SqlitePeer peer((dir / "peer.db").string(), SqlitePeer::Journal::kWal);
  const auto peer_start = Clock::now();
  const double peer_cpu_start = CpuSeconds();
  peer.Exec("BEGIN");
  for (size_t i = 0; i < records.size(); ++i) {
    (void)peer.LookupBcm21(keys[i][kQsoKeyBandCallMode - 1]);
    peer.Insert(static_cast<int64_t>(i + 1), records[i], keys[i]);
    if ((i + 1) % kBatch == 0) {
      peer.Exec("COMMIT");
      peer.Exec("BEGIN");
    }
  }
  peer.Exec("COMMIT");
  const double peer_s = SecondsSince(peer_start);
  const double peer_cpu_s = CpuSeconds() - peer_cpu_start;

  std::printf("qsos %d\n", n);
  std::printf("adif_read_s %.3f\n", read_s);
  std::printf("adif_import_s %.3f (read, check, enter, insert, flush every %zu)\n", import_s,
              kBatch);
  std::printf("adif_import_per_qso_ms %.3f\n", 1000.0 * import_s / n);
  std::printf("sqlite_inserts_s %.3f (look-up and insert, commit every %zu)\n", peer_s, kBatch);
  std::printf("adif_import_cpu_s %.3f\n", import_cpu_s);
  std::printf("sqlite_inserts_cpu_s %.3f\n", peer_cpu_s);
  std::printf("ratio_import_to_sqlite %.2f (processor time %.2f)\n", import_s / peer_s,
              import_cpu_s / peer_cpu_s);
  std::printf("within_5s %s\n", import_s < 5.0 ? "yes" : "no");
  fs::remove_all(dir);
  return 0;
}

}  // namespace
}  // namespace korvelant::bench

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
  const std::string folder =
      argc > 2 ? argv[2] : (std::filesystem::temp_directory_path() / "korvelant-bench").string();
  return korvelant::bench::Run(n > 0 ? n : 10000, folder);
}
