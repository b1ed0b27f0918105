#pragma once
#include "traffic/mouse_orbit_script_game_play.h"

namespace traffic {

// The same drag-orbit camera under its second name, which scene data may use instead.
class MouseOrbitScript : public MouseOrbitScriptGamePlay {};

}  // namespace traffic
