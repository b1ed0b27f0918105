#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/road_graph.h"
#include "engine/core/handle.h"
#include "engine/core/system.h"
#include "engine/physics/vehicle_controls.h"
#include "engine/physics/vehicle_tuning.h"

namespace engine {
class DebugDraw;
class GameObject;
class Input;
class PhysicsWorld;
class PlayerControls;
class RigidBody;
class VehicleController;
namespace ui {
class UiSystem;
}
}  // namespace engine

namespace autopilot {

// Drives the player's vehicle through a level as a good player would: it looks at what a player sees
// (the active pick-up and destination pads, the finish, traffic and obstacles ahead), plans on the road
// graph and fills the same VehicleControls the keyboard and the touch buttons fill; the briefing's OK it
// taps like a finger. Nothing else. Tab hands the wheel over and takes it back (demo mode).
class Autopilot : public engine::System {
 public:
  // What a turn to the right swung wide toward the centre line is judged by.
  struct SwingShape {
    float halfWidth = 0.0f;                            // m: the vehicle's
    float minRadius = 0.0f;                            // m: not worth swinging for less
    float maxRadius = 0.0f;                            // m: never rounded wider
    std::function<float(const glm::vec3&)> laneWidth;  // of the lane at a corner (none: no swinging)
  };
  // Where the autopilot is headed and how it fares, for reports and the debug drawing.
  struct Status {
    bool driving = false;  // a player vehicle was found and is under control
    glm::vec3 position{0.0f};
    std::string goal;  // "pick-up", "destination", "finish" or "" when nothing is left to reach
    std::string goalObject;
    glm::vec3 goalPosition{0.0f};
    int stuckCount = 0;
    glm::vec3 lastStuckAt{0.0f};
  };

  bool on() const { return on_; }
  void setOn(bool on);

  void onInput(engine::World& world) override;
  void onSceneUnload(engine::World&) override;

  const Status& status() const { return status_; }
  const RoadGraph* graph() const { return graph_.get(); }
  const std::vector<glm::vec3>& path() const { return path_; }
  const engine::VehicleControls& lastControls() const { return controls_; }
  // CPU seconds of this thread spent deciding, over all frames, and of that the one-off build of each
  // scene's road graph; and how many frames were timed so (for the cost figures; never fed back into play).
  double secondsSpent() const { return spent_; }
  double secondsBuilding() const { return building_; }
  long framesTimed() const { return framesTimed_; }
  long framesDriven() const { return framesDriven_; }

  // Corners rounded at `radius` (turns to the right) and `wideRadius` (to the left); turns to the right
  // swung wide where there is room, away from `avoid` (the goal).
  static std::vector<glm::vec3> roundCorners(const std::vector<glm::vec3>& in, float radius, float wideRadius,
                                             const SwingShape& swing, const glm::vec3& avoid);

 private:
  struct Goal {
    engine::ObjectRef object;
    glm::vec3 position{0.0f};
    const char* kind = "";
    bool pad = true;  // a pad, crossed no faster than it can be hit; else the finish, driven into
  };

  void drive(engine::World& world);
  void buildGraph(engine::World& world);
  void tapBriefing(engine::World& world);
  // With --debug-draw: the lanes (closed ones red), the way planned and the goal.
  void draw(engine::DebugDraw& lines) const;
  // What a player takes in at a glance; looked at a few times a second, not every frame.
  void lookAround(engine::World& world);
  engine::VehicleController* findCar(engine::World& world);
  bool walkerClose(const engine::VehicleController& car) const;
  Goal sighted_;
  engine::ObjectRef pickUp_;  // the stop it chose to go for while it waits
  void plan(engine::World& world, const engine::VehicleController& car, const Goal& goal);
  void markBlockedEdges(engine::World& world);
  engine::VehicleControls follow(engine::World& world, const engine::VehicleController& car);
  std::optional<engine::VehicleControls> turnRound(engine::World& world, const engine::VehicleController& car,
                                                   float alpha, float steer);
  bool trafficWithin(const glm::vec3& at, float reach) const;
  // How far along the way the vehicle may go before a traffic car that crosses it or comes toward it
  // would meet it, both going on as they go (the vehicle at least at a crawl); +inf when none would.
  float crossingTraffic(const engine::VehicleController& car) const;
  // How traffic coming along bears on a vehicle turning round, on a leg toward `dir` (1 forward, -1
  // back): none does, the leg would take it into a car's way (stand still till it has passed), or the
  // vehicle stands in its way (`*getOut`: the way, forward or back, that takes it out of it soonest).
  enum class Traffic { Clear, Passing, InTheWay };
  Traffic trafficComing(const engine::VehicleController& car, float dir, float* getOut) const;
  // Whether the vehicle may move on forward (dir 1) or back (-1) with the wheels at `steer`: its end that
  // way, on the way to where it would come to a stop, stays clear of water and crash volumes, and (with
  // `roadToo`) on the road.
  bool roomToMove(const engine::VehicleController& car, float dir, float steer, bool roadToo = true) const;
  void findHazards(engine::World& world);
  float obstacleDistance(engine::World& world, const engine::VehicleController& car, float range) const;
  float pathSpeedLimit(const engine::VehicleController& car, float speed, float decel) const;
  glm::vec3 pointAhead(float distance, glm::vec3* direction) const;
  // Where a plan may start: the lanes near `at`, each with what getting onto it costs at this speed.
  std::vector<RoadGraph::Start> startsNear(const glm::vec3& at, const glm::vec3& heading, float speed, float bendSpeed,
                                           float sweepRadius) const;
  // The stop waiting nearest by road (`nearest`, the guidance's pick, when there is no graph).
  engine::GameObject* pickUpByRoad(engine::World& world, const engine::VehicleController& car,
                                   engine::GameObject& nearest);
  // How far ahead a plan starts: one turning circle (no vehicle turns off sharper where it stands).
  static float committedDistance(const engine::VehicleTuning& t);
  // The speed of a bend rounded as this vehicle's corners are; and how wide it sweeps onto a lane beside
  // at the speed it goes.
  float bendSpeed(const engine::VehicleTuning& t) const;
  float sweepRadius(const engine::VehicleController& car) const;
  static float turnRadius(const engine::VehicleTuning& t);
  SwingShape swingShape(const engine::VehicleTuning& t) const;

  bool on_ = false;
  engine::Handle<engine::VehicleController> car_;
  engine::Handle<engine::RigidBody> body_;  // the car's, found with it
  struct Services {
    const engine::World* of = nullptr;
    engine::Input* input = nullptr;
    engine::DebugDraw* lines = nullptr;
    engine::ui::UiSystem* ui = nullptr;
    engine::PlayerControls* controls = nullptr;
    engine::PhysicsWorld* physics = nullptr;
  };
  Services services_;
  // Traffic as last seen, and how it moved since the look before.
  struct Car {
    engine::ObjectRef object;
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
  };
  std::vector<Car> traffic_, trafficNow_;
  double lookedAt_ = 0.0;  // game time of the last look
  struct Walker {
    engine::ObjectRef object;
    glm::vec3 position{0.0f};
    bool walking = false;
  };
  std::vector<Walker> walkers_, walkersNow_;
  int lookCountdown_ = 0;
  // When the scene was last walked for a player vehicle without the vehicles' tag, and looks till the next.
  std::uint64_t walkedAt_ = 0;
  int walkCountdown_ = 0;
  std::optional<glm::vec2> briefingUp_;
  int briefingWait_ = 0;
  std::unique_ptr<RoadGraph> graph_;
  std::vector<glm::vec3> path_;
  std::size_t progress_ = 0;  // the path segment the vehicle is on
  float along_ = 0.0f;        // distance along the path to the vehicle's nearest point
  float length_ = 0.0f;       // of the whole path
  std::vector<float> cum_;    // distance along the path to each of its points
  float goalAlong_ = 0.0f;    // distance along the path to the goal
  Goal goal_;
  double replanTimer_ = 0.0;
  float offLine_ = 0.0f;  // m from the path at the last look
  bool noUTurn_ = false;  // traffic was close where it meant to turn round: no more turning round for this goal
  int senseCountdown_ = 0;
  bool wasBraking_ = false;
  float ahead_ = 0.0f;
  float yieldAt_ = 0.0f;  // crossingTraffic at the last look
  float pathLimit_ = 0.0f;
  int turning_ = 0;  // 1 forward leg, -1 backing leg of a turn round
  float turnSide_ = 1.0f;
  double legTime_ = 0.0;
  double turnStill_ = 0.0;    // s standing in a turn round
  double trafficWait_ = 0.0;  // s of this turn round spent letting traffic by
  // What the leg under way last saw: room on, room neither way, a wall ahead; and frames till it looks again.
  bool legRoom_ = true, boxedIn_ = false, wallAhead_ = false;
  int legLook_ = 0;
  double stuckTime_ = 0.0;
  double reverseTime_ = 0.0;
  float reverseSteer_ = 0.0f;
  Status status_;
  engine::ObjectRef namedGoal_;  // the goal whose name and kind status_ holds
  const char* namedKind_ = "";
  engine::VehicleControls controls_;
  double spent_ = 0.0;
  double building_ = 0.0;
  float gravity_ = 9.81f;  // m/s² downward, from the physics world when the graph is built
  long framesDriven_ = 0;
  long framesTimed_ = 0;
};

}  // namespace autopilot
