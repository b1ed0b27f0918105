/*
 * Turns the object about Y by speed times the frame's delta.
 */
#include "app/spinner.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace app {

void Spinner::update() { transform().rotate({0.0f, speed * static_cast<float>(world().time().delta), 0.0f}); }

}  // namespace app
