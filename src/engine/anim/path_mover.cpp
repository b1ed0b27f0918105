/*
 * Moves an object along its points by a distance budget of speed times frame time. Each pass
 * spends budget on the way to the next point, so one frame can round several corners. Position and
 * facing are written once, after the loop.
 */
#include "engine/anim/path_mover.h"

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

void PathMover::pause(float seconds) {
  paused_ = true;
  pauseLeft_ = seconds > 0.0f ? seconds : 0.0;
}

void PathMover::resume() {
  paused_ = false;
  pauseLeft_ = 0.0;
}

void PathMover::update() {
  const double dt = world().time().delta;
  if (paused_) {
    if (pauseLeft_ <= 0.0) return;
    pauseLeft_ -= dt;
    if (pauseLeft_ > 0.0) return;
    // The frame that ends a timed pause goes on to move as well.
    resume();
  }
  if (points.empty() || dt <= 0.0) return;
  Transform& t = transform();
  glm::vec3 pos = t.position();
  double left = speed * dt;
  glm::vec3 heading{0.0f};
  // Each point reached costs one pass; a loop whose points all coincide must not spin for ever.
  for (std::size_t passes = 0; left > 0.0 && next_ < points.size() && passes <= points.size(); ++passes) {
    const glm::vec3 target = points[next_];
    const glm::vec3 to = target - pos;
    const double dist = glm::length(to);
    // Standing on the point gives no direction, so the last real one is kept.
    if (dist > 0.0) heading = to;
    if (dist <= left) {
      pos = target;
      left -= dist;
      if (++next_ >= points.size() && loop) next_ = 0;
    } else {
      pos += to * static_cast<float>(left / dist);
      left = 0.0;
    }
  }
  t.setPosition(pos);
  heading.y = 0.0f;
  if (faceDirection && glm::dot(heading, heading) > 1e-12f) t.setRotation(math::lookRotation(heading));
}

}  // namespace engine
