#include "app/frame_stats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "app/allocation_count.h"
#include "engine/core/cpu_clock.h"
#include "engine/render/renderer.h"

namespace app {

namespace {

constexpr const char* kPhaseNames[engine::kFramePhases] = {"input",        "physics", "updates", "routines",
                                                           "late updates", "widgets", "render"};

// The value below which `fraction` of the sorted samples lie.
float percentile(const std::vector<float>& sorted, double fraction) {
  if (sorted.empty()) return 0.0f;
  const auto i = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(i, sorted.size() - 1)];
}

double peakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double threadCpuMs() { return engine::threadCpuSeconds() * 1e3; }

// The median of `samples`, sorted in the copy `scratch`.
float median(const std::vector<float>& samples, std::vector<float>& scratch) {
  scratch = samples;
  std::sort(scratch.begin(), scratch.end());
  return percentile(scratch, 0.5);
}

void appendAll(std::vector<float>& to, const std::vector<float>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

void FrameStats::Totals::add(const Totals& o) {
  appendAll(frameMs, o.frameMs);
  appendAll(cpuMs, o.cpuMs);
  appendAll(driverMs, o.driverMs);
  appendAll(renderCpuMs, o.renderCpuMs);
  appendAll(renderDriverMs, o.renderDriverMs);
  appendAll(allocationsPerFrame, o.allocationsPerFrame);
  for (std::size_t i = 0; i < phaseSeconds.size(); ++i) phaseSeconds[i] += o.phaseSeconds[i];
  drawCalls += o.drawCalls;
  drawBound += o.drawBound;
  triangles += o.triangles;
  allocations += o.allocations;
}

// Room for minutes of frames, so that keeping the samples does not itself allocate every few frames.
void FrameStats::Totals::reserve() {
  for (auto* v : {&frameMs, &cpuMs, &driverMs, &renderCpuMs, &renderDriverMs, &allocationsPerFrame})
    v->reserve(1 << 14);
}

FrameStats::FrameStats(engine::World& world, engine::render::Renderer* renderer, std::ostream& out)
    : world_(world), renderer_(renderer), out_(out), lastReport_(Clock::now()) {
  profile_.renderer = renderer;
  interval_.reserve();
  world_.setProfile(&profile_);
  countingAllocations.store(true, std::memory_order_relaxed);
}

FrameStats::~FrameStats() {
  countingAllocations.store(false, std::memory_order_relaxed);
  world_.setProfile(nullptr);
}

// The thread's CPU clock is a system call (half a microsecond here, as much as a small frame's phase): it is
// read once per frame, at its end, which is also where the next frame's CPU starts.
void FrameStats::beginFrame() {
  allocationsAtStart_ = allocationsCounted.load(std::memory_order_relaxed);
  frameStart_ = Clock::now();
  if (cpuStart_ < 0.0) cpuStart_ = threadCpuMs();
}

void FrameStats::endFrame() {
  const auto end = Clock::now();
  const double cpu = threadCpuMs();
  interval_.cpuMs.push_back(static_cast<float>(cpu - cpuStart_));
  cpuStart_ = cpu;
  double driver = profile_.driverSeconds;
  // Drawn inline (no render thread), the frame's GL calls and swap were this thread's.
  if (renderer_ && !renderer_->threaded() && renderer_->drawnFrames() != drawnFrames_)
    driver += renderer_->drawnDriverSeconds();
  interval_.driverMs.push_back(static_cast<float>(driver * 1e3));
  takeDrawn();
  const std::uint64_t allocations = allocationsCounted.load(std::memory_order_relaxed) - allocationsAtStart_;
  interval_.allocations += allocations;
  interval_.allocationsPerFrame.push_back(static_cast<float>(allocations));
  interval_.frameMs.push_back(std::chrono::duration<float, std::milli>(end - frameStart_).count());
  for (std::size_t i = 0; i < engine::kFramePhases; ++i) interval_.phaseSeconds[i] += profile_.seconds[i];
  profile_.clear();
  if (renderer_) {
    interval_.drawCalls += static_cast<std::uint64_t>(renderer_->drawCalls());
    interval_.drawBound += static_cast<std::uint64_t>(renderer_->drawBound());
    interval_.triangles += renderer_->triangles();
  }
  if (std::chrono::duration<double>(end - lastReport_).count() >= kReportSeconds) {
    lastReport_ = end;
    reported_ = true;
    report("last 5 s", interval_);
  }
}

// The render thread reports a frame while the main thread runs the next one: its figures are taken when
// they arrive, one sample per frame drawn.
void FrameStats::takeDrawn() {
  if (!renderer_ || renderer_->drawnFrames() == drawnFrames_) return;
  drawnFrames_ = renderer_->drawnFrames();
  if (!renderer_->threaded()) return;
  interval_.renderCpuMs.push_back(static_cast<float>(renderer_->drawnCpuSeconds() * 1e3));
  interval_.renderDriverMs.push_back(static_cast<float>(renderer_->drawnDriverSeconds() * 1e3));
}

void FrameStats::finish() {
  if (finished_) return;
  finished_ = true;
  if (renderer_) {
    renderer_->finish();  // the last frame's figures
    takeDrawn();
  }
  // A run shorter than one report prints the whole run alone.
  if (reported_ && !interval_.frameMs.empty()) report("since the last report", interval_);
  run_.add(interval_);
  interval_ = Totals{};
  report("whole run", run_);
}

// Prints `t`, then folds it into the whole run and empties it (the whole run's own report keeps it).
void FrameStats::report(const char* title, Totals& t) {
  std::vector<float>& ms = t.frameMs;
  const double frames = std::max<double>(1.0, static_cast<double>(ms.size()));
  std::vector<float> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  char line[512];
  std::snprintf(line, sizeof line, "stats (%s, %zu frames): frame ms median %.3f p99 %.3f max %.3f\n", title, ms.size(),
                percentile(sorted, 0.5), percentile(sorted, 0.99), sorted.empty() ? 0.0f : sorted.back());
  out_ << line;
  std::vector<float> cpu = t.cpuMs;
  std::sort(cpu.begin(), cpu.end());
  // Own code is the frame's CPU less its driver time, frame by frame.
  std::vector<float> own = t.cpuMs;
  for (std::size_t i = 0; i < own.size() && i < t.driverMs.size(); ++i) own[i] -= t.driverMs[i];
  const float ownMedian = median(own, sorted);
  std::snprintf(line, sizeof line,
                "  main-thread cpu ms per frame median %.3f p99 %.3f (in GL calls and the swap median %.3f, "
                "own code median %.3f)\n",
                percentile(cpu, 0.5), percentile(cpu, 0.99), median(t.driverMs, sorted), ownMedian);
  out_ << line;
  if (!t.renderCpuMs.empty()) {
    std::vector<float> render = t.renderCpuMs;
    std::sort(render.begin(), render.end());
    std::snprintf(line, sizeof line,
                  "  render-thread cpu ms per frame median %.3f p99 %.3f (in GL calls and the swap median %.3f)\n",
                  percentile(render, 0.5), percentile(render, 0.99), median(t.renderDriverMs, sorted));
    out_ << line;
  }
  out_ << "  cpu ms per frame:";
  for (std::size_t i = 0; i < engine::kFramePhases; ++i) {
    std::snprintf(line, sizeof line, " %s %.4f", kPhaseNames[i], t.phaseSeconds[i] * 1000.0 / frames);
    out_ << line;
  }
  out_ << "\n  per frame:";
  if (renderer_) {
    std::snprintf(line, sizeof line, " draw calls %.1f (bound: distinct meshes + materials %.1f), triangles %.0f,",
                  static_cast<double>(t.drawCalls) / frames, static_cast<double>(t.drawBound) / frames,
                  static_cast<double>(t.triangles) / frames);
    out_ << line;
  } else {
    out_ << " draw calls and triangles none (headless),";
  }
  std::snprintf(line, sizeof line, " heap allocations %.1f (median %.0f)", static_cast<double>(t.allocations) / frames,
                median(t.allocationsPerFrame, sorted));
  out_ << line;
  std::snprintf(line, sizeof line, "\n  peak memory %.1f MB\n", peakMemoryMb());
  out_ << line << std::flush;
  if (&t != &run_) {
    run_.add(t);
    t = Totals{};
    t.reserve();
  }
}

}  // namespace app
