#pragma once
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/type_registry.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_limits.h"
#include "engine/scene/scene_plan.h"

namespace engine {

struct CompileResult {
  ScenePlan plan;
  SceneErrors errors;
  bool ok() const { return errors.empty(); }
};

// Reads, expands (prefabs, overrides) and checks a scene file into a plan. Touches no World and only
// reads the registry, so it may run off the main thread while nothing registers types.
CompileResult compileSceneFile(const std::filesystem::path& file, const std::filesystem::path& assetsDir,
                               const TypeRegistry& registry, const SceneLimits& limits = {});
CompileResult compileSceneJson(const nlohmann::json& scene, const std::string& file,
                               const std::filesystem::path& assetsDir, const TypeRegistry& registry,
                               const SceneLimits& limits = {});
// A prefab on its own, as check-scenes sees it: `name` is its path under prefabs/ without ".json".
CompileResult compilePrefab(const std::string& name, const std::filesystem::path& assetsDir,
                            const TypeRegistry& registry, const SceneLimits& limits = {});

// Main thread: checks that component references fit the declared type of their setting.
void runComponentChecks(const ScenePlan& plan, SceneErrors& errors);

// A prefab name is a relative path of plain segments; nothing may climb out of prefabs/.
bool validPrefabName(std::string_view name);
std::filesystem::path prefabFile(const std::filesystem::path& assetsDir, const std::string& name);

}  // namespace engine
