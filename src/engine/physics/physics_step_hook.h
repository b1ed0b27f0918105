#pragma once

namespace engine {

class PhysicsWorld;
class RigidBody;

// Something that takes part in each fixed step besides colliders and bodies: it acts just before Bullet
// steps (vehicles apply their forces, the player's controls reach the vehicles). The physics world knows
// nothing else of it.
class PhysicsStepHook {
 public:
  virtual void beforeStep(PhysicsWorld& physics, float dt) = 0;
  // `body` is leaving Bullet: let go of anything built on it.
  virtual void bodyLeaving(PhysicsWorld&, RigidBody&) {}
  // The physics world is going away while the hook is still added.
  virtual void physicsClosing(PhysicsWorld&) {}

 protected:
  ~PhysicsStepHook() = default;
};

}  // namespace engine
