#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine::ui {

// A screen rectangle, x and y of the top-left corner in pixels (y down), then width and height.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  glm::vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// Where a widget sits inside its parent's rectangle. Anchors and pivot are fractions of the parent
// (0,0 bottom-left, 1,1 top-right); `position` moves the pivot from its anchor point and `size` is the
// size (added to the anchors' span when they differ), both in reference pixels of the canvas, y up.
// Vectors use x and y only.
class RectTransform : public Behaviour {
 public:
  glm::vec3 anchorMin{0.5f, 0.5f, 0.0f};
  glm::vec3 anchorMax{0.5f, 0.5f, 0.0f};
  glm::vec3 pivot{0.5f, 0.5f, 0.0f};
  glm::vec3 position{0.0f};
  glm::vec3 size{100.0f, 100.0f, 0.0f};

  // The rectangle of the last layout pass.
  const ScreenRect& screenRect() const { return rect_; }
  void setScreenRect(const ScreenRect& r) { rect_ = r; }

 private:
  ScreenRect rect_;
};

// Mirrors a rectangle's placement left to right inside its parent (a layout for the other hand).
void mirrorHorizontally(RectTransform& rt);

// The child's rectangle inside `parent` (both top-left, y down) at `scale` screen pixels per reference pixel.
ScreenRect placeRect(const RectTransform& rt, const ScreenRect& parent, float scale);

}  // namespace engine::ui
