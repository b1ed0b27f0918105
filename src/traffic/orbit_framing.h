#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace traffic {

// Keeps a showroom's subject whole in view: on the object that carries the Camera and its
// MouseOrbitScriptGamePlay (or MouseOrbitScript), it frames the active child of `subjects` inside the
// screen area of `frame` (a widget rectangle that the menus leave free). It sets the orbit's distance so the
// subject fits whatever way it turns on its turntable, raises the orbit target to the subject's middle,
// and shifts the camera's lens so that middle sits at the centre of the free area. The orbit camera eases to
// the new distance as it eases to everything else.
class OrbitFraming : public engine::Behaviour {
 public:
  engine::ObjectRef subjects;  // its first active child is framed
  engine::ObjectRef frame;     // carries a RectTransform: where on the screen the subject goes
  float fill = 0.9f;           // share of the free area the subject's reach takes

  void update() override;

  // The distance at which a ball of `radius` fits a view `fraction` (0..1) of the screen high and wide,
  // seen through a vertical field of view of `fov` degrees at `aspect` (width / height).
  static float fitDistance(float radius, float fov, float aspect, glm::vec2 fraction);

 private:
  // Measures the subject's reach around its vertical axis and its middle height, in its own frame.
  void measure(engine::GameObject& subject);

  const engine::GameObject* measured_ = nullptr;
  float reach_ = 0.0f;   // farthest point of any mesh from the subject's origin, horizontally and up
  float middle_ = 0.0f;  // height of the middle of its meshes above its origin
};

}  // namespace traffic
