/*
 * Compiles scenes and prefabs and collects their errors instead of stopping at the first. Each
 * file goes through two stages: the compiler, then the component checks, which need a plan that
 * compiled. The folder check adds clashing scene names and removes repeated errors at the end.
 */
#include "engine/scene/check_scenes.h"

#include <algorithm>
#include <set>

#include "engine/scene/scene_catalogue.h"
#include "engine/scene/scene_compiler.h"

namespace engine {

namespace fs = std::filesystem;

SceneErrors checkSceneFile(const fs::path& file, const fs::path& assetsDir, const TypeRegistry& registry,
                           const SceneLimits& limits) {
  CompileResult r = compileSceneFile(file, assetsDir, registry, limits);
  if (r.ok()) runComponentChecks(r.plan, r.errors);
  return r.errors;
}

SceneErrors checkScenes(const fs::path& assetsDir, const TypeRegistry& registry, const SceneLimits& limits) {
  SceneErrors errors;
  std::error_code ec;
  if (!fs::is_directory(assetsDir / "scenes", ec)) {
    errors.push_back({(assetsDir / "scenes").string(), "", "expected a folder of scene files"});
    return errors;
  }
  // Takes the result by value because the component checks append to its own error list before it
  // is merged.
  auto take = [&](CompileResult r) {
    if (r.ok()) runComponentChecks(r.plan, r.errors);
    errors.insert(errors.end(), r.errors.begin(), r.errors.end());
  };
  const SceneCatalogue catalogue(assetsDir);
  for (auto& [a, b] : catalogue.clashes())
    errors.push_back(
        {b.file.string(), "",
         "scene name \"" + b.name + "\" is the same as \"" + a.name + "\" when spaces and case are ignored"});
  for (auto& e : catalogue.entries()) take(compileSceneFile(e.file, assetsDir, registry, limits));

  const fs::path prefabs = assetsDir / "prefabs";
  std::vector<std::string> names;
  // A missing prefabs folder sets `ec` and the loop never starts, so having no prefabs is no
  // error.
  for (fs::recursive_directory_iterator it(prefabs, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    fs::path rel = fs::relative(it->path(), prefabs, ec);
    // Prefabs are named by relative path without extension, with forward slashes on every
    // platform: ui/button.json becomes "ui/button".
    rel.replace_extension();
    names.push_back(rel.generic_string());
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(names.begin(), names.end());
  for (auto& n : names) take(compilePrefab(n, assetsDir, registry, limits));
  // A broken prefab shows up through every scene that uses it; say it once.
  std::set<std::string> seen;
  // Errors count as equal when their whole text matches; the first one keeps its place in the
  // order.
  SceneErrors unique;
  for (auto& e : errors)
    if (seen.insert(e.text()).second) unique.push_back(e);
  return unique;
}

}  // namespace engine
