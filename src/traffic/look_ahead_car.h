#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/physics/ray_hit.h"

namespace engine {
class DebugDraw;
class PhysicsWorld;
}  // namespace engine

namespace traffic {

// The car that TrafficScript and WayPointsCSharp share: it drives forward with a per-frame speed model,
// turns toward its steering waypoint, and brakes when one of three rays ahead meets what the kind of car
// brakes for (applyBrak). The car moves by its transform; its kinematic body follows in physics.
//
// The rays are probed a little farther than they reach, and what a probe saw stands for a few frames
// while the car drives straight on inside what it saw clear: the fixed world is met exactly where a ray
// cast every frame would meet it; something that moves across the rays, or changes while nothing is
// switched on or off, is seen at the latest a few frames later. When those frames are up and the probe
// met nothing that moves, the fixed world is as it was and nothing that may move is near the rays, a new
// probe would see the same: the probe stands for as long again instead.
class LookAheadCar : public engine::Behaviour {
 public:
  float accel = 0.8f;  // the speed grows by accel x accel per frame, whatever the frame time
  float inertia = 0.9f;
  float speedLimit = 10.0f;
  float minSpeed = 1.0f;
  float rotationDamping = 6.0f;
  bool smoothRotation = true;
  engine::ObjectRef targetPoints;
  std::vector<engine::ObjectRef> waypoints;

  // Working state, shown to scripts through the registry; scene data leaves it alone.
  float currentSpeed = 0.0f;
  int functionState = 0;  // 0 driving, 1 braking
  engine::ObjectRef waypoint;
  int WPindexPointer = 0;

  void start() override;
  void update() override;
  // Fills `waypoints`, keeping its length, with the children of `targetPoints` in order.
  void loadTargets();

 protected:
  virtual void applyBrak(const engine::RayHit& hit) = 0;
  void stand(const std::string& why);

 private:
  static constexpr int kDriving = 0;
  static constexpr int kBraking = 1;

  // The last probe: what each ray met within its length, and how long that holds. The hits' pointers
  // stay good while it holds: a collider leaves the physics world only by a change that ends it.
  struct Probe {
    bool taken = false;
    bool sides = false;  // rays A and B were cast too
    std::optional<engine::RayHit> a, b, c;
    glm::vec3 from{0.0f}, direction{0.0f};
    float reach = 0.0f;  // how far the car may drive on along `direction` before a ray could meet another thing
    std::uint64_t frame = 0, hierarchy = 0;
    std::uint64_t fixed = 0;  // the physics world's fixed changes when it was taken
    bool metMover = false;    // a ray met something with a rigid body, which may move away
    double gameTime = 0.0;
  };

  void rayCastFunction();
  void Accell();
  void Slow();
  void moveForward();
  bool probeHolds(const glm::vec3& direction, bool drawing);
  bool nothingMayHaveChanged();
  void takeProbe(const glm::vec3& direction, bool drawing);
  // Casts one ray of the probe into `seen`; returns how far it holds (see Probe::reach).
  float castRay(const glm::vec3& origin, const glm::vec3& direction, std::optional<engine::RayHit>& seen);
  void drawHits(engine::DebugDraw& lines) const;

  std::optional<engine::RayHit> hit;  // what the ray looked at last met, as applyBrak is given it
  Probe probe_;
  engine::CachedSystem<engine::DebugDraw> debugDraw_;
  engine::CachedSystem<engine::PhysicsWorld> physics_;
  glm::vec3 position_{0.0f};
  glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool turned_ = false;  // Accell turned the car this frame (and then moved it)
  bool moved_ = false;
  bool standing_ = false;  // a fault in the scene data keeps the car where it is
};

}  // namespace traffic
