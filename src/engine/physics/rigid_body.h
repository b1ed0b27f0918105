#pragma once
#include <LinearMath/btMotionState.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics/collider.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

// A body simulated by Bullet. Its shape is the compound of the solid colliders on its object and on
// descendants that have no rigid body of their own. Kinematic bodies follow their transform.
class RigidBody : public Behaviour, private TransformWatcher, private SettingOwner {
 public:
  RigidBody();
  ~RigidBody() override;

  // Settings (registered fields). Straight field changes are picked up before the next step.
  Setting<float> mass{this, 1.0f};
  Setting<bool> isKinematic{this, false};
  Setting<bool> freezeRotation{this, false};

  // These apply at once.
  void setKinematic(bool on);  // switching either way stops the body
  void setMass(float m);
  void setFreezeRotation(bool on);
  // Where the body balances, in its object's own axes (default: the object's origin). A vehicle's sits
  // low, between its wheels, so braking and cornering load the tyres as a real car's do.
  void setCenterOfMass(const glm::vec3& local);
  const glm::vec3& centerOfMass() const { return centerOfMass_; }

  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void addImpulse(const glm::vec3& impulse);
  void addForce(const glm::vec3& force);

  // Bullet lets a body that has rested a while sleep until something moves it (a push, a contact, a
  // force, code that moves its transform); a sleeping body keeps its overlaps.
  bool sleeping() const;
  void wakeUp();

  bool inPhysicsWorld() const { return registered_; }
  btRigidBody* bulletBody() const { return body_.get(); }

  void onEnabled() override;
  void onDisabled() override;

 private:
  friend class PhysicsWorld;
  class PhysicsWorld* physics() const;
  void settingsChanged();
  // List the body with its physics world, once until the world has looked at it.
  void transformChanged() override;
  void settingWritten() override;

  // Bullet calls a body's motion state after each step it was awake in, and only then: a body that has
  // settled asleep gets this one, so that the physics world hears when Bullet wakes it (a crate knocked by
  // the car) without looking at the sleeping ones. It only listens: the body's own transform stands.
  class AwakeWatch : public btMotionState {
   public:
    explicit AwakeWatch(RigidBody& owner) : owner_(owner) {}
    void getWorldTransform(btTransform&) const override {}
    void setWorldTransform(const btTransform&) override;

   private:
    RigidBody& owner_;
  };
  // Wakes the body in Bullet and tells the physics world, which keeps a list of the awake ones.
  void wake();

  bool registered_ = false;
  class PhysicsWorld* in_ = nullptr;      // the physics world it is registered with
  std::size_t slot_ = 0;                  // index in the physics world's list
  std::size_t movedSlot_ = kNotListed;    // index in the physics world's list of what moved
  std::size_t writtenSlot_ = kNotListed;  // index in its list of what had settings written
  bool sweeping_ = false;                 // listed among the kinematic bodies on their way (or moved this frame)
  std::size_t liveSlot_ = kNotListed;     // index in the physics world's list of bodies awake or settling
  std::size_t wakingSlot_ = kNotListed;   // index in its list of bodies woken since the list was last read
  std::unique_ptr<btCompoundShape> compound_;
  AwakeWatch awakeWatch_{*this};
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> solids_;     // compound children, in order
  std::vector<Collider*> followers_;  // trigger colliders of the body, each its own Bullet object
  BulletLink link_;
  bool appliedKinematic_ = false;
  float appliedMass_ = 1.0f;
  bool appliedFreeze_ = false;
  glm::vec3 centerOfMass_{0.0f};
  glm::vec3 lastPosition_{0.0f};
  glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t seenChange_ = 0;  // the transform stamp lastPosition_/lastRotation_ hold for
  std::uint64_t moveStamp_ = 0;   // the transform stamp moveToPosition_/moveToRotation_ were read at
  std::uint64_t drawnStamp_ = 0;  // the drawn-pose stamp after the drawn pose was last set at rest
  bool mayHaveDrawnPose_ = true;  // false once cleared: a kinematic body's transform is left alone
  // A kinematic body's move of one frame, from where its transform was a frame ago to where it is now,
  // spread over the steps that follow.
  glm::vec3 moveFromPosition_{0.0f};
  glm::quat moveFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 moveToPosition_{0.0f};
  glm::quat moveToRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // The object's pose before the last step, for drawing it between steps.
  bool stepped_ = false;
  glm::vec3 stepFromPosition_{0.0f};
  glm::quat stepFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
