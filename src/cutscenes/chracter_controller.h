#pragma once
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace cutscenes {

// A pedestrian that walks a closed route of 16 points for as long as the scene lives: at each point it
// turns towards the next one, idles for a tenth of a real second and walks on; after point 15 comes 0.
class ChracterController : public engine::Behaviour {
 public:
  static constexpr int kRoutePoints = 16;

  std::vector<engine::ObjectRef> targetpositions;
  int index = 0;       // the point walked to
  float speed = 0.0f;  // world units per game second

  void start() override;
  void update() override;

 private:
  engine::Routine waitforidle();
  // The route is checked once at start; a broken one is logged and the character stands still.
  bool routeUsable();
  glm::vec3 point(int i) const;
  void fire(const char* trigger);

  engine::Handle<engine::Animator> anim;
  bool walkcheck = false;
};

}  // namespace cutscenes
