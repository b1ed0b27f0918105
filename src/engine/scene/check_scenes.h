#pragma once
#include <filesystem>

#include "engine/core/type_registry.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_limits.h"

namespace engine {

// Validates every scene (DIR/scenes/*.json) and prefab (DIR/prefabs/**/*.json) of an assets folder, as
// the loader would; `curbside check-scenes [DIR]` prints these and exits 1 when there are any.
SceneErrors checkScenes(const std::filesystem::path& assetsDir, const TypeRegistry& registry,
                        const SceneLimits& limits = {});
// Validates one scene file, wherever it is, with the prefabs of `assetsDir`.
SceneErrors checkSceneFile(const std::filesystem::path& file, const std::filesystem::path& assetsDir,
                           const TypeRegistry& registry, const SceneLimits& limits = {});

}  // namespace engine
