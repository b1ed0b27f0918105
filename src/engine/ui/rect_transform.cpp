/*
 * Turns a widget's anchors, pivot, position and size into a pixel rectangle, and mirrors such a
 * placement by rewriting its horizontal numbers in place.
 */
#include "engine/ui/rect_transform.h"

namespace engine::ui {

void mirrorHorizontally(RectTransform& rt) {
  const float min = rt.anchorMin.x;
  // The anchors trade places as well as flip, so the minimum stays the lower one: 0.1 and 0.4
  // become 0.6 and 0.9.
  rt.anchorMin.x = 1.0f - rt.anchorMax.x;
  rt.anchorMax.x = 1.0f - min;
  rt.pivot.x = 1.0f - rt.pivot.x;
  rt.position.x = -rt.position.x;
}

ScreenRect placeRect(const RectTransform& rt, const ScreenRect& parent, float scale) {
  // Work y up from the parent's bottom edge, as the anchors are given.
  const glm::vec2 pMin{parent.x, -(parent.y + parent.h)};
  const glm::vec2 pSize{parent.w, parent.h};
  const glm::vec2 aMin = pMin + glm::vec2(rt.anchorMin) * pSize;
  const glm::vec2 aMax = pMin + glm::vec2(rt.anchorMax) * pSize;
  const glm::vec2 pivot{rt.pivot};
  const glm::vec2 size = (aMax - aMin) + glm::vec2(rt.size) * scale;
  const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + glm::vec2(rt.position) * scale;
  const glm::vec2 min = pivotPoint - pivot * size;
  return {min.x, -(min.y + size.y), size.x, size.y};
}

}  // namespace engine::ui
