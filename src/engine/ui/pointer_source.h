#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace engine::ui {

enum class PointerPhase { Down, Move, Up };

// One pointer transition in screen pixels (origin top-left, y down). Each finger has its own id;
// the mouse is one more pointer.
struct PointerEvent {
  int id = 0;
  PointerPhase phase = PointerPhase::Down;
  glm::vec2 position{0.0f};
};

// Where the widgets read the pointers from: the window's events, a script or a test.
class PointerSource {
 public:
  virtual ~PointerSource() = default;
  // The transitions since the last call, in the order they happened.
  virtual std::vector<PointerEvent> takeEvents() = 0;
};

// A source fed by hand (window events, scripts, tests).
class PointerQueue : public PointerSource {
 public:
  void push(const PointerEvent& e) { events_.push_back(e); }
  void down(int id, glm::vec2 p) { push({id, PointerPhase::Down, p}); }
  void move(int id, glm::vec2 p) { push({id, PointerPhase::Move, p}); }
  void up(int id, glm::vec2 p) { push({id, PointerPhase::Up, p}); }
  std::vector<PointerEvent> takeEvents() override {
    std::vector<PointerEvent> out;
    out.swap(events_);
    return out;
  }

 private:
  std::vector<PointerEvent> events_;
};

}  // namespace engine::ui
