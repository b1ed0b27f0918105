#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/event_list.h"

namespace cutscenes {

// Lets scene data hang actions on an object being switched on or off (for instance by a cut-scene).
class InvokeEvents : public engine::Behaviour {
 public:
  engine::EventList onEnable;
  engine::EventList onDisable;

  void onEnabled() override;
  void onDisabled() override;
};

}  // namespace cutscenes
