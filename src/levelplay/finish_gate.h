#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace levelplay {

// Keeps a level's finish closed until every stop of the level is served: `openPoint` (the completion
// or cut-scene volume) stays inactive and `closedLook` stays shown; once each stop's `Passenger` is
// reached, the volume comes on and the closed look goes. It never closes again.
class FinishGate : public engine::Behaviour {
 public:
  std::vector<engine::ObjectRef> stops;
  engine::ObjectRef openPoint;
  engine::ObjectRef closedLook;
  bool isOpen = false;

  void start() override;
  void update() override;
  void open();

 private:
  bool allServed() const;
};

}  // namespace levelplay
