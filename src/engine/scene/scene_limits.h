#pragma once
#include <cstddef>

namespace engine {

// Our own bounds on scene and prefab files; the JSON library sets none. docs/scene-format.md lists them.
inline constexpr std::size_t kMaxSceneFileBytes = 16u * 1024u * 1024u;
// JSON nesting (objects and arrays); each level of children costs two.
inline constexpr int kMaxJsonDepth = 128;
// Objects in one scene after every prefab instance is expanded.
inline constexpr std::size_t kMaxSceneObjects = 100000;
// Prefab instances inside prefab instances.
inline constexpr int kMaxPrefabNesting = 16;
// Objects the background loader builds per frame.
inline constexpr std::size_t kBuildObjectsPerFrame = 500;

struct SceneLimits {
  std::size_t maxFileBytes = kMaxSceneFileBytes;
  int maxDepth = kMaxJsonDepth;
  std::size_t maxObjects = kMaxSceneObjects;
  int maxPrefabNesting = kMaxPrefabNesting;
};

}  // namespace engine
