/*
 * Plays an intro as a chain of routines, each of which waits, switches its objects and starts the
 * next. Counted in game seconds from the trigger entry, the helicopter camera goes off at 3, the
 * fade images swap at 6, the four texts appear at 8, 13, 17 and 20, and the main camera and
 * controls return at 24. Changing one wait shifts every later step.
 */
#include "cutscenes/helecopter_logic.h"

#include "cutscenes/cutscene_steps.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"

namespace cutscenes {

void HelecopterLogic::start() {
  setActive(maincam, false);
  setActive(controols, false);
}

void HelecopterLogic::onTriggerEnter(const engine::ContactInfo&) {
  world().log().write("Entered");
  startRoutine(wait());
}

engine::Routine HelecopterLogic::wait() {
  co_await engine::WaitGameSeconds{3};
  setActive(fadeinimage, true);
  setActive(helecam, false);
  startRoutine(wait1());
}

engine::Routine HelecopterLogic::wait1() {
  co_await engine::WaitGameSeconds{3};
  setActive(fadeinimage, false);
  setActive(fadeoutimage, true);
  startRoutine(wait2());
}

engine::Routine HelecopterLogic::wait2() {
  co_await engine::WaitGameSeconds{2};
  setActive(fadeoutimage, false);
  // Disables just the sound component; the helicopter object itself stays active.
  component<engine::AudioSource>(hele, "AudioSource").setEnabled(false);
  setActive(camerashow, true);
  setActive(text1, true);
  startRoutine(wait3());
}

engine::Routine HelecopterLogic::wait3() {
  co_await engine::WaitGameSeconds{5};
  setActive(text1, false);
  setActive(text2, true);
  startRoutine(wait4());
}

engine::Routine HelecopterLogic::wait4() {
  co_await engine::WaitGameSeconds{4};
  setActive(text2, false);
  setActive(text3, true);
  startRoutine(wait5());
}

engine::Routine HelecopterLogic::wait5() {
  co_await engine::WaitGameSeconds{3};
  setActive(text3, false);
  setActive(text4, true);
  startRoutine(wait6());
}

engine::Routine HelecopterLogic::wait6() {
  co_await engine::WaitGameSeconds{4};
  setActive(text4, false);
  // The text camera goes off in the same step that brings the main camera back.
  setActive(camerashow, false);
  setActive(maincam, true);
  setActive(controols, true);
}

}  // namespace cutscenes
