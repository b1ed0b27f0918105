#pragma once
#include "traffic/look_ahead_car.h"

namespace traffic {

// A traffic car that drives toward the first of its waypoints, brakes to a stop behind anything tagged
// "Trafic", and switches itself off at the first trigger volume it touches (the end of its road).
class TrafficScript : public LookAheadCar {
 public:
  void onTriggerEnter(const engine::ContactInfo& contact) override;

 protected:
  void applyBrak(const engine::RayHit& hit) override;
};

}  // namespace traffic
