#pragma once
#include "engine/core/world.h"

namespace app {

// A small scene built in code for runs that have no scene files.
void buildTestScene(engine::World& world);
void registerAppTypes(engine::TypeRegistry& registry);

}  // namespace app
