#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace levelplay {

class DriveScript;

// The level HUD and keeper of the passenger stops: hides the other stops while one is served, shows its
// destination markers, sends its passengers walking, shows the unserved stops again after a delivery,
// and books each delivery into the stored "Earning" and "Passenger".
class HudCameraScript : public engine::Behaviour {
 public:
  static inline HudCameraScript* instance = nullptr;

  engine::Handle<engine::ui::Text> EarningText;
  int pointget = 0;
  engine::ObjectRef Vehicle;
  std::vector<engine::ObjectRef> passengersArray;
  engine::Handle<DriveScript> driveScript;

  void onCreated() override;
  void start() override;
  void onDestroyed() override;

  void passengerPickFunction(engine::ObjectRef passenger);
  void setArrayFalseExcept(engine::ObjectRef obj);
  void setDestinationTrue(engine::ObjectRef obj);
  void pickPassengers(engine::ObjectRef obj);
  void setArrayOfUnreachedPassengers();
  void passengerDroped();
  void passengerLost();

  // Passengers delivered in this level (what the HUD's counters show).
  int passengersDelivered() const { return numberOfPassengers; }

 private:
  int numberOfPassengers = 0;
};

}  // namespace levelplay
