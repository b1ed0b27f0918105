#pragma once
#include <cstdint>

#include "engine/core/behaviour.h"

namespace traffic {

// A traffic car is several colliders on one body (the low box that other cars' rays meet, the body that
// the player touches). A volume that they enter in the same physics step is one contact, not two.
class ContactOnce {
 public:
  bool first(engine::World& world, const engine::ContactInfo& contact);

 private:
  const engine::GameObject* last_ = nullptr;
  std::uint64_t step_ = 0;
};

}  // namespace traffic
