#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/sight.h"

namespace engine {

class VehicleController;

// Turns a wheel model with its vehicle: it rolls about the vehicle's X axis as the vehicle moves and, on
// a steered wheel, turns about the vertical axis with the front wheels' lock. It reads the nearest
// VehicleController above it; a vehicle without one (a car moved by its transform) rolls its wheels by
// how far it moved. Only the model turns: the physics of the vehicle never sees it. So while no camera
// may see the vehicle the wheel stands as it was, and turns on from there as the vehicle comes into view.
class VehicleWheel : public Behaviour {
 public:
  bool steers = false;  // a front wheel: follows the steering
  float radius = 0.0f;  // rolling radius, m; 0: the vehicle's tuned wheel radius (0.35 without one)

  void start() override;
  void lateUpdate() override;

  float spinDegrees() const { return spin_; }

 private:
  // Metres the vehicle rolled forward this frame and the lock of its front wheels, degrees.
  float rolled(float dt);
  float rollingRadius() const;
  const Transform& rollingFrame();

  VehicleController* vehicle_ = nullptr;
  Sight* sight_ = nullptr;
  SightCheck sightCheck_;
  float reach_ = 0.0f;                      // from the vehicle's origin to the far side of this wheel, m
  glm::quat rest_{1.0f, 0.0f, 0.0f, 0.0f};  // the model's rotation as the scene placed it
  glm::vec3 lastPosition_{0.0f};
  float spin_ = 0.0f;
  float lock_ = 0.0f;    // the lock the model was last posed with, degrees
  bool posed_ = false;   // the model has been posed once (its first frame always is)
  bool unseen_ = false;  // no camera could see it on the last frames: it stood as it was
};

}  // namespace engine
