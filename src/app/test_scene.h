#pragma once
#include "engine/core/world.h"

namespace app {

// The types of the small test scene (assets/scenes/TestScene.json).
void registerAppTypes(engine::TypeRegistry& registry);

}  // namespace app
