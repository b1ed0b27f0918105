#pragma once
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/event_list.h"

namespace engine::ui {

// A horizontal bar from minValue to maxValue. The value always stays inside the range, whoever sets it.
class Slider : public Behaviour {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool interactable = true;
  glm::vec4 backgroundColor{0.25f, 0.25f, 0.3f, 1.0f};
  glm::vec4 fillColor{0.3f, 0.75f, 0.35f, 1.0f};
  glm::vec4 handleColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool showHandle = true;
  EventList onValueChanged;

  void setValue(float v);
  // The value clamped into the range, as it shows (scene data may set `value` directly).
  float clampedValue() const;
  float fraction() const;
};

}  // namespace engine::ui
