#pragma once
#include "engine/core/type_registry.h"

namespace levelplay {

// The passenger cycle: stops, passengers, walkers, the level driver and the HUD.
void registerLevelplayTypes(engine::TypeRegistry& registry);

}  // namespace levelplay
