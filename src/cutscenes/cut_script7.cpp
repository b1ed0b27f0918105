/*
 * Publishes the live object through a static pointer and holds the figures and the helicopter
 * animator still until RunCSLvl7 is called. That call swaps level objects for cut-scene ones and
 * starts a routine: after 8 game seconds the figures vanish and the helicopter animates, and 4
 * seconds later its camera comes on.
 */
#include "cutscenes/cut_script7.h"

#include "cutscenes/cutscene_steps.h"

namespace cutscenes {

void CutScript7::onCreated() { instance = this; }

void CutScript7::onDestroyed() {
  // Clears the pointer only if it is still its own, so a later instance stays registered.
  if (instance == this) instance = nullptr;
}

void CutScript7::start() {
  StopCriminal();
  enableAnimator(HelicopterAnim, false);
}

void CutScript7::RunCSLvl7() {
  setActive(CutSceneAudio, true);
  setActive(LevelAudio, false);
  setActive(Criminals, true);
  setActive(GameCanvous, false);
  setActive(LevelCriminals, false);
  enableCamera(MainCamera, false);
  setActive(CutScenCam, true);
  PlayCriminal();
  startRoutine(CutScene7());
}

void CutScript7::StopCriminal() { holdCriminals(Criminals, criminalanima); }

void CutScript7::PlayCriminal() { walkCriminals(Criminals, criminalanima); }

engine::Routine CutScript7::CutScene7() {
  co_await engine::WaitGameSeconds{8};
  enableAnimator(Dialogue2, true);
  setActive(Criminals, false);
  StopCriminal();
  enableAnimator(HelicopterAnim, true);
  co_await engine::WaitGameSeconds{4};
  // The cut-scene camera stays on under the helicopter camera until the level ends.
  setActive(HelicopterCam, true);
}

}  // namespace cutscenes
