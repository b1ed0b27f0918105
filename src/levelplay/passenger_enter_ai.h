#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace levelplay {

// A waiting passenger: stands still until sent walking, then walks to a point on the vehicle and
// disappears when it gets there or touches the vehicle.
class PassengerEnterAI : public engine::Behaviour {
 public:
  float speed = 2.0f;
  std::string targetTagName;
  bool isBusArrive = false;
  engine::ObjectRef LevelPessenger;

  void start() override;
  void update() override;
  void onTriggerEnter(const engine::ContactInfo& contact) override;

  // Hides every stop of the live HUD other than `obj`.
  void setArrayFalseExcept(engine::ObjectRef obj);

 private:
  void findTarget();

  engine::ObjectRef tempObj;  // the object found by targetTagName; its transform is the target
};

}  // namespace levelplay
