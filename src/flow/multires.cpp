/*
 * Fits its own object in start(). A missing sprite renderer throws before the fit, leaving the
 * transform untouched; a second run would multiply the fit again.
 */
#include "flow/multires.h"

#include "engine/input/screen.h"
#include "engine/render/sprite_renderer.h"
#include "flow/screen_fit.h"

namespace flow {

void Multires::start() {
  x = kReferenceWidth;
  y = kReferenceHeight;
  engine::Screen& screen = screenOf(*this);
  const auto w = static_cast<float>(screen.width());
  const auto h = static_cast<float>(screen.height());
  screen.setOrientation(engine::Orientation::LandscapeLeft);
  render = ownSprite(*this).handle<engine::render::SpriteRenderer>();
  fitX(transform(), w, h);
}

}  // namespace flow
