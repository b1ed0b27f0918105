#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct TypeInfo;

// What a physics callback receives about the other side of a contact or trigger overlap.
struct ContactInfo {
  GameObject* other = nullptr;  // the other collider's object
  Behaviour* otherCollider = nullptr;
  Behaviour* ownCollider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 relativeVelocity{0.0f};
};

// Everything that sits on a scene object: game behaviours and the engine's own components alike.
// Lifecycle: onCreated once, onEnabled/onDisabled each time it (de)activates, start once before the
// first update, update and lateUpdate every frame, onDestroyed at the end.
class Behaviour {
 public:
  Behaviour();
  virtual ~Behaviour();
  // Copies make a fresh, unattached behaviour; cloning copies registered fields explicitly.
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  GameObject& gameObject() const { return *owner_; }
  // Kept beside the owner: behaviours ask for both every frame, and the owner's own fields may be far
  // from what the behaviour reads next.
  Transform& transform() const { return *transform_; }
  World& world() const { return *world_; }
  const std::string& typeName() const;
  const TypeInfo* typeInfo() const { return type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  template <class T = Behaviour>
  Handle<T> handle() {
    return Handle<T>(anchor_, static_cast<T*>(this));
  }

  // Starts a timed sequence; its first step runs inside this call.
  RoutineRef startRoutine(Routine routine);
  void stopRoutine(const RoutineRef& ref);
  void stopAllRoutines();

  virtual void onCreated() {}
  virtual void onEnabled() {}
  virtual void start() {}
  // The base versions note that a type does not override them, so the frame skips it from then on.
  virtual void update() { wantsUpdate_ = false; }
  virtual void lateUpdate() { wantsLateUpdate_ = false; }
  virtual void onDisabled() {}
  virtual void onDestroyed() {}
  virtual void onCollisionEnter(const ContactInfo&) {}
  virtual void onTriggerEnter(const ContactInfo&) {}
  virtual void onTriggerLeave(const ContactInfo&) {}
  // The immediate-mode widget step of the frame.
  virtual void onGui() { wantsGui_ = false; }

 private:
  friend class GameObject;
  friend class World;

  void setOwner(GameObject& owner);
  // The flags first, beside the object's table of virtual functions: the frame's loops read them just
  // before calling through it, so calling a behaviour touches one cache line of it.
  bool enabled_ = true;
  bool created_ = false;
  bool active_ = false;  // enabled and on an object active in the hierarchy: onEnabled has run
  bool started_ = false;
  bool destroyPending_ = false;
  bool wantsUpdate_ = true;
  bool wantsLateUpdate_ = true;
  bool wantsGui_ = true;
  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;
  World* world_ = nullptr;
  const TypeInfo* type_ = nullptr;
  std::shared_ptr<Anchor> anchor_;
  std::size_t slot_ = 0;  // index in the world's list of active behaviours
};

}  // namespace engine
