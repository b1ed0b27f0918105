/*
 * Stores each setting, then passes it to its hook if there is one; setPlatform does not replay
 * values stored earlier.
 */
#include "engine/input/screen.h"

namespace engine {

void Screen::setOrientation(Orientation o) {
  orientation_ = o;
  if (platform_.applyOrientation) platform_.applyOrientation(o);
}

void Screen::setSleepTimeout(int seconds) {
  sleepTimeout_ = seconds;
  if (platform_.applySleepTimeout) platform_.applySleepTimeout(seconds);
}

}  // namespace engine
