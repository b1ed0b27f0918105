#include "traffic/traffic_types.h"

#include "traffic/smooth_follow_csharp.h"
#include "traffic/traffic_script.h"
#include "traffic/way_points_csharp.h"
#include "traffic/waypoints.h"

namespace traffic {

namespace {
// TrafficScript and WayPointsCSharp share their fields and operations, in this order.
template <class Car>
void addLookAheadCar(engine::TypeRegistry& registry, const std::string& name) {
  registry.add<Car>(name)
      .template field<float>("accel", &Car::accel)
      .template field<float>("inertia", &Car::inertia)
      .template field<float>("speedLimit", &Car::speedLimit)
      .template field<float>("minSpeed", &Car::minSpeed)
      .template field<float>("rotationDamping", &Car::rotationDamping)
      .template field<bool>("smoothRotation", &Car::smoothRotation)
      .template field<engine::ObjectRef>("targetPoints", &Car::targetPoints)
      .template field<std::vector<engine::ObjectRef>>("waypoints", &Car::waypoints)
      .template field<float>("currentSpeed", &Car::currentSpeed)
      .template field<int>("functionState", &Car::functionState)
      .template field<engine::ObjectRef>("waypoint", &Car::waypoint)
      .template field<int>("WPindexPointer", &Car::WPindexPointer)
      .op("loadTargets", static_cast<void (Car::*)()>(&Car::loadTargets));
}
}  // namespace

void registerTrafficTypes(engine::TypeRegistry& registry) {
  registry.add<SmoothFollowCSharp>("SmoothFollowCSharp")
      .field("target", &SmoothFollowCSharp::target)
      .field("distance", &SmoothFollowCSharp::distance)
      .field("height", &SmoothFollowCSharp::height)
      .field("heightDamping", &SmoothFollowCSharp::heightDamping)
      .field("rotationDamping", &SmoothFollowCSharp::rotationDamping)
      .field("tempObj", &SmoothFollowCSharp::tempObj);
  addLookAheadCar<TrafficScript>(registry, "TrafficScript");
  addLookAheadCar<WayPointsCSharp>(registry, "WayPointsCSharp");
  registry.add<waypoints>("waypoints")
      .field("speed", &waypoints::speed)
      .field("waypoint", &waypoints::waypoint)
      .field("target", &waypoints::target)
      .field("temp", &waypoints::temp);
}

}  // namespace traffic
