// Long on purpose: planning, the route's speed limits, steering and the turn-round manoeuvre share the
// autopilot's state within each frame's one decision; the road graph lives apart (road_graph.cpp).
#include "autopilot/autopilot.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>
#include <limits>

#include "engine/core/cpu_clock.h"
#include "engine/core/debug_draw.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/player_controls.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "levelplay/next_goal.h"

namespace autopilot {

namespace {
// How the autopilot drives. These are a careful player's habits, not level data, so they live here.
struct Style {
  float cruiseShare = 0.95f;       // of the vehicle's top speed
  float cruiseMax = 28.0f;         // m/s, whatever the vehicle could do
  float brakeShare = 0.7f;         // of the vehicle's braking it plans with
  float cornerShare = 0.95f;       // of the tyres' grip (or the tuning's cornering, if less) it uses in a bend
  float bendSpan = 3.0f;           // m of path over which a bend's sharpness is judged
  float minCornerRadius = 9.0f;    // m: corners are rounded at least this wide ...
  float cornerRoom = 1.3f;         // ... or this many times the vehicle's tightest turn
  float wideCornerRadius = 15.0f;  // m: a turn across the oncoming lane is rounded at least this wide
  float curveStep = 1.0f;          // m between the points of a rounded corner
  float straightAngle = 0.03f;     // rad: points of a way that bend it less than this are one straight
  float cornerLink = 8.0f;         // m: a link this short between two half turns the same way is one corner
  float swingRoom = 0.3f;          // m a turn to the right swung wide keeps from the centre line
  float swingKerb = 0.6f;          // m it keeps from the kerb's corner at the middle of its arc
  float swingMaxRadius = 20.0f;    // m at most it is rounded at ...
  float swingGain = 1.15f;         // ... and this many times the vehicle's own corner at least, or not swung
  float swingBendRadius = 25.0f;   // m: the gentle bends across to the swung line and back
  float swingStraight = 2.0f;      // m of swung line either side of the arc
  float swingTurnMin = 1.35f;      // rad: the square turns to the right it swings wide for ...
  float swingTurnMax = 1.8f;       // ... from and to
  float bendStep = 2.0f;           // m between the places it judges
  float lockMargin = 1.1f;         // of the steering lock a bend needs, kept in hand
  float wideOfLine = 2.5f;         // m off the path where it slows to find it again
  float fullLockShare = 0.75f;     // of the speed up to which full lock is given, for bends on full lock
  float creepSpeed = 1.5f;         // m/s when it must creep (well off the line, the way on behind)
  float padSpeed = 12.0f;          // m/s at most over a pad: the vehicle stops there as its centre crosses it
  float runOn = 15.0f;             // m of path beyond the goal, so that it drives over it, not up to it
  float turnRoundSpeed = 3.0f;     // m/s at most in a leg of a turn round
  float nimbleRadius = 4.6f;       // m: a vehicle that turns this tight turns round on a road's width ...
  float nimbleUTurn = 90.0f;       // ... so turning round costs it this many metres of road in a plan
  float turnRoundClear = 40.0f;    // m round the vehicle free of traffic before it turns round
  float sidestepCost = 2.0f;       // metres of road a metre sideways onto a lane costs, where a plan starts
  float sharpStartAngle = 1.4f;    // rad: a lane this far round from the heading is only reached by turning round
  float bendStartAngle = 0.6f;     // rad: ... and this far round, when faster than a bend is taken
  float lookBase = 3.0f;           // m of steering look-ahead at a standstill ...
  float lookGain = 0.55f;          // ... plus this many metres per m/s
  float lookMax = 12.0f;           // m
  float gapToTraffic = 4.0f;       // m kept clear behind whatever is ahead, beyond the vehicle's own half
  float corridor = 1.4f;           // m either side of the vehicle's half width that counts as "ahead"
  float offRoute = 9.0f;           // m from the path before it plans again
  float replanSeconds = 4.0f;      // plans again this often anyway (traffic, moved pads)
  float stuckSeconds = 2.0f;       // asking to move but not moving this long is stuck
  float waitSeconds = 6.0f;        // waiting behind something that stays put this long is stuck too
  float reverseSeconds = 1.5f;     // then it backs off this long
  float rayHeight = 0.6f;          // m above a lane where obstacles are looked for
  float walkerRoom = 2.5f;         // m round the vehicle's ends a walker must be clear of before it moves off
  float laneProbe = 1.4f;          // m either side of a lane's centre that must be clear for it to be open
  float probeStep = 0.46f;         // m between the rays that look (a cone is 0.5 m across)
  int probeHits = 32;              // colliders a ray looks past (pads, checkpoints, props) along a lane
  float turnRoundAngle = 1.75f;    // rad: the way on this far round starts a turn in legs ...
  float tightBendAngle = 0.8f;     // rad: a target this far round on full lock may be a bend too tight
  float turnRoundDone = 0.5f;      // ... until it is within this
  float turnRoundLeg = 4.0f;       // s of one leg at most
  float roadShare = 0.5f;          // of a lane's width beyond its centre that is still road
  float turnRoundRoom = 1.0f;      // m kept from a wall ahead before backing
  float hazardRoom = 0.4f;         // m more that must be free of them where it plans to turn round
  float hazardMargin = 0.6f;       // m a leg of a turn round keeps its ends from them
  float cornerOverhang = 1.0f;     // m a corner of the vehicle may reach beyond the road's edge in a turn round
  float trafficHorizon = 3.0f;     // s ahead that a traffic car's way is watched while turning round
  float trafficHalfWidth = 1.0f;   // m: half a traffic car's width
  float trafficMargin = 0.8f;      // m kept clear of a traffic car's way
  float trafficPassing = 2.0f;     // m on of a leg that must stay out of a passing car's way, or it waits
  float trafficWaitMax = 10.0f;    // s of one turn round it lets traffic by, at most
  float yieldHorizon = 3.0f;       // s ahead that it checks whether crossing or oncoming traffic would meet it
  float yieldStep = 2.0f;          // m along its way between the places it checks
  float yieldPace = 3.0f;          // m/s it counts on going at least (standing, it would move off)
  float yieldGap = 3.0f;           // m short of where a crossing car would meet it that it stops
  int senseFrames = 3;             // frames between looks straight ahead
  float controlSteps = 64.0f;      // the controls move in steps of 1/this
  int lookFrames = 15;             // frames between looks round for pads, traffic and walkers
  int walkLooks = 120;             // looks between walks over an unchanged scene for an untagged player vehicle
  int briefingFrames = 30;         // frames between taps on a briefing that stays up
};
constexpr Style kStyle;
// Below this (m/s) the vehicle counts as standing, as its controller counts it.
constexpr float kStandstill = 0.3f;
// The key that hands the wheel to the autopilot and back (demo mode).
constexpr const char* kDemoKey = "tab";
// The levels' briefing dialog button; and the pointer the autopilot taps with (the mouse's).
constexpr const char* kBriefingButton = "OK Button";
constexpr int kTapPointer = 0;
// What a volume that ends the level as a crash is tagged; the player's vehicles, the traffic's cars, and
// a stop's group of walkers.
constexpr const char* kCrashTag = "gameover";
constexpr const char* kVehicleTag = "Vehicle";
constexpr const char* kTrafficTag = "TrafficCar";
// What water is tagged (a vehicle in it is lost, as in a crash).
constexpr const char* kWaterTag = "Water";
constexpr const char* kWalkersTag = "Passengers";
// What a stop's pick-up pad is tagged (the guidance finds it by the same tag).
constexpr const char* kPickUpTag = "PassengerStart";

glm::vec3 flat(glm::vec3 v) {
  v.y = 0.0f;
  return v;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(flat(b - a)); }

// Seen from above, how near two segments come (0 where they cross).
float segmentGap(glm::vec2 a0, glm::vec2 a1, glm::vec2 b0, glm::vec2 b1) {
  auto cross = [](glm::vec2 u, glm::vec2 v) { return u.x * v.y - u.y * v.x; };
  const glm::vec2 r = a1 - a0, q = b1 - b0;
  if (const float den = cross(r, q); std::abs(den) > 1e-9f) {
    const float t = cross(b0 - a0, q) / den, u = cross(b0 - a0, r) / den;
    if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f) return 0.0f;
  }
  auto toSegment = [](glm::vec2 p, glm::vec2 s0, glm::vec2 s1) {
    const glm::vec2 d = s1 - s0;
    const float l2 = glm::dot(d, d);
    const float u = l2 > 1e-6f ? std::clamp(glm::dot(p - s0, d) / l2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, s0 + d * u);
  };
  return std::min({toSegment(a0, b0, b1), toSegment(a1, b0, b1), toSegment(b0, a0, a1), toSegment(b1, a0, a1)});
}

// The steering lock the controller allows at this speed, never so small that steering divides by nothing.
float lockDegrees(const engine::VehicleController& car, float speed) {
  return std::max(1.0f, car.lockAt(std::abs(speed)));
}

// The sideways pull (m/s²) it allows itself in a bend: a share of what the tyres hold, or of what full
// steering asks, whichever is less.
float cornerPull(const engine::VehicleTuning& t, float gravity) {
  return kStyle.cornerShare * std::min(t.grip, t.cornerGrip) * gravity;
}

// A share of the speed up to which the controller still gives full lock: how fast a bend too tight for
// the vehicle, or a wheel held at full lock, is taken.
float fullLockSpeed(const engine::VehicleController& car) {
  return kStyle.fullLockShare * car.speedForLock(glm::radians(std::max(car.currentTuning().steerAngle, 5.0f)));
}

// The fastest this vehicle drives (the governor, or what the autopilot allows when power alone decides).
float topSpeed(const engine::VehicleTuning& t) { return t.topSpeed > 0.0f ? t.topSpeed : kStyle.cruiseMax; }

// A turn to the right swung wide (see roundCorners): the points that replace its corner, the radius
// its corner is rounded at, and the last point of the way in that they replace.
struct Swing {
  // Back on the lane before it, on the swung line, the corner moved out, the same after it.
  std::vector<glm::vec3> points;
  std::vector<float> radii;  // each point's rounding
  std::size_t last = 0;
};

std::optional<Swing> swingRight(const glm::vec3& from, const std::vector<glm::vec3>& way, std::size_t i,
                                const Autopilot::SwingShape& shape, const glm::vec3& avoid) {
  if (!shape.laneWidth || i + 1 >= way.size()) return std::nullopt;
  const glm::vec3 p = way[i];
  if (flatDistance(from, p) < 1e-3f) return std::nullopt;
  const glm::vec3 dIn = glm::normalize(flat(p - from)), rightIn(dIn.z, 0.0f, -dIn.x);
  // The corner: p itself, or where the ways in and out meet across a short link of two half turns.
  glm::vec3 corner = p, out = way[i + 1];
  std::size_t last = i;
  if (i + 2 < way.size() && flatDistance(p, way[i + 1]) <= kStyle.cornerLink) {
    const glm::vec3 q = way[i + 1], c = way[i + 2];
    const glm::vec3 dLink = flat(q - p), dOut = flat(c - q);
    const float den = dIn.x * dOut.z - dIn.z * dOut.x;
    if (glm::dot(dLink, rightIn) > 0.0f && glm::length(dOut) > 1e-3f && std::abs(den) > 1e-3f * glm::length(dOut)) {
      const float ahead = (dLink.x * dOut.z - dLink.z * dOut.x) / den;
      const glm::vec3 meet = p + dIn * ahead;
      if (ahead >= 0.0f && ahead <= kStyle.cornerLink && glm::dot(flat(q - meet), dOut) >= 0.0f) {
        corner = glm::vec3(meet.x, glm::mix(p.y, q.y, 0.5f), meet.z);
        out = c;
        last = i + 1;
      }
    }
  }
  if (flatDistance(corner, out) < 1e-3f) return std::nullopt;
  const glm::vec3 dOut = glm::normalize(flat(out - corner)), rightOut(dOut.z, 0.0f, -dOut.x);
  const float turn = std::acos(std::clamp(glm::dot(dIn, dOut), -1.0f, 1.0f));
  if (glm::dot(dOut, rightIn) <= 0.0f || turn < kStyle.swingTurnMin || turn > kStyle.swingTurnMax) return std::nullopt;
  // Over toward the centre line until the vehicle's side is swingRoom from it, before the corner and
  // after it, where the straights beside it leave room (and clear of the goal, a pad on the lane).
  const float half = 0.5f * shape.laneWidth(corner);
  const float offset = half - shape.halfWidth - kStyle.swingRoom;
  if (offset <= 0.0f) return std::nullopt;
  // The widest arc that keeps the vehicle `keep` clear of the kerb's corner, which lies half a lane plus
  // the swing inside both swung lines (square to each other): the arc's middle lies r (sqrt 2 - 1) inside.
  const float keep = shape.halfWidth + kStyle.swingKerb;
  const float radius = std::min(shape.maxRadius, (std::sqrt(2.0f) * (half + offset) - keep) / (std::sqrt(2.0f) - 1.0f));
  if (radius < kStyle.swingGain * shape.minRadius) return std::nullopt;
  const float cut = radius * std::tan(turn * 0.5f) + kStyle.swingStraight;
  const float reach = cut + 2.0f * std::sqrt(offset * kStyle.swingBendRadius);
  if (reach > flatDistance(from, corner) ||
      reach + kStyle.swingStraight > std::min(flatDistance(corner, out), flatDistance(corner, avoid)))
    return std::nullopt;
  const glm::vec3 moved = corner - (rightIn + rightOut) * offset;
  const float bend = kStyle.swingBendRadius;
  return Swing{{corner - dIn * reach, moved - dIn * cut, moved, moved + dOut * cut, corner + dOut * reach},
               {bend, bend, radius, bend, bend},
               last};
}
}  // namespace

void Autopilot::setOn(bool on) {
  if (on == on_) return;
  on_ = on;
  path_.clear();
  goal_ = {};
  lookCountdown_ = 0;
  stuckTime_ = reverseTime_ = 0.0;
}

void Autopilot::onSceneUnload(engine::World&) {
  // The status stays: it says where the last scene's drive ended.
  graph_.reset();
  path_.clear();
  goal_ = sighted_ = {};
  pickUp_ = {};
  car_ = {};
  body_ = {};
  services_ = {};
  traffic_.clear();
  trafficNow_.clear();
  walkers_.clear();
  walkedAt_ = 0;
  walkCountdown_ = 0;
  lookCountdown_ = 0;
}

void Autopilot::onInput(engine::World& world) {
  // The systems it asks every frame, looked up once a scene (the game adds them all before its first).
  if (services_.of != &world)
    services_ = {&world,
                 world.system<engine::Input>(),
                 world.system<engine::DebugDraw>(),
                 world.system<engine::ui::UiSystem>(),
                 world.system<engine::PlayerControls>(),
                 world.system<engine::PhysicsWorld>()};
  // The demo key hands the wheel over, or takes it back.
  if (services_.input && services_.input->keyDown(kDemoKey)) setOn(!on_);
  engine::DebugDraw* lines = services_.lines;
  if (!on_ && !lines) return;
  const double t0 = engine::threadCpuSeconds();
  if (on_) {
    tapBriefing(world);
    drive(world);
  }
  if (lines) {
    if (!graph_) buildGraph(world);
    draw(*lines);
  }
  spent_ += engine::threadCpuSeconds() - t0;
  ++framesTimed_;
}

void Autopilot::buildGraph(engine::World& world) {
  const double t0 = engine::threadCpuSeconds();
  graph_ = std::make_unique<RoadGraph>(RoadGraph::fromWorld(world));
  markBlockedEdges(world);
  findHazards(world);
  if (auto* physics = world.system<engine::PhysicsWorld>()) gravity_ = std::max(0.1f, -physics->gravity().y);
  building_ += engine::threadCpuSeconds() - t0;
}

void Autopilot::tapBriefing(engine::World& world) {
  // The level waits behind its briefing: tap its OK as a player would (down one frame, up the next).
  engine::ui::UiSystem* ui = services_.ui;
  if (!ui) return;
  if (briefingUp_) {
    ui->pointerQueue().up(kTapPointer, *briefingUp_);
    briefingUp_.reset();
    briefingWait_ = kStyle.briefingFrames;
    return;
  }
  // The briefing holds the level's time still, or at an opening cut-scene's slow motion; at full speed
  // there is no briefing to look for.
  if (world.time().timeScale >= 1.0) return;
  if (briefingWait_ > 0 && --briefingWait_ > 0) return;
  briefingWait_ = kStyle.briefingFrames;
  engine::GameObject* ok = world.find(kBriefingButton);
  auto* button = ok ? ok->getBehaviour<engine::ui::Button>() : nullptr;
  auto* rect = ok ? ok->getBehaviour<engine::ui::RectTransform>() : nullptr;
  if (!button || !rect || !button->interactable || !button->isActiveAndEnabled()) return;
  ui->layout(world);
  const glm::vec2 at = rect->screenRect().centre();
  ui->pointerQueue().down(kTapPointer, at);
  briefingUp_ = at;
}

void Autopilot::draw(engine::DebugDraw& lines) const {
  const glm::vec3 lift(0.0f, 0.3f, 0.0f);
  const glm::vec4 lane(0.3f, 0.6f, 1.0f, 1.0f), closed(1.0f, 0.2f, 0.2f, 1.0f), route(0.2f, 1.0f, 0.3f, 1.0f);
  const auto& nodes = graph_->nodes();
  for (std::size_t a = 0; a < nodes.size(); ++a)
    for (int b : nodes[a].next) {
      const glm::vec3 from = nodes[a].position + lift, to = nodes[static_cast<std::size_t>(b)].position + lift;
      const glm::vec4 color = graph_->blocked(static_cast<int>(a), b) ? closed : lane;
      lines.line(from, to, color);
      // An arrowhead at the end says which way the lane runs.
      const glm::vec3 d = flat(to - from);
      if (glm::length(d) < 1.0f) continue;
      const glm::vec3 back = -glm::normalize(d), side(back.z, 0.0f, -back.x);
      lines.line(to, to + (back + side * 0.5f) * 1.5f, color);
      lines.line(to, to + (back - side * 0.5f) * 1.5f, color);
    }
  for (std::size_t i = 0; i + 1 < path_.size(); ++i)
    lines.line(path_[i] + lift * 2.0f, path_[i + 1] + lift * 2.0f, route);
  if (sighted_.object) lines.line(sighted_.position, sighted_.position + glm::vec3(0, 8, 0), route);
}

engine::VehicleController* Autopilot::findCar(engine::World& world) {
  // The player's vehicle, among those tagged as vehicles (every vehicle prefab is); the first in scene
  // order, as a walk would find it.
  engine::VehicleController* car = nullptr;
  world.forEachWithTag(kVehicleTag, [&](engine::GameObject& o) {
    auto* v = o.getBehaviour<engine::VehicleController>();
    if (v && v->player && v->isActiveAndEnabled() && (!car || world.comesBefore(o, car->gameObject()))) car = v;
  });
  if (car) return car;
  // One tagged otherwise is looked for over the whole scene: kept while it drives, and looked for again
  // only once the scene has changed.
  if (car_ && car_->player && car_->isActiveAndEnabled()) return &*car_;
  if (world.hierarchyChanges() == walkedAt_ && --walkCountdown_ > 0) return nullptr;
  walkedAt_ = world.hierarchyChanges();
  walkCountdown_ = kStyle.walkLooks;
  world.visit([&](engine::GameObject& o) {
    if (auto* v = o.getBehaviour<engine::VehicleController>(); v && v->player && v->isActiveAndEnabled()) car = v;
    return car == nullptr;
  });
  return car;
}

void Autopilot::lookAround(engine::World& world) {
  lookCountdown_ = kStyle.lookFrames;
  // What shows is asked of the scene's tag index: no walk over the scene, no list built.
  engine::VehicleController* car = findCar(world);
  car_ = car ? car->handle<engine::VehicleController>() : engine::Handle<engine::VehicleController>();
  auto* body = car ? car->gameObject().getBehaviour<engine::RigidBody>() : nullptr;
  body_ = body ? body->handle<engine::RigidBody>() : engine::Handle<engine::RigidBody>();
  // Traffic, and how far each car moved since the last look (matched by index first, as walkers are).
  const double now = world.time().gameTime, since = now - lookedAt_;
  lookedAt_ = now;
  trafficNow_.clear();
  world.forEachWithTag(kTrafficTag, [&](engine::GameObject& o) {
    Car seen{o.handle(), o.transform().position(), glm::vec3(0.0f)};
    const std::size_t at = trafficNow_.size();
    const Car* before = at < traffic_.size() && traffic_[at].object == seen.object ? &traffic_[at] : nullptr;
    for (std::size_t k = 0; !before && k < traffic_.size(); ++k)
      if (traffic_[k].object == seen.object) before = &traffic_[k];
    if (before && since > 1e-6) seen.velocity = flat(seen.position - before->position) / static_cast<float>(since);
    trafficNow_.push_back(seen);
  });
  traffic_.swap(trafficNow_);
  const glm::vec3 pos = car_ ? car_->transform().position() : glm::vec3(0.0f);
  // What a player sees, chosen as the guidance arrow chooses it.
  sighted_ = {};
  levelplay::NextGoal next = levelplay::findNextGoal(world, pos);
  if (next.kind != levelplay::GoalKind::PickUp) pickUp_ = {};
  if (next.object) {
    if (next.kind == levelplay::GoalKind::PickUp && car) next.object = pickUpByRoad(world, *car, *next.object);
    sighted_ = {next.object->handle(), next.object->transform().position(), levelplay::goalKindName(next.kind),
                next.kind != levelplay::GoalKind::Finish};
  }
  // Walkers on their way (boarding, or still walking round) are those that moved since the last look. The
  // list is kept from look to look (two lists, swapped), and a walker is mostly where it was in it.
  walkersNow_.clear();
  world.forEachWithTag(kWalkersTag, [&](engine::GameObject& group) {
    for (std::size_t i = 0; i < group.childCount(); ++i) {
      engine::GameObject* w = group.child(i);
      Walker now{w->handle(), w->transform().position(), false};
      const std::size_t at = walkersNow_.size();
      const Walker* before = at < walkers_.size() && walkers_[at].object == now.object ? &walkers_[at] : nullptr;
      for (std::size_t k = 0; !before && k < walkers_.size(); ++k)
        if (walkers_[k].object == now.object) before = &walkers_[k];
      if (before) now.walking = flatDistance(before->position, now.position) > 0.05f;
      walkersNow_.push_back(now);
    }
  });
  walkers_.swap(walkersNow_);
}

engine::GameObject* Autopilot::pickUpByRoad(engine::World& world, const engine::VehicleController& car,
                                            engine::GameObject& nearest) {
  // Of the stops waiting, the one nearest by road, not as the crow flies (the guidance's pick): one
  // across a block may be a loop round it away. Once chosen it is driven to while it waits, so the
  // choice does not swing to and fro as the vehicle moves.
  if (engine::GameObject* kept = pickUp_.get(); kept && kept->activeInHierarchy() && kept->compareTag(kPickUpTag))
    return kept;
  engine::GameObject* best = &nearest;
  if (!graph_) buildGraph(world);
  if (!graph_->empty()) {
    const glm::vec3 heading = flat(car.transform().forward());
    const engine::VehicleTuning& t = car.currentTuning();
    const auto starts = startsNear(car.transform().position() + heading * committedDistance(t), heading,
                                   std::abs(car.speed), bendSpeed(t), sweepRadius(car));
    float bestCost = std::numeric_limits<float>::max();
    world.forEachWithTag(kPickUpTag, [&](engine::GameObject& pad) {
      auto to = graph_->nearest(pad.transform().position());
      float cost = std::numeric_limits<float>::max();
      if (to) graph_->route(starts, *to, &cost);
      if (cost < bestCost) {
        bestCost = cost;
        best = &pad;
      }
    });
  }
  pickUp_ = best->handle();
  return best;
}

bool Autopilot::walkerClose(const engine::VehicleController& car) const {
  const glm::vec3 pos = car.transform().position();
  const float reach = car.currentTuning().size.z * 0.5f + kStyle.walkerRoom;
  for (auto& w : walkers_)
    if (auto* o = w.object.get();
        w.walking && o && o->activeInHierarchy() && flatDistance(o->transform().position(), pos) < reach)
      return true;
  return false;
}

void Autopilot::drive(engine::World& world) {
  engine::PlayerControls* controls = services_.controls;
  if (!controls) return;
  auto usable = [](const engine::ObjectRef& r) { return r && r->activeInHierarchy(); };
  // A goal reached or a vehicle switched shows at once; the rest is looked at a few times a second.
  if (--lookCountdown_ <= 0 || !car_ || !car_->isActiveAndEnabled() || (sighted_.object && !usable(sighted_.object)))
    lookAround(world);
  status_.driving = static_cast<bool>(car_);
  if (!car_) return;
  engine::VehicleController& car = *car_;
  ++framesDriven_;
  if (!graph_) buildGraph(world);
  const glm::vec3 pos = car.transform().position();
  status_.position = pos;
  const Goal& goal = sighted_;
  // Its name is spelled out when the goal changes, not every frame.
  if (!(namedGoal_ == goal.object) || namedKind_ != goal.kind || (!goal.object && !status_.goalObject.empty())) {
    namedGoal_ = goal.object;
    namedKind_ = goal.kind;
    status_.goal = goal.kind;
    status_.goalObject = goal.object ? goal.object->path() : "";
  }
  status_.goalPosition = goal.position;
  // Boarding, alighting, the briefing or the end; or people still walking round the vehicle:
  // hands off, and the brake only while it still rolls (pressed at a standstill it would reverse).
  // A vehicle without a moving body (or with one held still) goes nowhere.
  const bool frozen = !body_ || body_->isKinematic;
  if (!goal.object || frozen || (std::abs(car.speed) < 2.0f && walkerClose(car))) {
    controls_ = {0.0f, std::abs(car.speed) > kStandstill ? 1.0f : 0.0f, 0.0f};
    controls->set(controls_);
    path_.clear();
    stuckTime_ = 0.0;
    return;
  }
  const double dt = world.time().delta;
  replanTimer_ -= dt;
  const bool goalMoved = goal.object != goal_.object || flatDistance(goal.position, goal_.position) > 1.0f;
  // Not in the middle of turning round: a plan made half-way round may well undo it.
  // On the line, a plan stands until its goal changes: a fresh one at speed may start on another lane
  // and undo the way in. Wide of it, it plans again now and then (and at once when far off).
  if (path_.empty() || goalMoved || (replanTimer_ <= 0.0 && turning_ == 0 && offLine_ > kStyle.wideOfLine))
    plan(world, car, goal);
  controls_ = follow(world, car);
  // In steps of 1/64, as a finger or a pedal would: no driver needs more, and recordings stay small.
  auto step = [](float v) { return std::round(v * kStyle.controlSteps) / kStyle.controlSteps; };
  const bool braking = controls_.brake > 0.0f;
  controls_ = {step(controls_.throttle), step(controls_.brake), step(controls_.steer)};
  // A brake pressed afresh at a standstill drives backwards: standing still needs no brake.
  if (std::abs(car.speed) < kStandstill && !wasBraking_) controls_.brake = 0.0f;
  wasBraking_ = braking && controls_.brake > 0.0f;
  controls->set(controls_);
}

bool Autopilot::trafficWithin(const glm::vec3& at, float reach) const {
  for (auto& seen : traffic_)
    if (engine::GameObject* o = seen.object.get();
        o && o->activeInHierarchy() && flatDistance(o->transform().position(), at) < reach)
      return true;
  return false;
}

void Autopilot::plan(engine::World&, const engine::VehicleController& car, const Goal& goal) {
  // A new goal may be turned round for again.
  if (!(goal.object == goal_.object)) noUTurn_ = false;
  goal_ = goal;
  replanTimer_ = kStyle.replanSeconds;
  senseCountdown_ = 0;  // a new path: look along it at once
  path_.clear();
  progress_ = 0;
  along_ = 0.0f;
  const glm::vec3 pos = car.transform().position();
  const glm::vec3 heading = flat(car.transform().forward());
  if (graph_ && !graph_->empty()) {
    // The way starts a turning circle ahead: no vehicle turns off sharper than that where it stands.
    const engine::VehicleTuning& t = car.currentTuning();
    const float committed = committedDistance(t);
    graph_->setUTurnCost(committed <= kStyle.nimbleRadius && !noUTurn_ ? kStyle.nimbleUTurn : RoadGraph::kUTurnCost);
    const glm::vec3 start = pos + heading * committed;
    // A finish is driven into: the lane that leads on toward it, not the one coming back.
    const glm::vec3 onward = flat(goal.position - pos);
    auto to = goal.pad ? graph_->nearest(goal.position) : graph_->nearest(goal.position, &onward);
    if (to) path_ = graph_->route(startsNear(start, heading, std::abs(car.speed), bendSpeed(t), sweepRadius(car)), *to);
  }
  // Off the graph, or no way found on it: straight for the goal, as a player would try.
  if (path_.empty()) path_ = {pos};
  path_.front() = pos;
  if (flatDistance(path_.back(), goal.position) > 0.05f) path_.push_back(goal.position);
  // A pad stops the vehicle as its centre crosses it, and the finish is driven into: carry on beyond
  // either, the way the path comes in (not along the short step from the lane onto the pad).
  for (std::size_t i = path_.size() - 1; i-- > 0;) {
    const glm::vec3 dir = flat(goal.position - path_[i]);
    if (glm::length(dir) < 3.0f && i > 0) continue;
    if (glm::length(dir) > 1e-3f) path_.push_back(goal.position + glm::normalize(dir) * kStyle.runOn);
    break;
  }
  const float radius = turnRadius(car.currentTuning());
  path_ = roundCorners(path_, radius, std::max(radius, kStyle.wideCornerRadius), swingShape(car.currentTuning()),
                       goal.position);
  cum_.assign(1, 0.0f);
  for (std::size_t i = 0; i + 1 < path_.size(); ++i) cum_.push_back(cum_.back() + flatDistance(path_[i], path_[i + 1]));
  length_ = cum_.back();
  // Where the rounded path passes the goal.
  goalAlong_ = length_;
  float nearestGoal = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < path_.size(); ++i)
    if (const float d = flatDistance(path_[i], goal.position); d < nearestGoal) {
      nearestGoal = d;
      goalAlong_ = cum_[i];
    }
}

std::vector<RoadGraph::Start> Autopilot::startsNear(const glm::vec3& at, const glm::vec3& heading, float speed,
                                                    float bendSpeed, float sweepRadius) const {
  // Every lane close by may be where the drive starts (where lanes meet, the nearest is often the wrong
  // one): each costs the sideways step onto it and the turn from the heading onto its direction.
  std::vector<RoadGraph::Start> starts;
  const auto nearest = graph_->nearest(at, &heading, true);
  if (!nearest) return starts;
  const float reach = nearest->distance + graph_->nodes()[static_cast<std::size_t>(nearest->from)].width;
  for (RoadGraph::Spot spot : graph_->near(at, reach, true)) {
    const glm::vec3 end = graph_->nodes()[static_cast<std::size_t>(spot.to)].position;
    const glm::vec3 along = end - graph_->nodes()[static_cast<std::size_t>(spot.from)].position;
    // A lane beside is joined by a sweep across, never a jump: the faster, the longer (two arcs no
    // tighter than the bends it drives).
    const float sweep = 2.0f * std::sqrt(spot.distance * sweepRadius);
    if (const float left = flatDistance(spot.position, end); left > 1e-3f)
      spot.position += (end - spot.position) * std::min(1.0f, sweep / left);
    const float angle =
        std::acos(std::clamp(glm::dot(glm::normalize(flat(heading)), glm::normalize(flat(along))), -1.0f, 1.0f));
    // A lane well round from the heading needs a turn in legs where it stands, and one across the
    // heading cannot be taken at speed at all: both cost what turning round costs.
    const bool sharp = angle > kStyle.sharpStartAngle || (angle > kStyle.bendStartAngle && speed > bendSpeed);
    const float cost = kStyle.sidestepCost * spot.distance +
                       (sharp ? graph_->uTurnCost(at) : RoadGraph::turnCost(at - heading, at, at + along));
    starts.push_back({spot, cost});
  }
  return starts;
}

float Autopilot::committedDistance(const engine::VehicleTuning& t) {
  return t.wheelbase / std::tan(glm::radians(std::max(t.steerAngle, 5.0f)));
}

float Autopilot::bendSpeed(const engine::VehicleTuning& t) const {
  return std::sqrt(cornerPull(t, gravity_) * turnRadius(t));
}

float Autopilot::sweepRadius(const engine::VehicleController& car) const {
  const engine::VehicleTuning& t = car.currentTuning();
  return std::max(turnRadius(t), car.speed * car.speed / cornerPull(t, gravity_));
}

float Autopilot::turnRadius(const engine::VehicleTuning& t) {
  const float tightest = t.wheelbase / std::tan(glm::radians(std::max(t.steerAngle, 5.0f)));
  return std::max(kStyle.minCornerRadius, kStyle.cornerRoom * tightest);
}

Autopilot::SwingShape Autopilot::swingShape(const engine::VehicleTuning& t) const {
  SwingShape shape{0.5f * t.size.x, turnRadius(t), kStyle.swingMaxRadius, {}};
  // The lane a corner lies on, as the graph has it (none: no swing).
  if (graph_ && !graph_->empty())
    shape.laneWidth = [graph = graph_.get()](const glm::vec3& at) {
      auto spot = graph->nearest(at);
      return spot ? graph->nodes()[static_cast<std::size_t>(spot->from)].width : 0.0f;
    };
  return shape;
}

std::vector<glm::vec3> Autopilot::roundCorners(const std::vector<glm::vec3>& route, float radius, float wideRadius,
                                               const SwingShape& swing, const glm::vec3& avoid) {
  // Where lanes meet, several nodes share a place: one point each.
  std::vector<glm::vec3> in;
  for (const auto& p : route)
    if (in.empty() || flatDistance(in.back(), p) > 0.05f) in.push_back(p);
  // Lanes crossing a straight cut it into short pieces: the straight is one piece, so that a corner after
  // a crossing is rounded as wide as the whole straight allows.
  std::vector<glm::vec3> straight;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (straight.size() >= 2 && i + 1 < in.size()) {
      const glm::vec3 a = straight.back() - straight[straight.size() - 2], b = in[i] - straight.back();
      const glm::vec3 da = glm::normalize(flat(a)), db = glm::normalize(flat(b));
      if (glm::dot(da, db) > std::cos(kStyle.straightAngle)) {
        straight.back() = in[i];
        continue;
      }
    }
    straight.push_back(in[i]);
  }
  in = std::move(straight);
  // A turn to the right is swung wide: in toward the centre line before it, back into the lane after it,
  // so that it is rounded wider (and taken faster) than the lane's corner allows. Where lanes join, such
  // a turn is often two half turns with a short link across the corner; swung, it is one corner.
  std::vector<float> radii(in.size(), 0.0f);  // a corner's own radius (0: by the way it turns)
  {
    std::vector<glm::vec3> out;
    std::vector<float> outRadii;
    for (std::size_t i = 0; i < in.size(); ++i) {
      auto keep = [&] {
        out.push_back(in[i]);
        outRadii.push_back(0.0f);
      };
      if (i == 0 || i + 1 >= in.size()) {
        keep();
        continue;
      }
      auto swung = swingRight(out.back(), in, i, swing, avoid);
      if (!swung) {
        keep();
        continue;
      }
      out.insert(out.end(), swung->points.begin(), swung->points.end());
      outRadii.insert(outRadii.end(), swung->radii.begin(), swung->radii.end());
      i = swung->last;
    }
    in = std::move(out);
    radii = std::move(outRadii);
  }
  // Each corner becomes a circular arc the vehicle can hold at one steady lock, cut short where the
  // straights beside it are short. A turn to the left crosses the oncoming lane and has the whole
  // crossing to sweep through, so it is rounded wider (and taken faster) than one to the right.
  if (in.size() < 3) return in;
  // How much of the straights beside it a corner's arc would take, at the radius it is rounded at.
  auto wants = [&](std::size_t i) {
    if (i == 0 || i + 1 >= in.size()) return 0.0f;
    const glm::vec3 dIn = flat(in[i] - in[i - 1]), dOut = flat(in[i + 1] - in[i]);
    if (glm::length(dIn) < 1e-3f || glm::length(dOut) < 1e-3f) return 0.0f;
    const float turn = std::acos(std::clamp(glm::dot(glm::normalize(dIn), glm::normalize(dOut)), -1.0f, 1.0f));
    const bool right = dOut.x * dIn.z - dOut.z * dIn.x > 0.0f;
    const float r = radii[i] > 0.0f ? radii[i] : right ? radius : wideRadius;
    return turn < 0.05f ? 0.0f : r * std::tan(std::min(turn, 2.6f) * 0.5f);
  };
  std::vector<glm::vec3> out{in.front()};
  float freeIn = 0.0f;  // of the straight before this corner, what the last corner's arc left over
  for (std::size_t i = 1; i + 1 < in.size(); ++i) {
    const glm::vec3 a = in[i - 1], p = in[i], c = in[i + 1];
    const float lenIn = flatDistance(a, p), lenOut = flatDistance(p, c);
    if (i == 1) freeIn = lenIn;
    if (lenIn < 1e-3f || lenOut < 1e-3f) continue;
    const glm::vec3 dIn = glm::normalize(flat(p - a)), dOut = glm::normalize(flat(c - p));
    const float turn = std::acos(std::clamp(glm::dot(dIn, dOut), -1.0f, 1.0f));
    if (turn < 0.05f) {
      out.push_back(p);
      freeIn = lenOut;
      continue;
    }
    const glm::vec3 rightIn(dIn.z, 0.0f, -dIn.x);
    const float half = std::tan(std::min(turn, 2.6f) * 0.5f);
    // Of the straight after it, the corner leaves the next one what that wants, and at least half.
    const float cut = std::min({wants(i), freeIn, std::max(0.5f * lenOut, lenOut - wants(i + 1))});
    freeIn = lenOut - cut;
    if (cut < 0.05f) {
      out.push_back(p);
      continue;
    }
    // The arc that leaves the way in `cut` before the corner and meets the way out `cut` after it.
    const float rr = cut / half;
    const glm::vec3 from = p - dIn * cut;
    const glm::vec3 toCentre = glm::dot(dOut, rightIn) > 0.0f ? rightIn : -rightIn;
    const glm::vec3 centre = from + toCentre * rr;
    const glm::vec3 r0 = from - centre, to = p + dOut * cut;
    const float sweep = std::min(turn, 2.6f) * (glm::dot(dOut, rightIn) > 0.0f ? 1.0f : -1.0f);
    const int steps = std::max(2, static_cast<int>(rr * std::abs(sweep) / kStyle.curveStep));
    for (int k = 0; k <= steps; ++k) {
      const float u = static_cast<float>(k) / static_cast<float>(steps);
      // Turning by `sweep * u` about the centre (right turns clockwise seen from above).
      const float ang = sweep * u, cs = std::cos(ang), sn = std::sin(ang);
      glm::vec3 q = centre + glm::vec3(r0.x * cs + r0.z * sn, 0.0f, -r0.x * sn + r0.z * cs);
      q.y = glm::mix(from.y, to.y, u);
      out.push_back(k == steps ? to : q);
    }
  }
  out.push_back(in.back());
  return out;
}

void Autopilot::markBlockedEdges(engine::World& world) {
  auto* physics = world.system<engine::PhysicsWorld>();
  if (!physics) return;
  // A lane that a fixed solid (a barrier, a wall) or a crash volume stands across is closed; moving
  // things (vehicles, walkers, traffic) carry a rigid body and are braked for instead.
  const auto& nodes = graph_->nodes();
  for (std::size_t a = 0; a < nodes.size(); ++a)
    for (int b : nodes[a].next) {
      const glm::vec3 pa = nodes[a].position, pb = nodes[static_cast<std::size_t>(b)].position;
      const glm::vec3 along = flat(pb - pa);
      const float len = glm::length(along);
      if (len < 0.1f) continue;
      const glm::vec3 side = glm::normalize(glm::vec3(along.z, 0.0f, -along.x));
      bool closed = false;
      // Rays a hand apart across the widest vehicle's width: a cone is narrow.
      for (float offset = -kStyle.laneProbe; offset <= kStyle.laneProbe + 1e-3f; offset += kStyle.probeStep) {
        glm::vec3 from = pa + side * offset + glm::vec3(0, kStyle.rayHeight, 0);
        const glm::vec3 to = pb + side * offset + glm::vec3(0, kStyle.rayHeight, 0);
        for (int guard = 0; guard < kStyle.probeHits && !closed; ++guard) {
          engine::PhysicsWorld::RayFilter filter;
          auto hit = physics->rayCastFiltered(from, to, filter);
          if (!hit) break;
          const engine::GameObject* o = hit->hit.object;
          const bool trigger = hit->hit.collider && hit->hit.collider->isTrigger;
          // A volume that ends the level (sparks across the road) closes the lane as a wall would.
          if (!o || (trigger ? o->compareTag(kCrashTag) : !o->getBehaviour<engine::RigidBody>())) {
            closed = true;
            break;
          }
          from = hit->hit.point + glm::normalize(to - from) * 0.05f;
        }
        if (closed) break;
      }
      if (closed) graph_->setBlocked(static_cast<int>(a), b);
    }
}

void Autopilot::findHazards(engine::World& world) {
  // Water and crash volumes, as boxes seen from above (a turned box by the box round it).
  std::vector<RoadGraph::Hazard> hazards;
  for (const char* tag : {kWaterTag, kCrashTag})
    world.forEachWithTag(tag, [&](engine::GameObject& o) {
      for (auto* c : o.getBehaviours<engine::Collider>()) {
        if (!c->isTrigger || !c->isActiveAndEnabled()) continue;
        const engine::Transform& tr = o.transform();
        const glm::vec3 scale = tr.lossyScale();
        auto shape = c->makeShape(scale);
        if (!shape) continue;
        const glm::quat rot = tr.rotation();
        const glm::vec3 at = tr.position() + rot * (c->center.get() * scale);
        btVector3 lo, hi;
        shape->getAabb(btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w), btVector3(at.x, at.y, at.z)), lo, hi);
        hazards.push_back({{lo.x(), lo.z()}, {hi.x(), hi.z()}});
      }
    });
  // A leg keeps its ends on the road, a corner at most a little over the kerb, and clear of them.
  graph_->setHazards(std::move(hazards), kStyle.cornerOverhang + kStyle.hazardMargin + kStyle.hazardRoom);
}

bool Autopilot::roomToMove(const engine::VehicleController& car, float dir, float steer, bool roadToo) const {
  if (!graph_ || graph_->empty()) return true;
  const engine::VehicleTuning& t = car.currentTuning();
  const glm::vec3 pos = car.transform().position();
  const glm::vec3 fwd = glm::normalize(flat(car.transform().forward()));
  const glm::vec3 right(fwd.z, 0.0f, -fwd.x);
  // How far it goes on if it brakes now (and a hand more), on the arc its wheels are set to: on full lock
  // the nose swings a long way round while the vehicle stops.
  const float v = std::max(0.0f, car.speed * dir);
  const float travel = dir * (v * v / (2.0f * kStyle.brakeShare * t.braking) + 0.3f);
  const float curve = std::tan(glm::radians(lockDegrees(car, v) * std::clamp(steer, -1.0f, 1.0f))) / t.wheelbase;
  // How far off the road a point is (0 on it).
  auto offRoad = [&](const glm::vec3& p) {
    auto spot = graph_->nearest(p);
    if (!spot) return 0.0f;
    return std::max(0.0f,
                    spot->distance - graph_->nodes()[static_cast<std::size_t>(spot->from)].width * kStyle.roadShare);
  };
  // Half-way and at the stop (the road is looked at there only: the kerb is low, the water is not).
  for (float share : {0.5f, 1.0f}) {
    // The pose a share of the way on: turned by the arc, moved along it.
    const float turned = curve * travel * share;
    glm::vec3 at = pos + fwd * (travel * share), f = fwd;
    if (std::abs(turned) > 1e-3f) {
      at = pos + (fwd * std::sin(turned) + right * (1.0f - std::cos(turned))) / curve;
      f = fwd * std::cos(turned) + right * std::sin(turned);
    }
    const glm::vec3 r(f.z, 0.0f, -f.x);
    // Both corners and the middle of that end: on full lock a corner swings out well before the middle
    // (a corner may reach over the kerb a little). An end already off the road may still move back
    // toward it.
    for (float side : {-0.5f, 0.0f, 0.5f}) {
      const glm::vec3 p = at + f * (dir * 0.5f * t.size.z) + r * (side * t.size.x);
      if (graph_->hazardDistance(p) < kStyle.hazardMargin) return false;
      if (!roadToo || share < 1.0f) continue;
      const float off = offRoad(p) - (side != 0.0f ? kStyle.cornerOverhang : 0.0f);
      if (off > 0.0f && off > offRoad(pos + fwd * (dir * 0.5f * t.size.z) + right * (side * t.size.x)) - 0.05f)
        return false;
    }
  }
  return true;
}

Autopilot::Traffic Autopilot::trafficComing(const engine::VehicleController& car, float dir, float* getOut) const {
  const engine::VehicleTuning& t = car.currentTuning();
  const glm::vec3 pos = car.transform().position();
  const glm::vec3 fwd = glm::normalize(flat(car.transform().forward()));
  const glm::vec3 right(fwd.z, 0.0f, -fwd.x);
  const float hl = 0.5f * t.size.z, hw = 0.5f * t.size.x;
  Traffic worst = Traffic::Clear;
  for (const Car& seen : traffic_) {
    const engine::GameObject* o = seen.object.get();
    if (!o || !o->activeInHierarchy()) continue;
    const float speed = glm::length(seen.velocity);
    if (speed < 0.5f) continue;  // standing: braked for as an obstacle, not waited for
    // Its way over the next few seconds: along its heading from where it is now (not where it was seen).
    const glm::vec3 way = seen.velocity / speed, from = flat(o->transform().position());
    const float length = speed * kStyle.trafficHorizon + 2.5f;
    auto offWay = [&](const glm::vec3& p, float* along) {
      const glm::vec3 d = flat(p) - from;
      *along = glm::dot(d, way);
      return std::abs(d.x * way.z - d.z * way.x);
    };
    float along = 0.0f;
    offWay(pos, &along);
    if (along < -hl - 2.5f || along > length + hl) continue;  // gone by, or not there yet
    // The vehicle (its length, as a line), where it is and a little on the way the leg goes: in its way
    // now, and the vehicle stands in it; on the way, and the leg would take it there.
    const glm::vec2 w0(from.x - way.x * 2.5f, from.z - way.z * 2.5f),
        w1(from.x + way.x * length, from.z + way.z * length);
    auto inWay = [&](float on) {
      const glm::vec3 back = pos + fwd * (on - hl), front = pos + fwd * (on + hl);
      return segmentGap({back.x, back.z}, {front.x, front.z}, w0, w1) <
             hw + kStyle.trafficHalfWidth + kStyle.trafficMargin;
    };
    if (inWay(0.0f)) {
      // Out of its way by the shorter side: the way (forward or back) that takes it off that car's line.
      const glm::vec3 across = flat(pos) - (from + way * along);
      const float side = glm::dot(fwd, across);
      if (getOut) *getOut = std::abs(side) < 1e-3f ? 1.0f : (side > 0.0f ? 1.0f : -1.0f);
      return Traffic::InTheWay;
    }
    if (inWay(dir * kStyle.trafficPassing)) worst = Traffic::Passing;
  }
  return worst;
}

float Autopilot::crossingTraffic(const engine::VehicleController& car) const {
  const float none = std::numeric_limits<float>::max();
  if (path_.size() < 2) return none;
  const engine::VehicleTuning& t = car.currentTuning();
  const glm::vec3 pos = flat(car.transform().position());
  const float hl = 0.5f * t.size.z, pace = std::max(std::abs(car.speed), kStyle.yieldPace);
  const float reach = 0.5f * t.size.x + kStyle.trafficHalfWidth + kStyle.trafficMargin;
  const float look = pace * kStyle.yieldHorizon + hl;
  float nearest = none;
  for (const Car& seen : traffic_) {
    const engine::GameObject* o = seen.object.get();
    if (!o || !o->activeInHierarchy()) continue;
    const float speed = glm::length(seen.velocity);
    if (speed < 0.5f) continue;
    const glm::vec3 from = flat(o->transform().position()), way = seen.velocity / speed;
    const float length = speed * kStyle.yieldHorizon;
    // Where its way over the next few seconds (a line, as long as it goes) first comes within reach of
    // the vehicle's front half, along the vehicle's way, a metre at a time; any of the vehicle in it
    // already (it comes from behind, the vehicle stands across its lane or is leaving it), or the two
    // going one way, and stopping would not help.
    const glm::vec2 w0(from.x - way.x * 2.4f, from.z - way.z * 2.4f);
    const glm::vec2 w1(from.x + way.x * (length + 2.4f), from.z + way.z * (length + 2.4f));
    // Its way out of reach of anywhere the vehicle gets to: nothing to look at.
    if (segmentGap({pos.x, pos.z}, {pos.x, pos.z}, w0, w1) > look + reach) continue;
    for (float s = 0.0f; s <= look && along_ + s <= length_ && s < nearest; s += kStyle.yieldStep) {
      glm::vec3 dir;
      const glm::vec3 at = flat(pointAhead(s, &dir));
      const float tail = s > 0.0f ? 0.0f : hl;
      const glm::vec2 a0(at.x - dir.x * tail, at.z - dir.z * tail), a1(at.x + dir.x * hl, at.z + dir.z * hl);
      if (segmentGap(a0, a1, w0, w1) >= reach) continue;
      if (s <= 0.0f || glm::dot(dir, way) > 0.7f) break;
      // When it is there, and when the vehicle would be, going on as they go.
      const float there = glm::dot(at - from, way);
      const float comes = (there - reach - 2.4f) / speed, gone = (there + reach + 2.4f + hl) / speed;
      const float arrives = s / pace, clears = (s + 2.0f * hl + reach) / pace;
      if (gone > 0.0f && arrives < gone && clears > comes) nearest = s;
      break;
    }
  }
  return nearest;
}

float Autopilot::obstacleDistance(engine::World&, const engine::VehicleController& car, float range) const {
  const engine::VehicleTuning& t = car.currentTuning();
  const glm::vec3 pos = car.transform().position();
  const glm::vec3 fwd = glm::normalize(flat(car.transform().forward()));
  const glm::vec3 right(fwd.z, 0.0f, -fwd.x);
  const float half = t.size.x * 0.5f + kStyle.corridor;
  float nearest = std::numeric_limits<float>::max();
  // Traffic: any car in the corridor ahead, along the way the vehicle is going.
  for (auto& seen : traffic_) {
    engine::GameObject* o = seen.object.get();
    if (!o || !o->activeInHierarchy()) continue;
    const glm::vec3 at = o->transform().position();
    const glm::vec3 d = flat(at - pos);
    const float ahead = glm::dot(d, fwd);
    if (ahead <= 0.0f || ahead > range) continue;
    // Measured against the planned path too, so a car round the bend counts and one beside it does not.
    float offPath = std::abs(glm::dot(d, right));
    for (std::size_t i = progress_; i + 1 < path_.size() && i < progress_ + 6; ++i) {
      const glm::vec3 a = path_[i], b = path_[i + 1];
      const glm::vec3 ab = flat(b - a);
      const float l2 = glm::dot(ab, ab);
      const float s = l2 > 1e-6f ? std::clamp(glm::dot(flat(at - a), ab) / l2, 0.0f, 1.0f) : 0;
      offPath = std::min(offPath, flatDistance(a + ab * s, at));
    }
    if (offPath < half) nearest = std::min(nearest, ahead);
  }
  // Anything solid straight ahead at bumper height (walkers, barriers, a wall).
  if (engine::PhysicsWorld* physics = services_.physics) {
    const glm::vec3 nose = pos + fwd * (t.size.z * 0.5f + 0.2f) + glm::vec3(0, kStyle.rayHeight, 0);
    engine::PhysicsWorld::RayFilter filter;
    filter.solidOnly = true;
    if (auto* body = body_.get()) filter.ignore = body->bulletBody();
    for (float offset : {-0.5f, 0.5f}) {
      const glm::vec3 from = nose + right * (offset * t.size.x);
      if (auto hit = physics->rayCastFiltered(from, from + fwd * range, filter))
        nearest = std::min(nearest, hit->hit.distance + t.size.z * 0.5f);
    }
  }
  return nearest;
}

// The point `distance` metres on along the path from the vehicle's place on it, and the direction there.
glm::vec3 Autopilot::pointAhead(float distance, glm::vec3* direction) const {
  if (path_.size() < 2) {
    if (direction) *direction = glm::vec3(0, 0, 1);
    return path_.empty() ? glm::vec3(0.0f) : path_.back();
  }
  const float at = std::clamp(along_ + distance, 0.0f, length_);
  // cum_[i] is the distance along the path to point i.
  auto it = std::upper_bound(cum_.begin(), cum_.end(), at);
  std::size_t i = it == cum_.begin() ? 0 : static_cast<std::size_t>(it - cum_.begin()) - 1;
  i = std::min(i, path_.size() - 2);
  const float seg = cum_[i + 1] - cum_[i];
  const glm::vec3 d = flat(path_[i + 1] - path_[i]);
  if (direction) *direction = glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 0, 1);
  return path_[i] + (path_[i + 1] - path_[i]) * (seg > 1e-4f ? std::clamp((at - cum_[i]) / seg, 0.0f, 1.0f) : 1.0f);
}

float Autopilot::pathSpeedLimit(const engine::VehicleController& car, float speed, float decel) const {
  const engine::VehicleTuning& t = car.currentTuning();
  float limit = std::numeric_limits<float>::max();
  // Bends ahead, seen as how fast the path turns: slow enough now to take each at its own speed.
  const float horizon = speed * speed / (2.0f * decel) + 2.0f * kStyle.bendSpan;
  // The direction of the path `ahead` metres on (as pointAhead has it), found walking on from the last
  // segment asked about: the places judged only move on.
  std::size_t from = 0;
  auto directionAt = [&](float ahead, std::size_t& seg) {
    const float at = std::clamp(along_ + ahead, 0.0f, length_);
    while (seg + 2 < path_.size() && cum_[seg + 1] <= at) ++seg;
    const glm::vec3 d = flat(path_[seg + 1] - path_[seg]);
    return glm::length(d) > 1e-4f ? glm::normalize(d) : glm::vec3(0, 0, 1);
  };
  if (path_.size() >= 2)
    from = static_cast<std::size_t>(
        std::max<std::ptrdiff_t>(0, std::upper_bound(cum_.begin(), cum_.end(), along_) - cum_.begin() - 1));
  std::size_t near = from, far = from;
  for (float s = 0.0f; path_.size() >= 2 && s < horizon && along_ + s < length_; s += kStyle.bendStep) {
    const glm::vec3 a = directionAt(s, near), b = directionAt(s + kStyle.bendSpan, far);
    const float turn = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (turn < 0.05f) continue;
    const float radius = kStyle.bendSpan / turn;
    float vBend = std::sqrt(cornerPull(t, gravity_) * radius);
    // The lock narrows with speed: no faster than the speed at which this vehicle can still turn so tight.
    const float needed = std::atan(t.wheelbase / radius) * kStyle.lockMargin;
    // Tighter than the vehicle turns: it runs a little wide at the speed full lock still holds.
    if (needed >= glm::radians(t.steerAngle))
      vBend = fullLockSpeed(car);
    else
      vBend = std::min(vBend, car.speedForLock(needed));
    vBend = std::max(kStyle.creepSpeed, vBend);
    limit = std::min(limit, std::sqrt(vBend * vBend + 2.0f * decel * s));
  }
  // A pad: crossed no faster than the line can be held over it (the vehicle stops there by itself).
  if (goal_.pad) {
    const float toPad = std::max(0.0f, goalAlong_ - along_);
    limit = std::min(limit, std::sqrt(kStyle.padSpeed * kStyle.padSpeed + 2.0f * decel * toPad));
  }
  return limit;
}

std::optional<engine::VehicleControls> Autopilot::turnRound(engine::World& world, const engine::VehicleController& car,
                                                            float alpha, float steer) {
  // The way on lies behind (a dead end, a U-turn across a crossing): turn round in legs, forward on
  // full lock toward it, back on the opposite lock, until the nose points the right way.
  const float v = car.speed;
  const glm::vec3 pos = car.transform().position();
  const engine::VehicleTuning& t = car.currentTuning();
  if (turning_ == 0 && std::abs(alpha) > kStyle.turnRoundAngle && std::abs(v) < 2.0f * kStyle.creepSpeed) {
    // Turning round blocks the road for a while, and traffic does not stop for it: with a car close by
    // (behind, beside or coming), it goes round the block instead; and so it does where water or a crash
    // volume comes close to the road (the plan turns round elsewhere when it can).
    const bool cramped = graph_ && graph_->cramped(pos);
    if (!noUTurn_ && (cramped || trafficWithin(pos, kStyle.turnRoundClear))) {
      noUTurn_ = true;
      path_.clear();
      return std::nullopt;
    }
    turning_ = 1;
    turnSide_ = alpha > 0.0f ? 1.0f : -1.0f;
    legTime_ = 0.0;
    trafficWait_ = 0.0;
    legLook_ = 0;
  }
  // A bend too tight for this vehicle, on full lock and about to run off the road, or (at any speed)
  // into the water: back up first (braking to a stop on the way).
  const bool fullLock = std::abs(steer) > 0.99f;
  if (turning_ == 0 && fullLock &&
      ((std::abs(alpha) > kStyle.tightBendAngle && std::abs(v) < 2.0f * kStyle.creepSpeed &&
        !roomToMove(car, 1.0f, steer)) ||
       (v > 0.0f && !roomToMove(car, 1.0f, steer, false)))) {
    turning_ = -1;
    turnSide_ = alpha > 0.0f ? 1.0f : -1.0f;
    legTime_ = 0.0;
    trafficWait_ = 0.0;
    legLook_ = 0;
  }
  if (turning_ == 0) return std::nullopt;
  if (std::abs(alpha) < kStyle.turnRoundDone) {
    // Round: it finds the line again from here, as planned (a plan made at once, a little wide of the
    // line after the legs, may well start past the goal).
    turning_ = 0;
    replanTimer_ = kStyle.replanSeconds;
    return std::nullopt;
  }
  const double dt = world.time().delta;
  // A leg: toward `dir` on its lock, braking first while it still rolls the other way.
  auto leg = [&](float dir) {
    const float along = v * dir;
    if (along < -kStandstill) return engine::VehicleControls{0.0f, 1.0f, dir * turnSide_};
    if (along < kStyle.turnRoundSpeed) return engine::VehicleControls{0.8f * dir, 0.0f, dir * turnSide_};
    return engine::VehicleControls{0.0f, 0.5f, dir * turnSide_};
  };
  auto hold = [&] {
    return engine::VehicleControls{0.0f, std::abs(v) > kStandstill ? 1.0f : 0.0f,
                                   static_cast<float>(turning_) * turnSide_};
  };
  // Traffic that comes up meanwhile does not stop either: out of its way if the vehicle stands in it,
  // else stand still till it has gone by (for a while at most: then the turn goes on).
  float getOut = 1.0f;
  const Traffic traffic =
      trafficWait_ < kStyle.trafficWaitMax ? trafficComing(car, static_cast<float>(turning_), &getOut) : Traffic::Clear;
  if (traffic != Traffic::Clear) {
    trafficWait_ += dt;
    turnStill_ = 0.0;
    // Out of its way, off the road if need be (never into the water): a shove would be worse.
    if (traffic == Traffic::InTheWay && roomToMove(car, getOut, getOut * turnSide_, false)) return leg(getOut);
    return hold();
  }
  legTime_ += dt;
  // Wedged (neither leg moves it, or neither way has room): give the turn up, back off as when stuck,
  // and go round instead.
  // Looked at as often as the road ahead (a few centimetres a look at a leg's pace), and at once on a
  // new leg.
  if (--legLook_ <= 0) {
    legLook_ = kStyle.senseFrames;
    const float legWay = static_cast<float>(turning_);
    legRoom_ = roomToMove(car, legWay, legWay * turnSide_);
    boxedIn_ = !legRoom_ && !roomToMove(car, -legWay, -legWay * turnSide_);
    wallAhead_ = turning_ > 0 && obstacleDistance(world, car, t.size.z) < t.size.z * 0.5f + kStyle.turnRoundRoom;
  }
  const bool room = legRoom_, boxedIn = boxedIn_;
  turnStill_ = std::abs(v) < kStandstill || boxedIn ? turnStill_ + dt : 0.0;
  if (turnStill_ > kStyle.stuckSeconds) {
    turning_ = 0;
    turnStill_ = 0.0;
    noUTurn_ = true;
    reverseTime_ = kStyle.reverseSeconds;
    reverseSteer_ = 0.0f;
    ++status_.stuckCount;
    status_.lastStuckAt = pos;
    return std::nullopt;
  }
  // A leg ends before either end leaves the road or meets water (where it would stop, at the speed it
  // goes), or a wall ahead.
  if (turning_ > 0) {
    if (legTime_ > kStyle.turnRoundLeg || wallAhead_ || !room) {
      turning_ = -1;
      legTime_ = 0.0;
      legLook_ = 0;
    }
  } else if (legTime_ > kStyle.turnRoundLeg * 0.8f || !room) {
    turning_ = 1;
    legTime_ = 0.0;
    legLook_ = 0;
  }
  return leg(static_cast<float>(turning_));
}

engine::VehicleControls Autopilot::follow(engine::World& world, const engine::VehicleController& car) {
  const engine::VehicleTuning& t = car.currentTuning();
  const double dt = world.time().delta;
  const glm::vec3 pos = car.transform().position();
  const glm::vec3 fwd = glm::normalize(flat(car.transform().forward()));
  const glm::vec3 right(fwd.z, 0.0f, -fwd.x);
  const float v = car.speed;

  if (reverseTime_ > 0.0 && turning_ == 0) {
    reverseTime_ -= dt;
    // Never back into the water or a crash volume: stop short and plan afresh from there.
    if (!roomToMove(car, -1.0f, reverseSteer_, false)) {
      reverseTime_ = 0.0;
      path_.clear();
      return {0.0f, std::abs(v) > kStandstill ? 1.0f : 0.0f, 0.0f};
    }
    if (reverseTime_ <= 0.0) path_.clear();  // plan afresh from where it backed off to
    return {-1.0f, 0.0f, reverseSteer_};
  }

  // Where along the path the vehicle is: the nearest point of the next few segments.
  float best = std::numeric_limits<float>::max();
  std::size_t bestSeg = progress_;
  for (std::size_t i = progress_; i + 1 < path_.size() && i < progress_ + 8; ++i) {
    const glm::vec3 ab = flat(path_[i + 1] - path_[i]);
    const float l2 = glm::dot(ab, ab);
    const float s = l2 > 1e-6f ? std::clamp(glm::dot(flat(pos - path_[i]), ab) / l2, 0.0f, 1.0f) : 1.0f;
    const float d = flatDistance(path_[i] + ab * s, pos);
    if (d < best) {
      best = d;
      bestSeg = i;
    }
  }
  progress_ = bestSeg;
  along_ = progress_ < cum_.size() ? cum_[progress_] : length_;
  if (progress_ + 1 < path_.size()) {
    const glm::vec3 ab = flat(path_[progress_ + 1] - path_[progress_]);
    const float l2 = glm::dot(ab, ab);
    if (l2 > 1e-6f) along_ += std::clamp(glm::dot(flat(pos - path_[progress_]), ab) / l2, 0.0f, 1.0f) * std::sqrt(l2);
  }
  offLine_ = best;
  if (best > kStyle.offRoute) replanTimer_ = 0.0;

  // Pure pursuit: steer along the arc that meets the path one look-ahead distance on.
  const float look = std::clamp(kStyle.lookBase + kStyle.lookGain * std::abs(v), kStyle.lookBase, kStyle.lookMax);
  const glm::vec3 target = pointAhead(look, nullptr);
  const glm::vec3 toTarget = flat(target - pos);
  const float lx = glm::dot(toTarget, right), lz = glm::dot(toTarget, fwd);
  const float dist = std::max(glm::length(toTarget), 0.5f);
  const float alpha = std::atan2(lx, lz);
  const float wheel = glm::degrees(std::atan(2.0f * t.wheelbase * std::sin(alpha) / dist));
  float steer = std::clamp(wheel / lockDegrees(car, v), -1.0f, 1.0f);
  if (auto turn = turnRound(world, car, alpha, steer)) return *turn;

  // Speed: the slowest of cruising, the bends and the pad ahead, and whatever is in the way.
  const float decel = kStyle.brakeShare * t.braking;
  const float range = v * v / (2.0f * decel) + kStyle.gapToTraffic + t.size.z + 4.0f;
  // The road and what is on it are looked at a few times a second, as a driver glances, and kept in between.
  if (--senseCountdown_ <= 0) {
    senseCountdown_ = kStyle.senseFrames;
    ahead_ = obstacleDistance(world, car, range);
    yieldAt_ = crossingTraffic(car);
    pathLimit_ = pathSpeedLimit(car, v, decel);
  }
  const float ahead = ahead_;
  float wanted = std::min(kStyle.cruiseShare * topSpeed(t), kStyle.cruiseMax);
  wanted = std::min(wanted, pathLimit_);
  // Wheels at full lock or well off the line: slow down until it is back on it.
  if (std::abs(steer) > 0.95f) wanted = std::min(wanted, std::max(2.0f * kStyle.creepSpeed, fullLockSpeed(car)));
  if (best > kStyle.wideOfLine) wanted = std::min(wanted, 2.0f * kStyle.creepSpeed);
  if (std::abs(alpha) > 1.2f) wanted = std::min(wanted, kStyle.creepSpeed * 2.0f);  // the goal is behind

  if (ahead < range) {
    const float room = ahead - t.size.z * 0.5f - kStyle.gapToTraffic;
    wanted = std::min(wanted, room > 0.0f ? std::sqrt(2.0f * decel * room) : 0.0f);
  }
  // A car that would cross its way (or come at it) where it will be: it stops short and lets it by, if
  // it still can; one it cannot stop for it clears by going on.
  float yieldBrake = 0.0f;  // the brake that stops it short in time
  if (yieldAt_ < std::numeric_limits<float>::max()) {
    const float room = yieldAt_ - kStyle.yieldGap;
    if (room > 0.0f && v * v < 2.0f * t.braking * room) {
      wanted = std::min(wanted, std::sqrt(2.0f * decel * room));
      yieldBrake = std::clamp(v * v / (2.0f * room * t.braking) + 0.2f, 0.0f, 1.0f);
    } else if (v * v < 2.0f * t.braking * std::max(0.0f, yieldAt_ - kStyle.yieldGap * 0.2f)) {
      // Too close for the gap, not too close to stop: stop now.
      wanted = 0.0f;
      yieldBrake = 1.0f;
    }
  }

  engine::VehicleControls c;
  c.steer = steer;
  const float err = wanted - v;
  if (wanted <= 0.01f) {
    c.brake = 1.0f;
  } else if (err > 0.0f) {
    c.throttle = std::clamp(0.25f + 0.5f * err, 0.0f, 1.0f);
  } else if (err < -0.5f) {
    c.brake = std::clamp(-0.4f * err, 0.0f, 1.0f);
  }
  if (err < 0.0f) c.brake = std::max(c.brake, yieldBrake);

  // Asking to go and going nowhere (a kerb, a wall, a knocked-over prop): back off and try again.
  // Held up by something ahead that does not move off either counts too, only later.
  const bool heldUp = ahead < range && wanted < kStyle.creepSpeed;
  if (std::abs(v) < 0.4f && (c.throttle > 0.2f || heldUp))
    stuckTime_ += dt;
  else
    stuckTime_ = 0.0;
  if (stuckTime_ > (heldUp ? kStyle.waitSeconds : kStyle.stuckSeconds)) {
    stuckTime_ = 0.0;
    reverseTime_ = kStyle.reverseSeconds;
    reverseSteer_ = -steer;
    ++status_.stuckCount;
    status_.lastStuckAt = pos;
  }
  return c;
}

}  // namespace autopilot
