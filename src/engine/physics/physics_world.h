#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/physics/physics_step_hook.h"
#include "engine/physics/ray_hit.h"
#include "engine/physics/trigger_contacts.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btVector3;

namespace engine {

class Behaviour;
class Collider;
class GameObject;
class RigidBody;
class World;

// The Bullet world of a game. Add it with world.addSystem<PhysicsWorld>() before the scene is built.
//
// Each frame it runs the fixed steps of world.time().physicsStep that the game time allows. Each step:
// settings changed straight in component fields are applied, transforms moved by behaviours are read in
// (kinematic bodies, static colliders, teleported bodies), the step hooks run (vehicles), Bullet steps,
// dynamic bodies write their transforms back, and contact and trigger events are delivered.
class PhysicsWorld : public System {
 public:
  struct ObjectPose {
    glm::vec3 position;
    glm::quat rotation;
  };
  static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void onPhysics(World& world) override;
  // One fixed step of `dt` game seconds, as onPhysics runs them.
  void step(float dt);

  // Nearest collider along the ray, triggers included, skipping colliders that contain `origin`.
  // Sees the world as the last step left it (plus components added or removed since).
  std::optional<RayHit> rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                float maxDistance = kUnbounded) const;
  // The same, never reporting the colliders of `ignore` (a body looking out from inside itself).
  std::optional<RayHit> rayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                const RigidBody* ignore) const;

  // How far a sphere of `radius` gets from `from` toward `to` before it touches a solid collider that no
  // rigid body owns (the fixed world: buildings, posts, walls), as a fraction 0..1 of the way; 1 when
  // nothing is in the way. Triggers and moving things are passed through.
  float sweepSphereStatic(const glm::vec3& from, const glm::vec3& to, float radius) const;

  // For holding on to what a ray saw: whether a collider that may be moving overlaps the world box (one
  // that moved in the last steps, or came in: Bullet's set of moving broadphase boxes, grown ahead of
  // them), leaving out the colliders of `ignore`. It may say yes for something standing, never no for
  // something moving there. What stands and belongs to no body changes only when `fixedChanges` changes.
  bool mayBeMovingIn(const glm::vec3& min, const glm::vec3& max, const RigidBody* ignore = nullptr) const;
  // Counts changes of the fixed world: a collider without a body placed, moved, or taken out.
  std::uint64_t fixedChanges() const { return fixedChanges_; }

  glm::vec3 gravity() const;
  // Wakes every body, so that sleeping ones feel the new pull.
  void setGravity(const glm::vec3& g);
  std::uint64_t stepCount() const { return steps_; }
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  // The Bullet object a collider is in (its own, or its body's compound), for tests and tools; null while
  // it is not in the world. Static colliders are in Bullet's broadphase but not its object list.
  btCollisionObject* bulletObject(const Collider& c) { return const_cast<btCollisionObject*>(bulletObjectOf(c)); }

  // Hooks run before each step, lower `order` first, equal orders in the order added.
  void addStepHook(PhysicsStepHook& hook, int order = 0);
  void removeStepHook(PhysicsStepHook& hook);
  // The one T this physics world keeps for a kind of component (the vehicles' tuning table), made on
  // first use; it lives as long as the physics world.
  template <class T>
  T& shared() {
    for (auto& [type, p] : shared_)
      if (type == typeid(T)) return *static_cast<T*>(p.get());
    auto p = std::make_shared<T>();
    T& ref = *p;
    shared_.emplace_back(typeid(T), std::move(p));
    return ref;
  }

  // --- used by the components ---
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void refreshCollider(Collider& c);
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);
  void refreshBody(RigidBody& b);
  // A registered collider or body whose transform changed: looked at before the next step.
  void noteMoved(Collider& c);
  void noteMoved(RigidBody& b);
  // A registered body that is, or may be, awake (or was moved): looked at in the steps and frames until
  // it sleeps and has settled. Bullet's own wakes come in through the body's motion state.
  void noteAwake(RigidBody& b);
  // A registered collider or body that had a setting written: checked before the next step.
  void noteWritten(Collider& c);
  void noteWritten(RigidBody& b);

  struct RayFilter {
    bool solidOnly = false;
    const btCollisionObject* ignore = nullptr;
    bool skipContainingOrigin = true;
  };
  struct RawHit {
    RayHit hit;
    const btCollisionObject* object = nullptr;
    float fraction = 1.0f;
  };
  std::optional<RawHit> rayCastFiltered(const glm::vec3& from, const glm::vec3& to, const RayFilter& f) const;

 private:
  // Plain data, so that sorting them every step is cheap. The colliders are live: one that leaves the
  // world has its pairs dropped before they are looked at again.
  struct Pair {
    Collider* a = nullptr;  // a has the lower serial
    Collider* b = nullptr;
    std::uint64_t sa = 0, sb = 0;
    bool trigger = false;
    glm::vec3 point{0.0f}, normalOnB{0.0f};
    std::uint32_t seen = 0;  // order found in: the first contact of a pair is the one reported
    bool operator<(const Pair& o) const;
    bool sameAs(const Pair& o) const { return sa == o.sa && sb == o.sb && trigger == o.trigger; }
  };

  template <class T>
  static void takeSlot(std::vector<T*>& list, T& item);
  // Lists of what moved or was written: `slot` is the member holding the item's index in the list.
  template <class T>
  static void list(std::vector<T*>& list, T& item, std::size_t T::*slot);
  template <class T>
  static void unlist(std::vector<T*>& list, T& item, std::size_t T::*slot);
  // Appends the items of `list` to `out` and empties it.
  template <class T>
  static void takeListed(std::vector<T*>& list, std::size_t T::*slot, std::vector<T*>& out);
  // In registration order, each once.
  template <class T>
  static void inOrder(std::vector<T*>& items);
  template <class T>
  static void leaveSlot(std::vector<T*>& list, T& item, std::size_t& gaps);
  static Collider* resolve(const btCollisionObject& o, int childIndex);
  // Whether every point on `o` resolves to the same collider.
  static bool soleCollider(const btCollisionObject& o);
  RigidBody* ownerBodyOf(const Collider& c) const;
  void placeCollider(Collider& c);
  void detachCollider(Collider& c);
  void rebuildBody(RigidBody& b);
  // Whether `o`'s own rigid body is about to be enabled (in the same activation as its collider).
  static bool bodyComing(const GameObject& o);
  void placeWaiting();
  // Gives the colliders on `o` and below that now belong to another body (or none) to it.
  void adoptColliders(GameObject& o);
  // Wakes the bodies whose boxes touch this box: what rested on something that moved or went.
  void wakeAround(const btVector3& min, const btVector3& max);
  // A static collider lives in the broadphase only (see the .cpp).
  void addStatic(btCollisionObject& o);
  void removeStatic(btCollisionObject& o);
  void wakeAround(const btCollisionObject& o);
  void syncIn();
  void poseBody(RigidBody& b);
  void syncColliders();
  void poseCollider(Collider& c);
  // A kinematic body between where its transform was a frame ago and where it is now.
  static bool isSweeping(const RigidBody& b);
  void beginKinematicMoves();
  ObjectPose kinematicPose(const RigidBody& b) const;
  void writeBack();
  // Draws each dynamic body at `alpha` (0..1) of the way from its pose before the last step to its pose now.
  void blendDrawnPoses(float alpha);
  void blendDrawnPose(RigidBody& b, float alpha);
  void gatherLive();
  void leaveLive(RigidBody& b);
  bool settled(const RigidBody& b) const;
  void collectPairs(std::vector<Pair>& out);
  // Notes in the object (its second user index) whether Bullet will pass it over in this step: asleep.
  void markDozing(btCollisionObject& o);
  static const btCollisionObject* bulletObjectOf(const Collider& c);
  enum class EventKind { CollisionEnter, TriggerEnter, TriggerLeave };
  // Callbacks may take colliders out of the world or destroy them: events hold handles.
  struct Event {
    EventKind kind;
    Handle<Behaviour> a, b;
    glm::vec3 point, normalOnB;
  };
  // Takes the pairs found in this step (sorted; `found` is left with a spare buffer).
  void deliver(std::vector<Pair>& found);
  void sendChanges(const std::vector<Pair>& previous, const std::vector<Pair>& current);
  // Whether the collider's Bullet object was passed over in this step (see markDozing).
  static bool dozing(const Collider& c);
  void notify(EventKind kind, Collider& own, Collider& other, const glm::vec3& point, const glm::vec3& normal);
  void dropForgottenPairs();

  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  TriggerContacts triggerContacts_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  // In registration order; a removed one leaves a null until enough have gone to close the gaps.
  std::vector<Collider*> colliders_;
  std::vector<RigidBody*> bodies_;
  std::size_t colliderGaps_ = 0, bodyGaps_ = 0;
  std::size_t bodyCount_ = 0;  // registered bodies
  // The bodies that are awake, or asleep but not yet settled, in registration order (a null where one
  // left). Every other body sleeps and nothing about it changes from step to step, so the steps and frames
  // look at these only. Bodies woken or moved since the list was last read wait in waking_ (a null where
  // one left).
  std::vector<RigidBody*> live_, liveScratch_;
  std::vector<RigidBody*> waking_, wokenScratch_;
  // What moved since it was last looked at (a null where one left), and kinematic bodies on their way
  // through a move: the steps re-pose these instead of checking everything.
  std::vector<Collider*> movedColliders_, writtenColliders_;
  std::vector<RigidBody*> movedBodies_, writtenBodies_;
  // Bodies that have triggers following them.
  std::vector<RigidBody*> followed_;
  std::vector<RigidBody*> sweeping_;
  std::vector<Collider*> collidersToPose_;
  std::vector<RigidBody*> bodiesToPose_;
  // Colliders that left since the last events: their overlaps end silently.
  std::vector<std::uint64_t> forgotten_;
  // The body whose colliders are being gathered: it is built once they all are.
  const RigidBody* gathering_ = nullptr;
  // Colliders left for their object's body, which is enabled next.
  std::vector<Collider*> waiting_;
  // Whether any body slept after the last step: waking what is around a change is needed only then.
  bool anyAsleep_ = false;
  struct Hook {
    int order;
    PhysicsStepHook* hook;
  };
  std::vector<Hook> hooks_;
  // Type-erased so the world needs no header of what it keeps; destroyed before the Bullet world.
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> shared_;
  // The overlaps of the last step, sorted, in two parts: those Bullet found (a side was awake), and those
  // both sides of which slept, carried from before. The carried ones are sorted out again only after a
  // side of some pair fell asleep or woke, or a collider came or went.
  std::vector<Pair> awakePairs_, restingPairs_;
  bool dozingChanged_ = true;
  std::vector<Pair> previousPairs_;  // the step before, while its events are sent
  std::vector<Pair> scratch_, mergedPrevious_, mergedCurrent_;
  // Kept from step to step so that events, and bodies leaving, allocate nothing once they have grown.
  std::vector<Event> events_, began_;
  std::vector<Handle<Behaviour>> targets_;
  std::vector<Collider*> handing_;
  std::uint64_t nextSerial_ = 1;
  std::uint64_t steps_ = 0;
  std::uint64_t fixedChanges_ = 0;
  double accumulator_ = 0.0;
  // How far into this frame's kinematic moves the current step ends: 1 outside onPhysics.
  float moveFraction_ = 1.0f;
};

}  // namespace engine
