/*
 * Sets the walking clip's speed once at the start, then asks for the clip on every update while
 * animationPlay is set.
 */
#include "levelplay/passanger_script.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"

namespace levelplay {

namespace {
constexpr const char* kClip = "Walk Animation";
constexpr float kClipSpeed = 3.0f;
}  // namespace

void PassangerScript::start() {
  if (auto* anim = gameObject().getBehaviour<engine::Animation>()) anim->setSpeed(kClip, kClipSpeed);
}

void PassangerScript::update() {
  // Clearing the flag ends the requests; it does not stop a clip already playing.
  if (!animationPlay) return;
  if (auto* anim = gameObject().getBehaviour<engine::Animation>()) anim->play(kClip);
}

}  // namespace levelplay
