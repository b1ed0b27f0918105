#include "levelplay/steering_setup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/player_controls.h"
#include "engine/ui/rect_transform.h"
#include "flow/settings.h"

namespace levelplay {

namespace {
void mirror(const engine::ObjectRef& group) {
  if (!group) return;
  if (auto* rt = group->getBehaviour<engine::ui::RectTransform>()) engine::ui::mirrorHorizontally(*rt);
}
}  // namespace

void SteeringSetup::update() {
  const std::string layout = flow::playedSteering(world());
  if (layout != applied_) apply(layout);
}

void SteeringSetup::apply(const std::string& layout) {
  applied_ = layout;
  const bool swap = layout == flow::steering::kSwapped;
  if (swap != swapped_) {
    mirror(steering);
    mirror(pedals);
    swapped_ = swap;
  }
  if (steering) steering->setActive(layout != flow::steering::kTilt);
}

void SteeringSetup::lateUpdate() {
  if (applied_ != flow::steering::kTilt) return;
  const auto* input = world().system<engine::Input>();
  auto* controls = world().system<engine::PlayerControls>();
  if (!input || !controls) return;
  // Held in landscape, the device's y axis runs across the screen: turning it like a wheel to the right
  // lifts its left side, and gravity's share along y grows.
  const glm::vec3 a = input->acceleration();
  const float g = glm::length(a);
  if (g < 1e-3f || tiltRange <= 0) return;
  const float degrees = glm::degrees(std::asin(std::clamp(a.y / g, -1.0f, 1.0f)));
  engine::VehicleControls c = controls->held();
  c.steer = std::clamp(degrees / tiltRange, -1.0f, 1.0f);
  controls->set(c);
}

}  // namespace levelplay
