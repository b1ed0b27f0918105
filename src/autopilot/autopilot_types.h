#pragma once
#include "engine/core/type_registry.h"

namespace autopilot {

// RoadLane, as scene and prefab files name it.
void registerAutopilotTypes(engine::TypeRegistry& registry);

}  // namespace autopilot
