// Small helpers of the storage benchmark: wall-clock timing, percentiles, the process's memory
// figures and the bare fdatasync loop that durable inserts are measured against.
#pragma once

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace korvelant::bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Ms(Clock::time_point start) { return SecondsSince(start) * 1000.0; }

// The CPU time the calling thread has used, in milliseconds.
inline double ThreadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The p-th percentile (0..100) of `samples`, in the samples' unit; sorts them.
inline double Percentile(std::vector<double>& samples, double p) {
  if (samples.empty()) return 0;
  std::sort(samples.begin(), samples.end());
  size_t i = static_cast<size_t>(p / 100.0 * static_cast<double>(samples.size() - 1) + 0.5);
  return samples[std::min(i, samples.size() - 1)];
}

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline int64_t ProcStatusKib(const std::string& field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, field.size() + 1, field + ":") == 0)
      return std::strtoll(line.c_str() + field.size() + 1, nullptr, 10);
  }
  return 0;
}

// Starts a new peak-memory measurement: resets the process's resident high-water mark (Linux
// 4.0 and later) and returns the resident size now, in KiB, as the base.
inline int64_t StartPeakMeasurement() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  return ProcStatusKib("VmRSS");
}

// Peak resident memory since StartPeakMeasurement beyond its base, in KiB.
inline int64_t PeakBeyond(int64_t base_kib) {
  return ProcStatusKib("VmHWM") - base_kib;
}

// The bare cost of durability on this disk: `count` times one 216-byte write in place followed
// by fdatasync, in a file of the benchmark's folder. Returns syncs per second.
inline double FdatasyncRate(const std::string& folder, int count) {
  std::string path = folder + "/fdatasync.tmp";
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror("fdatasync loop");
    std::exit(1);
  }
  std::vector<char> slot(216, 0);
  for (int i = 0; i < 64; ++i) (void)!::pwrite(fd, slot.data(), slot.size(), i * 216);
  ::fdatasync(fd);
  auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    slot[0] = static_cast<char>(i);
    if (::pwrite(fd, slot.data(), slot.size(), (i % 64) * 216) != 216 || ::fdatasync(fd) != 0) {
      std::perror("fdatasync loop");
      std::exit(1);
    }
  }
  double rate = count / SecondsSince(start);
  ::close(fd);
  ::unlink(path.c_str());
  return rate;
}

}  // namespace korvelant::bench
