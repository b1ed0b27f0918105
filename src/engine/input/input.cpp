/*
 * Turns raw key, pointer and touch reports into the state one frame sees. Reports arriving during
 * a frame set held state and add up transitions and deltas; onFrameEnd clears the transitions and
 * moves touches on to their next phase, so it must run after the frame's readers. The first finger
 * also goes through setPointer and movePointer, so mouse and touch share the same pointer fields.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

void Input::setKey(const std::string& name, bool down) {
  if (down) {
    // A repeated down for a held key inserts nothing, so it does not count as a new press.
    if (held_.insert(name).second) pressed_.insert(name);
  } else if (held_.erase(name)) {
    released_.insert(name);
    taken_.erase(name);
  }
}

float Input::axis(const std::string& name) const {
  if (name == "Mouse X") return pointerDelta_.x * axisScale_;
  // Screen y grows downward, hence the sign: 20 pixels down at scale 0.1 gives -2.
  if (name == "Mouse Y") return -pointerDelta_.y * axisScale_;
  return 0.0f;
}

void Input::movePointer(float x, float y) {
  const glm::vec2 p{x, y};
  // Added up, not assigned: several moves in one frame give their total.
  pointerDelta_ += p - pointer_;
  pointer_ = p;
}

void Input::setPointer(float x, float y, bool down) {
  movePointer(x, y);
  if (down && !pointerHeld_) {
    pointerHeld_ = true;
    pointerDown_ = true;
  } else if (!down && pointerHeld_) {
    pointerHeld_ = false;
    pointerUp_ = true;
  }
}

Touch* Input::findTouch(std::int64_t fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

const Touch* Input::touchById(std::int64_t fingerId) const {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void Input::touchBegin(std::int64_t fingerId, glm::vec2 position) {
  if (Touch* t = findTouch(fingerId)) {
    // A finger reported down twice: start it afresh where it is now.
    *t = Touch{fingerId, position, {0.0f, 0.0f}, TouchPhase::Began};
    // Drops the end still owed to the earlier touch, which would otherwise end the new one next
    // frame.
    std::erase(endNextFrame_, fingerId);
  } else {
    touches_.push_back(Touch{fingerId, position, {0.0f, 0.0f}, TouchPhase::Began});
  }
  // A finger does not take the pointer while the mouse button or another finger holds it.
  if (!fingerOnPointer_ && !pointerHeld_) {
    fingerOnPointer_ = true;
    pointerFinger_ = fingerId;
    setPointer(position.x, position.y, true);
  }
}

void Input::touchMove(std::int64_t fingerId, glm::vec2 position) {
  Touch* t = findTouch(fingerId);
  if (!t || t->phase == TouchPhase::Ended) return;
  t->delta += position - t->position;
  t->position = position;
  // Began stays until the frame ends, so a touch that moves at once is still seen to begin.
  if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
  if (fingerOnPointer_ && pointerFinger_ == fingerId) movePointer(position.x, position.y);
}

void Input::touchEnd(std::int64_t fingerId, glm::vec2 position) {
  Touch* t = findTouch(fingerId);
  if (!t) return;
  t->delta += position - t->position;
  t->position = position;
  // A touch that no frame has seen yet keeps its Began for this frame and ends in the next.
  if (t->phase == TouchPhase::Began) {
    if (std::find(endNextFrame_.begin(), endNextFrame_.end(), fingerId) == endNextFrame_.end())
      endNextFrame_.push_back(fingerId);
  } else {
    t->phase = TouchPhase::Ended;
  }
  if (fingerOnPointer_ && pointerFinger_ == fingerId) {
    // Fingers still down do not inherit the pointer; the next touchBegin takes it.
    fingerOnPointer_ = false;
    setPointer(position.x, position.y, false);
  }
}

void Input::setFocus(bool on) {
  if (focused_ && !on) focusLost_ = true;
  focused_ = on;
}

void Input::onFrameEnd(World&) {
  focusLost_ = false;
  pressed_.clear();
  released_.clear();
  pointerDown_ = pointerUp_ = false;
  pointerDelta_ = {0.0f, 0.0f};
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (auto& t : touches_) {
    t.delta = {0.0f, 0.0f};
    t.phase = TouchPhase::Stationary;
  }
  // Runs after the erase and the reset to Stationary: marked any earlier, these touches would be
  // removed or overwritten before a frame saw them end.
  for (auto id : endNextFrame_)
    if (Touch* t = findTouch(id)) t->phase = TouchPhase::Ended;
  endNextFrame_.clear();
}

}  // namespace engine
