/*
 * Declares a behaviour that needs no outside call: its start launches both private routines, which
 * work on the scene references held here.
 */
#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace cutscenes {

// Opening cut-scene: the helicopter landing of CutScript with a longer first shot, its sound already on.
class CutScript8 : public engine::Behaviour {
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
  // Divides the ramp's rate, so a larger value slows it: at 2.0 the scale falls 0.5 per real
  // second, from 1 to 0.3 in about 1.4 seconds.
  const double slowMoSpeed = 2.0;
};

}  // namespace cutscenes
