#include "levelplay/next_goal.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace levelplay {

namespace {
constexpr const char* kPickUpTag = "PassengerStart";
constexpr const char* kDestinationTag = "PassengerEnd";
// A level ends at its completion point, or in one of the volumes that start an end-of-level cut-scene.
constexpr const char* kFinishTags[] = {"CompletePoint", "CutSceneLvl7", "CutSceneLvl10"};

float flatDistance(const glm::vec3& from, const engine::GameObject& o) {
  glm::vec3 d = o.transform().position() - from;
  d.y = 0.0f;
  return glm::length(d);
}

}  // namespace

const char* goalKindName(GoalKind kind) {
  switch (kind) {
    case GoalKind::PickUp:
      return "pick-up";
    case GoalKind::Destination:
      return "destination";
    case GoalKind::Finish:
      return "finish";
    case GoalKind::None:
      break;
  }
  return "";
}

GoalKind goalKindOfTag(const std::string& tag) {
  if (tag == kDestinationTag) return GoalKind::Destination;
  if (tag == kPickUpTag) return GoalKind::PickUp;
  for (const char* t : kFinishTags)
    if (tag == t) return GoalKind::Finish;
  return GoalKind::None;
}

NextGoal findNextGoal(const engine::World& world, const glm::vec3& from) {
  // Straight from the tag index, without building lists: this runs every frame.
  struct Best {
    engine::GameObject* object = nullptr;
    float distance = std::numeric_limits<float>::max();
  };
  auto nearestTagged = [&](const char* tag, Best& best) {
    world.forEachWithTag(tag, [&](engine::GameObject& o) {
      const float d = flatDistance(from, o);
      // Equal distances go to the first in scene order, as a designer reads the scene.
      if (d < best.distance || (d == best.distance && world.comesBefore(o, *best.object))) best = {&o, d};
    });
  };
  Best best;
  nearestTagged(kDestinationTag, best);
  if (best.object) return {best.object, GoalKind::Destination};
  nearestTagged(kPickUpTag, best);
  if (best.object) return {best.object, GoalKind::PickUp};
  for (const char* t : kFinishTags) nearestTagged(t, best);
  if (best.object) return {best.object, GoalKind::Finish};
  return {};
}

}  // namespace levelplay
