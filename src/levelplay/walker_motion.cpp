/*
 * Turns and steps walkers and sets the pace of their model's animation. turnAndWalk rotates first,
 * so the step already follows the new heading.
 */
#include "levelplay/walker_motion.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace levelplay {

namespace {
constexpr float kTurnRate = 6.0f;  // slerp factor per second of frame time
// A squared length: within 0.0001 units of the target there is no usable direction to look in.
constexpr float kMinLookDistance2 = 1e-8f;
}  // namespace

void turnAndWalk(engine::Transform& walker, const engine::Transform* target, float dt, float speed) {
  if (target) {
    const glm::vec3 toTarget = target->position() - walker.position();
    if (glm::dot(toTarget, toTarget) > kMinLookDistance2) {
      const glm::quat look = engine::math::lookRotation(toTarget);
      // At 0.02 s the turn covers 0.12 of the remaining angle; the clamp keeps frames longer than
      // 1/6 s from overshooting.
      walker.setRotation(glm::slerp(walker.rotation(), look, glm::clamp(dt * kTurnRate, 0.0f, 1.0f)));
    }
  }
  walker.translate(walker.forward() * (dt * speed));
}

void walkClip(engine::GameObject& walker, const std::string& clip, float speed, bool play) {
  engine::GameObject* model = walker.child(0);
  auto* anim = model ? model->getBehaviour<engine::Animation>() : nullptr;
  if (!anim) return;
  anim->setSpeed(clip, speed);
  if (play) anim->play(clip);
}

}  // namespace levelplay
