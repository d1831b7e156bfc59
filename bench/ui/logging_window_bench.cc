// The logging window on a large log, measured as a user meets it: a keystroke in the call field
// until the entry and score area are repainted, and Enter on a valid QSO until the entry is
// cleared, the grid stands on the new QSO and the window is repainted. Real widgets on Qt's
// offscreen platform, real key events through Qt's event loop, a QSO log of n QSOs (100,000 by
// default) on the disk.
//
//   bench_logging_window_bench [n] [folder]
//
// Figures printed: p50/p99 of both in milliseconds; the save includes its durable flushes, and the
// time of one bare fdatasync on the same disk is printed beside it.
#include <stdlib.h>

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/dialogs.h"
#include "bench/bench_support.h"
#include "bench/qso_log_fill.h"
#include "bench/qso_workload.h"
#include "catalogue/contest_catalogue.h"
#include "config/contest_record.h"
#include "config/evaluation_record.h"
#include "logging/ui/contest_log_std.h"
#include "storage/coding.h"
#include "storage/fileobjects/error_report.h"
#include "storage/fileobjects/storage_system.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"
#include "suite/prefix_store.h"

namespace korvelant::bench {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kContestNumber = 7;

void Die(const char* what, int error = 0) {
  std::fprintf(stderr, "logging window bench: %s failed (%d)\n", what, error);
  std::exit(1);
}

void Require(const FileStatus& s, const char* what) {
  if (!s.ok()) Die(what, s.error());
}


int Run(int n, const std::string& folder) {
  std::string pattern = (fs::path(folder) / "kvwinbench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) Die("mkdtemp");
  const std::string dir = pattern + "/";
  SetTrailDirectory(dir);
  SetProgramEnd([](int error) { Die("storage", error); });
  std::printf("logging window bench: %d QSOs in %s\n", n, dir.c_str());

  Require(StartStorage(), "start storage");
  EndStorageStartup();
  QsoWorkload workload(n, 4711u);
  auto fill_start = Clock::now();
  FillQsoLog("logging window bench", dir, kContestNumber, workload.records());
  std::printf("filled in %.1f s\n", SecondsSince(fill_start));
  PrefixImportReport report;
  if (fs::exists(kDefaultCountryFile) && ImportCountryFile(kDefaultCountryFile, dir, &report) &&
      InstallProgramPrefixData(dir).ok()) {
    std::printf("prefixes: %zu entities from %s\n", report.entities, kDefaultCountryFile);
  } else {
    std::printf("prefixes: none (no country file)\n");
  }

  ContestRecord contest;
  contest.Set(contest::kContestNumber, kContestNumber);
  contest.Set(contest::kContestType, 'I');
  contest.Set(contest::kParticipationType, 1);
  contest.Set(contest::kOwnDok, "I01");
  contest.Set(contest::kDateAuto, true);
  contest.Set(contest::kTimeAuto, true);
  CatalogueInputs inputs;
  inputs.OwnDok = "I01";
  const ContestDefinition definition = BuildContestDefinition('I', 1, inputs).Definition;
  FixedClock clock = FixedClock::At(2024, 3, 2, 9, 0, 0);
  ScopedClock clock_scope(&clock);
  ScriptedDialogs dialogs(true);
  ScopedDialogs dialog_scope(&dialogs);
  SessionServices services;
  services.data_directory = dir;
  services.own_locator = "JO43AA";

  auto open_start = Clock::now();
  TContestLogStd window(definition, contest, EvaluationRecord{}, services, "DL0ABC");
  Require(window.OpenContestLog(), "open window");
  window.resize(1280, 800);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) Die("show window");
  std::printf("window open in %.1f s\n", SecondsSince(open_start));
  QWidget* call = window.Field(EntryField::kCall);

  // A keystroke: the key event through the event loop, then the window painted as the next
  // frame would paint it.
  const int entries = 300;
  std::vector<double> keystroke;
  for (int i = 0; i < entries; ++i) {
    call->setFocus();
    for (char c : NewCall(i)) {
      auto t = Clock::now();
      QTest::keyClick(call, c);
      window.repaint();
      keystroke.push_back(Ms(t));
    }
    QTest::keyClick(call, Qt::Key_Escape);
  }

  // Enter on a valid QSO: the Enter that saves, until the entry is cleared, the grid stands on
  // the new QSO and the window is painted.
  const int saves = 200;
  std::vector<double> save;
  for (int i = 0; i < saves; ++i) {
    const QString number = window.NumberLabel()->text();
    QTest::keyClicks(call, QString::fromStdString(NewCall(entries + i)));
    bool saved = false;
    for (int step = 0; step < 20 && !saved; ++step) {
      QWidget* at = QApplication::focusWidget();
      if (!at) Die("focus");
      if (at == window.Field(EntryField::kRSTr2)) QTest::keyClicks(at, QStringLiteral("I05"));
      auto t = Clock::now();
      QTest::keyClick(at, Qt::Key_Return);
      window.repaint();
      const double ms = Ms(t);
      saved = window.NumberLabel()->text() != number;
      if (saved) save.push_back(ms);
    }
    if (!saved) Die("save");
  }
  const double sync_ms = 1000.0 / FdatasyncRate(dir, 200);

  const double k50 = Percentile(keystroke, 50), k99 = Percentile(keystroke, 99);
  const double s50 = Percentile(save, 50), s99 = Percentile(save, 99);
  std::printf("keystroke to the repainted window   p50 %.2f ms  p99 %.2f ms  (goal p99 < 16)\n",
              k50, k99);
  std::printf(
      "Enter that saves to the next entry  p50 %.2f ms  p99 %.2f ms  (goal p99 < 16 + "
      "the save's syncs; one fdatasync on this disk: %.2f ms)\n",
      s50, s99, sync_ms);
  window.close();
  fs::remove_all(pattern);
  return 0;
}

}  // namespace
}  // namespace korvelant::bench

int main(int argc, char** argv) {
  // Offscreen unless the caller chose a platform: the benchmark measures the program, not a
  // display server.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  return korvelant::bench::Run(n, folder);
}
