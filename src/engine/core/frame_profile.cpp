/*
 * Reads the thread's CPU clock, or the monotonic clock where there is none, as seconds in a
 * double.
 */
#include "engine/core/frame_profile.h"

#include <ctime>

namespace engine {

double threadCpuSeconds() {
  timespec ts{};
#ifdef CLOCK_THREAD_CPUTIME_ID
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
#else
  clock_gettime(CLOCK_MONOTONIC, &ts);
#endif
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace engine
