// The export benchmark: how long each output of a contest takes for a log of N QSOs, and how much
// memory it needs beyond what was in use before (the writers stream the log, so this must not
// grow with N).
//
// For each N (10,000 and 100,000 unless --n says otherwise) a QSO log of the shape of the storage
// benchmark's workload (bench/qso_workload.h) is written to a data directory, with a contest
// record of the edition's type (class "A: 80 m"), its statistics record and the suite settings.
// Then every output kind is written R times (--repeat, default 3) through the file writers, and
// the printer kinds are drawn on the PDF surface; the bytes go to /dev/null. Printed per kind:
//
//   export  KIND        N=100000   123.456 ms  (median of 3)  peak +  1234 KiB  bytes 12345678
//
// and a line "export_ms KIND N VALUE" for scripts. The targets: every export of 10,000 QSOs
// below 200 ms, of 100,000 below 2 s.
//
// Usage: bench_export_bench [--n N[,N...]] [--repeat R] [--dir FOLDER]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/qso_workload.h"
#include "config/contest_definition_build.h"
#include "output/export_writer.h"
#include "output/pdf_print_surface.h"
#include "storage/engine/engine.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/file_object.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::bench {
namespace {

int Fail(const char* what, int error) {
  std::fprintf(stderr, "export_bench: %s failed with %d\n", what, error);
  std::exit(1);
}

// A stream buffer that only counts the bytes.
class CountingBuffer : public std::streambuf {
 public:
  uint64_t bytes() const { return bytes_; }

 protected:
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) ++bytes_;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes_ += static_cast<uint64_t>(n);
    return n;
  }

 private:
  uint64_t bytes_ = 0;
};

// Writes the QSO log of contest 1 with the workload's records directly through the engine (the
// file object flushes after every insert, which would time the disk, not the export), marked as
// a crash leaves it, and lets the file object rebuild its indexes on the first open.
void WriteLog(const std::string& dir, const std::vector<Record>& records) {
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

ExportContext Context(int n) {
  ExportContext context;
  context.contest.Set(contest::kContestType, 'I');
  context.contest.Set(contest::kParticipationType, 1);
  context.contest.Set(contest::kOwnCall, "DL1NOR");
  context.contest.Set(contest::kOwnDok, "I01");
  context.contest.Set(contest::kUsesEvaluationRecord, true);
  context.evaluation.Set(evaluation::kEvalQso, 1, n);
  context.evaluation.Set(evaluation::kEvalPoints, 1, 2 * n);
  context.evaluation.Set(evaluation::kEvalMulti, 1, 250);
  context.station.call = "DL1NOR";
  context.station.name = "Jan Jansen";
  context.station.town = "26506 Norden";
  context.definition = BuildDefinitionForContest(context.contest, "JO33PO", 149500).Definition;
  context.today = 149500;
  context.now_time = 12 * 3600;
  return context;
}

struct Run {
  double seconds = 0;
  int64_t peak_kib = 0;
  uint64_t bytes = 0;
};

Run ExportOnce(ExportKind kind, const ExportContext& context, FileObject* log) {
  FileObjectQsoSource qsos(log);
  ExportOptions options;
  CountingBuffer buffer;
  std::ostream out(&buffer);
  const int64_t base = StartPeakMeasurement();
  const auto start = Clock::now();
  bool written = false;
  FileStatus s;
  if (KindInfo(kind).target == OutputTarget::kFile) {
    s = WriteExportFile(kind, context, qsos, options, out, &written);
  } else {
    PdfPrintSurface surface(out);
    s = PrintExport(kind, context, qsos, surface, &written);
  }
  Run run{SecondsSince(start), PeakBeyond(base), buffer.bytes()};
  if (!s.ok()) Fail(std::string(KindInfo(kind).name).c_str(), s.error());
  if (!written) Fail("not written", 0);
  return run;
}

void RunN(const std::string& dir, int n, int repeat) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  WriteLog(dir, QsoWorkload(n, 4711).records());
  FileObject* log = nullptr;
  if (FileStatus s = AcquireQsoLog(dir, 1, &log); !s.ok()) Fail("rebuilding open", s.error());
  const ExportContext context = Context(n);
  for (const ExportKindInfo& info : ExportKinds()) {
    std::vector<double> times;
    Run last;
    for (int r = 0; r < repeat; ++r) {
      last = ExportOnce(info.kind, context, log);
      times.push_back(last.seconds);
    }
    const double median_ms = Percentile(times, 50) * 1000.0;
    std::printf("export  %-11s N=%-7d %9.3f ms  (median of %d)  peak +%6lld KiB  bytes %llu\n",
                std::string(info.name).c_str(), n, median_ms, repeat,
                static_cast<long long>(last.peak_kib), static_cast<unsigned long long>(last.bytes));
    std::printf("export_ms %s %d %.3f\n", std::string(info.name).c_str(), n, median_ms);
    std::fflush(stdout);
  }
  if (FileStatus s = ReleaseFile(log); !s.ok()) Fail("release", s.error());
}

}  // namespace
}  // namespace korvelant::bench

int main(int argc, char** argv) {
  using namespace korvelant;
  using namespace korvelant::bench;
  std::vector<int> sizes = {10000, 100000};
  int repeat = 3;
  std::string dir = (std::filesystem::temp_directory_path() / "kv-export-bench").string();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--n" && i + 1 < argc) {
      sizes.clear();
      std::stringstream list(argv[++i]);
      std::string item;
      while (std::getline(list, item, ',')) sizes.push_back(std::atoi(item.c_str()));
    } else if (arg == "--repeat" && i + 1 < argc) {
      repeat = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: bench_export_bench [--n N[,N...]] [--repeat R] [--dir FOLDER]\n");
      return 64;
    }
  }
  SetTrailDirectory(dir);
  if (FileStatus s = StartStorage(); !s.ok()) return Fail("storage", s.error());
  EndStorageStartup();
  for (int n : sizes) RunN(dir, n, repeat);
  StopStorage();
  std::filesystem::remove_all(dir);
  return 0;
}
