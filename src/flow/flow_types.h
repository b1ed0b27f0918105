#pragma once

namespace engine {
class TypeRegistry;
}

namespace flow {

// splash, Multires, MultiresolutionObject, TabToPlay, MainMenu, Levelselection, LevelSelectionScroll,
// VehicleSelection, FinalGameOver and GameCompleted, with their fields and bindable operations.
void registerFlowTypes(engine::TypeRegistry& registry);

}  // namespace flow
