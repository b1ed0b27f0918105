/*
 * Declares the single call that registers the cut-scene behaviours.
 */
#pragma once
#include "engine/core/type_registry.h"

namespace cutscenes {

void registerCutsceneTypes(engine::TypeRegistry& registry);

}  // namespace cutscenes
