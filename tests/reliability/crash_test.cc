// A crash at every write point: of the workload, of a session of flushed writes, and of a
// rebuild.
//
// For each operation of the workload the file set is taken as it stands after the operations
// before it (all acknowledged, closed cleanly). The operation is run once to count its write
// points (writes, truncations, syncs, creations, deletions, renames, directory syncs), then once
// per write point with the world stopped there: that call does not happen, every later one
// fails, and of the data written but not yet synced none, a prefix or a random subset survives.
// Then the file set is opened as the program opens it (rebuilding where needed): it must open,
// pass the structure check, hold every acknowledged QSO unchanged, and hold the interrupted
// operation either complete or not at all.
//
// The session keeps the QSO log open over many operations, each flushed at once after the one
// before: the engine's short flushes (records synced, DirtyFlag left set on disk, index pages not
// synced) then carry the acknowledgements, and a crash anywhere in the session must lose none of
// them once the set is rebuilt.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "reliability/reliability_support.h"
#include "storage/engine/engine.h"
#include "storage/engine/fault_file.h"
#include "storage/fileobjects/fixture.h"
#include "storage/files/file_acquisition.h"
#include "storage/files/qso_log_file.h"

namespace korvelant::reliability {
namespace {

using engine::CrashLoss;
using engine::FaultFileSystem;

CrashLoss LossFor(int64_t n) {
  switch (n % 3) {
    case 0:
      return CrashLoss::kDropAll;
    case 1:
      return CrashLoss::kKeepPrefix;
    default:
      return CrashLoss::kRandomSubset;
  }
}

struct Figures {
  int64_t crash_runs = 0;
  int64_t acknowledged_lost = 0;  // runs in which an acknowledged QSO was missing or changed
  int64_t reopen_failures = 0;
  int64_t rebuilt = 0;
  int64_t interrupted_complete = 0;
  int64_t interrupted_absent = 0;
};

void Print(const char* name, const Figures& f) {
  std::printf(
      "FIGURES %s: crash runs %lld, reopen failures %lld, runs losing acknowledged QSOs %lld, "
      "reopens with rebuild %lld, interrupted operation complete %lld / absent %lld\n",
      name, static_cast<long long>(f.crash_runs), static_cast<long long>(f.reopen_failures),
      static_cast<long long>(f.acknowledged_lost), static_cast<long long>(f.rebuilt),
      static_cast<long long>(f.interrupted_complete), static_cast<long long>(f.interrupted_absent));
}

// Reopens after a crash run and checks the result; updates the figures.
void Verify(const std::string& dir, const Model& model, const Op* pending,
            const std::string& context, Figures* f) {
  std::optional<ReopenResult> r = ReopenAndCheck(dir, context);
  if (!r) {
    ++f->reopen_failures;
    return;
  }
  if (r->outcome == OpenOutcome::kRebuilt) ++f->rebuilt;
  std::string diff = CompareWithModel(r->qsos, model, pending);
  if (!diff.empty()) {
    ++f->acknowledged_lost;
    ADD_FAILURE() << context << ": " << diff;
    return;
  }
  if (pending != nullptr) {
    Model with = model;
    ApplyToModel(*pending, &with);
    bool complete = CompareWithModel(r->qsos, with, nullptr).empty();
    ++(complete ? f->interrupted_complete : f->interrupted_absent);
  }
}

// One run over a fault-injecting file layer: the saved files are put back into `dir`, the engine
// starts afresh on `layer`, `work` runs (a crash run plans its crash first thing), and whatever is
// still open is closed before the engine starts again on the plain layer. The caller checks for
// a fatal failure afterwards.
template <typename Work>
void RunOnLayer(StorageScope& storage, const std::string& dir,
                const std::map<std::string, std::string>& files, FaultFileSystem& layer,
                Work&& work) {
  RestoreFileSet(dir, files);
  ASSERT_TRUE(storage.Restart(&layer));
  work();
  CloseAllFileObjects();
  ASSERT_TRUE(storage.Restart());
}

TEST(CrashAtEveryWritePoint, WorkloadLosesNothingAcknowledged) {
  WorkDir work;
  const std::string state = work.Folder("state"), run = work.Folder("run");
  StorageScope storage(work.path());
  ASSERT_TRUE(storage.started());
  const std::vector<Op> plan = PlanWorkload(static_cast<int>(Count(300, 24)));
  Model model;
  FileObject* qso = nullptr;
  ASSERT_TRUE(AcquireQsoLog(state, kContest, &qso).ok());
  ASSERT_TRUE(ReleaseFile(qso).ok());

  Figures f;
  for (size_t i = 0; i < plan.size(); ++i) {
    const Op& op = plan[i];
    const auto files = SaveFileSet(state);
    // Count the write points of this operation, from opening to closing.
    FaultFileSystem counter(engine::PosixFileSystem());
    RunOnLayer(storage, run, files, counter, [&] {
      Model scratch = model;
      ASSERT_TRUE(AcquireQsoLog(run, kContest, &qso).ok());
      ASSERT_TRUE(Apply(qso, op, &scratch).ok()) << "operation " << i;
      ASSERT_TRUE(ReleaseFile(qso).ok());
    });
    ASSERT_FALSE(::testing::Test::HasFailure());
    const int64_t points = counter.write_points();
    ASSERT_GT(points, 0);
    for (int64_t n = 1; n <= points; ++n) {
      const std::string context = "operation " + std::to_string(i) + " crash at write point " +
                                  std::to_string(n) + " of " + std::to_string(points);
      FaultFileSystem fault(engine::PosixFileSystem());
      Model after = model;
      bool acknowledged = false;
      RunOnLayer(storage, run, files, fault, [&] {
        fault.CrashAtWritePoint(n, LossFor(n), static_cast<uint32_t>(i * 1000 + n));
        if (AcquireQsoLog(run, kContest, &qso).ok()) {
          acknowledged = Apply(qso, op, &after).ok();
          (void)ReleaseFile(qso);
        }
      });
      EXPECT_TRUE(fault.crashed()) << context;
      ++f.crash_runs;
      Verify(run, acknowledged ? after : model, acknowledged ? nullptr : &op, context, &f);
      if (::testing::Test::HasFailure()) break;
    }
    if (::testing::Test::HasFailure()) break;
    ASSERT_TRUE(AcquireQsoLog(state, kContest, &qso).ok());
    ASSERT_TRUE(Apply(qso, op, &model).ok()) << "operation " << i;
    ASSERT_TRUE(ReleaseFile(qso).ok());
  }
  Print("crash at every write point of the workload", f);
  EXPECT_EQ(f.acknowledged_lost, 0);
  EXPECT_EQ(f.reopen_failures, 0);
}

TEST(CrashAtEveryWritePoint, SessionOfFlushedWritesLosesNothingAcknowledged) {
  WorkDir work;
  const std::string state = work.Folder("state"), run = work.Folder("run");
  StorageScope storage(work.path());
  ASSERT_TRUE(storage.started());
  // However slow the machine, every flush of the session after the first is short.
  struct WindowScope {
    WindowScope() { engine::SetFlushBurstWindow(std::chrono::hours(1)); }
    ~WindowScope() { engine::SetFlushBurstWindow(engine::kDefaultFlushBurstWindow); }
  } window;
  // The first half of the plan is on disk before the session; the session runs the rest, with
  // its updates and deletes.
  const std::vector<Op> plan = PlanWorkload(static_cast<int>(Count(40, 16)));
  const size_t head = plan.size() / 2;
  Model model;
  FileObject* qso = nullptr;
  ASSERT_TRUE(AcquireQsoLog(state, kContest, &qso).ok());
  for (size_t i = 0; i < head; ++i) ASSERT_TRUE(Apply(qso, plan[i], &model).ok());
  ASSERT_TRUE(ReleaseFile(qso).ok());
  const auto files = SaveFileSet(state);
  const size_t session_ops = plan.size() - head;

  FaultFileSystem counter(engine::PosixFileSystem());
  RunOnLayer(storage, run, files, counter, [&] {
    Model scratch = model;
    ASSERT_TRUE(AcquireQsoLog(run, kContest, &qso).ok());
    for (size_t i = head; i < plan.size(); ++i) ASSERT_TRUE(Apply(qso, plan[i], &scratch).ok());
    ASSERT_TRUE(ReleaseFile(qso).ok());
  });
  ASSERT_FALSE(::testing::Test::HasFailure());
  const int64_t points = counter.write_points();
  // Short flushes make one fdatasync per operation (complete ones two or three).
  std::printf("FIGURES session: %zu operations, %lld write points, %lld fdatasyncs\n", session_ops,
              static_cast<long long>(points), static_cast<long long>(counter.syncs()));
  EXPECT_LT(counter.syncs(), static_cast<int64_t>(2 * session_ops));
  Figures f;
  for (int64_t n = 1; n <= points; ++n) {
    const std::string context =
        "session crash at write point " + std::to_string(n) + " of " + std::to_string(points);
    Model acknowledged = model;
    const Op* pending = nullptr;
    FaultFileSystem fault(engine::PosixFileSystem());
    RunOnLayer(storage, run, files, fault, [&] {
      fault.CrashAtWritePoint(n, LossFor(n), static_cast<uint32_t>(n));
      if (AcquireQsoLog(run, kContest, &qso).ok()) {
        for (size_t i = head; i < plan.size(); ++i) {
          if (!Apply(qso, plan[i], &acknowledged).ok()) {
            pending = &plan[i];
            break;
          }
        }
        (void)ReleaseFile(qso);
      }
    });
    EXPECT_TRUE(fault.crashed()) << context;
    ++f.crash_runs;
    Verify(run, acknowledged, pending, context, &f);
    if (::testing::Test::HasFailure()) break;
  }
  Print("crash at every write point of a session", f);
  EXPECT_EQ(f.acknowledged_lost, 0);
  EXPECT_EQ(f.reopen_failures, 0);
  // Crashes after short flushes leave the set marked changed: the rebuild path is exercised.
  EXPECT_GT(f.rebuilt, 0);
}

TEST(CrashAtEveryWritePoint, RebuildLosesNothing) {
  WorkDir work;
  const std::string state = work.Folder("state"), run = work.Folder("run");
  StorageScope storage(work.path());
  ASSERT_TRUE(storage.started());
  Model model;
  FileObject* qso = nullptr;
  ASSERT_TRUE(AcquireQsoLog(state, kContest, &qso).ok());
  for (const Op& op : PlanWorkload(static_cast<int>(Count(300, 40)))) {
    ASSERT_TRUE(Apply(qso, op, &model).ok());
  }
  ASSERT_TRUE(ReleaseFile(qso).ok());
  // Left changed as by a crash: the next open rebuilds (and, with deleted slots in the data
  // file, renumbers the records).
  auto files = SaveFileSet(state);
  files[".DAT"][20] = 1;

  FaultFileSystem counter(engine::PosixFileSystem());
  RunOnLayer(storage, run, files, counter, [&] {
    ASSERT_TRUE(AcquireQsoLog(run, kContest, &qso).ok());
    ASSERT_EQ(qso->last_open_outcome(), OpenOutcome::kRebuilt);
    ASSERT_TRUE(ReleaseFile(qso).ok());
  });
  ASSERT_FALSE(::testing::Test::HasFailure());
  const int64_t points = counter.write_points();
  Figures f;
  for (int64_t n = 1; n <= points; ++n) {
    const std::string context =
        "rebuild crash at write point " + std::to_string(n) + " of " + std::to_string(points);
    FaultFileSystem fault(engine::PosixFileSystem());
    RunOnLayer(storage, run, files, fault, [&] {
      fault.CrashAtWritePoint(n, LossFor(n), static_cast<uint32_t>(n));
      if (AcquireQsoLog(run, kContest, &qso).ok()) (void)ReleaseFile(qso);
    });
    EXPECT_TRUE(fault.crashed()) << context;
    ++f.crash_runs;
    Verify(run, model, nullptr, context, &f);
    if (::testing::Test::HasFailure()) break;
  }
  Print("crash at every write point of a rebuild", f);
  std::printf("FIGURES rebuild write points: %lld\n", static_cast<long long>(points));
  EXPECT_EQ(f.acknowledged_lost, 0);
  EXPECT_EQ(f.reopen_failures, 0);
}

}  // namespace
}  // namespace korvelant::reliability
