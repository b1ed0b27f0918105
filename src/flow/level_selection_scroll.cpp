#include "flow/level_selection_scroll.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace flow {

namespace {
// The first finger's x movement this frame, or a held mouse's when no finger is down; 0 when still.
float dragThisFrame(const engine::Input& input) {
  if (input.touchCount() > 0) {
    const engine::Touch& t = input.touches().front();
    return t.phase == engine::TouchPhase::Moved ? t.delta.x : 0.0f;
  }
  return input.pointerHeld() && !input.pointerDown() ? input.pointerDelta().x : 0.0f;
}
}  // namespace

void LevelSelectionScroll::update() {
  auto* input = world().system<engine::Input>();
  if (!input) return;
  const float dx = dragThisFrame(*input);
  if (dx == 0.0f) return;
  engine::GameObject& row = levels.require();
  row.transform().translate(row.transform().right() * (dx * kUnitsPerPixel));
  if (auto* rect = row.getBehaviour<engine::ui::RectTransform>()) {
    auto* ui = world().system<engine::ui::UiSystem>();
    const float scale = ui && ui->canvasScale() > 0.0f ? ui->canvasScale() : 1.0f;
    rect->position.x += dx / scale;
  }
}

}  // namespace flow
