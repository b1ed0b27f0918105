#include "engine/physics/trigger_contacts.h"

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace engine {

namespace {

// Float slack on top of the bounds below.
constexpr btScalar kSlack = 0.005f;

enum class Overlap { Apart, Inside, Near };

// Decides from a signed distance between the two shapes (negative: how deep they overlap) and the
// manifold's contact threshold. Bullet keeps a contact point while the two points it joined stay within
// the threshold along and across its normal, so it may report a pair up to about sqrt(2) thresholds apart;
// far enough out it reports none, deep enough in it always reports one. In between, Bullet decides.
Overlap classify(btScalar distance, btScalar threshold, btScalar slack) {
  if (distance > 2.0f * threshold + slack + kSlack) return Overlap::Apart;
  if (distance < -(2.0f * threshold + slack + kSlack)) return Overlap::Inside;
  return Overlap::Near;
}

struct Contact {
  btVector3 normalOnB;  // from B toward A
  btVector3 pointOnB;
  btScalar distance;
};

// A sphere (A) against a box (B), with the box's edges sharp.
Contact sphereBox(const btSphereShape& sphere, const btTransform& sphereAt, const btBoxShape& box,
                  const btTransform& boxAt) {
  const btVector3 h = box.getHalfExtentsWithMargin();
  const btVector3 c = boxAt.invXform(sphereAt.getOrigin());
  const btScalar r = sphere.getRadius();
  const btVector3 q(std::clamp(c.x(), -h.x(), h.x()), std::clamp(c.y(), -h.y(), h.y()),
                    std::clamp(c.z(), -h.z(), h.z()));
  const btVector3 out = c - q;
  const btScalar outside = out.length();
  if (outside > 0.0f) {
    const btVector3 n = out / outside;
    return {boxAt.getBasis() * n, boxAt(q), outside - r};
  }
  // The centre is inside: out through the nearest face.
  int axis = 0;
  btScalar least = h.x() - std::abs(c.x());
  for (int i = 1; i < 3; ++i) {
    const btScalar room = h[i] - std::abs(c[i]);
    if (room < least) {
      least = room;
      axis = i;
    }
  }
  btVector3 n(0, 0, 0);
  n[axis] = c[axis] < 0.0f ? -1.0f : 1.0f;
  btVector3 face = c;
  face[axis] = n[axis] * h[axis];
  return {boxAt.getBasis() * n, boxAt(face), -least - r};
}

// Two boxes by separating axes: the largest separation over the 15 axes (negative: the least overlap).
Contact boxBox(const btBoxShape& a, const btTransform& aAt, const btBoxShape& b, const btTransform& bAt) {
  const btVector3 ha = a.getHalfExtentsWithMargin();
  const btVector3 hb = b.getHalfExtentsWithMargin();
  const btMatrix3x3& ra = aAt.getBasis();
  const btMatrix3x3& rb = bAt.getBasis();
  const btVector3 d = bAt.getOrigin() - aAt.getOrigin();
  btVector3 axesA[3], axesB[3];
  for (int i = 0; i < 3; ++i) {
    axesA[i] = ra.getColumn(i);
    axesB[i] = rb.getColumn(i);
  }
  auto radius = [](const btVector3 axes[3], const btVector3& h, const btVector3& n) {
    return h.x() * std::abs(axes[0].dot(n)) + h.y() * std::abs(axes[1].dot(n)) + h.z() * std::abs(axes[2].dot(n));
  };
  btScalar best = -BT_LARGE_FLOAT;
  btVector3 bestAxis = axesA[0];
  auto test = [&](btVector3 n) {
    const btScalar len = n.length();
    if (len < 1e-4f) return;  // parallel edges: a face axis covers it
    n /= len;
    const btScalar s = std::abs(d.dot(n)) - radius(axesA, ha, n) - radius(axesB, hb, n);
    if (s > best) {
      best = s;
      bestAxis = d.dot(n) < 0.0f ? n : -n;  // from B toward A
    }
  };
  for (int i = 0; i < 3; ++i) test(axesA[i]);
  for (int i = 0; i < 3; ++i) test(axesB[i]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) test(axesA[i].cross(axesB[j]));
  // A point of B toward A, for an event's contact point; triggers report no more than that.
  const btVector3 pointOnB = bAt.getOrigin() + bestAxis * radius(axesB, hb, bestAxis);
  return {bestAxis, pointOnB, best};
}

bool isTrigger(const btCollisionObjectWrapper& w) { return !w.getCollisionObject()->hasContactResponse(); }

// Wraps Bullet's own algorithm for the pair and answers in its place where the answer is clear.
class TriggerAlgorithm : public btCollisionAlgorithm {
 public:
  TriggerAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* stock)
      : btCollisionAlgorithm(ci), stock_(stock) {}
  ~TriggerAlgorithm() override {
    stock_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(stock_);
  }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    manifolds_.resize(0);
    stock_->getAllContactManifolds(manifolds_);
    // Bullet makes some manifolds on first contact: until then it decides itself.
    if (manifolds_.size() != 1) return stock_->processCollision(w0, w1, info, result);
    btPersistentManifold& m = *manifolds_[0];
    const Contact c = contact(*w0, *w1);
    const bool madeInside = std::exchange(madeInside_, false);
    switch (classify(c.distance, m.getContactBreakingThreshold(), roundingSlack(*w0, *w1))) {
      case Overlap::Near:
        return stock_->processCollision(w0, w1, info, result);
      case Overlap::Apart:
        m.clearManifold();
        return;
      case Overlap::Inside:
        // The point made here on an earlier step stands while the pair stays deep: by the time it is near
        // touching again, it is far enough from where that point was made for Bullet to drop it.
        if (madeInside && m.getNumContacts() == 1) {
          madeInside_ = true;
          return;
        }
        m.clearManifold();
        result->setPersistentManifold(&m);
        result->addContactPoint(c.normalOnB, c.pointOnB, c.distance);
        madeInside_ = m.getNumContacts() == 1;
        return;
    }
  }

  btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                 btManifoldResult* result) override {
    return stock_->calculateTimeOfImpact(a, b, info, result);
  }
  void getAllContactManifolds(btManifoldArray& out) override { stock_->getAllContactManifolds(out); }

 private:
  static Contact contact(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    const btCollisionShape& sa = *a.getCollisionShape();
    const btCollisionShape& sb = *b.getCollisionShape();
    if (sa.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
      return sphereBox(static_cast<const btSphereShape&>(sa), a.getWorldTransform(), static_cast<const btBoxShape&>(sb),
                       b.getWorldTransform());
    if (sb.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      // The box is A: the same contact seen from the other side.
      Contact c = sphereBox(static_cast<const btSphereShape&>(sb), b.getWorldTransform(),
                            static_cast<const btBoxShape&>(sa), a.getWorldTransform());
      c.pointOnB += c.normalOnB * c.distance;  // from the box's surface to the sphere's
      c.normalOnB = -c.normalOnB;
      return c;
    }
    return boxBox(static_cast<const btBoxShape&>(sa), a.getWorldTransform(), static_cast<const btBoxShape&>(sb),
                  b.getWorldTransform());
  }

  // Bullet meets two boxes as sharp boxes, but a sphere and a box by GJK, which rounds the box's edges by
  // its margin: the sharp box's distance is off from Bullet's by less than that margin.
  static btScalar roundingSlack(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b) {
    const btCollisionShape& sa = *a.getCollisionShape();
    const btCollisionShape& sb = *b.getCollisionShape();
    if (sa.getShapeType() == BOX_SHAPE_PROXYTYPE && sb.getShapeType() == BOX_SHAPE_PROXYTYPE) return 0.0f;
    return sa.getShapeType() == BOX_SHAPE_PROXYTYPE ? sa.getMargin() : sb.getMargin();
  }

  btCollisionAlgorithm* stock_;
  btManifoldArray manifolds_;
  bool madeInside_ = false;  // the manifold holds only the point this made on the last step
};

}  // namespace

struct TriggerContacts::Create : btCollisionAlgorithmCreateFunc {
  explicit Create(btCollisionAlgorithmCreateFunc* stock) : stock(stock) {}
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* w0,
                                                 const btCollisionObjectWrapper* w1) override {
    btCollisionAlgorithm* own = stock->CreateCollisionAlgorithm(ci, w0, w1);
    if (!isTrigger(*w0) && !isTrigger(*w1)) return own;
    void* at = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerAlgorithm));
    return new (at) TriggerAlgorithm(ci, own);
  }
  btCollisionAlgorithmCreateFunc* stock;
};

TriggerContacts::TriggerContacts(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config)
    : boxBox_(
          std::make_unique<Create>(config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE))),
      boxSphere_(std::make_unique<Create>(
          config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE))),
      sphereBox_(std::make_unique<Create>(
          config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE))) {
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxBox_.get());
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
}

TriggerContacts::~TriggerContacts() = default;

}  // namespace engine
