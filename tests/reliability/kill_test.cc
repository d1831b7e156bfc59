// kill -9 of a process that logs QSOs: a child process opens the QSO log as the program does
// (rebuilding it when the previous child was killed in the middle of a change) and inserts QSOs
// with a flush after each; after each insert has returned it reports the QSO's tag through a
// pipe. The parent kills it at a random moment, then opens the file set itself: it must open,
// pass the structure check and hold every QSO that any child reported, unchanged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <thread>

#include "reliability/reliability_support.h"
#include "storage/coding.h"
#include "storage/fileobjects/fixture.h"
#include "storage/files/file_acquisition.h"

namespace korvelant::reliability {
namespace {

[[noreturn]] void ChildMain(const std::string& dir, int32_t first_tag, int report_fd) {
  SetProgramEnd([](int) { _exit(3); });
  if (!StartStorage().ok()) _exit(2);
  EndStorageStartup();
  FileObject* qso = nullptr;
  if (!AcquireQsoLog(dir, kContest, &qso).ok()) _exit(2);
  for (int32_t tag = first_tag;; ++tag) {
    qso->ClearBuffer();
    Record r = QsoFor(tag);
    std::copy(r.begin(), r.end(), qso->buffer());
    if (!qso->InsertCurrent().ok()) _exit(4);
    uint8_t bytes[4];
    PutI32(bytes, tag);
    if (write(report_fd, bytes, 4) != 4) _exit(5);
  }
}

bool SameExceptNumber(const Record& a, const Record& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (i >= 4 && i < 8) continue;
    if (a[i] != b[i]) return false;
  }
  return true;
}

TEST(KillDuringFlushedInserts, NoAcknowledgedQsoLost) {
  WorkDir work;
  const int64_t kills = Count(200, 20);
  std::mt19937 random(2024);
  std::set<int32_t> acknowledged;
  std::set<int32_t> interrupted;  // the insert running when a child was killed
  int64_t reopen_failures = 0, lost = 0, rebuilt = 0, child_failures = 0;
  for (int64_t k = 0; k < kills; ++k) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int32_t first_tag = static_cast<int32_t>(k * 1000000 + 1);
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      ChildMain(work.path(), first_tag, fds[1]);
    }
    close(fds[1]);
    // Mostly kill during the inserts; now and then right at the start, while the child may be
    // rebuilding.
    int delay_ms = random() % 8 == 0 ? static_cast<int>(random() % 3) : 2 + random() % 40;
    std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      ++child_failures;
      ADD_FAILURE() << "child " << k << " ended by itself, status " << status;
    }
    int32_t last = first_tag - 1;
    uint8_t bytes[4];
    while (read(fds[0], bytes, 4) == 4) {
      last = GetI32(bytes);
      acknowledged.insert(last);
    }
    close(fds[0]);
    interrupted.insert(last + 1);

    StorageScope storage(work.path());
    ASSERT_TRUE(storage.started());
    std::optional<ReopenResult> r = ReopenAndCheck(work.path(), "after kill " + std::to_string(k));
    if (!r) {
      ++reopen_failures;
      break;
    }
    if (r->outcome == OpenOutcome::kRebuilt) ++rebuilt;
    for (int32_t tag : acknowledged) {
      auto it = r->qsos.find(tag);
      if (it == r->qsos.end() || !SameExceptNumber(it->second, QsoFor(tag))) {
        ++lost;
        ADD_FAILURE() << "kill " << k << ": acknowledged QSO " << tag << " lost or changed";
      }
    }
    for (const auto& [tag, record] : r->qsos) {
      if (acknowledged.count(tag) != 0) continue;
      if (interrupted.count(tag) == 0 || !SameExceptNumber(record, QsoFor(tag))) {
        ADD_FAILURE() << "kill " << k << ": QSO " << tag << " that no child inserted";
      }
    }
    if (::testing::Test::HasFailure()) break;
  }
  std::printf(
      "FIGURES kill -9 during flushed inserts: kills %lld, acknowledged QSOs %zu, lost %lld, "
      "file sets that could not be reopened %lld, reopens with rebuild %lld\n",
      static_cast<long long>(kills), acknowledged.size(), static_cast<long long>(lost),
      static_cast<long long>(reopen_failures), static_cast<long long>(rebuilt));
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(reopen_failures, 0);
  EXPECT_EQ(child_failures, 0);
  EXPECT_GT(acknowledged.size(), 0u);
}

}  // namespace
}  // namespace korvelant::reliability
