#pragma once

namespace engine {
class Behaviour;
class Screen;
class Transform;
namespace render {
class SpriteRenderer;
}
}  // namespace engine

// The screen fit shared by Multires and MultiresolutionObject: a layout made for 800 x 480 is widened
// or narrowed by (480 / 800) x (W / H) along x only.
namespace flow {

inline constexpr float kReferenceWidth = 800.0f;
inline constexpr float kReferenceHeight = 480.0f;

// ((v × 480) ÷ 800 × W) ÷ H in single precision, in that order.
float screenFit(float v, float screenWidth, float screenHeight);
// The x of the local scale and the local position, fitted.
void fitX(engine::Transform& t, float screenWidth, float screenHeight);
engine::Screen& screenOf(engine::Behaviour& owner);
// The sprite renderer on the owner's own object; its absence is a scene-data fault (throws).
engine::render::SpriteRenderer& ownSprite(engine::Behaviour& owner);

}  // namespace flow
