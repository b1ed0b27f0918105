#pragma once
#include "engine/core/behaviour.h"

namespace cutscenes {

// Lets a clip animation slide a widget: widgets lay out by their RectTransform, clips key the transform, so
// this adds the object's local position (x, y, in reference pixels) to where the RectTransform puts it.
class PanelSlide : public engine::Behaviour {
 public:
  void onEnabled() override;
  void lateUpdate() override;

 private:
  void apply();

  glm::vec3 base_{0.0f};
  bool haveBase_ = false;
};

}  // namespace cutscenes
