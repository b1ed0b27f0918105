#pragma once
#include "engine/core/type_registry.h"

namespace levelplay {

// What shows the player the way: the goal arrow and its beacon, the minimap, the first-run hints.
void registerGuidanceTypes(engine::TypeRegistry& registry);

}  // namespace levelplay
