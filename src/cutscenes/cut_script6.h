#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace cutscenes {

// Opening cut-scene with two ground cameras and an airplane camera, in slow motion; ends with the level's
// view, canvas, criminals, sound and mini-map back.
class CutScript6 : public engine::Behaviour {
 public:
  engine::ObjectRef CutScenCam1;
  engine::ObjectRef CutScenCam2;
  engine::ObjectRef GamePlayCam;
  engine::ObjectRef CutSceneCriminals;
  engine::ObjectRef LevelCriminals;
  std::vector<engine::ObjectRef> CriminalAnima;
  engine::ObjectRef GameCanvous;
  engine::ObjectRef AirplaneCam;
  engine::ObjectRef Airplane1;
  engine::ObjectRef MiniMap;
  engine::ObjectRef Dialogue1;
  engine::ObjectRef Dialogue2;
  engine::ObjectRef CutSceneAudio;
  engine::ObjectRef LevelAudio;

  void start() override;

 private:
  void StopCriminal();
  void PlayCriminal();
  engine::Routine CutScene1();
  engine::Routine SlowTime();

  const double slowMoTimeScale = 0.3;
  const double slowMoSpeed = 2.0;
};

}  // namespace cutscenes
