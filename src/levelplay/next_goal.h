#pragma once
#include <glm/glm.hpp>
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace levelplay {

// Where a player is sent next, judged as a player judges it: by the pads and volumes that show. The
// guidance (arrow, minimap, beacon) and the autopilot both pick their goal here, so they never disagree.
enum class GoalKind { None, PickUp, Destination, Finish };

struct NextGoal {
  engine::GameObject* object = nullptr;
  GoalKind kind = GoalKind::None;
};

// "pick-up", "destination", "finish", or "" for none.
const char* goalKindName(GoalKind kind);
// What kind of goal an object with this tag is (a pick-up pad, a destination pad, a finish volume).
GoalKind goalKindOfTag(const std::string& tag);

// The destination pad once a passenger is on board (only the served stop's pads show then), else the
// nearest waiting stop's pick-up pad, and when none is left the finish. Nearest on the ground plane;
// among equals the first in scene order. Only what shows now counts (found by the pads' and volumes'
// tags).
NextGoal findNextGoal(const engine::World& world, const glm::vec3& from);

}  // namespace levelplay
