#pragma once
#include <ctime>

namespace engine {

// Seconds of CPU the calling thread has used: what a piece of code costs, whatever else the machine runs
// (a busy machine stretches wall time, not this). Wall time where the platform has no thread clock.
inline double threadCpuSeconds() {
  timespec ts{};
#ifdef CLOCK_THREAD_CPUTIME_ID
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
#else
  clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace engine
