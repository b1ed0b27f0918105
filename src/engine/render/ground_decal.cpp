/*
 * Ties a decal's place in the renderer to its being enabled, and computes its pulsing alpha.
 */
#include "engine/render/ground_decal.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine::render {

void GroundDecal::onEnabled() { joinRenderer(*this, true); }

void GroundDecal::onDisabled() { joinRenderer(*this, false); }

float GroundDecal::alphaAt(double seconds) const {
  if (pulse <= 0.0f) return color.a;
  // The wave is 1 at second 0 and 0 half a cycle later, where a pulseDepth of 0.4 leaves 60% of
  // the alpha.
  const double wave = 0.5 + 0.5 * std::cos(seconds * pulse * 2.0 * 3.14159265358979);
  return color.a * (1.0f - pulseDepth * static_cast<float>(1.0 - wave));
}

}  // namespace engine::render
