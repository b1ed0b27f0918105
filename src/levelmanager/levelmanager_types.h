/*
 * Declares the call that registers the level manager's behaviours by name.
 */
#pragma once
#include "engine/core/type_registry.h"

namespace levelmanager {

void registerLevelManagerTypes(engine::TypeRegistry& registry);

}  // namespace levelmanager
