/*
 * Declares the one call that registers the traffic behaviours with a type registry.
 */
#pragma once
#include "engine/core/type_registry.h"

namespace traffic {

void registerTrafficTypes(engine::TypeRegistry& registry);

}  // namespace traffic
