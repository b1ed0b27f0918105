/*
 * Switches the level's view and figures off at the start, then runs a timed chain beside a
 * slow-motion ramp. The chain changes shots at 7 and 7.5 game seconds, walks the figures from
 * 10.5, and at 16.5 gives the camera, canvas, sound and level figures back.
 */
#include "cutscenes/cut_script8.h"

#include "cutscenes/cutscene_steps.h"

namespace cutscenes {

void CutScript8::start() {
  StopCriminal();
  setActive(DustParticle, true);
  setActive(GameCanvous, false);
  setActive(LevelCriminals, false);
  setActive(CutScenCam, false);
  enableCamera(MainCamera, false);
  setActive(Criminals, false);
  startRoutine(CutScene1());
  enableAnimator(Dialogue2, false);
  startRoutine(SlowTime());
  stopLevelClock();
}

void CutScript8::StopCriminal() { holdCriminals(Criminals, criminalanima); }

void CutScript8::PlayCriminal() { walkCriminals(Criminals, criminalanima); }

// Hands back the shared ramp's routine; both settings go in by value.
engine::Routine CutScript8::SlowTime() { return rampTimeScale(world(), slowMoTimeScale, slowMoSpeed); }

engine::Routine CutScript8::CutScene1() {
  co_await engine::WaitGameSeconds{7};
  setActive(fade, true);
  setActive(Dialogue1, false);
  setActive(HelicopterAnim, false);
  // The fade image is up for half a game second before the cameras change behind it.
  co_await engine::WaitGameSeconds{0.5};
  enableAnimator(Dialogue2, true);
  setActive(HelicopterCam, false);
  setActive(CutScenCam, true);
  setActive(HelicopterDown, true);
  setActive(fade, false);
  co_await engine::WaitGameSeconds{3};
  setActive(Criminals, true);
  PlayCriminal();
  co_await engine::WaitGameSeconds{6};
  setActive(CutSceneAudio, false);
  setActive(LevelAudio, true);
  setActive(Dialogue2, false);
  StopCriminal();
  setActive(LevelCriminals, true);
  setActive(GameCanvous, true);
  setActive(Criminals, false);
  setActive(DustParticle, false);
  setActive(CutScenCam, false);
  enableCamera(MainCamera, true);
}

}  // namespace cutscenes
