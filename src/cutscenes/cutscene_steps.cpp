#include "cutscenes/cutscene_steps.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/path_mover.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "levelmanager/free_mode_game_manager.h"

namespace cutscenes {

namespace {
// The physics step length at time scale 1; the slow-motion ramp scales it with the time scale.
constexpr double kFullSpeedPhysicsStep = 0.02;
}  // namespace

void enableCamera(const engine::ObjectRef& object, bool on) {
  component<engine::render::Camera>(object, "Camera").setEnabled(on);
}

void enableAnimator(const engine::ObjectRef& object, bool on) {
  component<engine::Animator>(object, "Animator").setEnabled(on);
}

void holdCriminals(const engine::ObjectRef& group, const std::vector<engine::ObjectRef>& figures) {
  component<engine::PathMover>(group, "PathMover").pause(0.0f);
  for (const auto& f : figures) component<engine::Animation>(f, "Animation").setEnabled(false);
}

void walkCriminals(const engine::ObjectRef& group, const std::vector<engine::ObjectRef>& figures) {
  component<engine::PathMover>(group, "PathMover").resume();
  for (const auto& f : figures) component<engine::Animation>(f, "Animation").setEnabled(true);
}

void stopLevelClock() {
  auto* manager = levelmanager::FreeModeGameManager::instance;
  if (!manager)
    throw engine::EmptyHandleError("FreeModeGameManager.instance is not set: no level manager in the scene");
  manager->modcheck = false;
}

engine::Routine rampTimeScale(engine::World& world, double target, double speed) {
  engine::GameTime& t = world.time();
  while (t.timeScale > target) {
    const double next = t.timeScale - (1.0 / speed) * t.realDelta;
    // One frame longer than the whole ramp would take the scale to 0 or below and stop physics for the
    // rest of the level: land on the target instead.
    if (next <= 0.0) {
      t.physicsStep = target * kFullSpeedPhysicsStep;
      break;
    }
    t.timeScale = next;
    t.physicsStep = t.timeScale * kFullSpeedPhysicsStep;
    co_await engine::NextFrame{};
  }
  // The physics step keeps the ramp's last value.
  t.timeScale = target;
}

}  // namespace cutscenes
