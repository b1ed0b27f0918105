// Long on purpose: one fixed step in the order it runs (settings, kinematic moves, step hooks, Bullet,
// write-back, contact and trigger pairs) over the Bullet world's private state; the shapes, bodies and
// vehicles live in their own files.
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

// Kept in each Bullet object's user index, for the pair filter.
constexpr int kHasBody = 1;
constexpr int kDynamic = 2;
constexpr int kTrigger = 4;

// A ray "without length" still needs an end point; levels are far smaller than this.
constexpr float kFarRay = 10000.0f;
// Catch-up after a long hitch is capped; the rest of the backlog is dropped.
constexpr int kMaxStepsPerFrame = 16;
// Until setGravity says otherwise.
constexpr float kEarthGravity = 9.81f;
// Bullet needs a positive mass for a dynamic body.
constexpr float kMinMass = 0.001f;

const BulletLink& linkOf(const btCollisionObject& o) { return *static_cast<const BulletLink*>(o.getUserPointer()); }

// Which pairs Bullet may consider. Its defaults drop static-kinematic pairs, which triggers need.
class PairFilter : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const BulletLink& la = linkOf(*a);
    const BulletLink& lb = linkOf(*b);
    if (la.body && la.body == lb.body) return false;  // parts of one body never meet
    const int flags = a->getUserIndex() | b->getUserIndex();
    // Triggers: at least one side has a rigid body. Solid contacts: at least one side is dynamic.
    if (flags & kTrigger) return (flags & kHasBody) != 0;
    return (flags & kDynamic) != 0;
  }
};

class PairDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  // The pair filter has already decided; skip the stock static/kinematic test.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (!a->isActive() && !b->isActive()) return false;
    return a->checkCollideWith(b) && b->checkCollideWith(a);
  }
};

bool containsPoint(const btCollisionShape& shape, const btTransform& pose, const btVector3& worldPoint) {
  const btVector3 p = pose.invXform(worldPoint);
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      return std::abs(p.x()) <= h.x() && std::abs(p.y()) <= h.y() && std::abs(p.z()) <= h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE:
      return p.length() <= static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      btVector3 q = p;
      const int axis = c.getUpAxis();
      q[axis] -= btClamped(p[axis], -c.getHalfHeight(), c.getHalfHeight());
      return q.length() <= c.getRadius();
    }
    default:
      return false;  // meshes are surfaces: nothing is inside them
  }
}

struct BoxHit {
  float fraction;
  btVector3 normal;  // world space
};

// Exact ray against a box: Bullet's iterative convex casts lose hits on boxes far larger than the ray
// (a ground slab hundreds of metres across). A ray that starts inside hits at once, facing back along it.
std::optional<BoxHit> rayBox(const btBoxShape& box, const btTransform& pose, const btVector3& from,
                             const btVector3& to) {
  const btVector3 h = box.getHalfExtentsWithMargin();
  const btVector3 p = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - p;
  float enter = 0.0f, leave = 1.0f;
  int axis = -1;
  float side = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(p[i]) > h[i]) return std::nullopt;
      continue;
    }
    float t0 = (-h[i] - p[i]) / d[i], t1 = (h[i] - p[i]) / d[i];
    float face = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      face = 1.0f;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      side = face;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  if (axis < 0) return BoxHit{0.0f, -(to - from).normalized()};
  btVector3 n(0, 0, 0);
  n[axis] = side;
  return BoxHit{enter, pose.getBasis() * n};
}

using ObjectPose = PhysicsWorld::ObjectPose;

// Bullet's boxes are tight; a body resting on something touches it within this much.
constexpr float kWakeMargin = 0.05f;
// How far ahead, in half-sizes of a moving object, its broadphase box reaches in the way it moves. Bullet's
// default (none) re-files a car in the broadphase tree, and searches the tree for new pairs, every step;
// with room ahead that happens every few metres. A longer box only adds candidate pairs, which the
// narrow phase then finds apart.
constexpr float kBroadphaseLead = 1.0f;

}  // namespace

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<PairDispatcher>(config_.get())),
      triggerContacts_(*dispatcher_, *config_),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())) {
  world_->setGravity(btVector3(0, -kEarthGravity, 0));
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Static colliders only move when code moves them; their boxes are refreshed then.
  world_->setForceUpdateAllAabbs(false);
  static_cast<btDbvtBroadphase&>(*broadphase_).setVelocityPrediction(kBroadphaseLead);
}

PhysicsWorld::~PhysicsWorld() {
  // Components normally leave before the system goes; anything left is taken out of Bullet here.
  for (const Hook& h : std::vector<Hook>(hooks_)) h.hook->physicsClosing(*this);
  hooks_.clear();
  shared_.clear();
  for (Collider* c : std::vector<Collider*>(colliders_))
    if (c) removeCollider(*c);
  for (RigidBody* b : std::vector<RigidBody*>(bodies_))
    if (b) removeBody(*b);
}

glm::vec3 PhysicsWorld::gravity() const { return bt::toGlm(world_->getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) {
  world_->setGravity(bt::toBt(g));
  for (RigidBody* b : bodies_)
    if (b) b->wake();
}

bool PhysicsWorld::Pair::operator<(const Pair& o) const {
  if (sa != o.sa) return sa < o.sa;
  if (sb != o.sb) return sb < o.sb;
  return trigger < o.trigger;
}

// --- membership ---

// A list entry gone: a null in its slot, and the list closes up once half of it is gaps (so removing many
// costs each one a constant, and the order of what stays is kept).
template <class T>
void PhysicsWorld::leaveSlot(std::vector<T*>& list, T& item, std::size_t& gaps) {
  list[item.slot_] = nullptr;
  if (++gaps * 2 <= list.size()) return;
  std::erase(list, nullptr);
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->slot_ = i;
  gaps = 0;
}

template <class T>
void PhysicsWorld::takeSlot(std::vector<T*>& list, T& item) {
  item.slot_ = list.size();
  list.push_back(&item);
}

template <class T>
void PhysicsWorld::list(std::vector<T*>& list, T& item, std::size_t T::*slot) {
  if (item.*slot != kNotListed) return;
  item.*slot = list.size();
  list.push_back(&item);
}

template <class T>
void PhysicsWorld::unlist(std::vector<T*>& list, T& item, std::size_t T::*slot) {
  if (item.*slot == kNotListed) return;
  list[item.*slot] = nullptr;
  item.*slot = kNotListed;
}

template <class T>
void PhysicsWorld::takeListed(std::vector<T*>& list, std::size_t T::*slot, std::vector<T*>& out) {
  for (T* item : list) {
    if (!item) continue;
    item->*slot = kNotListed;
    out.push_back(item);
  }
  list.clear();
}

template <class T>
void PhysicsWorld::inOrder(std::vector<T*>& items) {
  std::sort(items.begin(), items.end(), [](const T* x, const T* y) { return x->slot_ < y->slot_; });
  items.erase(std::unique(items.begin(), items.end()), items.end());
}

void PhysicsWorld::noteMoved(Collider& c) {
  // Only colliders with a Bullet object of their own are posed; a body's solid ones move with its body,
  // and one not yet placed is placed where it is then.
  if (c.object_) list(movedColliders_, c, &Collider::movedSlot_);
}
void PhysicsWorld::noteWritten(Collider& c) { list(writtenColliders_, c, &Collider::writtenSlot_); }
void PhysicsWorld::noteWritten(RigidBody& b) { list(writtenBodies_, b, &RigidBody::writtenSlot_); }

void PhysicsWorld::noteMoved(RigidBody& b) {
  noteAwake(b);  // its drawn pose is looked at again
  if (b.appliedKinematic_) {
    // Posed at every step until it stands where its move ended; beginKinematicMoves reads the move.
    if (!b.sweeping_) sweeping_.push_back(&b);
    b.sweeping_ = true;
    return;
  }
  list(movedBodies_, b, &RigidBody::movedSlot_);
}

ObjectPose poseOf(const GameObject& o) { return {o.transform().position(), o.transform().rotation()}; }

// The collider's shape frame: its object's pose moved by the centre offset.
btTransform shapePose(const Collider& c, const ObjectPose& p) {
  const glm::vec3 offset = p.rotation * (c.center.get() * c.gameObject().transform().lossyScale());
  return bt::pose(p.position + offset, p.rotation);
}

// Bullet places a body by its centre of mass; the scene places the object by its origin.
btTransform bodyPose(const RigidBody& b, const ObjectPose& p) {
  return bt::pose(p.position + p.rotation * b.centerOfMass(), p.rotation);
}

RigidBody* PhysicsWorld::ownerBodyOf(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    if (RigidBody* b = o->getBehaviour<RigidBody>(); b && b->registered_) return b;
  return nullptr;
}

void PhysicsWorld::addCollider(Collider& c) {
  if (c.registered_) return;
  if (c.serial_ == 0) c.serial_ = nextSerial_++;
  c.registered_ = true;
  c.in_ = this;
  c.transform().watch(c);
  takeSlot(colliders_, c);
  placeCollider(c);
}

void PhysicsWorld::removeCollider(Collider& c) {
  if (!c.registered_) return;
  detachCollider(c);
  c.registered_ = false;
  c.transform().unwatch(c);
  c.in_ = nullptr;
  unlist(movedColliders_, c, &Collider::movedSlot_);
  unlist(writtenColliders_, c, &Collider::writtenSlot_);
  leaveSlot(colliders_, c, colliderGaps_);
  forgotten_.push_back(c.serial_);
}

void PhysicsWorld::refreshCollider(Collider& c) {
  if (!c.registered_) return;
  detachCollider(c);
  placeCollider(c);
}

void PhysicsWorld::placeCollider(Collider& c) {
  dozingChanged_ = true;  // its pairs are sorted out again with the Bullet object it is in now
  const GameObject& obj = c.gameObject();
  c.appliedTrigger_ = c.isTrigger;
  c.appliedCenter_ = c.center;
  c.appliedParams_ = c.shapeParams();
  RigidBody* body = ownerBodyOf(c);
  if (!body && bodyComing(obj)) {
    // The object's own body is enabled right after it (a scene lists the collider first): it takes the
    // collider then, without a static object made and dropped in between.
    waiting_.push_back(&c);
    return;
  }
  c.shape_ = c.makeShape(obj.transform().lossyScale());
  c.body_ = body;
  c.link_.body = body;
  const ObjectPose pose = poseOf(obj);
  c.lastPosition_ = pose.position;
  c.lastRotation_ = pose.rotation;
  c.seenChange_ = obj.transform().latestChange();

  if (body && !c.isTrigger) {
    if (c.staticOnly() && !body->isKinematic) {
      c.world().log().write("physics: " + c.typeName() + " on \"" + obj.path() +
                            "\" cannot move with a dynamic rigid body; it is left out");
      return;
    }
    c.inCompound_ = true;
    auto at = std::upper_bound(body->solids_.begin(), body->solids_.end(), &c,
                               [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
    body->solids_.insert(at, &c);
    if (body != gathering_) rebuildBody(*body);
    return;
  }

  c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c.link_);
  int flags = 0;
  int kinds = 0;
  if (c.isTrigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    kinds |= kTrigger;
  }
  if (body) {
    // Follows its body, asleep while the body sleeps (set each step).
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    kinds |= kHasBody;
    if (body->followers_.empty()) followed_.push_back(body);
    body->followers_.push_back(&c);
    noteAwake(*body);  // the new trigger is marked for Bullet with the body's other objects
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  o.setCollisionFlags(flags);
  o.setUserIndex(kinds);
  o.setWorldTransform(shapePose(c, pose));
  o.setInterpolationWorldTransform(o.getWorldTransform());
  if (body)
    world_->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  else
    addStatic(o);
  o.forceActivationState(body ? ACTIVE_TAG : ISLAND_SLEEPING);
  o.setUserIndex2(body ? 0 : 1);  // static objects are always passed over while what they meet sleeps
  // Static objects stay asleep (awake, Bullet would re-sort them in its broadphase every step); what
  // sleeps where one appears is woken to meet it.
  if (!body) wakeAround(o);
}

// Static colliders are in Bullet's broadphase (pairs, rays, sweeps) but not in its list of objects. Every
// step Bullet walks that list several times (boxes to update, islands to build); a town's fixed scenery
// would be walked each time, though it never moves and is asleep. Moving one updates its box directly.
void PhysicsWorld::addStatic(btCollisionObject& o) {
  ++fixedChanges_;
  btVector3 min, max;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
  o.setBroadphaseHandle(broadphase_->createProxy(min, max, o.getCollisionShape()->getShapeType(), &o,
                                                 btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                                 dispatcher_.get()));
}

void PhysicsWorld::removeStatic(btCollisionObject& o) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  ++fixedChanges_;
  broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  broadphase_->destroyProxy(proxy, dispatcher_.get());
  o.setBroadphaseHandle(nullptr);
}

bool PhysicsWorld::bodyComing(const GameObject& o) {
  const RigidBody* own = o.getBehaviour<RigidBody>();
  return own && !own->registered_ && own->enabled() && !own->isActiveAndEnabled() && o.activeInHierarchy();
}

void PhysicsWorld::placeWaiting() {
  for (Collider* c : std::exchange(waiting_, {}))
    if (c->registered_ && !c->object_ && !c->inCompound_) placeCollider(*c);
}

void PhysicsWorld::detachCollider(Collider& c) {
  dozingChanged_ = true;
  if (!waiting_.empty()) std::erase(waiting_, &c);
  if (c.inCompound_ && c.body_) {
    RigidBody& body = *c.body_;
    std::erase(body.solids_, &c);
    c.inCompound_ = false;
    if (body.registered_ && body.gameObject().activeInHierarchy()) {
      rebuildBody(body);
    } else if (body.body_->isInWorld()) {
      // The body leaves with its object next: out of Bullet now, rather than rebuilt to be dropped.
      wakeAround(*body.body_);
      world_->removeRigidBody(body.body_.get());
    }
  }
  c.inCompound_ = false;
  if (c.object_) {
    if (c.body_) {
      std::erase(c.body_->followers_, &c);
      if (c.body_->followers_.empty()) std::erase(followed_, c.body_);
    } else if (c.object_->hasContactResponse()) {
      wakeAround(*c.object_);  // what rested on it falls
    }
    if (c.body_)
      world_->removeCollisionObject(c.object_.get());
    else
      removeStatic(*c.object_);
    c.object_.reset();
  }
  c.shape_.reset();
  c.body_ = nullptr;
  c.link_.body = nullptr;
}

void PhysicsWorld::addBody(RigidBody& b) {
  if (b.registered_) return;
  b.registered_ = true;
  b.in_ = this;
  b.transform().watch(b);
  takeSlot(bodies_, b);
  ++bodyCount_;
  b.appliedKinematic_ = !b.isKinematic;  // force the "state changed" path: start at rest
  // Only colliders at or below the body can change hands; the body is built once they are gathered.
  const RigidBody* outer = std::exchange(gathering_, &b);
  adoptColliders(b.gameObject());
  gathering_ = outer;
  rebuildBody(b);
}

void PhysicsWorld::removeBody(RigidBody& b) {
  if (!b.registered_) return;
  for (std::size_t i = 0; i < hooks_.size(); ++i) hooks_[i].hook->bodyLeaving(*this, b);
  if (b.body_->isInWorld()) {
    wakeAround(*b.body_);  // what rested on it falls
    world_->removeRigidBody(b.body_.get());
  }
  leaveLive(b);
  --bodyCount_;
  b.registered_ = false;
  b.transform().unwatch(b);
  b.in_ = nullptr;
  unlist(movedBodies_, b, &RigidBody::movedSlot_);
  unlist(writtenBodies_, b, &RigidBody::writtenSlot_);
  if (b.sweeping_) std::erase(sweeping_, &b);
  b.sweeping_ = false;
  leaveSlot(bodies_, b, bodyGaps_);
  // Its colliders go to the next body up, or become static (listed aside in a kept buffer: detaching
  // changes the body's lists).
  std::vector<Collider*> owned = std::exchange(handing_, {});
  owned.assign(b.solids_.begin(), b.solids_.end());
  owned.insert(owned.end(), b.followers_.begin(), b.followers_.end());
  for (Collider* c : owned) {
    if (c->body_ != &b) continue;
    detachCollider(*c);
    if (c->gameObject().activeInHierarchy()) placeCollider(*c);  // else about to leave with its object
  }
  owned.clear();
  handing_ = std::move(owned);
}

void PhysicsWorld::refreshBody(RigidBody& b) {
  if (!b.registered_) return;
  rebuildBody(b);
}

void PhysicsWorld::adoptColliders(GameObject& o) {
  for (const auto& behaviour : o.behaviours()) {
    // A body below, if it has settled, is now drawn under a body that blends its drawn pose: it is looked
    // at again. (Nothing has settled while nothing sleeps, as while a level loads.)
    if (anyAsleep_)
      if (auto* below = dynamic_cast<RigidBody*>(behaviour.get()); below && below != gathering_) noteAwake(*below);
    auto* c = dynamic_cast<Collider*>(behaviour.get());
    if (!c || !c->registered_) continue;
    if (!o.activeInHierarchy()) {
      detachCollider(*c);  // about to leave with its object
      continue;
    }
    const bool placed = c->object_ || c->inCompound_;
    if (!placed || ownerBodyOf(*c) != c->body_) {
      detachCollider(*c);
      placeCollider(*c);
    }
  }
  for (const auto& child : o.children()) adoptColliders(*child);
}

namespace {

struct WakeBodies : btBroadphaseAabbCallback {
  explicit WakeBodies(PhysicsWorld& w) : world(w) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const auto* link = o ? static_cast<const BulletLink*>(o->getUserPointer()) : nullptr;
    if (!link || !link->body) return true;
    o->activate(true);  // a trigger that follows a body wakes with it
    if (btRigidBody* body = link->body->bulletBody(); body && body->isInWorld()) body->activate(true);
    world.noteAwake(*link->body);
    return true;
  }
  PhysicsWorld& world;
};

}  // namespace

void PhysicsWorld::wakeAround(const btVector3& min, const btVector3& max) {
  if (!anyAsleep_) return;  // loading, or nothing has come to rest
  WakeBodies wake(*this);
  const btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
  broadphase_->aabbTest(min - margin, max + margin, wake);
}

void PhysicsWorld::wakeAround(const btCollisionObject& o) {
  if (const btBroadphaseProxy* p = o.getBroadphaseHandle()) wakeAround(p->m_aabbMin, p->m_aabbMax);
}

void PhysicsWorld::rebuildBody(RigidBody& b) {
  btRigidBody& body = *b.body_;
  if (body.isInWorld()) {
    wakeAround(body);  // it may shrink or change under what rests on it
    world_->removeRigidBody(&body);
  }

  const ObjectPose pose = poseOf(b.gameObject());
  const btTransform placed = bodyPose(b, pose);
  const btTransform toBody = placed.inverse();
  auto compound = std::make_unique<btCompoundShape>();
  for (std::size_t i = 0; i < b.solids_.size(); ++i) {
    Collider& c = *b.solids_[i];
    c.childIndex_ = static_cast<int>(i);
    compound->addChildShape(toBody * shapePose(c, poseOf(c.gameObject())), c.shape_.get());
  }
  body.setCollisionShape(compound.get());
  b.compound_ = std::move(compound);

  const bool kinematicChanged = b.isKinematic != b.appliedKinematic_;
  b.appliedKinematic_ = b.isKinematic;
  b.appliedMass_ = b.mass;
  b.appliedFreeze_ = b.freezeRotation;
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.isKinematic) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    const float m = std::max(b.mass.get(), kMinMass);
    btVector3 inertia(0, 0, 0);
    if (b.compound_->getNumChildShapes() > 0) b.compound_->calculateLocalInertia(m, inertia);
    body.setMassProps(m, inertia);
  }
  body.setCollisionFlags(flags);
  body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
  if (kinematicChanged || b.isKinematic) {
    // Freezing stops the body at once; releasing starts it from rest.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  }
  body.clearForces();
  body.setWorldTransform(placed);
  body.setInterpolationWorldTransform(placed);
  body.updateInertiaTensor();
  body.setUserIndex(kHasBody | (b.isKinematic ? 0 : kDynamic));
  world_->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!b.isKinematic) body.setGravity(world_->getGravity());
  // Awake; Bullet puts it to sleep once it has rested a while (its overlaps hold while it sleeps).
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0.0f);
  noteAwake(b);
  b.lastPosition_ = pose.position;
  b.lastRotation_ = pose.rotation;
  b.seenChange_ = b.moveStamp_ = b.gameObject().transform().latestChange();
  b.moveFromPosition_ = b.moveToPosition_ = pose.position;
  b.moveFromRotation_ = b.moveToRotation_ = pose.rotation;
  b.stepped_ = false;  // nothing to blend from across a rebuild
  b.drawnStamp_ = 0;
}

void PhysicsWorld::addStepHook(PhysicsStepHook& hook, int order) {
  for (const Hook& h : hooks_)
    if (h.hook == &hook) return;
  auto at = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.order > order; });
  hooks_.insert(at, Hook{order, &hook});
}

void PhysicsWorld::removeStepHook(PhysicsStepHook& hook) {
  std::erase_if(hooks_, [&](const Hook& h) { return h.hook == &hook; });
}

// --- stepping ---

void PhysicsWorld::onPhysics(World& world) {
  const GameTime& t = world.time();
  if (t.physicsStep <= 0.0) return;
  beginKinematicMoves();
  // Step n ends this far into the frame's game time; kinematic bodies are that far along their move.
  const double before = accumulator_;
  accumulator_ += t.delta;
  // A hair of tolerance so that 1/60 s frames and 0.02 s steps do not drift a step late.
  const double due = t.physicsStep * (1.0 - 1e-9);
  for (int n = 0; accumulator_ >= due; ++n) {
    if (n == kMaxStepsPerFrame) {
      accumulator_ = 0.0;
      break;
    }
    const double end = (n + 1) * t.physicsStep - before;
    moveFraction_ = t.delta > 0.0 ? static_cast<float>(std::clamp(end / t.delta, 0.0, 1.0)) : 1.0f;
    step(static_cast<float>(t.physicsStep));
    accumulator_ -= t.physicsStep;
  }
  // What is left of the step time says how far the frame is into the next step.
  blendDrawnPoses(static_cast<float>(std::clamp(accumulator_ / t.physicsStep, 0.0, 1.0)));
  moveFraction_ = 1.0f;
}

// Behaviours move kinematic bodies once a frame; Bullet steps at its own pace. Each step takes the body
// to where its transform was at the step's time, so its velocity is the real one and a fast-moving body
// sweeps through the steps instead of jumping a whole frame (or a long hitch) at once.
void PhysicsWorld::beginKinematicMoves() {
  // Only kinematic bodies moved since the last frame, or still on their way, are listed; the others stand
  // where their moves ended.
  for (RigidBody* b : sweeping_) {
    b->moveFromPosition_ = b->moveToPosition_;
    b->moveFromRotation_ = b->moveToRotation_;
    const std::uint64_t stamp = b->gameObject().transform().latestChange();
    if (stamp == b->moveStamp_) continue;  // not moved: it stands where its move ended
    const ObjectPose now = poseOf(b->gameObject());
    b->moveToPosition_ = now.position;
    b->moveToRotation_ = now.rotation;
    b->moveStamp_ = stamp;
  }
}

PhysicsWorld::ObjectPose PhysicsWorld::kinematicPose(const RigidBody& b) const {
  // Moved again since the frame began (or stepped outside onPhysics): go straight to the transform.
  if (b.gameObject().transform().latestChange() != b.moveStamp_) return poseOf(b.gameObject());
  const ObjectPose now{b.moveToPosition_, b.moveToRotation_};
  if (moveFraction_ >= 1.0f) return now;
  // Standing still: exactly where it stands, or rounding would give it a creeping velocity.
  if (b.moveFromPosition_ == b.moveToPosition_ && b.moveFromRotation_ == b.moveToRotation_) return now;
  return {glm::mix(b.moveFromPosition_, b.moveToPosition_, moveFraction_),
          glm::slerp(b.moveFromRotation_, b.moveToRotation_, moveFraction_)};
}

void PhysicsWorld::step(float dt) {
  syncIn();
  for (std::size_t i = 0; i < hooks_.size(); ++i) hooks_[i].hook->beforeStep(*this, dt);
  // A body off the live list sleeps and has settled: all of this would leave it as it is.
  gatherLive();
  for (RigidBody* b : live_) {
    if (!b) continue;
    b->stepped_ = !b->isKinematic;
    b->stepFromPosition_ = b->lastPosition_;
    b->stepFromRotation_ = b->lastRotation_;
    // Which objects Bullet will pass over in this step (see collectPairs).
    markDozing(*b->body_);
    for (Collider* f : b->followers_) markDozing(*f->object_);
  }
  world_->stepSimulation(dt, 0, dt);
  ++steps_;
  writeBack();
  dropForgottenPairs();
  scratch_.clear();
  collectPairs(scratch_);
  deliver(scratch_);
}

void PhysicsWorld::syncIn() {
  placeWaiting();  // a body that was to take them did not come
  // Settings written straight into fields.
  bodiesToPose_.clear();
  takeListed(writtenBodies_, &RigidBody::writtenSlot_, bodiesToPose_);
  inOrder(bodiesToPose_);
  for (RigidBody* b : bodiesToPose_) {
    if (b->isKinematic != b->appliedKinematic_ || b->mass != b->appliedMass_ || b->freezeRotation != b->appliedFreeze_)
      rebuildBody(*b);
  }
  // A body only moves in Bullet when code moved its transform (a kinematic one: or is on its way).
  bodiesToPose_.clear();
  takeListed(movedBodies_, &RigidBody::movedSlot_, bodiesToPose_);
  for (RigidBody* b : bodiesToPose_) poseBody(*b);
  std::erase_if(sweeping_, [&](RigidBody* b) {
    poseBody(*b);
    const bool standing = b->moveFromPosition_ == b->moveToPosition_ && b->moveFromRotation_ == b->moveToRotation_ &&
                          b->lastPosition_ == b->moveToPosition_ && b->lastRotation_ == b->moveToRotation_ &&
                          b->gameObject().transform().latestChange() == b->moveStamp_;
    if (b->appliedKinematic_ && !standing) return false;
    b->sweeping_ = false;
    return true;
  });
  syncColliders();
}

void PhysicsWorld::poseBody(RigidBody& b) {
  const std::uint64_t stamp = b.gameObject().transform().latestChange();
  if (stamp == b.seenChange_ && !b.isKinematic) return;
  b.seenChange_ = stamp;
  const ObjectPose p = b.isKinematic ? kinematicPose(b) : poseOf(b.gameObject());
  if (p.position == b.lastPosition_ && p.rotation == b.lastRotation_) return;
  btRigidBody& body = *b.body_;
  body.setWorldTransform(bodyPose(b, p));
  // Kinematic bodies keep the previous pose so Bullet derives their velocity; others are teleported.
  if (!b.isKinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
  b.wake();  // a sleeping body moved by code takes part again
  b.lastPosition_ = p.position;
  b.lastRotation_ = p.rotation;
}

// Settings written straight into colliders, and whether each trigger that follows a body sleeps with it;
// then the poses of the colliders with their own Bullet object (static ones, and triggers that follow a
// body) that moved, in registration order.
void PhysicsWorld::syncColliders() {
  collidersToPose_.clear();
  takeListed(writtenColliders_, &Collider::writtenSlot_, collidersToPose_);
  inOrder(collidersToPose_);
  for (Collider* c : collidersToPose_) {
    if (c->isTrigger != c->appliedTrigger_ || c->center.get() != c->appliedCenter_ ||
        c->shapeParams() != c->appliedParams_)
      refreshCollider(*c);
  }
  // A trigger sleeps with its body: pairs where both sides sleep keep their overlaps unchanged.
  for (RigidBody* b : followed_) {
    const bool awake = b->body_->isActive();
    for (Collider* f : b->followers_)
      if (f->object_->isActive() != awake) f->object_->forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
  }
  collidersToPose_.clear();
  takeListed(movedColliders_, &Collider::movedSlot_, collidersToPose_);
  // A kinematic body on its way moves its triggers each step.
  for (RigidBody* b : sweeping_)
    if (isSweeping(*b)) collidersToPose_.insert(collidersToPose_.end(), b->followers_.begin(), b->followers_.end());
  inOrder(collidersToPose_);
  for (Collider* c : collidersToPose_) poseCollider(*c);
}

bool PhysicsWorld::isSweeping(const RigidBody& b) {
  return b.isKinematic && (b.moveFromPosition_ != b.moveToPosition_ || b.moveFromRotation_ != b.moveToRotation_);
}

void PhysicsWorld::poseCollider(Collider& c) {
  if (!c.object_) return;
  btCollisionObject& o = *c.object_;
  RigidBody* body = c.body_;
  // Anything but a trigger of a kinematic body on its way moves only when a transform on its chain changed.
  const bool sweeping = body && isSweeping(*body);
  const std::uint64_t stamp = c.transform().latestChange();
  if (!sweeping && stamp == c.seenChange_) return;
  c.seenChange_ = stamp;
  ObjectPose p = poseOf(c.gameObject());
  if (body && body->isKinematic) {
    // A trigger of a kinematic body keeps its place on the body as the body sweeps through its move.
    const ObjectPose bodyNow = poseOf(body->gameObject());
    const ObjectPose bodyAt = kinematicPose(*body);
    const glm::quat turn = bodyAt.rotation * glm::inverse(bodyNow.rotation);
    p = {bodyAt.position + turn * (p.position - bodyNow.position), turn * p.rotation};
  }
  if (p.position == c.lastPosition_ && p.rotation == c.lastRotation_) return;
  if (!body) {
    wakeAround(o);  // what rested on it, or slept inside it, where it was
    ++fixedChanges_;
  }
  o.setWorldTransform(shapePose(c, p));
  world_->updateSingleAabb(&o);
  c.lastPosition_ = p.position;
  c.lastRotation_ = p.rotation;
  if (body) {
    o.activate(true);
    noteAwake(*body);  // its trigger is awake in this step
  } else {
    wakeAround(o);  // what sleeps where it is now meets it (a gate moved onto a parked car reports it)
  }
}

void PhysicsWorld::writeBack() {
  gatherLive();  // with the bodies Bullet woke in this step
  std::size_t awake = 0;
  for (RigidBody* b : live_) {
    if (!b || !b->body_->isActive()) continue;  // asleep: where it was
    ++awake;
    if (b->isKinematic) continue;
    const btTransform& t = b->body_->getWorldTransform();
    Transform& tr = b->gameObject().transform();
    const glm::quat rotation = bt::toGlm(t.getRotation());
    const glm::vec3 position = bt::toGlm(t.getOrigin()) - rotation * b->centerOfMass();
    if (position == b->lastPosition_ && rotation == b->lastRotation_) continue;
    tr.setPosition(position);
    tr.setRotation(rotation);
    b->lastPosition_ = tr.position();
    b->lastRotation_ = tr.rotation();
    b->seenChange_ = tr.latestChange();
  }
  // Every awake body is on the live list.
  anyAsleep_ = awake < bodyCount_;
}

void PhysicsWorld::blendDrawnPoses(float alpha) {
  gatherLive();
  std::size_t kept = 0;
  for (RigidBody* b : live_) {
    if (!b) continue;
    blendDrawnPose(*b, alpha);
    if (!b->body_->isActive() && settled(*b)) {
      b->liveSlot_ = kNotListed;
      b->body_->setMotionState(&b->awakeWatch_);  // from now on Bullet says when it wakes the body
      continue;
    }
    b->liveSlot_ = kept;
    live_[kept++] = b;
  }
  live_.resize(kept);
}

void PhysicsWorld::blendDrawnPose(RigidBody& b, float alpha) {
  // Kinematic bodies follow code that moves them each frame: they are drawn where they are.
  if (b.isKinematic || !b.stepped_) {
    if (b.mayHaveDrawnPose_) b.gameObject().transform().clearDrawnPose();
    b.mayHaveDrawnPose_ = false;
    return;
  }
  Transform& tr = b.gameObject().transform();
  // Moved by code (or with what it hangs from) since physics last read it, in a frame without a step: it
  // is drawn where it was put, not blended between steps from where it was.
  if (tr.latestChange() != b.seenChange_) {
    if (b.mayHaveDrawnPose_) tr.clearDrawnPose();
    b.mayHaveDrawnPose_ = false;
    return;
  }
  // At rest the drawn pose is the pose, and stays set until something moves.
  const bool atRest = b.stepFromPosition_ == b.lastPosition_ && b.stepFromRotation_ == b.lastRotation_;
  if (atRest && b.drawnStamp_ == tr.latestDrawnChange()) return;
  tr.setDrawnPose(glm::mix(b.stepFromPosition_, b.lastPosition_, alpha),
                  glm::slerp(b.stepFromRotation_, b.lastRotation_, alpha));
  b.mayHaveDrawnPose_ = true;
  b.drawnStamp_ = atRest ? tr.latestDrawnChange() : 0;
}

// --- the live list ---

void PhysicsWorld::noteAwake(RigidBody& b) {
  if (!b.registered_ || b.liveSlot_ != kNotListed) return;
  list(waking_, b, &RigidBody::wakingSlot_);
}

// The woken bodies join the live list, which stays in registration order (events, transform stamps and
// drawn poses go in that order, as they would over every body).
void PhysicsWorld::gatherLive() {
  if (waking_.empty()) return;
  wokenScratch_.clear();
  takeListed(waking_, &RigidBody::wakingSlot_, wokenScratch_);
  auto bySlot = [](const RigidBody* x, const RigidBody* y) { return x->slot_ < y->slot_; };
  // A scene loading wakes its bodies in order.
  if (!std::is_sorted(wokenScratch_.begin(), wokenScratch_.end(), bySlot))
    std::sort(wokenScratch_.begin(), wokenScratch_.end(), bySlot);
  liveScratch_.clear();
  auto keep = [&](RigidBody* b) {
    b->liveSlot_ = liveScratch_.size();
    liveScratch_.push_back(b);
  };
  auto live = live_.begin();
  for (RigidBody* b : wokenScratch_) {
    for (; live != live_.end() && (!*live || (*live)->slot_ < b->slot_); ++live)
      if (*live) keep(*live);
    b->body_->setMotionState(nullptr);  // on the list, it is looked at anyway
    keep(b);
  }
  for (; live != live_.end(); ++live)
    if (*live) keep(*live);
  live_.swap(liveScratch_);
}

void PhysicsWorld::leaveLive(RigidBody& b) {
  unlist(waking_, b, &RigidBody::wakingSlot_);
  if (b.liveSlot_ == kNotListed) return;
  live_[b.liveSlot_] = nullptr;
  b.liveSlot_ = kNotListed;
}

// Whether the next steps and frames would do nothing to the body until something wakes or moves it: it
// sleeps, is marked so for Bullet, stands where it stood before the last step and is drawn there.
bool PhysicsWorld::settled(const RigidBody& b) const {
  if (b.body_->isActive() || b.body_->getUserIndex2() == 0) return false;  // awake, or asleep since this step
  if (b.movedSlot_ != kNotListed || b.writtenSlot_ != kNotListed || b.sweeping_) return false;
  for (const Collider* f : b.followers_)
    if (f->object_->getUserIndex2() == 0) return false;
  if (b.stepped_ != !b.isKinematic) return false;
  if (b.stepFromPosition_ != b.lastPosition_ || b.stepFromRotation_ != b.lastRotation_) return false;
  const Transform& tr = b.gameObject().transform();
  if (b.isKinematic || !b.stepped_ ? b.mayHaveDrawnPose_ : b.drawnStamp_ != tr.latestDrawnChange()) return false;
  // A body above blends its drawn pose, which restamps this one's: it is kept looked at.
  for (const GameObject* o = b.gameObject().parent(); o; o = o->parent())
    if (const RigidBody* above = o->getBehaviour<RigidBody>(); above && above->registered_) return false;
  return true;
}

// --- events ---

Collider* PhysicsWorld::resolve(const btCollisionObject& o, int childIndex) {
  const BulletLink& link = linkOf(o);
  if (link.collider) return link.collider;
  if (!link.body) return nullptr;
  const auto& solids = link.body->solids_;
  if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[childIndex];
  return solids.size() == 1 ? solids[0] : nullptr;
}

bool PhysicsWorld::soleCollider(const btCollisionObject& o) {
  const BulletLink& link = linkOf(o);
  return link.collider || !link.body || link.body->solids_.size() <= 1;
}

void PhysicsWorld::collectPairs(std::vector<Pair>& out) {
  const int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    if (m->getBody0()->getUserIndex2() && m->getBody1()->getUserIndex2()) continue;  // carried below
    const Collider* last0 = nullptr;
    const Collider* last1 = nullptr;
    // Where neither side is a body of several colliders every point is the same pair: only the first
    // point is kept anyway.
    const int points = soleCollider(*m->getBody0()) && soleCollider(*m->getBody1()) ? std::min(m->getNumContacts(), 1)
                                                                                    : m->getNumContacts();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      Collider* c0 = resolve(*m->getBody0(), pt.m_index0);
      Collider* c1 = resolve(*m->getBody1(), pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // The points of one manifold are mostly one pair: only its first point is kept anyway.
      if (c0 == last0 && c1 == last1) continue;
      last0 = c0;
      last1 = c1;
      Pair p;
      const bool swap = c1->serial_ < c0->serial_;
      Collider* a = swap ? c1 : c0;
      Collider* b = swap ? c0 : c1;
      p.a = a;
      p.b = b;
      p.sa = a->serial_;
      p.sb = b->serial_;
      p.trigger = a->appliedTrigger_ || b->appliedTrigger_;
      // Bullet's normal points from body 1 toward body 0.
      p.point = bt::toGlm(swap ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
      p.normalOnB = bt::toGlm(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
      p.seen = static_cast<std::uint32_t>(out.size());
      out.push_back(p);
    }
  }
  // Stable by the order found, without the buffer std::stable_sort would allocate every step.
  std::sort(out.begin(), out.end(),
            [](const Pair& x, const Pair& y) { return x < y || (!(y < x) && x.seen < y.seen); });
  out.erase(std::unique(out.begin(), out.end(), [](const Pair& x, const Pair& y) { return x.sameAs(y); }), out.end());
}

void PhysicsWorld::markDozing(btCollisionObject& o) {
  const int dozing = o.isActive() ? 0 : 1;
  if (o.getUserIndex2() == dozing) return;
  o.setUserIndex2(dozing);
  dozingChanged_ = true;
}

bool PhysicsWorld::dozing(const Collider& c) {
  const btCollisionObject* o = bulletObjectOf(c);
  return o && o->getUserIndex2() != 0;
}

const btCollisionObject* PhysicsWorld::bulletObjectOf(const Collider& c) {
  if (c.object_) return c.object_.get();
  return c.inCompound_ && c.body_ ? c.body_->body_.get() : nullptr;
}

// Once per step for all that left, instead of a pass over every pair for each one that leaves.
void PhysicsWorld::dropForgottenPairs() {
  if (forgotten_.empty()) return;
  std::sort(forgotten_.begin(), forgotten_.end());
  auto gone = [&](std::uint64_t serial) { return std::binary_search(forgotten_.begin(), forgotten_.end(), serial); };
  auto leaving = [&](const Pair& p) { return gone(p.sa) || gone(p.sb); };
  std::erase_if(awakePairs_, leaving);
  std::erase_if(restingPairs_, leaving);
  forgotten_.clear();
}

namespace {

glm::vec3 bodyVelocity(const Collider& c) {
  const RigidBody* b = c.attachedBody();
  return b ? b->velocity() : glm::vec3(0.0f);
}

}  // namespace

// Calls the event on the behaviours of the collider's object and, if different, of its body's object.
void PhysicsWorld::notify(EventKind kind, Collider& own, Collider& other, const glm::vec3& point,
                          const glm::vec3& normal) {
  ContactInfo info;
  info.other = &other.gameObject();
  info.otherCollider = &other;
  info.ownCollider = &own;
  info.point = point;
  info.normal = normal;
  info.relativeVelocity = bodyVelocity(other) - bodyVelocity(own);
  // The kept buffer is taken for the call (a callback that steps the world again gets its own).
  std::vector<Handle<Behaviour>> targets = std::exchange(targets_, {});
  auto gather = [&](const GameObject& o) {
    for (auto& b : o.behaviours()) targets.push_back(b->handle());
  };
  gather(own.gameObject());
  if (const RigidBody* body = own.attachedBody(); body && &body->gameObject() != &own.gameObject())
    gather(body->gameObject());
  World& world = own.world();
  for (auto& h : targets) {
    Behaviour* b = h.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    switch (kind) {
      case EventKind::CollisionEnter:
        world.guard(*b, "collision enter", [&] { b->onCollisionEnter(info); });
        break;
      case EventKind::TriggerEnter:
        world.guard(*b, "trigger enter", [&] { b->onTriggerEnter(info); });
        break;
      case EventKind::TriggerLeave:
        world.guard(*b, "trigger leave", [&] { b->onTriggerLeave(info); });
        break;
    }
  }
  targets.clear();
  targets_ = std::move(targets);
}

// Bullet did not look at pairs whose two sides both slept: what it found before stands. Those pairs are kept
// apart from the ones found this step; while no side of any pair has fallen asleep or woken, they stay as
// they are and only the pairs found are compared, so a world at rest costs what moves in it.
void PhysicsWorld::deliver(std::vector<Pair>& found) {
  // The last step's pairs move aside into kept buffers, so that a steady step allocates nothing.
  previousPairs_.swap(awakePairs_);
  awakePairs_.swap(found);
  const std::vector<Pair>* previous = &previousPairs_;
  const std::vector<Pair>* current = &awakePairs_;
  if (dozingChanged_) {
    // Something fell asleep or woke (or came or went): which pairs are carried is worked out again.
    dozingChanged_ = false;
    mergedPrevious_.resize(previousPairs_.size() + restingPairs_.size());
    std::merge(previousPairs_.begin(), previousPairs_.end(), restingPairs_.begin(), restingPairs_.end(),
               mergedPrevious_.begin());
    restingPairs_.clear();
    for (const Pair& p : mergedPrevious_)
      if (dozing(*p.a) && dozing(*p.b)) restingPairs_.push_back(p);
    mergedCurrent_.resize(awakePairs_.size() + restingPairs_.size());
    std::merge(awakePairs_.begin(), awakePairs_.end(), restingPairs_.begin(), restingPairs_.end(),
               mergedCurrent_.begin());
    previous = &mergedPrevious_;
    current = &mergedCurrent_;
  }
  sendChanges(*previous, *current);
}

// The events between two sorted lists of pairs.
void PhysicsWorld::sendChanges(const std::vector<Pair>& previous, const std::vector<Pair>& current) {
  auto event = [](EventKind kind, const Pair& p) {
    return Event{kind, p.a->handle(), p.b->handle(), p.point, p.normalOnB};
  };
  // Leaves go first, then what began; both buffers are kept from step to step.
  std::vector<Event> events = std::exchange(events_, {});
  std::vector<Event> began = std::exchange(began_, {});
  // Both lists are sorted: one merge finds what began and what ended.
  std::size_t i = 0, j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
      if (previous[i].trigger) events.push_back(event(EventKind::TriggerLeave, previous[i]));
      ++i;
    } else if (i == previous.size() || current[j] < previous[i]) {
      began.push_back(event(current[j].trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, current[j]));
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  events.insert(events.end(), std::make_move_iterator(began.begin()), std::make_move_iterator(began.end()));
  began.clear();
  began_ = std::move(began);
  for (const Event& e : events) {
    // Each side in turn; a callback may have taken either collider out of the world.
    auto live = [&](const Handle<Behaviour>& h) -> Collider* {
      auto* c = static_cast<Collider*>(h.get());
      return c && c->registered_ ? c : nullptr;
    };
    Collider* a = live(e.a);
    Collider* b = live(e.b);
    if (!a || !b) continue;
    notify(e.kind, *a, *b, e.point, -e.normalOnB);
    a = live(e.a);
    b = live(e.b);
    if (!a || !b) continue;
    notify(e.kind, *b, *a, e.point, e.normalOnB);
  }
  events.clear();
  events_ = std::move(events);
}

// --- ray casts ---

float PhysicsWorld::sweepSphereStatic(const glm::vec3& from, const glm::vec3& to, float radius) const {
  if (!(radius > 0.0f) || glm::distance(from, to) < 1e-4f) return 1.0f;
  struct FixedOnly : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (!o->hasContactResponse() || !o->getUserPointer() || linkOf(*o).body) return false;
      return ClosestConvexResultCallback::needsCollision(proxy);
    }
  };
  const btSphereShape sphere(radius);
  const btTransform a(btQuaternion::getIdentity(), bt::toBt(from));
  const btTransform b(btQuaternion::getIdentity(), bt::toBt(to));
  FixedOnly nearest(a.getOrigin(), b.getOrigin());
  world_->convexSweepTest(&sphere, a, b, nearest);
  return nearest.hasHit() ? std::clamp(nearest.m_closestHitFraction, 0.0f, 1.0f) : 1.0f;
}

bool PhysicsWorld::mayBeMovingIn(const glm::vec3& min, const glm::vec3& max, const RigidBody* ignore) const {
  // Bullet keeps boxes that moved in the last steps, and new ones, in its first tree; the rest (what
  // stands) moves to the second. A box is put back in the first whenever it moves.
  struct Finds : btDbvt::ICollide {
    const btCollisionObject* ignore = nullptr;
    bool found = false;
    void Process(const btDbvtNode* leaf) override {
      const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o != ignore) found = true;
    }
  };
  Finds finds;
  if (ignore && ignore->registered_) finds.ignore = ignore->body_.get();
  const btDbvt& moving = static_cast<const btDbvtBroadphase&>(*broadphase_).m_sets[0];
  moving.collideTV(moving.m_root, btDbvtVolume::FromMM(bt::toBt(min), bt::toBt(max)), finds);
  return finds.found;
}

std::optional<RayHit> PhysicsWorld::rayCast(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance) const {
  return rayCast(origin, direction, maxDistance, nullptr);
}

std::optional<RayHit> PhysicsWorld::rayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            const RigidBody* ignore) const {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
  const float reach = std::isinf(maxDistance) ? kFarRay : maxDistance;
  RayFilter filter;
  if (ignore && ignore->registered_) filter.ignore = ignore->body_.get();
  auto raw = rayCastFiltered(origin, origin + direction / len * reach, filter);
  if (!raw) return std::nullopt;
  return raw->hit;
}

std::optional<PhysicsWorld::RawHit> PhysicsWorld::rayCastFiltered(const glm::vec3& from, const glm::vec3& to,
                                                                  const RayFilter& filter) const {
  struct Nearest : btCollisionWorld::RayResultCallback {
    btVector3 origin;
    RayFilter filter;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    // Plain boxes are tested here, exactly, and kept aside; Bullet casts against every other shape.
    mutable const btCollisionObject* boxObject = nullptr;
    mutable Collider* boxCollider = nullptr;
    mutable float boxFraction = 1.0f;
    mutable btVector3 boxNormal{0, 0, 0};
    btVector3 to;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o == filter.ignore) return false;
      if (filter.solidOnly && !o->hasContactResponse()) return false;
      if (o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
      const auto& box = static_cast<const btBoxShape&>(*o->getCollisionShape());
      const auto hit = rayBox(box, o->getWorldTransform(), origin, to);
      if (!hit || hit->fraction >= boxFraction) return false;
      if (filter.skipContainingOrigin && containsPoint(box, o->getWorldTransform(), origin)) return false;
      if (Collider* c = PhysicsWorld::resolve(*o, -1)) {
        boxObject = o;
        boxCollider = c;
        boxFraction = hit->fraction;
        boxNormal = hit->normal;
      }
      return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      const btCollisionObject& o = *r.m_collisionObject;
      const btCollisionShape* shape = o.getCollisionShape();
      btTransform pose = o.getWorldTransform();
      int child = -1;
      if (shape->isCompound() && r.m_localShapeInfo) {
        child = r.m_localShapeInfo->m_triangleIndex;
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (child < 0 || child >= compound->getNumChildShapes()) return m_closestHitFraction;
        pose = pose * compound->getChildTransform(child);
        shape = compound->getChildShape(child);
      }
      Collider* c = PhysicsWorld::resolve(o, child);
      if (!c) return m_closestHitFraction;
      if (filter.skipContainingOrigin && containsPoint(*shape, pose, origin)) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = &o;
      collider = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal : o.getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  };
  Nearest cb;
  // Bullet's default sub-simplex cast loses precision on large boxes (a road slab); GJK holds up.
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.origin = bt::toBt(from);
  cb.to = bt::toBt(to);
  cb.filter = filter;
  world_->rayTest(bt::toBt(from), bt::toBt(to), cb);
  if (cb.boxCollider && (!cb.collider || cb.boxFraction < cb.m_closestHitFraction)) {
    cb.collider = cb.boxCollider;
    cb.m_collisionObject = cb.boxObject;
    cb.m_closestHitFraction = cb.boxFraction;
    cb.normal = cb.boxNormal;
  }
  if (!cb.collider) return std::nullopt;
  RawHit out;
  out.fraction = cb.m_closestHitFraction;
  out.object = cb.m_collisionObject;
  out.hit.collider = cb.collider;
  out.hit.object = &cb.collider->gameObject();
  out.hit.point = glm::mix(from, to, out.fraction);
  const glm::vec3 n = bt::toGlm(cb.normal);
  out.hit.normal = glm::length(n) > 0.0f ? glm::normalize(n) : n;
  out.hit.distance = glm::length(to - from) * out.fraction;
  return out;
}

}  // namespace engine
