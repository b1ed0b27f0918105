/*
 * Turns the object about its y axis on each update.
 */
#include "cutscenes/helefan.h"

#include "engine/core/transform.h"

namespace cutscenes {

void Helefan::update() { transform().rotate({0.0f, speed, 0.0f}); }

}  // namespace cutscenes
