#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace cutscenes {

// The helicopter intro: hides the gameplay camera and the driving controls when the scene starts; once
// anything enters this object's trigger volume, plays a fixed chain of fades and story panels over the
// helicopter and text cameras, then hands the camera and the controls back.
class HelecopterLogic : public engine::Behaviour {
 public:
  engine::ObjectRef maincam;
  engine::ObjectRef helecam;
  engine::ObjectRef fadeinimage;
  engine::ObjectRef fadeoutimage;
  engine::ObjectRef camerashow;
  engine::ObjectRef controols;
  engine::ObjectRef hele;  // carries the rotor sound, silenced when the text part begins
  engine::ObjectRef text1;
  engine::ObjectRef text2;
  engine::ObjectRef text3;
  engine::ObjectRef text4;

  void start() override;
  // Every entry starts a chain of its own; earlier chains keep running beside it.
  void onTriggerEnter(const engine::ContactInfo& contact) override;

 private:
  engine::Routine wait();
  engine::Routine wait1();
  engine::Routine wait2();
  engine::Routine wait3();
  engine::Routine wait4();
  engine::Routine wait5();
  engine::Routine wait6();
};

}  // namespace cutscenes
