/*
 * Owns one Bullet body with its compound shape and tells the physics world when either needs
 * attention. The setters store a value and have a registered body refreshed at once, while plain
 * field writes and transform changes are only listed for later. Velocities, impulses and forces go
 * straight to Bullet, then wake the body.
 */
#include "engine/physics/rigid_body.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"

namespace engine {

void RigidBody::AwakeWatch::setWorldTransform(const btTransform&) {
  if (owner_.in_) owner_.in_->noteAwake(owner_);
}

RigidBody::RigidBody() {
  link_.body = this;
  // Bullet keeps a bare pointer to the shape; compound_ is declared before body_, so it is
  // destroyed after it.
  compound_ = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound_.get());
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(&link_);
}

RigidBody::~RigidBody() = default;

PhysicsWorld* RigidBody::physics() const { return world().system<PhysicsWorld>(); }

void RigidBody::settingsChanged() {
  if (registered_)
    if (auto* p = physics()) p->refreshBody(*this);
}

void RigidBody::transformChanged() {
  // Listed at most once: a kinematic body is skipped while already sweeping, any other while it
  // holds a slot in the moved list.
  if (in_ && (appliedKinematic_ ? !sweeping_ : movedSlot_ == kNotListed)) in_->noteMoved(*this);
}

void RigidBody::settingWritten() {
  if (writtenSlot_ == kNotListed && in_) in_->noteWritten(*this);
}

void RigidBody::setKinematic(bool on) {
  isKinematic = on;
  settingsChanged();
}

void RigidBody::setMass(float m) {
  mass = m;
  settingsChanged();
}

void RigidBody::setFreezeRotation(bool on) {
  freezeRotation = on;
  settingsChanged();
}

void RigidBody::setCenterOfMass(const glm::vec3& local) {
  if (local == centerOfMass_) return;
  centerOfMass_ = local;
  settingsChanged();
}

glm::vec3 RigidBody::velocity() const { return bt::toGlm(body_->getLinearVelocity()); }
glm::vec3 RigidBody::angularVelocity() const { return bt::toGlm(body_->getAngularVelocity()); }

void RigidBody::setVelocity(const glm::vec3& v) {
  if (isKinematic) return;
  body_->setLinearVelocity(bt::toBt(v));
  wake();
}

void RigidBody::addImpulse(const glm::vec3& impulse) {
  body_->applyCentralImpulse(bt::toBt(impulse));
  wake();
}

void RigidBody::addForce(const glm::vec3& force) {
  body_->applyCentralForce(bt::toBt(force));
  wake();
}

// A body outside the physics world never counts as sleeping, whatever its Bullet state.
bool RigidBody::sleeping() const { return registered_ && !body_->isActive(); }

void RigidBody::wakeUp() { wake(); }

void RigidBody::wake() {
  // `true` forces activation even for kinematic bodies, which Bullet would otherwise skip.
  body_->activate(true);
  if (in_) in_->noteAwake(*this);
}

void RigidBody::onEnabled() {
  if (auto* p = physics()) p->addBody(*this);
}

void RigidBody::onDisabled() {
  if (registered_)
    if (auto* p = physics()) p->removeBody(*this);
}

}  // namespace engine
