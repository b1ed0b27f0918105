/*
 * Counts whole game seconds in a coroutine, so seconds = 2.5 finishes on the third tick.
 */
#include "app/countdown.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace app {

void Countdown::start() { startRoutine(run()); }

engine::Routine Countdown::run() {
  while (ticks < seconds) {
    co_await engine::WaitGameSeconds{1.0};
    ++ticks;
  }
  world().log().write(message);
  if (target) target->setActive(false);
}

}  // namespace app
