/*
 * Holds the fit arithmetic and two lookups that throw instead of returning null, so callers use
 * the references unchecked.
 */
#include "flow/screen_fit.h"

#include <stdexcept>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/render/sprite_renderer.h"

namespace flow {

// At 1920 x 1080 a v of 1 becomes about 1.067; any 5:3 screen leaves it unchanged. The height must
// not be 0.
float screenFit(float v, float screenWidth, float screenHeight) {
  return ((v * kReferenceHeight) / kReferenceWidth * screenWidth) / screenHeight;
}

// Overwrites the values it reads, so call it once per layout.
void fitX(engine::Transform& t, float w, float h) {
  glm::vec3 scale = t.localScale();
  scale.x = screenFit(scale.x, w, h);
  t.setLocalScale(scale);
  glm::vec3 pos = t.localPosition();
  pos.x = screenFit(pos.x, w, h);
  t.setLocalPosition(pos);
}

engine::Screen& screenOf(engine::Behaviour& owner) {
  auto* s = owner.world().system<engine::Screen>();
  if (!s) throw std::runtime_error("no screen");
  return *s;
}

engine::render::SpriteRenderer& ownSprite(engine::Behaviour& owner) {
  auto* r = owner.gameObject().getBehaviour<engine::render::SpriteRenderer>();
  if (!r) throw std::runtime_error("render: no SpriteRenderer on " + owner.gameObject().path());
  return *r;
}

}  // namespace flow
