#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace levelplay {

// Shared by both walkers: turn smoothly toward the target while walking straight ahead.
// With no target the walker keeps its heading; standing on the target it keeps its rotation.
void turnAndWalk(engine::Transform& walker, const engine::Transform* target, float dt, float speed);

// Sets the playback speed of a walker model's clip (the model is the walker's child 0) and, if asked, plays it.
void walkClip(engine::GameObject& walker, const std::string& clip, float speed, bool play);

}  // namespace levelplay
