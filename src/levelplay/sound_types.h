#pragma once

namespace engine {
class TypeRegistry;
}

namespace levelplay {
// The level's sound behaviours: VehicleSound and LevelSound.
void registerSoundTypes(engine::TypeRegistry& registry);
}  // namespace levelplay
