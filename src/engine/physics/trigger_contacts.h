// Cheaper contacts for trigger volumes. A trigger only needs to know whether it overlaps what it meets,
// yet Bullet works out full contact manifolds for it, every step, with GJK and EPA for a sphere against a
// box: most of a moving car's physics cost as it drives through markers and pickups. For box and sphere
// pairs where one side is a trigger, the overlap is decided here with a closed-form test where the answer
// is clear by a margin, and by Bullet's own algorithm within that margin of touching, so that every
// overlap begins and ends on the same step as before.
#pragma once

#include <memory>

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace engine {

class TriggerContacts {
 public:
  // Takes over box-box and sphere-box pairs in the dispatcher; other pairs keep Bullet's algorithms.
  TriggerContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);
  ~TriggerContacts();
  TriggerContacts(const TriggerContacts&) = delete;
  TriggerContacts& operator=(const TriggerContacts&) = delete;

  struct Create;

 private:
  std::unique_ptr<Create> boxBox_, boxSphere_, sphereBox_;
};

}  // namespace engine
