#pragma once
#include "engine/core/behaviour.h"

namespace levelplay {

// On a ball-releasing trigger volume (the player's sensor): a football that enters is handed to physics,
// when this object is the player's or moves under physics itself.
class items : public engine::Behaviour {
 public:
  void onTriggerEnter(const engine::ContactInfo& contact) override;
};

}  // namespace levelplay
