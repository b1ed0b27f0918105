/*
 * Re-places a widget after each frame's updates, from a remembered base plus the animated offset.
 */
#include "cutscenes/panel_slide.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace cutscenes {

void PanelSlide::onEnabled() { apply(); }

void PanelSlide::lateUpdate() { apply(); }

void PanelSlide::apply() {
  auto* rt = gameObject().getBehaviour<engine::ui::RectTransform>();
  if (!rt) return;
  // Taken once, so offsets never pile up: base 100 and offset 20 give 120 every frame.
  if (!haveBase_) {
    base_ = rt->position;
    haveBase_ = true;
  }
  const glm::vec3 offset = gameObject().transform().localPosition();
  rt->position = base_ + glm::vec3(offset.x, offset.y, 0.0f);
}

}  // namespace cutscenes
