#include "engine/physics/vehicle_controller.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/player_controls.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

constexpr int kWheels = 4;
// Below this speed a throttle against the motion drives the other way instead of braking.
constexpr float kDirectionChangeSpeed = 0.5f;
// The suspension may push up to this many times the vehicle's weight in total.
constexpr float kSuspensionHeadroom = 4.0f;

// Wheels rest on solid colliders only: trigger volumes and the vehicle itself are looked through.
class SolidGround : public btVehicleRaycaster {
 public:
  SolidGround(PhysicsWorld& physics, const btCollisionObject* self) : physics_(physics), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    PhysicsWorld::RayFilter f;
    f.solidOnly = true;
    f.ignore = self_;
    f.skipContainingOrigin = false;
    auto hit = physics_.rayCastFiltered(bt::toGlm(from), bt::toGlm(to), f);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = bt::toBt(hit->hit.point);
    result.m_hitNormalInWorld = bt::toBt(hit->hit.normal);
    result.m_distFraction = hit->fraction;
    return const_cast<btCollisionObject*>(hit->object);
  }

 private:
  PhysicsWorld& physics_;
  const btCollisionObject* self_;
};

}  // namespace

VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

int VehicleController::wheelsOnGround() const {
  if (!vehicle_) return 0;
  int n = 0;
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  return n;
}

void VehicleController::onEnabled() {
  if (auto* p = world().system<PhysicsWorld>()) p->addVehicle(*this);
}

void VehicleController::onDisabled() {
  if (auto* p = world().system<PhysicsWorld>()) p->removeVehicle(*this);
  speed = 0.0f;
}

void VehicleController::bodyLeaving(PhysicsWorld& physics, RigidBody& body) {
  if (body_ == &body) detachFromBullet(physics);
}

void VehicleController::detachFromBullet(PhysicsWorld& physics) {
  if (vehicle_) physics.bullet().removeAction(vehicle_.get());
  vehicle_.reset();
  raycaster_.reset();
  body_ = nullptr;
}

void VehicleController::build(PhysicsWorld& physics, RigidBody& body) {
  detachFromBullet(physics);
  VehicleTunings& table = physics.vehicleTunings();
  if (!table.loaded()) table.load(defaultVehicleTuningPath(), world().log());
  if (const VehicleTuning* t = table.find(tuning)) {
    tuning_ = *t;
  } else {
    tuning_ = VehicleTuning{};
    world().log().write("vehicle tuning \"" + tuning + "\" not found; using defaults");
  }
  builtFor_ = tuning;
  if (body.mass != tuning_.mass) body.setMass(tuning_.mass);
  if (auto* box = gameObject().getBehaviour<BoxCollider>(); box && box->size != tuning_.size)
    box->setSize(tuning_.size);

  btRaycastVehicle::btVehicleTuning vt;
  vt.m_suspensionStiffness = tuning_.suspensionStiffness;
  vt.m_suspensionCompression = tuning_.suspensionCompression;
  vt.m_suspensionDamping = tuning_.suspensionDamping;
  vt.m_maxSuspensionTravelCm = tuning_.suspensionTravel * 100.0f;
  vt.m_frictionSlip = tuning_.grip;
  vt.m_maxSuspensionForce = tuning_.mass * 9.81f * kSuspensionHeadroom;

  body_ = &body;
  raycaster_ = std::make_unique<SolidGround>(physics, body.bulletBody());
  vehicle_ = std::make_unique<btRaycastVehicle>(vt, body.bulletBody(), raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0);
  // With this axle Bullet's wheel forward is +Z, and a positive steering value turns it toward +X.
  const btVector3 axle(-1, 0, 0);
  const float x = tuning_.track * 0.5f, z = tuning_.wheelbase * 0.5f;
  const btVector3 mounts[kWheels] = {{-x, tuning_.mountHeight, z},
                                     {x, tuning_.mountHeight, z},
                                     {-x, tuning_.mountHeight, -z},
                                     {x, tuning_.mountHeight, -z}};
  for (int i = 0; i < kWheels; ++i) {
    btWheelInfo& w =
        vehicle_->addWheel(mounts[i], down, axle, tuning_.suspensionRestLength, tuning_.wheelRadius, vt, i < 2);
    w.m_rollInfluence = tuning_.rollInfluence;
  }
  physics.bullet().addAction(vehicle_.get());
  steerDegrees_ = 0.0f;
}

void VehicleController::prePhysicsStep(PhysicsWorld& physics, float dt) {
  RigidBody* body = gameObject().getBehaviour<RigidBody>();
  if (!body || !body->inPhysicsWorld()) {
    detachFromBullet(physics);
    return;
  }
  if (!vehicle_ || body_ != body || builtFor_ != tuning) build(physics, *body);
  if (player)
    if (const auto* pc = world().system<PlayerControls>()) controls = pc->current();
  drive(dt);
}

void VehicleController::drive(float dt) {
  const VehicleTuning& t = tuning_;
  const btRigidBody& chassis = *body_->bulletBody();
  const btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
  const float v = chassis.getLinearVelocity().dot(forward);
  const float throttle = std::clamp(controls.throttle, -1.0f, 1.0f);
  const float brakeInput = std::clamp(controls.brake, 0.0f, 1.0f);
  const float steer = std::clamp(controls.steer, -1.0f, 1.0f);
  const bool frozen = body_->isKinematic;
  speed = frozen ? 0.0f : v;

  float accel = 0.0f;  // m/s² asked of the engine
  float decel = brakeInput * t.braking;
  if (throttle > 0.0f) {
    if (v < -kDirectionChangeSpeed)
      decel = std::max(decel, throttle * t.braking);
    else if (v < t.topSpeed)
      accel = throttle * t.acceleration;
  } else if (throttle < 0.0f) {
    if (v > kDirectionChangeSpeed)
      decel = std::max(decel, -throttle * t.braking);
    else if (v > -t.reverseSpeed)
      accel = throttle * t.acceleration;
  }
  if (frozen) {
    accel = 0.0f;
    decel = t.braking;
  }
  // Bullet ignores the brake on a wheel that is driven.
  if (decel > 0.0f) accel = 0.0f;
  if (accel == 0.0f && decel == 0.0f) decel = t.coastDeceleration;

  const float massShare = t.mass / kWheels;
  for (int i = 0; i < kWheels; ++i) {
    vehicle_->applyEngineForce(massShare * accel, i);
    vehicle_->setBrake(massShare * decel * dt, i);  // Bullet's brake is an impulse per step
  }

  // Less lock at speed keeps the car from spinning or rolling at full steer.
  const float atSpeed = std::clamp(std::abs(v) / std::max(t.topSpeed, 0.1f), 0.0f, 1.0f);
  const float lock = t.steerAngle + (t.steerAngleAtTopSpeed - t.steerAngle) * atSpeed;
  const float target = steer * lock;
  const float maxTurn = t.steerRate * dt;
  steerDegrees_ += std::clamp(target - steerDegrees_, -maxTurn, maxTurn);
  const float radians = steerDegrees_ * 3.14159265f / 180.0f;
  vehicle_->setSteeringValue(radians, 0);
  vehicle_->setSteeringValue(radians, 1);
}

}  // namespace engine
