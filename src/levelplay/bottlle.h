#pragma once
#include "engine/core/behaviour.h"

namespace levelplay {

// On a trigger volume (the player's sensor): a bottle that enters becomes a light physics object.
class bottlle : public engine::Behaviour {
 public:
  static constexpr float kBottleMass = 3.0f;
  void onTriggerEnter(const engine::ContactInfo& contact) override;
};

}  // namespace levelplay
