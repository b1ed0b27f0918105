#pragma once
#include "engine/core/world.h"

namespace app {

// A flat road with the player's vehicle on it, facing +Z: for driving playthroughs without scene files.
void buildDriveTestScene(engine::World& world);

}  // namespace app
