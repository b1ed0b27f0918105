/*
 * Turns the object about its z axis on each update.
 */
#include "cutscenes/hele_small_fan.h"

#include "engine/core/transform.h"

namespace cutscenes {

void HeleSmallFan::update() { transform().rotate({0.0f, 0.0f, speed}); }

}  // namespace cutscenes
