#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace levelplay {

// A push volume: once a "cube" has entered it, `targert` is shoved along the volume's forward axis
// every frame for the rest of the level.
class playertriggercontroller : public engine::Behaviour {
 public:
  bool check = false;
  engine::ObjectRef targert;
  float force = 500.0f;

  void update() override;
  void onTriggerEnter(const engine::ContactInfo& contact) override;
  void onTriggerLeave(const engine::ContactInfo& contact) override;

 private:
  bool reportedNoBody_ = false;
};

}  // namespace levelplay
