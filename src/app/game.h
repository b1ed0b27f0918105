#pragma once
#include <fstream>
#include <memory>

#include "app/command_line.h"
#include "app/replay.h"
#include "engine/core/world.h"

namespace engine::render {
class Window;
}

namespace app {

// Every behaviour type of the game, as scene files and scripts name them.
void registerGameTypes(engine::TypeRegistry& registry);

// The game assembled: every type registered, the world with its systems, the start scene.
// The headless and the window runner share it; only the systems that need a window differ.
class Game {
 public:
  // With a window the renderer draws each frame; without one, widgets and dialogs still work headless.
  // With `replay`, its frames drive the run instead of the window, scripts and the autopilot.
  Game(const Options& options, bool headless, engine::render::Window* window = nullptr,
       const Recording* replay = nullptr);
  ~Game();

  engine::World& world() { return *world_; }
  const engine::TypeRegistry& registry() const { return registry_; }
  // Loads the scene named on the command line (a name, or a scene file's path), or the first scene of the game.
  bool loadStartScene(std::string& error);
  void frame(double realDelta) { world_->step(realDelta); }
  bool headless() const { return headless_; }
  // The run's inputs so far, when it is recorded (--record) or replayed; the end state filled in.
  const Recording* finishRecording();

 private:
  Options options_;
  bool headless_;
  std::string startScene_;  // the catalogue's name for the start scene
  engine::TypeRegistry registry_;
  std::unique_ptr<engine::World> world_;
  std::ofstream logFile_;
  std::unique_ptr<Recording> recording_;
  std::unique_ptr<RecordingPointerSource> taps_;
};

}  // namespace app
