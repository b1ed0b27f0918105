#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace levelplay {

// A checkpoint volume: the player passing through reveals `chkpoint`, the next one, and this one goes.
class chkpointsenable : public engine::Behaviour {
 public:
  engine::ObjectRef chkpoint;

  void onTriggerEnter(const engine::ContactInfo& contact) override;
};

}  // namespace levelplay
