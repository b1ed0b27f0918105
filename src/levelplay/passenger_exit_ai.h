#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace levelplay {

// An alighting passenger, added at run time to the clone that leaves by the back door: walks toward an
// obstacle at once and is removed ten seconds after its first frame.
class PassengerExitAI : public engine::Behaviour {
 public:
  float speed = 1.0f;
  std::string targetTagName;

  void onCreated() override;
  void start() override;
  void update() override;
  void onTriggerEnter(const engine::ContactInfo& contact) override;

 private:
  engine::ObjectRef tempObj;
  bool removalRequested_ = false;
};

}  // namespace levelplay
