#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace cutscenes {

// End-of-level-10 cut-scene: the criminals walk to an airplane that departs. The level driver starts it
// through `instance`; it never hands control back (the level's completion follows).
class CutScript10 : public engine::Behaviour {
 public:
  static inline CutScript10* instance = nullptr;

  engine::ObjectRef CutScenCam1;
  engine::ObjectRef CutScenCam2;
  engine::ObjectRef GamePlayCam;
  engine::ObjectRef CutSceneCriminals;
  engine::ObjectRef LevelCriminals;
  std::vector<engine::ObjectRef> CriminalAnima;
  engine::ObjectRef GameCanvous;
  engine::ObjectRef AirplaneCam;
  engine::ObjectRef AirplaneCam1;
  engine::ObjectRef Airplane1;
  engine::ObjectRef MiniMap;
  engine::ObjectRef Dialogue1;
  engine::ObjectRef Dialogue2;
  engine::ObjectRef CutSceneAudio;
  engine::ObjectRef LevelAudio;

  void onCreated() override;
  void start() override;
  void onDestroyed() override;

  // Each call plays a further sequence beside any that still runs.
  void RunLvl10();

 private:
  void StopCriminal();
  void PlayCriminal();
  engine::Routine CutScene1();
};

}  // namespace cutscenes
