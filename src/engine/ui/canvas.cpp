#include "engine/ui/canvas.h"

#include <algorithm>

namespace engine::ui {

float Canvas::scaleFor(float screenW, float screenH) const {
  if (referenceWidth <= 0 || referenceHeight <= 0) return 1.0f;
  return std::min(screenW / referenceWidth, screenH / referenceHeight);
}

}  // namespace engine::ui
