#pragma once
// Inside the scene compiler: the expanded tree and the one Compiler that fills it. The compiler's work is
// split by concern: prefab_expansion.cpp expands objects, prefab instances and overrides into a flat tree;
// scene_references.cpp resolves object paths, references and event calls; scene_compiler.cpp converts
// settings (plain values through value_codec) and lays out the plan. Nothing outside src/engine/scene/
// includes this.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_limits.h"
#include "engine/scene/scene_plan.h"

namespace engine::compile {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr int kSceneScope = -1;  // references start at the scene's top objects
constexpr int kOwnScope = -2;    // the object being expanded becomes the scope (a prefab root)

struct Origin {
  std::string file;
  std::string pointer;
  Origin at(const std::string& token) const { return {file, pointerChild(pointer, token)}; }
  Origin at(std::size_t index) const { return {file, pointerChild(pointer, index)}; }
};

struct SettingSource {
  json value;
  int scope = kSceneScope;
  Origin origin;
};

struct ExpComponent {
  const TypeInfo* type = nullptr;
  Origin origin;
  std::vector<std::pair<std::string, SettingSource>> settings;

  void set(const std::string& key, SettingSource s) {
    for (auto& [k, v] : settings)
      if (k == key) {
        v = std::move(s);
        return;
      }
    settings.emplace_back(key, std::move(s));
  }
};

struct ExpNode {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  glm::vec3 position{0.0f}, rotation{0.0f}, scale{1.0f};
  int parent = -1;
  std::vector<int> children;
  std::vector<ExpComponent> components;
};

// Roughly what a JSON value holds in memory; walked without recursion.
std::size_t jsonBytes(const json& root);
std::string joinNames(const std::vector<std::string>& names);

// Expands a scene (or one prefab) into a flat tree, then checks and converts every setting.
class Compiler {
 public:
  Compiler(const fs::path& assetsDir, const TypeRegistry& registry, const SceneLimits& limits, SceneErrors& errors)
      : assetsDir_(assetsDir), registry_(registry), limits_(limits), errors_(errors) {}

  void expandScene(const json& root, const Origin& at);

  void expandPrefab(const std::string& name, const Origin& at);

  ScenePlan finish();

 private:
  void fail(const Origin& at, std::string message) { errors_.push_back({at.file, at.pointer, std::move(message)}); }

  void checkKeys(const json& obj, std::initializer_list<const char*> allowed, const Origin& at);

  const json* loadPrefab(const std::string& name, const Origin& at);
  std::string missingPrefab(const std::string& name) const;

  // Counts what the expanded scene holds; past the limit the expansion stops with one error.
  bool spend(std::size_t bytes);

  bool roomForOne();

  int newNode(int parent);

  struct TransformSpec {
    std::optional<glm::vec3> position, rotation, scale;
  };
  TransformSpec parseTransform(const json& t, const Origin& at);
  static void applyTransform(ExpNode& n, const TransformSpec& t);

  // name, tag and active: shared by objects, instances and overrides.
  void applyBasics(ExpNode& n, const json& j, const Origin& at);

  void addComponents(int node, const json& list, int scope, const Origin& at);

  void addSettings(ExpComponent& comp, const json& settings, int scope, const Origin& at);

  void addChildren(int node, const json& list, int scope, const Origin& at);

  int expandObject(const json& j, int parent, int scope, const Origin& at);

  int expandInstance(const json& j, int parent, int scope, const Origin& at);

  void applyOverrides(int root, const json& overrides, int scope, const Origin& at, const std::string& prefab);

  // Keys are "Type" (the first component of that type) or "Type[i]" (the i-th, from 0).
  void overrideComponents(int node, const json& comps, int scope, const Origin& at, const std::string& path);

  // A path of names from the scope: the scene's top objects, or below a prefab root ("." is the root).
  int resolvePath(const std::string& path, int scope) const;

  std::string scopeHint(int scope) const;

  // {"ref": PATH} or, for components, {"ref": PATH, "component": TYPE}; null means "not set".
  std::optional<PlannedRef> readRef(const json& v, bool component, int scope, const Origin& at, const FieldInfo* field,
                                    std::vector<ComponentCheck>* checks);

  std::optional<PlannedCall> readCall(const json& c, int scope, const Origin& at);

  std::optional<PlannedSetting> convert(const FieldInfo& f, const SettingSource& s,
                                        std::vector<ComponentCheck>& checks);

  const fs::path& assetsDir_;
  const TypeRegistry& registry_;
  const SceneLimits& limits_;
  SceneErrors& errors_;
  std::vector<ExpNode> nodes_;
  std::vector<int> roots_;
  std::map<std::string, std::shared_ptr<json>> prefabs_;
  std::set<std::string> missing_;
  std::vector<std::string> prefabStack_;
  bool tooMany_ = false;
  std::size_t built_ = 0;
  std::string topFile_;
};

}  // namespace engine::compile
