// The prefix benchmark: importing the country files and the DOK history of a fresh install, and
// resolving real calls to their prefix entries.
//
//   import_prefixes_dat  cty.dat (numbers from the cty.csv beside it) -> KVPREFIX, KVPREFEE,
//                        KVPREFES (parse, build, write, put in place)
//   import_prefixes      cty.csv -> the same three files; the resolve cases use these
//   import_dok           WAG_call_history.txt -> KVCBUCH
//   load_table           the three prefix files read into a PrefixTable
//   resolve_files        ResolvePrefix through the file objects of the three files
//   resolve_files_each   the same without PrefixData::MarkAbsent: every text the search may
//                        need is looked up on its own (one index search each)
//   resolve_table        ResolvePrefix on the table in memory
//
// The calls are real: every k-th call of the super-check-partial list MASTER.SCP (contest calls
// from all over the world), some written with designators (EA8/..., .../P, .../4), N in all.
// Each resolve case runs the whole list several times (the first pass included) and prints the
// mean time per call and the number of calls that resolved; the three cases must give the same
// entry for every call (the program ends with status 1 otherwise). The imports print wall and
// CPU time (the CPU time is what the machine's load does not distort). The last lines are
// `ratio resolve_files_over_table VALUE` (how many times longer a call takes through the files
// than in memory) and `ratio resolve_files_each_over_files VALUE` (how many times longer it
// takes when every text is looked up on its own).
//
// Usage: bench_prefix_bench [--calls N] [--dir FOLDER] [--files DIR]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "suite/call_book_dok_history.h"
#include "suite/prefix_resolver.h"
#include "suite/prefix_store.h"
#include "suite/prefix_table.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"

namespace korvelant {
namespace {

using SteadyClock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Timer {
  SteadyClock::time_point wall = SteadyClock::now();
  double cpu = CpuSeconds();
  double Wall() const { return std::chrono::duration<double>(SteadyClock::now() - wall).count(); }
  double Cpu() const { return CpuSeconds() - cpu; }
};

std::vector<std::string> RealCalls(const std::string& master, size_t count) {
  std::ifstream in(master);
  std::vector<std::string> all;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    all.push_back(line);
  }
  std::vector<std::string> calls;
  if (all.empty()) return calls;
  const size_t step = std::max<size_t>(1, all.size() / count);
  for (size_t i = 0; i < all.size() && calls.size() < count; i += step) {
    std::string call = all[i];
    // Three calls in forty get a designator, as logged calls do now and then.
    switch (calls.size() % 40) {
      case 10:
        call = "EA8/" + call;
        break;
      case 20:
        call += "/P";
        break;
      case 30:
        call += "/4";
        break;
      default:
        break;
    }
    calls.push_back(call);
  }
  return calls;
}

struct ResolveTimes {
  double wall_us = 0;  // mean per call
  double cpu_us = 0;
  size_t resolved = 0;
};

// Runs the list `passes` times.
ResolveTimes ResolveAll(PrefixData& data, const std::vector<std::string>& calls, int passes) {
  ResolveTimes times;
  Timer t;
  for (int p = 0; p < passes; ++p) {
    size_t found = 0;
    for (const std::string& call : calls) {
      if (ResolvePrefix(data, call)) ++found;
    }
    times.resolved = found;
  }
  const double n = static_cast<double>(calls.size()) * passes;
  times.wall_us = t.Wall() * 1e6 / n;
  times.cpu_us = t.Cpu() * 1e6 / n;
  return times;
}

// The prefix files with every text looked up on its own: MarkAbsent is left at the default.
class EachTextLookedUp : public PrefixData {
 public:
  explicit EachTextLookedUp(PrefixData& data) : data_(data) {}
  void FindExceptions(std::string_view text, std::vector<PrefixRecord>* out) override {
    data_.FindExceptions(text, out);
  }
  void FindPrefixes(std::string_view text, std::vector<PrefixRecord>* out) override {
    data_.FindPrefixes(text, out);
  }

 private:
  PrefixData& data_;
};

// Calls whose entry differs between the two sources.
size_t Mismatches(PrefixData& a, PrefixData& b, const std::vector<std::string>& calls) {
  size_t differ = 0;
  for (const std::string& call : calls) {
    std::optional<PrefixMatch> x = ResolvePrefix(a, call);
    std::optional<PrefixMatch> y = ResolvePrefix(b, call);
    bool same = x.has_value() == y.has_value() &&
                (!x || (x->record == y->record && x->prefix == y->prefix));
    if (!same) {
      if (differ < 5) std::fprintf(stderr, "resolves differently: %s\n", call.c_str());
      ++differ;
    }
  }
  return differ;
}

// Imports one country file and prints its line; false when the import failed.
bool TimedImport(const char* name, const std::string& path, const std::string& dir) {
  PrefixImportReport report;
  Timer import;
  if (!ImportCountryFile(path, dir, &report)) {
    std::fprintf(stderr, "import of %s failed: %s\n", path.c_str(), report.failure.c_str());
    return false;
  }
  std::printf("%s records %zu wall_s %.3f cpu_s %.3f\n", name,
              report.prefixes + report.exceptions + report.primaries, import.Wall(), import.Cpu());
  return true;
}

int Main(int argc, char** argv) {
  size_t count = 10000;
  std::string dir;
  std::string files = "/usr/share/hamradio-files";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--calls") count = std::strtoul(argv[i + 1], nullptr, 10);
    if (option == "--dir") dir = argv[i + 1];
    if (option == "--files") files = argv[i + 1];
  }
  bool own_dir = dir.empty();
  if (own_dir) {
    dir = (std::filesystem::temp_directory_path() / "kvprefixbench").string();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::create_directories(dir);
  SetTrailDirectory(dir);
  if (!StartStorage().ok()) {
    std::fprintf(stderr, "storage does not start\n");
    return 1;
  }
  EndStorageStartup();

  if (!TimedImport("import_prefixes_dat", files + "/cty.dat", dir)) return 1;
  if (!TimedImport("import_prefixes", files + "/cty.csv", dir)) return 1;

  DokImportReport dok;
  Timer dok_timer;
  if (ImportDokHistory(files + "/WAG_call_history.txt", dir, &dok)) {
    std::printf("import_dok entries %zu wall_s %.3f cpu_s %.3f\n", dok.added + dok.updated,
                dok_timer.Wall(), dok_timer.Cpu());
  }

  const std::vector<std::string> calls = RealCalls(files + "/MASTER.SCP", count);
  std::printf("calls %zu\n", calls.size());
  if (calls.empty()) return 1;
  {
    std::unique_ptr<PrefixFiles> prefix_files;
    if (!PrefixFiles::Open(dir, &prefix_files).ok()) return 1;
    ResolveTimes files_times = ResolveAll(*prefix_files, calls, 3);
    std::printf("resolve_files us_per_call %.2f cpu_us_per_call %.2f resolved %zu\n",
                files_times.wall_us, files_times.cpu_us, files_times.resolved);
    EachTextLookedUp each(*prefix_files);
    ResolveTimes each_times = ResolveAll(each, calls, 3);
    std::printf("resolve_files_each us_per_call %.2f cpu_us_per_call %.2f resolved %zu\n",
                each_times.wall_us, each_times.cpu_us, each_times.resolved);

    PrefixTable table;
    Timer load;
    if (!prefix_files->LoadInto(&table).ok()) return 1;
    std::printf("load_table records %zu wall_s %.3f\n",
                table.prefix_count() + table.exception_count(ExceptionFile::kPrefee) +
                    table.exception_count(ExceptionFile::kPrefes),
                load.Wall());
    ResolveTimes table_times = ResolveAll(table, calls, 20);
    std::printf("resolve_table us_per_call %.2f cpu_us_per_call %.2f resolved %zu\n",
                table_times.wall_us, table_times.cpu_us, table_times.resolved);
    const size_t differ =
        Mismatches(*prefix_files, table, calls) + Mismatches(*prefix_files, each, calls);
    if (differ > 0) {
      std::fprintf(stderr, "%zu calls resolve differently through the files\n", differ);
      return 1;
    }
    std::printf("ratio resolve_files_over_table %.2f\n", files_times.wall_us / table_times.wall_us);
    std::printf("ratio resolve_files_each_over_files %.2f\n",
                each_times.wall_us / files_times.wall_us);
  }
  StopStorage();
  if (own_dir) std::filesystem::remove_all(dir);
  return 0;
}

}  // namespace
}  // namespace korvelant

int main(int argc, char** argv) {
  return korvelant::Main(argc, argv);
}
