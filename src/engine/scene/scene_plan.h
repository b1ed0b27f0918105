#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/type_registry.h"
#include "engine/scene/scene_error.h"

namespace engine {

// A reference resolved to an object of the plan (and one of its components); node -1 is "not set".
struct PlannedRef {
  int node = -1;
  int component = -1;  // index into that node's components; -1 for an object reference
};

struct PlannedCall {
  PlannedRef target;
  std::string type;
  std::string operation;
  Arg arg;               // every argument but an object
  PlannedRef objectArg;  // an object argument
  bool hasObjectArg = false;
};

// One setting, checked and converted; references are kept as plan indices until objects exist.
struct PlannedSetting {
  const FieldInfo* field = nullptr;
  FieldValue value;                // plain kinds
  std::vector<PlannedRef> refs;    // Object, Component and their lists
  std::vector<PlannedCall> calls;  // Events
};

struct PlannedComponent {
  const TypeInfo* type = nullptr;
  std::vector<PlannedSetting> settings;
};

struct PlannedNode {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees
  glm::vec3 scale{1.0f};
  int parent = -1;  // always an earlier node; nodes are in scene order (depth first)
  std::vector<PlannedComponent> components;
};

// A component reference whose declared type can only be checked against a live behaviour (main thread).
struct ComponentCheck {
  const FieldInfo* field = nullptr;
  const TypeInfo* target = nullptr;
  SceneError where;
};

// A scene or prefab file checked completely and ready to build; nothing of it has touched a World.
struct ScenePlan {
  std::vector<PlannedNode> nodes;
  std::vector<ComponentCheck> componentChecks;
};

}  // namespace engine
