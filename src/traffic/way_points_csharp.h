#pragma once
#include "traffic/contact_once.h"
#include "traffic/look_ahead_car.h"

namespace traffic {

// A traffic car (the trucks) that brakes for anything tagged "Hardle" or "Truck" and, at each trigger
// volume tagged "signal", steers on toward its next waypoint, from the last back to the first.
class WayPointsCSharp : public LookAheadCar {
 public:
  void onTriggerEnter(const engine::ContactInfo& contact) override;

 protected:
  void applyBrak(const engine::RayHit& hit) override;

 private:
  ContactOnce contacts_;
};

}  // namespace traffic
