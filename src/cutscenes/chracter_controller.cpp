/*
 * Splits the walk between update(), which moves the character, and the coroutine waitforidle(),
 * which handles the stop at a point. They take turns through walkcheck: update() clears it on
 * arrival, and the coroutine sets it again after moving index on. start() gives it its first value
 * from routeUsable(), so a route that fails the check leaves update() returning at once.
 */
#include "cutscenes/chracter_controller.h"

#include <string>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace cutscenes {

namespace {
// The idle pause at each point, in real seconds so it ends even while game time stands still.
constexpr double kIdleSeconds = 0.1;
}  // namespace

void ChracterController::start() {
  if (engine::Animator* a = gameObject().getBehaviour<engine::Animator>())
    anim = a->handle<engine::Animator>();
  else
    world().log().write("ChracterController on \"" + gameObject().path() + "\": no Animator, it walks unanimated");
  walkcheck = routeUsable();
}

// The size is checked first because the loop below reads entries 0 to 15 without a bounds check;
// entries beyond those are accepted but not walked to.
bool ChracterController::routeUsable() {
  const std::string who = "ChracterController on \"" + gameObject().path() + "\": ";
  if (targetpositions.size() < kRoutePoints) {
    world().log().write(who + "the route needs " + std::to_string(kRoutePoints) + " points, it has " +
                        std::to_string(targetpositions.size()) + "; the character stands still");
    return false;
  }
  if (index < 0 || index >= kRoutePoints) {
    world().log().write(who + "index " + std::to_string(index) + " is outside 0 to " +
                        std::to_string(kRoutePoints - 1) + "; the character stands still");
    return false;
  }
  for (int i = 0; i < kRoutePoints; ++i)
    if (!targetpositions[i]) {
      world().log().write(who + "route point " + std::to_string(i) + " is not set; the character stands still");
      return false;
    }
  return true;
}

glm::vec3 ChracterController::point(int i) const {
  if (i < 0 || i >= static_cast<int>(targetpositions.size()))
    throw engine::EmptyHandleError("route point " + std::to_string(i) + " does not exist");
  return targetpositions[i].require().transform().position();
}

// Without an animator the trigger is dropped and the walk goes on.
void ChracterController::fire(const char* trigger) {
  if (engine::Animator* a = anim.get()) a->setTrigger(trigger);
}

void ChracterController::update() {
  if (!walkcheck) return;
  engine::Transform& self = transform();
  // On the way back to the start the character keeps facing it.
  if (index == 0) self.lookAt(point(0));
  const glm::vec3 target = point(index);
  if (!engine::math::samePosition(self.position(), target))
    self.setPosition(
        engine::math::moveTowards(self.position(), target, speed * static_cast<float>(world().time().delta)));
  // The position is read again after the move, so an arrival counts in the same update.
  if (!engine::math::samePosition(self.position(), target)) return;
  self.lookAt(point(index == kRoutePoints - 1 ? 0 : index + 1));
  fire("idle");
  startRoutine(waitforidle());
  // Without this, each update during the pause would find the character still on the point and
  // start another routine.
  walkcheck = false;
}

engine::Routine ChracterController::waitforidle() {
  co_await engine::WaitRealSeconds{kIdleSeconds};
  fire("Walk");
  // Moved on only after the pause: 3 becomes 4, and 15 wraps to 0.
  index = index < kRoutePoints - 1 ? index + 1 : 0;
  walkcheck = true;
}

}  // namespace cutscenes
