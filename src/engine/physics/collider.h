#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/setting.h"
#include "engine/core/transform.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;
class RigidBody;

// A list slot of a collider or body that is not in the list.
inline constexpr std::size_t kNotListed = ~std::size_t{0};

// What a Bullet object's user pointer holds: the way back to our components and their scene object.
struct BulletLink {
  Collider* collider = nullptr;  // set on a collider's own collision object
  RigidBody* body = nullptr;     // the rigid body the object is, or belongs to
  GameObject& object() const;
};

// Base of the collider components. A collider on an object inside a rigid body's hierarchy belongs to
// that body (a solid one becomes part of its compound shape); otherwise it is a static collider.
class Collider : public Behaviour, private TransformWatcher, protected SettingOwner {
 public:
  Collider();
  ~Collider() override;

  // Settings (registered fields). Changes made straight to the fields are picked up before the next step;
  // the setters apply at once.
  Setting<bool> isTrigger{this, false};
  Setting<glm::vec3> center{this, glm::vec3(0.0f)};  // offset of the shape in the object's local space

  void setTrigger(bool on);
  // The rigid body this collider belongs to, if any.
  RigidBody* attachedBody() const;
  bool inPhysicsWorld() const { return registered_; }

  void onEnabled() override;
  void onDisabled() override;

  // Shape settings compared each step to find changes made straight to the fields.
  using ShapeParams = std::array<float, 4>;
  virtual ShapeParams shapeParams() const = 0;
  // A Bullet shape centred at the origin, sized for the object's world scale.
  virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
  // Triangle meshes cannot move with a dynamic body in Bullet.
  virtual bool staticOnly() const { return false; }

 protected:
  // Subclasses call this from their setters.
  void settingsChanged();

 private:
  friend class PhysicsWorld;
  PhysicsWorld* physics() const;
  // List the collider with its physics world, once until the world has looked at it.
  void transformChanged() override;
  void settingWritten() override;

  bool registered_ = false;
  PhysicsWorld* in_ = nullptr;            // the physics world it is registered with
  std::size_t slot_ = 0;                  // index in the physics world's list
  std::size_t movedSlot_ = kNotListed;    // index in the physics world's list of what moved
  std::size_t writtenSlot_ = kNotListed;  // index in its list of what had settings written
  std::uint64_t serial_ = 0;              // order of first registration: fixes the order of events
  RigidBody* body_ = nullptr;
  bool inCompound_ = false;
  int childIndex_ = -1;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own collision object when not part of a compound
  BulletLink link_;
  // What was applied to Bullet, to spot field changes.
  bool appliedTrigger_ = false;
  glm::vec3 appliedCenter_{0.0f};
  ShapeParams appliedParams_{};
  glm::vec3 lastPosition_{0.0f};
  glm::quat lastRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t seenChange_ = 0;  // the transform stamp lastPosition_/lastRotation_ were read at
};

}  // namespace engine
