/*
 * Does little until RunLvl10() is called: that switches the level's view and sound off, sets the
 * criminals walking and starts CutScene1(). The routine then moves through four cameras over 13
 * game seconds and leaves AirplaneCam1 active, restoring nothing it switched off.
 */
#include "cutscenes/cut_script10.h"

#include "cutscenes/cutscene_steps.h"

namespace cutscenes {

void CutScript10::onCreated() { instance = this; }

void CutScript10::onDestroyed() {
  // Cleared only if it still points here, so destroying an older object does not lose a newer one
  // that has taken its place.
  if (instance == this) instance = nullptr;
}

void CutScript10::start() { StopCriminal(); }

void CutScript10::RunLvl10() {
  setActive(LevelAudio, false);
  setActive(CutSceneAudio, true);
  setActive(LevelCriminals, false);
  enableCamera(GamePlayCam, false);
  setActive(GameCanvous, false);
  setActive(MiniMap, false);
  setActive(CutSceneCriminals, true);
  setActive(CutScenCam1, true);
  PlayCriminal();
  enableAnimator(Dialogue1, true);
  stopLevelClock();
  startRoutine(CutScene1());
}

void CutScript10::StopCriminal() { holdCriminals(CutSceneCriminals, CriminalAnima); }

void CutScript10::PlayCriminal() { walkCriminals(CutSceneCriminals, CriminalAnima); }

engine::Routine CutScript10::CutScene1() {
  co_await engine::WaitGameSeconds{3};
  setActive(CutScenCam1, false);
  setActive(CutScenCam2, true);
  co_await engine::WaitGameSeconds{4};
  setActive(Dialogue1, true);
  enableAnimator(Dialogue2, true);
  StopCriminal();
  setActive(CutScenCam2, false);
  setActive(AirplaneCam, true);
  setActive(CutSceneCriminals, false);
  // The airplane's animator starts 2 game seconds into this shot, 9 after the routine began.
  co_await engine::WaitGameSeconds{2};
  enableAnimator(Airplane1, true);
  co_await engine::WaitGameSeconds{4};
  setActive(AirplaneCam, false);
  setActive(AirplaneCam1, true);
}

}  // namespace cutscenes
