/*
 * Keeps a collider and its physics world in step. Enabling adds it and disabling removes it;
 * setters refresh it at once, while moves and direct field writes only list it for the world to
 * look at later.
 */
#include "engine/physics/collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

GameObject& BulletLink::object() const { return collider ? collider->gameObject() : body->gameObject(); }

Collider::Collider() { link_.collider = this; }
// Defined here, where the Bullet types held by unique_ptr are complete and can be deleted.
Collider::~Collider() = default;

PhysicsWorld* Collider::physics() const { return world().system<PhysicsWorld>(); }

void Collider::setTrigger(bool on) {
  isTrigger = on;
  settingsChanged();
}

void Collider::transformChanged() {
  // A slot already taken means the collider is listed, so repeated moves add one entry.
  if (movedSlot_ == kNotListed && in_) in_->noteMoved(*this);
}

void Collider::settingWritten() {
  if (writtenSlot_ == kNotListed && in_) in_->noteWritten(*this);
}

void Collider::settingsChanged() {
  if (registered_)
    if (auto* p = physics()) p->refreshCollider(*this);
}

RigidBody* Collider::attachedBody() const { return body_; }

void Collider::onEnabled() {
  if (auto* p = physics()) p->addCollider(*this);
}

void Collider::onDisabled() {
  if (registered_)
    if (auto* p = physics()) p->removeCollider(*this);
}

}  // namespace engine
