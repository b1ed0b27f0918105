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

engine::GameObject* nearest(const glm::vec3& from, const std::vector<engine::GameObject*>& list) {
  engine::GameObject* best = nullptr;
  float bestD = std::numeric_limits<float>::max();
  for (auto* o : list) {
    glm::vec3 d = o->transform().position() - from;
    d.y = 0.0f;
    if (const float len = glm::length(d); len < bestD) {
      bestD = len;
      best = o;
    }
  }
  return best;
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

NextGoal chooseGoal(const glm::vec3& from, const std::vector<engine::GameObject*>& destinations,
                    const std::vector<engine::GameObject*>& pickUps, const std::vector<engine::GameObject*>& finishes) {
  if (auto* o = nearest(from, destinations)) return {o, GoalKind::Destination};
  if (auto* o = nearest(from, pickUps)) return {o, GoalKind::PickUp};
  if (auto* o = nearest(from, finishes)) return {o, GoalKind::Finish};
  return {};
}

NextGoal findNextGoal(const engine::World& world, const glm::vec3& from) {
  std::vector<engine::GameObject*> finishes;
  for (const char* t : kFinishTags) {
    auto found = world.findAllWithTag(t);
    finishes.insert(finishes.end(), found.begin(), found.end());
  }
  return chooseGoal(from, world.findAllWithTag(kDestinationTag), world.findAllWithTag(kPickUpTag), finishes);
}

}  // namespace levelplay
