// Drives each vehicle of assets/data/vehicles.json on a long flat road and prints what a player feels:
// 0–50 and 0–100 km/h, top speed, 50–0 braking distance, turning circle at 20 km/h, coast-down from
// 50 km/h, body lean and sideways slip in a hard turn. With --check it also compares the figures with the
// ranges each vehicle's class should fall in and exits 1 if one does not.
#include <cmath>
#include <cstdio>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"

namespace {

using namespace engine;

constexpr double kStep = 0.02;  // one frame per physics step
constexpr float kKmh = 1.0f / 3.6f;
constexpr float kRoadLength = 6000.0f;
constexpr float kRoadWidth = 200.0f;
constexpr float kSlab = 100.0f;

struct Range {
  float lo, hi;
  bool holds(float x) const { return x >= lo && x <= hi; }
};

// What each vehicle's class should come out at.
struct Target {
  const char* tuning;
  const char* label;
  Range zeroTo50, top, circle;
};

const Target kTargets[] = {
    {"Vehicle3", "sports car", {2.5f, 3.0f}, {150, 190}, {10.5f, 12.5f}},
    {"Vehicle8", "police car", {2.5f, 3.0f}, {150, 190}, {10.5f, 12.5f}},
    {"Vehicle1", "taxi", {3.5f, 5.0f}, {120, 160}, {10.5f, 12.5f}},
    {"Vehicle2", "sedan", {3.5f, 5.0f}, {120, 160}, {10.5f, 12.5f}},
    {"Vehicle4", "SUV", {4.0f, 6.0f}, {110, 150}, {10.5f, 12.5f}},
    {"Vehicle5", "minivan", {4.0f, 6.0f}, {110, 150}, {10.5f, 12.5f}},
    {"Vehicle6", "minibus", {7.0f, 9.0f}, {90, 110}, {14.0f, 16.0f}},
    {"Vehicle7", "city bus", {9.0f, 12.0f}, {70, 85}, {21.0f, 24.0f}},
};

// Above this sideways slip of the body against its path the vehicle counts as spinning.
constexpr float kSpinSlip = 30.0f;
// A normal turn (half steer at town speed) stays on its line, give or take a little drift.
constexpr float kNormalSlip = 6.0f;

struct Figures {
  std::optional<float> zeroTo50, zeroTo100;
  float top = 0.0f;        // km/h
  float braking50 = 0.0f;  // m
  float circle = 0.0f;     // m, outer front wheel
  float coastTime = 0.0f, coastDistance = 0.0f;
  float lean = 0.0f;        // degrees, full steer at 40 km/h
  float slip = 0.0f;        // degrees, largest, full steer from 80 km/h (or the top speed if lower)
  float normalSlip = 0.0f;  // degrees, largest, half steer at 50 km/h
};

// One vehicle on an empty flat road, driven step by step.
class Rig {
 public:
  explicit Rig(const std::string& tuning) {
    registerPhysicsTypes(registry_);
    world_ = std::make_unique<World>(registry_);
    world_->log().setEcho(false);
    physics_ = &world_->addSystem<PhysicsWorld>();
    // Slabs as a level lays its roads, so the wheels cross a seam every slab.
    for (float z = -kRoadLength * 0.5f; z < kRoadLength * 0.5f; z += kSlab) {
      GameObject& road = world_->createObject("Road");
      road.transform().setPosition({0, -0.5f, z + kSlab * 0.5f});
      road.addBehaviour<BoxCollider>().setSize({kRoadWidth, 1, kSlab});
    }
    GameObject& v = world_->createObject("Vehicle");
    v.transform().setPosition({0, 1.5f, -kRoadLength * 0.45f});
    v.addBehaviour<BoxCollider>();
    v.addBehaviour<RigidBody>();
    controller_ = &v.addBehaviour<VehicleController>();
    controller_->tuning = tuning;
    vehicle_ = &v;
    run(1.0, {});
  }

  float speed() const { return controller_->speed; }
  float time() const { return static_cast<float>(time_); }
  glm::vec3 position() const { return vehicle_->transform().position(); }
  const Transform& transform() const { return vehicle_->transform(); }
  const VehicleTuning& tuning() const { return controller_->currentTuning(); }

  void step(const VehicleControls& c) {
    controller_->controls = c;
    world_->step(kStep);
    time_ += kStep;
  }
  void run(double seconds, const VehicleControls& c) {
    for (double t = 0; t < seconds; t += kStep) step(c);
  }
  // Throttle that holds `target` m/s, with the given steering.
  VehicleControls cruise(float target, float steer) const {
    return {glm::clamp((target - speed()) * 0.8f, 0.0f, 1.0f), 0.0f, steer};
  }
  // Holds `target` m/s for a while with the given steering.
  void hold(double seconds, float target, float steer) {
    for (double t = 0; t < seconds; t += kStep) step(cruise(target, steer));
  }
  void reach(float target) {
    while (speed() < target && time_ < 200) step({1, 0, 0});
  }

 private:
  TypeRegistry registry_;
  std::unique_ptr<World> world_;
  PhysicsWorld* physics_ = nullptr;
  VehicleController* controller_ = nullptr;
  GameObject* vehicle_ = nullptr;
  double time_ = 0.0;
};

void measureAcceleration(const std::string& tuning, Figures& f) {
  Rig rig(tuning);
  const float t0 = rig.time();
  float best = 0.0f, lastBest = 0.0f, lastCheck = t0;
  while (rig.time() - t0 < 150) {
    rig.step({1, 0, 0});
    const float v = rig.speed();
    if (!f.zeroTo50 && v >= 50 * kKmh) f.zeroTo50 = rig.time() - t0;
    if (!f.zeroTo100 && v >= 100 * kKmh) f.zeroTo100 = rig.time() - t0;
    best = std::max(best, v);
    // Top speed: less than 0.1 km/h gained over five seconds.
    if (rig.time() - lastCheck >= 5) {
      if (best - lastBest < 0.1f * kKmh) break;
      lastBest = best;
      lastCheck = rig.time();
    }
  }
  f.top = best / kKmh;
}

// Distance covered from the first step at or above 50 km/h until standing, under `controls`.
float stopFrom50(Rig& rig, const VehicleControls& controls, float* seconds) {
  rig.reach(50 * kKmh);
  const glm::vec3 from = rig.position();
  const float t0 = rig.time();
  while (rig.speed() > 0.05f && rig.time() - t0 < 200) rig.step(controls);
  if (seconds) *seconds = rig.time() - t0;
  return glm::length(rig.position() - from);
}

void measureStops(const std::string& tuning, Figures& f) {
  {
    Rig rig(tuning);
    f.braking50 = stopFrom50(rig, {0, 1, 0}, nullptr);
  }
  Rig rig(tuning);
  f.coastDistance = stopFrom50(rig, {}, &f.coastTime);
}

float heading(const Transform& t) {
  const glm::vec3 fw = t.forward();
  return std::atan2(fw.x, fw.z);
}

void measureCircle(const std::string& tuning, Figures& f) {
  Rig rig(tuning);
  const float target = 20 * kKmh;
  rig.hold(12, target, 0);
  // Settle into the circle for a quarter turn, then trace both front wheels over one full turn.
  const VehicleTuning& t = rig.tuning();
  const glm::vec3 wheels[2] = {{-t.track * 0.5f, 0, t.wheelbase * 0.5f}, {t.track * 0.5f, 0, t.wheelbase * 0.5f}};
  float turned = 0.0f, last = heading(rig.transform());
  glm::vec2 lo[2] = {glm::vec2(1e9f), glm::vec2(1e9f)}, hi[2] = {glm::vec2(-1e9f), glm::vec2(-1e9f)};
  while (std::abs(turned) < 2.5f * glm::pi<float>() && rig.time() < 200) {
    rig.step(rig.cruise(target, 1));
    const float h = heading(rig.transform());

    float d = h - last;
    if (d > glm::pi<float>()) d -= 2 * glm::pi<float>();
    if (d < -glm::pi<float>()) d += 2 * glm::pi<float>();
    turned += d;
    last = h;
    if (std::abs(turned) < 0.5f * glm::pi<float>()) continue;
    for (int w = 0; w < 2; ++w) {
      const glm::vec3 p = rig.transform().transformPoint(wheels[w]);
      lo[w] = glm::min(lo[w], glm::vec2(p.x, p.z));
      hi[w] = glm::max(hi[w], glm::vec2(p.x, p.z));
    }
  }
  for (int w = 0; w < 2; ++w) {
    const glm::vec2 across = hi[w] - lo[w];
    f.circle = std::max(f.circle, (across.x + across.y) * 0.5f);
  }
}

// Degrees between the body's heading and the direction it is travelling in.
float slipOf(const Transform& t, const glm::vec3& velocity) {
  const glm::vec2 v(velocity.x, velocity.z);
  if (glm::length(v) < 1.0f) return 0.0f;
  const glm::vec3 fw = t.forward();
  const float c = glm::dot(glm::normalize(v), glm::normalize(glm::vec2(fw.x, fw.z)));
  return glm::degrees(std::acos(glm::clamp(c, -1.0f, 1.0f)));
}

// The largest slip over four seconds of `steer` from `entry` m/s, holding `throttle` (0: cruising).
float hardTurnSlip(const std::string& tuning, float entry, float steer, float throttle) {
  Rig rig(tuning);
  rig.reach(entry);
  glm::vec3 before = rig.position();
  const float t0 = rig.time();
  float most = 0.0f;
  while (rig.time() - t0 < 4) {
    VehicleControls c = rig.cruise(entry, steer);
    if (throttle > 0.0f) c.throttle = throttle;
    rig.step(c);
    const glm::vec3 now = rig.position();
    most = std::max(most, slipOf(rig.transform(), (now - before) / static_cast<float>(kStep)));
    before = now;
  }
  return most;
}

void measureCornering(const std::string& tuning, Figures& f) {
  {
    Rig rig(tuning);
    const float target = 40 * kKmh;
    rig.hold(12, target, 0);
    const float t0 = rig.time();
    while (rig.time() - t0 < 6) {
      rig.step(rig.cruise(target, 1));
      if (rig.time() - t0 < 3) continue;
      const glm::vec3 right = rig.transform().right();
      f.lean = std::max(f.lean, glm::degrees(std::asin(glm::clamp(std::abs(right.y), 0.0f, 1.0f))));
    }
  }
  f.slip = hardTurnSlip(tuning, std::min(80 * kKmh, f.top * kKmh - 2.0f), 1.0f, 1.0f);
  f.normalSlip = hardTurnSlip(tuning, 50 * kKmh, 0.5f, 0.0f);
}

std::string fmt(std::optional<float> x, const char* format = "%.1f") {
  if (!x) return "—";
  char buf[32];
  std::snprintf(buf, sizeof buf, format, *x);
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc > 1 && std::string(argv[1]) == "--check";
  std::vector<std::string> faults;
  std::printf(
      "| Vehicle | | 0–50 km/h (s) | 0–100 km/h (s) | top (km/h) | 50–0 braking (m) | turning circle at 20 km/h "
      "(m) | coast-down 50–0 (s / m) | lean at 40 km/h (°) | slip, full steer from 80 km/h (°) | slip, half steer "
      "at 50 km/h (°) |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const Target& target : kTargets) {
    Figures f;
    measureAcceleration(target.tuning, f);
    measureStops(target.tuning, f);
    measureCircle(target.tuning, f);
    measureCornering(target.tuning, f);
    std::printf("| %s | %s | %s | %s | %.0f | %.1f | %.1f | %.0f / %.0f | %.1f | %.1f | %.1f |\n", target.tuning,
                target.label, fmt(f.zeroTo50).c_str(), fmt(f.zeroTo100).c_str(), f.top, f.braking50, f.circle,
                f.coastTime, f.coastDistance, f.lean, f.slip, f.normalSlip);
    auto expect = [&](bool ok, const char* what, float value, Range r) {
      if (ok) return;
      char buf[160];
      std::snprintf(buf, sizeof buf, "%s (%s): %s %.2f outside %.2f–%.2f", target.tuning, target.label, what, value,
                    r.lo, r.hi);
      faults.emplace_back(buf);
    };
    expect(f.zeroTo50 && target.zeroTo50.holds(*f.zeroTo50), "0–50 km/h", f.zeroTo50.value_or(-1), target.zeroTo50);
    expect(target.top.holds(f.top), "top speed", f.top, target.top);
    expect(target.circle.holds(f.circle), "turning circle", f.circle, target.circle);
    expect(f.slip < kSpinSlip, "slip in a hard turn", f.slip, {0, kSpinSlip});
    expect(f.normalSlip < kNormalSlip, "slip in a normal turn", f.normalSlip, {0, kNormalSlip});
  }
  if (!check) return 0;
  for (const std::string& s : faults) std::fprintf(stderr, "%s\n", s.c_str());
  return faults.empty() ? 0 : 1;
}
