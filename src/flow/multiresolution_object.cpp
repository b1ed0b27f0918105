/*
 * Fits its own object's x scale and position in start(), and offers a position-only fit for other
 * objects, which does nothing without a screen.
 */
#include "flow/multiresolution_object.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/sprite_renderer.h"
#include "flow/screen_fit.h"

namespace flow {

void MultiresolutionObject::start() {
  x = kReferenceWidth;
  y = kReferenceHeight;
  engine::Screen& screen = screenOf(*this);
  screen.setOrientation(engine::Orientation::LandscapeLeft);
  const auto w = static_cast<float>(screen.width());
  const auto h = static_cast<float>(screen.height());
  render = ownSprite(*this).handle<engine::render::SpriteRenderer>();
  fitX(transform(), w, h);
}

// Works on the current x, so repeated calls add up: at 1600 x 800 an x of 100 becomes 120, then
// 144.
void MultiresolutionObject::MultiScaleX(engine::GameObject& obj) {
  auto* screen = obj.world().system<engine::Screen>();
  if (!screen) return;
  glm::vec3 pos = obj.transform().localPosition();
  pos.x = screenFit(pos.x, static_cast<float>(screen->width()), static_cast<float>(screen->height()));
  obj.transform().setLocalPosition(pos);
}

}  // namespace flow
