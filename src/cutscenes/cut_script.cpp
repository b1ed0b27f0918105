/*
 * Sets the opening state in start(), then runs two routines side by side: CutScene1() switches the
 * shots and SlowTime() drives the time scale. The shots wait in game seconds, so a time scale
 * below 1 stretches them in real time. The waits add up to 13.5 game seconds before the level's
 * objects come back.
 */
#include "cutscenes/cut_script.h"

#include "cutscenes/cutscene_steps.h"

namespace cutscenes {

void CutScript::start() {
  setActive(HelicopAudio, true);
  StopCriminal();
  setActive(DustParticle, true);
  setActive(GameCanvous, false);
  setActive(LevelCriminals, false);
  setActive(CutScenCam, false);
  enableCamera(MainCamera, false);
  enableAnimator(DialogueNo1, true);
  setActive(Criminals, false);
  startRoutine(CutScene1());
  startRoutine(SlowTime());
  stopLevelClock();
}

void CutScript::StopCriminal() { holdCriminals(Criminals, criminalanima); }

void CutScript::PlayCriminal() { walkCriminals(Criminals, criminalanima); }

engine::Routine CutScript::SlowTime() { return rampTimeScale(world(), slowMoTimeScale, slowMoSpeed); }

engine::Routine CutScript::CutScene1() {
  co_await engine::WaitGameSeconds{4};
  setActive(fade, true);
  setActive(HelicopterAnim, false);
  setActive(DialogueNo1, false);
  // The fade object stays active for this half second; the cameras change before it goes off, with
  // no wait in between.
  co_await engine::WaitGameSeconds{0.5};
  enableAnimator(DialogueNo2, true);
  setActive(HelicopterCam, false);
  setActive(CutScenCam, true);
  setActive(HelicopterDown, true);
  setActive(fade, false);
  co_await engine::WaitGameSeconds{3};
  setActive(Criminals, true);
  PlayCriminal();
  co_await engine::WaitGameSeconds{6};
  StopCriminal();
  setActive(HelicopAudio, false);
  setActive(LevelAudio, true);
  setActive(LevelCriminals, true);
  setActive(GameCanvous, true);
  setActive(Criminals, false);
  setActive(DustParticle, false);
  setActive(CutScenCam, false);
  setActive(DialogueNo2, false);
  enableCamera(MainCamera, true);
}

}  // namespace cutscenes
