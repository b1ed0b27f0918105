#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/physics/vehicle_controls.h"
#include "engine/ui/pointer_source.h"

namespace engine {
class VehicleController;
namespace render {
class Window;
}
}  // namespace engine

namespace app {

// Everything a frame's input was: the vehicle controls as the vehicle read them, the keys held, the
// pointer and the fingers, and the widget pointer events (taps).
struct FrameInput {
  double dt = 1.0 / 60.0;
  engine::VehicleControls controls;
  std::vector<std::string> keys;
  glm::vec2 pointer{0.0f};
  bool pointerHeld = false;
  std::vector<std::pair<std::int64_t, glm::vec2>> touches;
  std::vector<engine::ui::PointerEvent> taps;

  bool sameInput(const FrameInput& o) const;
};

// A run as a small JSON file: how it started, every frame's input, and where it ended.
struct Recording {
  std::uint32_t seed = 5489u;
  std::string scene;
  std::vector<std::pair<std::string, int>> ints;
  std::vector<std::pair<std::string, std::string>> strings;
  std::vector<FrameInput> frames;
  // The end state.
  std::string endScene;
  std::string outcome;
  std::optional<glm::vec3> vehicle;  // where the player's vehicle last was

  bool save(const std::filesystem::path& path, std::string& error) const;
  static std::optional<Recording> load(const std::filesystem::path& path, std::string& error);
};

// Widget pointer events pass through on their way from the queue to the widgets and are noted.
class RecordingPointerSource : public engine::ui::PointerSource {
 public:
  void setInner(engine::ui::PointerSource* inner) { inner_ = inner; }
  std::vector<engine::ui::PointerEvent> takeEvents() override;
  std::vector<engine::ui::PointerEvent> takeNoted();

 private:
  engine::ui::PointerSource* inner_ = nullptr;
  std::vector<engine::ui::PointerEvent> noted_;
};

// Notes each frame's input once everything that drives (keyboard, buttons, scripts, autopilot) has
// spoken, before the physics steps.
class InputRecorder : public engine::System {
 public:
  InputRecorder(Recording& recording, RecordingPointerSource& taps) : recording_(recording), taps_(taps) {}
  void onInput(engine::World& world) override;
  void onFrameEnd(engine::World& world) override;

 private:
  Recording& recording_;
  RecordingPointerSource& taps_;
  engine::Handle<engine::VehicleController> car_;
  int lookCountdown_ = 0;
};

// Feeds a recording's frames back in, in place of the window, scripts and the autopilot.
class InputReplayer : public engine::System, public engine::ui::PointerSource {
 public:
  explicit InputReplayer(const Recording& recording) : recording_(recording) {}
  bool done() const { return next_ >= recording_.frames.size(); }
  double nextDt() const { return done() ? 1.0 / 60.0 : recording_.frames[next_].dt; }
  void onInput(engine::World& world) override;
  std::vector<engine::ui::PointerEvent> takeEvents() override;

 private:
  const Recording& recording_;
  std::size_t next_ = 0;
  const FrameInput* current_ = nullptr;
  FrameInput applied_;
};

// The player's vehicle, if one is driving.
engine::VehicleController* findPlayerVehicle(engine::World& world);

// `curbside --replay FILE`: plays the recording back (headless, or in `window` when one is given, saving
// --screenshot at its last frame) and checks that it ends where the recording did. Exit 0 when it does.
int runReplay(const Options& options, std::ostream& out, engine::render::Window* window = nullptr);

}  // namespace app
