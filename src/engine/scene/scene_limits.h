#pragma once
#include <cstddef>

namespace engine {

// Our own bounds on scene and prefab files; the JSON library sets none. docs/scene-format.md lists them.
inline constexpr std::size_t kMaxSceneFileBytes = 16u * 1024u * 1024u;
// JSON nesting (objects and arrays); each level of children costs two.
inline constexpr int kMaxJsonDepth = 128;
// Objects in one scene after every prefab instance is expanded.
inline constexpr std::size_t kMaxSceneObjects = 100000;
// What one scene may build, objects and settings together, after every prefab instance is expanded:
// a small file that nests instances of instances must not be able to ask for gigabytes.
inline constexpr std::size_t kMaxBuiltBytes = 32u * 1024u * 1024u;
// Prefab instances inside prefab instances.
inline constexpr int kMaxPrefabNesting = 16;
// Sane transforms (scene files and scripts): a town is a few kilometres across; further, or a
// non-finite number, is a typing error that would take the physics and the camera with it.
inline constexpr float kMaxCoordinate = 1.0e6f;  // metres, each axis
inline constexpr float kMaxAngle = 1.0e5f;       // degrees, each axis
inline constexpr float kMaxScale = 1.0e4f;       // each axis
// Objects the background loader builds per frame.
inline constexpr std::size_t kBuildObjectsPerFrame = 500;

struct SceneLimits {
  std::size_t maxFileBytes = kMaxSceneFileBytes;
  int maxDepth = kMaxJsonDepth;
  std::size_t maxObjects = kMaxSceneObjects;
  std::size_t maxBuiltBytes = kMaxBuiltBytes;
  int maxPrefabNesting = kMaxPrefabNesting;
};

}  // namespace engine
