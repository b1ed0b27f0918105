#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

float Canvas::scaleFor(float screenW, float screenH) const {
  if (referenceWidth <= 0 || referenceHeight <= 0) return 1.0f;
  return std::min(screenW / referenceWidth, screenH / referenceHeight);
}

void Canvas::onEnabled() {
  if (auto* ui = world().system<UiSystem>()) ui->canvasOn(*this);
}

void Canvas::onDisabled() {
  if (auto* ui = world().system<UiSystem>()) ui->canvasOff(*this);
}

}  // namespace engine::ui
