#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event_list.h"

namespace engine::ui {

// A press-and-release target. A click (released over the button by the pointer that pressed it)
// runs `onClick` and the C++ listeners once. While any pointer holds it, it shows `pressedColor`
// over the Image on the same object; `held()` reads that, so two thumbs can hold two buttons.
class Button : public Behaviour {
 public:
  bool interactable = true;
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
  glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
  EventList onClick;

  std::vector<std::function<void()>> clickListeners;
  bool held() const { return holders_ > 0; }
  // The operation scene data and scripts use to press it without a pointer.
  void click();

 private:
  friend class UiSystem;
  int holders_ = 0;
};

}  // namespace engine::ui
