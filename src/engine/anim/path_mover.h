#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

// Walks its object through a path of world points at a speed, turning to face the way it goes (about the
// vertical axis, so figures stay upright). It starts from wherever the object stands toward the first point.
class PathMover : public Behaviour {
 public:
  std::vector<glm::vec3> points;
  float speed = 2.0f;  // metres per game second
  bool loop = false;   // after the last point, on to the first again
  bool faceDirection = true;

  // Holds the object where it is: for `seconds` game seconds, or until resume() when `seconds` is 0.
  void pause(float seconds);
  // Goes on from where the object stands, toward the point it was heading for.
  void resume();
  bool paused() const { return paused_; }
  bool finished() const { return next_ >= points.size(); }
  std::size_t nextPoint() const { return next_; }

  void update() override;

 private:
  std::size_t next_ = 0;
  bool paused_ = false;
  double pauseLeft_ = 0.0;  // 0 while paused: until resumed
};

}  // namespace engine
