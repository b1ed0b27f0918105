#pragma once
#include <chrono>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/core/frame_profile.h"
#include "engine/core/world.h"

namespace engine::render {
class Renderer;
}

namespace app {

// What --stats prints: frame time, the main thread's CPU (and how much of it the GL driver took), the render
// thread's CPU (and its part in the driver), time per phase, draw calls against their bound, triangles, heap
// allocations per frame and peak memory, every few seconds of real time (the frames since the last report)
// and for the whole run.
class FrameStats {
 public:
  // Times `world`'s phases until destroyed; `renderer` is null without a window.
  FrameStats(engine::World& world, engine::render::Renderer* renderer, std::ostream& out);
  ~FrameStats();
  FrameStats(const FrameStats&) = delete;
  FrameStats& operator=(const FrameStats&) = delete;

  void beginFrame();
  void endFrame();
  // The report over the whole run.
  void finish();

  static constexpr double kReportSeconds = 5.0;

 private:
  using Clock = std::chrono::steady_clock;
  // Sums over a stretch of frames; one for the report in progress, one for the whole run.
  struct Totals {
    std::vector<float> frameMs;
    std::vector<float> cpuMs;                        // the main thread's own CPU time per frame, waits excluded
    std::vector<float> driverMs;                     // the part of it spent inside GL calls and the swap
    std::vector<float> renderCpuMs, renderDriverMs;  // the same for the render thread, per frame it drew
    std::vector<float> allocationsPerFrame;
    std::array<double, engine::kFramePhases> phaseSeconds{};
    std::uint64_t drawCalls = 0, drawBound = 0, triangles = 0, allocations = 0;
    void add(const Totals& o);
    void reserve();
  };
  void report(const char* title, Totals& t);
  // Takes what the renderer reported of the frames drawn since the last call.
  void takeDrawn();

  engine::World& world_;
  engine::render::Renderer* renderer_;
  std::ostream& out_;
  engine::FrameProfile profile_;
  Totals interval_, run_;
  Clock::time_point frameStart_, lastReport_;
  double cpuStart_ = -1.0;  // the thread's CPU at the last frame's end; below 0 before the first frame
  std::uint64_t allocationsAtStart_ = 0;
  std::uint64_t drawnFrames_ = 0;  // the renderer's count when last taken
  bool finished_ = false;
  bool reported_ = false;
};

}  // namespace app
