/*
 * Computes the reference-to-screen scale and keeps the ui system told when the canvas goes on or
 * off.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

float Canvas::scaleFor(float screenW, float screenH, float dpi) const {
  if (referenceWidth <= 0 || referenceHeight <= 0) return 1.0f;
  const float fit = std::min(screenW / referenceWidth, screenH / referenceHeight);
  if (dpi <= 0 || referenceDpi <= 0) return fit;
  // With the default fields, a 1600 x 960 screen fits at 2, but 240 dpi caps it at 1.5.
  return std::min(fit, dpi / referenceDpi);
}

void Canvas::onEnabled() {
  if (auto* ui = world().system<UiSystem>()) ui->canvasOn(*this);
}

void Canvas::onDisabled() {
  if (auto* ui = world().system<UiSystem>()) ui->canvasOff(*this);
}

}  // namespace engine::ui
