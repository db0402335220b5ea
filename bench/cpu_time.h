// What a process has cost so far: processor time of all its threads (as the scheduler counts it,
// to the nanosecond), the times its threads went to sleep and were woken (voluntary switches), and
// its resident memory.
#pragma once

#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace thl::bench {

inline double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Every sleep a thread of the process woke from.
inline long wakeups() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_nvcsw;
}

// Resident memory now, in megabytes (VmRSS).
inline double residentMb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f) != nullptr)
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atol(line + 6);
  std::fclose(f);
  return kb < 0 ? -1 : static_cast<double>(kb) / 1024.0;
}

// The costs of a span of idle time, printed as the benchmark reads them.
class IdleMeter {
 public:
  void start() {
    cpu_ = cpuSeconds();
    wakeups_ = wakeups();
    clock_gettime(CLOCK_MONOTONIC, &wall_);
  }
  void report() const {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double seconds = static_cast<double>(now.tv_sec - wall_.tv_sec) +
                           static_cast<double>(now.tv_nsec - wall_.tv_nsec) / 1e9;
    std::printf("cpu %.6f\nwakeups %.3f\nrss %.2f\n", (cpuSeconds() - cpu_) / seconds,
                static_cast<double>(wakeups() - wakeups_) / seconds, residentMb());
    std::fflush(stdout);
  }

 private:
  double cpu_ = 0;
  long wakeups_ = 0;
  timespec wall_{};
};

}  // namespace thl::bench
