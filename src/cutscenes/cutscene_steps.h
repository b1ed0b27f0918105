#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class World;
}

namespace cutscenes {

// The few things a cut-scene step does to scene objects. A missing object or component raises the engine's
// reference error, which names the cut-scene and the step's callback in the log.
// The engine's: an unset reference is a scene-data fault (throws).
using engine::setActive;
// The first component of type T on the object; `what` names the type in the error.
template <class T>
T& component(const engine::ObjectRef& object, const char* what) {
  engine::GameObject& o = object.require();
  T* c = o.getBehaviour<T>();
  if (!c) throw engine::EmptyHandleError("\"" + o.path() + "\" has no " + what);
  return *c;
}
void enableCamera(const engine::ObjectRef& object, bool on);
void enableAnimator(const engine::ObjectRef& object, bool on);
// Holds the group's path mover until resumed and freezes every figure's walk clip, or lets them walk on.
void holdCriminals(const engine::ObjectRef& group, const std::vector<engine::ObjectRef>& figures);
void walkCriminals(const engine::ObjectRef& group, const std::vector<engine::ObjectRef>& figures);
// Stops the level clock of the live level manager.
void stopLevelClock();
// Ramps the time scale down to `target` by `1 / speed` per real second, the physics step following the
// scale; ends at exactly `target`. Started at or below `target`, it only sets it.
engine::Routine rampTimeScale(engine::World& world, double target, double speed);

}  // namespace cutscenes
