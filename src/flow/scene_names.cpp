/*
 * Builds numbered names from a fixed prefix: 3 gives "Vehicle3" or "Level3".
 */
#include "flow/scene_names.h"

#include "flow/pref_keys.h"

namespace flow {

std::string keys::vehicleOwnedKey(int vehicle) { return "Vehicle" + std::to_string(vehicle); }

std::string scenes::levelSceneName(int level) { return "Level" + std::to_string(level); }

}  // namespace flow
