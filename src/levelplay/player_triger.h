#pragma once
#include "engine/core/behaviour.h"

namespace levelplay {

// On the player's vehicle: a "gameover" crash volume ends the level in place, frozen under the crash
// banner of the level's result-screen behaviour, whose buttons lead on.
class PlayerTriger : public engine::Behaviour {
 public:
  void onTriggerEnter(const engine::ContactInfo& contact) override;
};

}  // namespace levelplay
