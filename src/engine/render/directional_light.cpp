/*
 * Hands the light to `joinRenderer`, with true when enabled and false when disabled, nothing more.
 */
#include "engine/render/directional_light.h"

#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace engine::render {

void DirectionalLight::onEnabled() { joinRenderer(*this, true); }

void DirectionalLight::onDisabled() { joinRenderer(*this, false); }

}  // namespace engine::render
