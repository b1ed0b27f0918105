/*
 * Waits for the level manager to name an ending, then plays the matching effect and banner once.
 * Until then update() polls the manager; show() stores the ending in `shown`, which stops further
 * polling. After a water ending alone, update() goes on to call sink() each frame, moving the
 * vehicle by hand from the drift that show() saved.
 */
#include "levelplay/ending_show.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "flow/pref_keys.h"
#include "levelmanager/free_mode_game_manager.h"
#include "levelplay/drive_script.h"

namespace levelplay {

namespace {
constexpr const char* kWater = "Water";
constexpr float kSparksHeight = 0.8f;    // metres above the vehicle's origin: its bodywork
constexpr float kConfettiHeight = 2.0f;  // over its roof
constexpr float kSinkTilt = 12.0f;       // degrees the nose dips by the time it has sunk

void burst(const engine::Handle<engine::render::ParticleEffect>& effect, const glm::vec3& at) {
  if (effect) effect->emitAt(effect->count, at);
}
}  // namespace

void EndingShow::update() {
  if (!shown.empty()) {
    if (shown == kWater && vehicle_) sink(*vehicle_);
    return;
  }
  using levelmanager::FreeModeGameManager;
  FreeModeGameManager* manager = FreeModeGameManager::instance;
  if (!manager || manager->ending.empty()) return;
  engine::GameObject* vehicle = manager->Loader.get();
  std::string what = manager->ending;
  // DriveScript starts the same GameOverActive routine for water and for collisions, so the
  // driver's endingCause is what tells a sinking from a crash.
  if (what == flow::keys::kCrash && vehicle)
    if (auto* driver = vehicle->getBehaviour<DriveScript>(); driver && driver->endingCause == kWater) what = kWater;
  show(what, vehicle);
}

void EndingShow::show(const std::string& what, engine::GameObject* vehicle) {
  // Set before anything else, and for an unlisted ending too, so no ending is shown twice.
  shown = what;
  const glm::vec3 at = vehicle ? vehicle->transform().position() : glm::vec3(0.0f);
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (what == flow::keys::kCrash) {
    burst(sparks, at + up * kSparksHeight);
    showBanner(crashText, badColor);
  } else if (what == kWater) {
    burst(splash, at);
    showBanner(waterText, badColor);
    if (vehicle) {
      vehicle_ = vehicle->handle();
      // No longer driven or pushed about, it glides on into the water as it goes down.
      if (auto* body = vehicle->getBehaviour<engine::RigidBody>()) {
        // Keeps only the horizontal velocity, read while physics still moves the body; sink()
        // supplies the downward part.
        drift_ = body->velocity() * glm::vec3(1.0f, 0.0f, 1.0f);
        body->setKinematic(true);
      }
    }
  } else if (what == flow::keys::kTimeUp) {
    showBanner(timeUpText, badColor);
  } else if (what == flow::keys::kLevelComplete) {
    burst(confetti, at + up * kConfettiHeight);
    showBanner(completeText, goodColor);
  }
}

void EndingShow::showBanner(const std::string& text, const glm::vec4& color) {
  if (bannerText) {
    bannerText->text = text;
    bannerText->color = color;
  }
  if (banner) banner->setActive(true);
}

void EndingShow::sink(engine::GameObject& vehicle) {
  if (sunk >= sinkDepth) return;
  const float dt = static_cast<float>(world().time().delta);
  // The last step is cut to what remains, so `sunk` ends at sinkDepth: 1.4 m at 0.7 m/s takes 2
  // seconds.
  const float step = std::min(sinkSpeed * dt, sinkDepth - sunk);
  sunk += step;
  // At 0.1 s per frame and a drag of 1.2 the drift keeps 0.88 of its speed; the floor of zero
  // stops a very long frame from reversing it.
  drift_ *= std::max(0.0f, 1.0f - waterDrag * dt);
  engine::Transform& t = vehicle.transform();
  t.setPosition(t.position() + drift_ * dt - glm::vec3(0.0f, step, 0.0f));
  // Each step adds its share of the tilt, so the shares sum to kSinkTilt at full depth.
  const float tilt = glm::radians(kSinkTilt * step / std::max(sinkDepth, 0.01f));
  t.setRotation(t.rotation() * glm::angleAxis(tilt, glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace levelplay
