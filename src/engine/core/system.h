#pragma once

namespace engine {

class World;

// A platform service that takes part in the frame (input, physics, audio, widgets, rendering).
// The world calls each hook in the order the systems were added.
class System {
 public:
  virtual ~System() = default;
  virtual void onInput(World&) {}
  virtual void onPhysics(World&) {}
  // Widgets, the immediate-mode gui step and drawing.
  virtual void onRender(World&) {}
  virtual void onFrameEnd(World&) {}
  // The scene's objects are about to be replaced.
  virtual void onSceneUnload(World&) {}
};

}  // namespace engine
