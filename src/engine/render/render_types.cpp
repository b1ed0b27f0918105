/*
 * Tells the type registry which render components exist, under which names their fields are known
 * and which member each name stands for. A checker such as `oneOf` or `asset` follows the field it
 * belongs to, so the order within a chain matters. The function only describes the types; the
 * values are used elsewhere, mostly by the renderer as it builds a frame.
 */
#include "engine/render/render_types.h"

#include "engine/core/assets.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/ground_decal.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/sprite_renderer.h"

namespace engine::render {

void registerRenderTypes(TypeRegistry& registry) {
  // clearFlags is a string limited to three words, which the renderer parses for each camera pass.
  // minDrawSize is compared with the horizontal size of a mesh in world units, not with pixels.
  registry.add<Camera>("Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("clearFlags", &Camera::clearFlags)
      .oneOf({"sky", "depth", "nothing"})
      .field("backgroundColor", &Camera::backgroundColor)
      .field("viewport", &Camera::viewport)
      .field("orthographic", &Camera::orthographic)
      .field("orthographicSize", &Camera::orthographicSize)
      .field("cullingMask", &Camera::cullingMask)
      .field("fog", &Camera::fog)
      .field("fogColor", &Camera::fogColor)
      .field("fogStart", &Camera::fogStart)
      .field("fogEnd", &Camera::fogEnd)
      .field("horizonColor", &Camera::horizonColor)
      .field("sunSize", &Camera::sunSize)
      .field("sunGlow", &Camera::sunGlow)
      .field("lensShiftX", &Camera::lensShiftX)
      .field("lensShiftY", &Camera::lensShiftY)
      .field("minDrawSize", &Camera::minDrawSize);
  registry.add<MeshRenderer>("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .asset([](const std::string& mesh, const std::filesystem::path&) {
        // An empty result means the name is accepted. "cone" gives the message with the list of
        // shapes, while an empty name passes although isPrimitive refuses it; the renderer then
        // draws a box. The list in the text is written by hand, so a new shape has to be added
        // here too.
        return mesh.empty() || isPrimitive(mesh)
                   ? std::string()
                   : "unknown mesh \"" + mesh + "\" (box, sphere, cylinder, capsule, plane, quad)";
      })
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .asset(checkAssetFile)
      .field("layer", &MeshRenderer::layer);
  // sortingOrder decides which sprite blends over which; equal values fall back to the order in
  // the renderer's list.
  registry.add<SpriteRenderer>("SpriteRenderer")
      .field("color", &SpriteRenderer::color)
      .field("texture", &SpriteRenderer::texture)
      .asset(checkAssetFile)
      .field("size", &SpriteRenderer::size)
      .field("layer", &SpriteRenderer::layer)
      .field("sortingOrder", &SpriteRenderer::sortingOrder);
  using P = ParticleEffect;
  // Besides its fields, this type registers three methods through `op`, so they can be reached by
  // name as well.
  registry.add<P>("ParticleEffect")
      .field("loop", &P::loop)
      .field("count", &P::count)
      .field("duration", &P::duration)
      .field("lifetime", &P::lifetime)
      .field("speed", &P::speed)
      .field("spread", &P::spread)
      .field("size", &P::size)
      .field("endSize", &P::endSize)
      .field("startColor", &P::startColor)
      .field("endColor", &P::endColor)
      .field("gravity", &P::gravity)
      .field("playOnEnable", &P::playOnEnable)
      .field("unscaledTime", &P::unscaledTime)
      .field("emitOnContact", &P::emitOnContact)
      .field("additive", &P::additive)
      .field("layer", &P::layer)
      .op("Play", &P::Play)
      .op("Stop", &P::Stop)
      .op("Emit", &P::Emit);
  // Several lights may exist, but a camera pass is lit by the first active one in the renderer's
  // list.
  registry.add<DirectionalLight>("DirectionalLight")
      .field("color", &DirectionalLight::color)
      .field("intensity", &DirectionalLight::intensity)
      .field("ambient", &DirectionalLight::ambient)
      .field("groundAmbient", &DirectionalLight::groundAmbient);
  // additive decides in which of the two decal groups of a pass it is drawn.
  registry.add<GroundDecal>("GroundDecal")
      .field("size", &GroundDecal::size)
      .field("color", &GroundDecal::color)
      .field("additive", &GroundDecal::additive)
      .field("softness", &GroundDecal::softness)
      .field("squareness", &GroundDecal::squareness)
      .field("pulse", &GroundDecal::pulse)
      .field("pulseDepth", &GroundDecal::pulseDepth)
      .field("layer", &GroundDecal::layer);
}

}  // namespace engine::render
