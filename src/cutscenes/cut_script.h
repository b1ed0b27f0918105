#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace cutscenes {

// Opening cut-scene: a helicopter lands in slow motion and the criminals walk out; then the level's view,
// canvas, criminals and sound come back.
class CutScript : public engine::Behaviour {
 public:
  engine::ObjectRef DustParticle;
  engine::ObjectRef CutScenCam;
  engine::ObjectRef MainCamera;
  engine::ObjectRef Criminals;
  engine::ObjectRef LevelCriminals;
  std::vector<engine::ObjectRef> criminalanima;
  engine::ObjectRef GameCanvous;
  engine::ObjectRef HelicopterAnim;
  engine::ObjectRef HelicopterDown;
  engine::ObjectRef HelicopterCam;
  engine::ObjectRef fade;
  engine::ObjectRef DialogueNo1;
  engine::ObjectRef DialogueNo2;
  engine::ObjectRef HelicopAudio;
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
