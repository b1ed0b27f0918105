#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::render {
class SpriteRenderer;
}

namespace flow {

// Stretches its sprite, laid out for an 800 x 480 landscape screen, to the device's aspect ratio once,
// when the scene starts (see screen_fit.h). Reads the screen size, then asks for landscape.
class Multires : public engine::Behaviour {
 public:
  float x = 0.0f;  // reference width, 800 once started
  float y = 0.0f;  // reference height, 480 once started
  engine::Handle<engine::render::SpriteRenderer> render;

  void start() override;
};

}  // namespace flow
