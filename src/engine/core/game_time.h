#pragma once
#include <cstdint>

namespace engine {

// Real and game time of the running frame. Game time = real time x the global time scale.
struct GameTime {
  double realDelta = 1.0 / 60.0;  // measured in a window, fixed in headless runs
  double delta = 1.0 / 60.0;      // game frame time
  double timeScale = 1.0;         // global, survives scene loads
  double physicsStep = 0.02;      // fixed physics step length in game seconds
  double gameTime = 0.0;          // game seconds since the run began
  double realTime = 0.0;          // real seconds since the run began
  std::uint64_t frame = 0;        // frames begun: the running frame's number, or the last one between frames

  void beginFrame(double realDt) {
    realDelta = realDt < 0.0 ? 0.0 : realDt;
    delta = realDelta * timeScale;
    realTime += realDelta;
    gameTime += delta;
    ++frame;
  }
};

}  // namespace engine
