#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine {
class GameObject;
namespace render {
class SpriteRenderer;
}
}  // namespace engine

namespace flow {

// The screen fit of Multires, asking for landscape before it reads the screen size.
class MultiresolutionObject : public engine::Behaviour {
 public:
  float x = 0.0f;
  float y = 0.0f;
  engine::Handle<engine::render::SpriteRenderer> render;

  void start() override;
  // Applies the fit factor to the x of `obj`'s local position only (not its scale), with today's screen.
  static void MultiScaleX(engine::GameObject& obj);
  // The same, bindable from scene data.
  void multiScaleX(engine::ObjectRef obj) { MultiScaleX(obj.require()); }
};

}  // namespace flow
