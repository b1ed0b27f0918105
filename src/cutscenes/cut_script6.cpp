/*
 * Prepares the scene in start() and leaves the rest to two routines that run together, one for the
 * shots and one for the time scale. The shots take 3, 4, 2 and 5 game seconds, 14 in all, and last
 * longer in real time while the scale is below 1.
 */
#include "cutscenes/cut_script6.h"

#include "cutscenes/cutscene_steps.h"

namespace cutscenes {

void CutScript6::start() {
  StopCriminal();
  setActive(MiniMap, false);
  setActive(Airplane1, false);
  setActive(CutScenCam1, true);
  setActive(AirplaneCam, false);
  setActive(CutScenCam2, false);
  setActive(GameCanvous, false);
  enableAnimator(Dialogue2, false);
  setActive(CutSceneCriminals, false);
  setActive(LevelCriminals, false);
  enableCamera(GamePlayCam, false);
  startRoutine(CutScene1());
  startRoutine(SlowTime());
  stopLevelClock();
}

void CutScript6::StopCriminal() { holdCriminals(CutSceneCriminals, CriminalAnima); }

void CutScript6::PlayCriminal() { walkCriminals(CutSceneCriminals, CriminalAnima); }

engine::Routine CutScript6::SlowTime() { return rampTimeScale(world(), slowMoTimeScale, slowMoSpeed); }

engine::Routine CutScript6::CutScene1() {
  co_await engine::WaitGameSeconds{3};
  setActive(Dialogue1, false);
  enableAnimator(Dialogue2, true);
  // Each new camera is switched on before the old one goes off, with no wait between the two.
  setActive(AirplaneCam, true);
  setActive(CutScenCam1, false);
  co_await engine::WaitGameSeconds{4};
  setActive(CutScenCam2, true);
  setActive(AirplaneCam, false);
  co_await engine::WaitGameSeconds{2};
  setActive(CutSceneCriminals, true);
  PlayCriminal();
  // The criminals appear 9 game seconds in and walk for these 5, until the level's own criminals
  // replace them.
  co_await engine::WaitGameSeconds{5};
  setActive(CutSceneAudio, false);
  setActive(LevelAudio, true);
  setActive(Dialogue2, false);
  StopCriminal();
  setActive(MiniMap, true);
  setActive(CutScenCam2, false);
  setActive(CutSceneCriminals, false);
  enableCamera(GamePlayCam, true);
  setActive(LevelCriminals, true);
  setActive(GameCanvous, true);
}

}  // namespace cutscenes
