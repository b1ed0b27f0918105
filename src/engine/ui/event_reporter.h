#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event_list.h"

namespace engine::ui {

// Reports what a pointer does over this widget: press, release, drag (with the movement in screen
// pixels since the last report) and the end of a drag. Behaviours subscribe with C++ listeners;
// scene data binds the event lists.
class EventReporter : public Behaviour {
 public:
  EventList onPointerDown;
  EventList onPointerUp;
  EventList onDrag;
  EventList onEndDrag;

  std::vector<std::function<void(glm::vec2 delta)>> dragListeners;
  std::vector<std::function<void()>> endDragListeners;
  std::vector<std::function<void(bool down)>> pressListeners;

  glm::vec2 lastDelta() const { return lastDelta_; }

 private:
  friend class UiSystem;
  void reportPress(bool down);
  void reportDrag(glm::vec2 delta);
  void reportEndDrag();
  glm::vec2 lastDelta_{0.0f};
};

}  // namespace engine::ui
