#pragma once
#include <array>
#include <cstddef>

namespace engine {

class System;

// The parts of World::step that a profile times, in frame order.
enum class FramePhase : std::size_t { Input, Physics, Updates, Routines, LateUpdates, Widgets, Render };
inline constexpr std::size_t kFramePhases = 7;

// CPU seconds per phase, summed over the frames since the owner last cleared them. A world without a
// profile times nothing; the render hooks count as widgets except the one system named as the renderer.
struct FrameProfile {
  std::array<double, kFramePhases> seconds{};
  const System* renderer = nullptr;

  void clear() { seconds.fill(0.0); }
};

}  // namespace engine
