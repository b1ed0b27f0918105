/*
 * Turns the parent vehicle's state into sound once per frame. update finds the vehicle, then
 * drives the engine, tyre and door sources in turn; a missing source silences only its own part.
 * The engine follows a smoothed value, while tyres and doors compare with the previous frame and
 * act on changes.
 */
#include "levelplay/vehicle_sound.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"

namespace levelplay {

engine::VehicleController* VehicleSound::vehicle() const {
  engine::GameObject* body = gameObject().parent();
  return body ? body->getBehaviour<engine::VehicleController>() : nullptr;
}

// Standing without throttle gives idlePitch; with the defaults, 12.5 m/s at full throttle gives
// 0.8 + 1.2 * 0.5 + 0.15 = 1.55.
float VehicleSound::enginePitch(float speed, float throttle) const {
  const float share = topSpeed > 0.0f ? std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f) : 0.0f;
  return idlePitch + (topPitch - idlePitch) * share + throttlePitch * std::clamp(std::abs(throttle), 0.0f, 1.0f);
}

void VehicleSound::update() {
  const engine::VehicleController* v = vehicle();
  if (!v) return;
  updateEngine(*v, static_cast<float>(world().time().delta));
  updateTyres(*v);
  updateDoors();
}

void VehicleSound::updateEngine(const engine::VehicleController& v, float dt) {
  if (!engineSource) return;
  const float target = enginePitch(v.speed, v.controls.throttle);
  // Smoothed so a bump or a wheel off the ground does not make the note jump; the first frame starts on it.
  pitch_ = started_ ? pitch_ + (target - pitch_) * std::min(1.0f, response * dt) : target;
  started_ = true;
  // Volume follows the smoothed pitch, so both move together: with the defaults, pitch 1.55 gives
  // load 0.75 / 1.35, about 0.56, and volume 0.6.
  const float span = topPitch - idlePitch + throttlePitch;
  const float load = span > 0.0f ? std::clamp((pitch_ - idlePitch) / span, 0.0f, 1.0f) : 0.0f;
  engineSource->setPitch(pitch_);
  engineSource->setVolume(idleVolume + (topVolume - idleVolume) * load);
}

void VehicleSound::updateTyres(const engine::VehicleController& v) {
  if (!tyreSource) return;
  float sideways = 0.0f;
  if (const auto* body = v.gameObject().getBehaviour<engine::RigidBody>(); body && !body->isKinematic)
    sideways = std::abs(glm::dot(body->velocity(), v.transform().right()));
  const bool braking = v.controls.brake >= hardBrake && std::abs(v.speed) >= brakeSpeed;
  const bool skid = v.wheelsOnGround() > 0 && (sideways >= slideSpeed || braking);
  // play and stop run only when the state flips, so a lasting skid does not restart the loop.
  if (skid && !skidding_) tyreSource->play();
  if (!skid && skidding_) tyreSource->stop();
  skidding_ = skid;
}

void VehicleSound::updateDoors() {
  if (doorClips.empty() || !doorSource) return;
  engine::GameObject* body = gameObject().parent();
  const auto* animation = body ? body->getBehaviour<engine::Animation>() : nullptr;
  if (!animation) return;
  // New entries start as not moving, so a clip already playing when first looked at sounds once.
  doorsMoving_.resize(doorClips.size(), false);
  for (std::size_t i = 0; i < doorClips.size(); ++i) {
    const bool moving = animation->isPlaying(doorClips[i]);
    if (moving != doorsMoving_[i]) doorSource->playOneShot(doorClip);
    doorsMoving_[i] = moving;
  }
}

}  // namespace levelplay
