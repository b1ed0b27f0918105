#include "engine/physics/vehicle_controller.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_fleet.h"

namespace engine {

namespace {

constexpr int kWheels = 4;
// Below this speed a throttle against the motion drives the other way instead of braking.
constexpr float kDirectionChangeSpeed = 0.5f;
// Below this speed a fresh press of the brake counts as asking to reverse.
constexpr float kStandstillSpeed = 0.3f;
constexpr float kHalfAirDensity = 0.6f;  // kg/m³, halved as the drag formula wants it
// m/s below the governed speed where the push starts to fade.
constexpr float kGovernorFade = 0.5f;
// The suspension may push up to this many times the vehicle's weight in total.
constexpr float kSuspensionHeadroom = 4.0f;

// When the wheel's own ray finds nothing, rays this far to either side and fore and aft are tried, so a
// crack between two road colliders never drops the wheel.
constexpr float kSeamProbe = 0.06f;

// Wheels rest on solid colliders only: trigger volumes and the vehicle itself are looked through.
class SolidGround : public btVehicleRaycaster {
 public:
  SolidGround(PhysicsWorld& physics, const btCollisionObject* self) : physics_(physics), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    auto hit = cast(from, to);
    if (!hit) {
      btVector3 side, ahead;
      btPlaneSpace1((to - from).normalized(), side, ahead);
      const btVector3 probes[4] = {side * kSeamProbe, -side * kSeamProbe, ahead * kSeamProbe, -ahead * kSeamProbe};
      for (const btVector3& o : probes) {
        auto h = cast(from + o, to + o);
        if (h && (!hit || h->fraction < hit->fraction)) hit = h;
      }
    }
    if (!hit) return nullptr;
    // A neighbour's hit is taken as if under the wheel itself.
    result.m_hitPointInWorld = from.lerp(to, hit->fraction);
    result.m_hitNormalInWorld = bt::toBt(hit->hit.normal);
    result.m_distFraction = hit->fraction;
    return const_cast<btCollisionObject*>(hit->object);
  }

 private:
  std::optional<PhysicsWorld::RawHit> cast(const btVector3& from, const btVector3& to) const {
    PhysicsWorld::RayFilter f;
    f.solidOnly = true;
    f.ignore = self_;
    // Something the mount is already inside (a bottle, a bollard) is hit by the body, not climbed.
    f.skipContainingOrigin = true;
    return physics_.rayCastFiltered(bt::toGlm(from), bt::toGlm(to), f);
  }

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
  if (auto* p = world().system<PhysicsWorld>()) {
    gravity_ = std::max(0.0f, -p->gravity().y);
    VehicleFleet::of(*p).add(*this);
  }
}

void VehicleController::onDisabled() {
  if (auto* p = world().system<PhysicsWorld>()) VehicleFleet::of(*p).remove(*p, *this);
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
  VehicleTunings& table = VehicleFleet::of(physics).tunings;
  if (!table.loaded()) table.load(defaultVehicleTuningPath(), world().log());
  if (const VehicleTuning* t = table.find(tuning)) {
    tuning_ = *t;
  } else {
    tuning_ = VehicleTuning{};
    world().log().write("vehicle tuning \"" + tuning + "\" not found; using defaults");
  }
  builtFor_ = tuning;
  if (body.mass != tuning_.mass) body.setMass(tuning_.mass);
  const glm::vec3 balance(0.0f, tuning_.centerOfMassHeight, 0.0f);
  body.setCenterOfMass(balance);
  if (auto* box = gameObject().getBehaviour<BoxCollider>(); box && box->size.get() != tuning_.size)
    box->setSize(tuning_.size);

  btRaycastVehicle::btVehicleTuning vt;
  vt.m_suspensionStiffness = tuning_.suspensionStiffness;
  vt.m_suspensionCompression = tuning_.suspensionCompression;
  vt.m_suspensionDamping = tuning_.suspensionDamping;
  vt.m_maxSuspensionTravelCm = tuning_.suspensionTravel * 100.0f;
  vt.m_frictionSlip = tuning_.grip;
  vt.m_maxSuspensionForce = tuning_.mass * gravity_ * kSuspensionHeadroom;

  body_ = &body;
  raycaster_ = std::make_unique<SolidGround>(physics, body.bulletBody());
  vehicle_ = std::make_unique<btRaycastVehicle>(vt, body.bulletBody(), raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2);
  const btVector3 down(0, -1, 0);
  // With this axle Bullet's wheel forward is +Z, and a positive steering value turns it toward +X.
  const btVector3 axle(-1, 0, 0);
  // Bullet places the wheels relative to the centre of mass.
  const float x = tuning_.track * 0.5f, y = tuning_.mountHeight - balance.y, z = tuning_.wheelbase * 0.5f;
  const btVector3 mounts[kWheels] = {{-x, y, z}, {x, y, z}, {-x, y, -z}, {x, y, -z}};
  for (int i = 0; i < kWheels; ++i) {
    btWheelInfo& w =
        vehicle_->addWheel(mounts[i], down, axle, tuning_.suspensionRestLength, tuning_.wheelRadius, vt, i < 2);
    w.m_rollInfluence = tuning_.rollInfluence;
    // Bullet leaves this unset until its first step, but the drive shares its forces out by it before
    // that: no load until the wheel has touched the ground (else a run could differ from its replay).
    w.m_wheelsSuspensionForce = 0.0f;
  }
  physics.bullet().addAction(vehicle_.get());
  steerDegrees_ = 0.0f;
  brakeDown_ = brakeReverses_ = false;
}

void VehicleController::prePhysicsStep(PhysicsWorld& physics, float dt) {
  RigidBody* body = gameObject().getBehaviour<RigidBody>();
  if (!body || !body->inPhysicsWorld()) {
    detachFromBullet(physics);
    return;
  }
  // Downward pull only: the suspension, rolling resistance and cornering grip all scale with the weight.
  gravity_ = std::max(0.0f, -physics.gravity().y);
  if (!vehicle_ || body_ != body || builtFor_ != tuning) build(physics, *body);
  // A pedal wakes a vehicle that fell asleep at rest: asleep, Bullet would hold it where it stands.
  if (controls.throttle != 0.0f || controls.brake != 0.0f) body->wakeUp();
  drive(dt);
}

void VehicleController::drive(float dt) {
  const VehicleTuning& t = tuning_;
  const btRigidBody& chassis = *body_->bulletBody();
  const btVector3 forward = chassis.getWorldTransform().getBasis().getColumn(2);
  const float v = chassis.getLinearVelocity().dot(forward);
  const bool frozen = body_->isKinematic;
  speed = frozen ? 0.0f : v;
  const Pedals p = pedals(v);

  // Longitudinal force along +forward (engine), and a brake force that only ever opposes the motion.
  float push = 0.0f;
  float brakeForce = p.brake * t.braking * t.mass;
  if (p.throttle > 0.0f) {
    if (v < -kDirectionChangeSpeed)
      brakeForce = std::max(brakeForce, p.throttle * t.braking * t.mass);
    else
      push = p.throttle * enginePush(v, t.topSpeed);
  } else if (p.throttle < 0.0f) {
    if (v > kDirectionChangeSpeed)
      brakeForce = std::max(brakeForce, -p.throttle * t.braking * t.mass);
    else
      push = p.throttle * enginePush(-v, t.reverseSpeed);
  }
  if (frozen) {
    push = 0.0f;
    brakeForce = t.braking * t.mass;
  }
  // Bullet ignores the brake on a wheel that is driven: a brake that is asked wins over the engine.
  if (brakeForce > 0.0f) push = 0.0f;

  const float resist = t.rollingResistance * t.mass * gravity_ + kHalfAirDensity * t.dragArea * v * v +
                       (push == 0.0f ? t.engineBraking * t.mass : 0.0f);
  // Resistance opposes the motion: it counts against a push along it, and what is left over is braked.
  const float along = v >= 0.0f ? 1.0f : -1.0f;
  float net = push;
  if (push == 0.0f) {
    brakeForce += resist;
  } else if (push * along > 0.0f) {
    net = push - along * resist;
    if (net * along < 0.0f) {
      brakeForce = -net * along;
      net = 0.0f;
    }
  }

  // Each wheel takes its share by the load on it, and a tyre passes at most grip x its load: the rest
  // would only spin or lock the wheel. So braking and launching are limited by grip as a whole.
  float loads[kWheels];
  float load = 0.0f;
  for (int i = 0; i < kWheels; ++i) load += loads[i] = wheelLoad(i);
  for (int i = 0; i < kWheels; ++i) {
    const float wheelLoad = loads[i];
    const float share = load > 0.0f ? wheelLoad / load : 0.0f;
    const float limit = t.grip * wheelLoad;
    const float drive = std::clamp(net * share, -limit, limit);
    vehicle_->applyEngineForce(drive, i);
    vehicle_->setBrake(drive != 0.0f ? 0.0f : std::min(brakeForce * share, limit) * dt, i);  // an impulse
  }

  const float target = std::clamp(controls.steer, -1.0f, 1.0f) * lockAt(std::abs(v));
  const float maxTurn = t.steerRate * dt;
  steerDegrees_ += std::clamp(target - steerDegrees_, -maxTurn, maxTurn);
  const float radians = glm::radians(steerDegrees_);
  vehicle_->setSteeringValue(radians, 0);
  vehicle_->setSteeringValue(radians, 1);
}

float VehicleController::wheelLoad(int wheel) const {
  const btWheelInfo& w = vehicle_->getWheelInfo(wheel);
  // While the body was kinematic (massless to Bullet) the suspension force is not a number.
  const float f = w.m_wheelsSuspensionForce;
  return f > 0.0f ? std::min(f, w.m_maxSuspensionForce) : 0.0f;
}

float VehicleController::enginePush(float speedAlong, float governor) const {
  const VehicleTuning& t = tuning_;
  const float launch = t.acceleration * t.mass;
  const float byPower = t.enginePower * 1000.0f / std::max(speedAlong, 0.1f);
  float f = std::min(launch, byPower);
  // The governor fades the push out over its last stretch instead of cutting it dead.
  if (governor > 0.0f) f *= std::clamp((governor - speedAlong) / kGovernorFade, 0.0f, 1.0f);
  return f;
}

float VehicleController::lockAt(float absSpeed) const {
  const VehicleTuning& t = tuning_;
  // The lock at which this speed would ask `cornerGrip` of sideways pull on a circle of wheelbase / tan(lock).
  const float v2 = absSpeed * absSpeed;
  if (v2 < 1e-3f) return t.steerAngle;
  const float limit = glm::degrees(std::atan(t.wheelbase * t.cornerGrip * gravity_ / v2));
  return std::min(t.steerAngle, limit);
}

float VehicleController::speedForLock(float radians) const {
  // lockAt turned round: the speed at which the lock narrows to `radians`.
  return std::sqrt(tuning_.wheelbase * tuning_.cornerGrip * gravity_ / std::tan(radians));
}

VehicleController::Pedals VehicleController::pedals(float v) {
  Pedals p{std::clamp(controls.throttle, -1.0f, 1.0f), std::clamp(controls.brake, 0.0f, 1.0f)};
  const bool down = p.brake > 0.0f;
  // A brake press that begins with the vehicle standing drives it backwards while held; one that began
  // while moving only stops it and then holds it.
  if (down && !brakeDown_) brakeReverses_ = std::abs(v) < kStandstillSpeed;
  if (!down) brakeReverses_ = false;
  brakeDown_ = down;
  if (brakeReverses_ && p.throttle <= 0.0f) {
    p.throttle = std::min(p.throttle, -p.brake);
    p.brake = 0.0f;
  }
  return p;
}

}  // namespace engine
