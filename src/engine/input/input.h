#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger on the screen. Positions and deltas are screen pixels, origin top left, y down.
struct Touch {
  std::int64_t fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Keys, the pointer and touches, as the frame sees them. The window feeds it from SDL events
// (sdl_input.h); scripts feed it headless. Transitions are cleared when the frame ends, so a key press
// or a pointer-down is seen in exactly one frame, even when it was released again before that frame.
//
// Keys by name: "escape" (the back key), "left", "right", "up", "down", "w", "a", "s", "d", "space", ...
// The first finger down also drives the pointer, as a mouse would, so pointer code works on a phone.
// The axes "Mouse X" and "Mouse Y" are the pointer's movement in this frame in pixels × axisScale
// (0.1 by default); "Mouse Y" is positive upward, unlike screen y.
class Input : public System {
 public:
  // --- keys ---
  bool key(const std::string& name) const { return held_.count(name) > 0; }
  const std::set<std::string>& heldKeys() const { return held_; }
  bool keyDown(const std::string& name) const { return pressed_.count(name) > 0; }
  bool keyUp(const std::string& name) const { return released_.count(name) > 0; }
  // keyDown, but only for the first caller in the frame: one press of the back key does one thing.
  bool takeKeyDown(const std::string& name) {
    if (pressed_.erase(name) == 0) return false;
    taken_.insert(name);
    return true;
  }
  // Held, and its press was taken (takeKeyDown) by someone: until it is released, what holds it is theirs.
  bool keyTaken(const std::string& name) const { return taken_.count(name) > 0; }
  void setKey(const std::string& name, bool down);

  // --- pointer (mouse, or the first finger) ---
  glm::vec2 pointerPosition() const { return pointer_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerDown() const { return pointerDown_; }  // the primary button went down in this frame
  bool pointerUp() const { return pointerUp_; }      // ... and went up in this frame
  glm::vec2 pointerDelta() const { return pointerDelta_; }
  // "Mouse X" or "Mouse Y"; 0 for any other name.
  float axis(const std::string& name) const;
  void setAxisScale(float s) { axisScale_ = s; }

  // Moves the pointer to (x, y), then presses or releases the primary button.
  void setPointer(float x, float y, bool down);
  void movePointer(float x, float y);

  // --- touches ---
  const std::vector<Touch>& touches() const { return touches_; }
  std::size_t touchCount() const { return touches_.size(); }
  const Touch* touchById(std::int64_t fingerId) const;
  void touchBegin(std::int64_t fingerId, glm::vec2 position);
  void touchMove(std::int64_t fingerId, glm::vec2 position);
  void touchEnd(std::int64_t fingerId, glm::vec2 position);

  // --- focus: the window has the keyboard and the app is in the foreground ---
  bool focused() const { return focused_; }
  // Focus went away at some moment since the last frame (even if it came back before this one), so a
  // level can pause when the player was called away and returns.
  bool focusLost() const { return focusLost_; }
  void setFocus(bool on);

  // --- accelerometer (phones and tablets) ---
  bool hasAccelerometer() const { return hasAccelerometer_; }
  // The last reading in m/s², device axes (x right, y up, z out of the screen, as held in portrait).
  glm::vec3 acceleration() const { return acceleration_; }
  void setAccelerometer(bool present) { hasAccelerometer_ = present; }
  void setAcceleration(glm::vec3 a) { acceleration_ = a; }

  void onFrameEnd(World&) override;

 private:
  Touch* findTouch(std::int64_t fingerId);

  std::set<std::string> held_, pressed_, released_, taken_;
  glm::vec2 pointer_{0.0f}, pointerDelta_{0.0f};
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  float axisScale_ = 0.1f;
  std::vector<Touch> touches_;
  std::vector<std::int64_t> endNextFrame_;  // touches that began and ended before any frame saw them end
  std::int64_t pointerFinger_ = -1;
  bool fingerOnPointer_ = false;
  bool focused_ = true, focusLost_ = false;
  bool hasAccelerometer_ = false;
  glm::vec3 acceleration_{0.0f};
};

}  // namespace engine
