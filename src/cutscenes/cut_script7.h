#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace cutscenes {

// End-of-level-7 cut-scene: the criminals walk to a helicopter that takes off. The level driver starts it
// through `instance`; it never hands control back (the level's completion follows).
class CutScript7 : public engine::Behaviour {
 public:
  static inline CutScript7* instance = nullptr;

  engine::ObjectRef CutScenCam;
  engine::ObjectRef MainCamera;
  engine::ObjectRef Criminals;
  engine::ObjectRef LevelCriminals;
  std::vector<engine::ObjectRef> criminalanima;
  engine::ObjectRef GameCanvous;
  engine::ObjectRef HelicopterAnim;
  engine::ObjectRef HelicopterCam;
  engine::ObjectRef Dialogue2;
  engine::ObjectRef CutSceneAudio;
  engine::ObjectRef LevelAudio;

  void onCreated() override;
  void start() override;
  void onDestroyed() override;

  // Each call plays a further sequence beside any that still runs.
  void RunCSLvl7();

 private:
  void StopCriminal();
  void PlayCriminal();
  engine::Routine CutScene7();
};

}  // namespace cutscenes
