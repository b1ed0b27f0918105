#pragma once
#include <array>
#include <cstddef>

#include "engine/core/cpu_clock.h"

namespace engine {

class System;

// The parts of World::step that a profile times, in frame order.
enum class FramePhase : std::size_t { Input, Physics, Updates, Routines, LateUpdates, Widgets, Render };
inline constexpr std::size_t kFramePhases = 7;

// Seconds per phase (wall clock), summed over the frames since the owner last cleared them. A world without a
// profile times nothing; the render hooks count as widgets except the one system named as the renderer.
// `driverSeconds` is the CPU time a thread spent inside graphics calls (draws, uploads, the swap): what the GL
// driver costs the thread that draws, apart from the engine's own code. The main thread makes none where a
// render thread draws (its drawer keeps a profile of its own).
struct FrameProfile {
  std::array<double, kFramePhases> seconds{};
  double driverSeconds = 0.0;
  const System* renderer = nullptr;

  void clear() {
    seconds.fill(0.0);
    driverSeconds = 0.0;
  }
};

// Adds the CPU time of its scope to a profile's driver time; with no profile it reads no clock.
class DriverTime {
 public:
  explicit DriverTime(FrameProfile* profile) : profile_(profile), start_(profile ? threadCpuSeconds() : 0.0) {}
  ~DriverTime() {
    if (profile_) profile_->driverSeconds += threadCpuSeconds() - start_;
  }
  DriverTime(const DriverTime&) = delete;
  DriverTime& operator=(const DriverTime&) = delete;

 private:
  FrameProfile* profile_;
  double start_;
};

}  // namespace engine
