/*
 * Drives a canvas group's alpha from elapsed game time.
 */
#include "cutscenes/screen_fade.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"

namespace cutscenes {

void ScreenFade::onEnabled() {
  elapsed_ = 0.0;
  // Applied at once, so the previous fade's final alpha does not linger.
  apply();
}

void ScreenFade::update() {
  elapsed_ += world().time().delta;
  apply();
}

void ScreenFade::apply() {
  auto* group = gameObject().getBehaviour<engine::ui::CanvasGroup>();
  if (!group) return;
  // Holds at the end value once time is up; a duration of zero or less goes straight there.
  const float t = seconds > 0.0f ? static_cast<float>(std::min(elapsed_ / seconds, 1.0)) : 1.0f;
  group->alpha = glm::mix(from, to, t);
}

}  // namespace cutscenes
