/*
 * Lists the traffic behaviours in a type registry, each under a string name together with its
 * named fields and operations. registerTrafficTypes is the single entry point: it spells out the
 * simpler types itself and hands the two orbit cameras and the two look-ahead cars to templates,
 * so that each pair gets the same list. Private running state of the classes is not registered.
 */
#include "traffic/traffic_types.h"

#include <string>
#include <vector>

#include "traffic/mouse_orbit_script.h"
#include "traffic/mouse_orbit_script_game_play.h"
#include "traffic/object_rotation.h"
#include "traffic/orbit_framing.h"
#include "traffic/smooth_follow_csharp.h"
#include "traffic/traffic_script.h"
#include "traffic/way_points_csharp.h"
#include "traffic/waypoints.h"

namespace traffic {

namespace {
// Both orbit camera names take the same settings.
template <class C>
void addOrbitCamera(engine::TypeRegistry& registry, const std::string& name) {
  // A class passed as C must have each member named here, or the template does not compile. The
  // word template is required because the type that add returns depends on C. `rotation` is not in
  // the list, although `position` is.
  registry.add<C>(name)
      .template field<engine::ObjectRef>("target", &C::target)
      .template field<float>("distance", &C::distance)
      .template field<float>("lerpSpeed", &C::lerpSpeed)
      .template field<float>("xSpeed", &C::xSpeed)
      .template field<float>("ySpeed", &C::ySpeed)
      .template field<float>("yMinLimit", &C::yMinLimit)
      .template field<float>("yMaxLimit", &C::yMaxLimit)
      .template field<bool>("isDrag", &C::isDrag)
      .template field<glm::vec3>("position", &C::position)
      .op("OnPointerDrag", static_cast<void (C::*)()>(&C::OnPointerDrag))
      .op("OnEndDrag", static_cast<void (C::*)()>(&C::OnEndDrag));
}

// TrafficScript and WayPointsCSharp share their fields and operations, in this order.
template <class Car>
void addLookAheadCar(engine::TypeRegistry& registry, const std::string& name) {
  // These members are inherited, so &Car::accel is a pointer to a member of a base class. Naming
  // the value type outright, and casting loadTargets, lets it convert to a pointer to a member of
  // Car.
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
  // reach_, the eased share of the way to the wanted position, is running state and stays out of
  // the list.
  registry.add<SmoothFollowCSharp>("SmoothFollowCSharp")
      .field("target", &SmoothFollowCSharp::target)
      .field("distance", &SmoothFollowCSharp::distance)
      .field("height", &SmoothFollowCSharp::height)
      .field("heightDamping", &SmoothFollowCSharp::heightDamping)
      .field("rotationDamping", &SmoothFollowCSharp::rotationDamping)
      .field("tempObj", &SmoothFollowCSharp::tempObj)
      .field("clearance", &SmoothFollowCSharp::clearance)
      .field("clearanceRecovery", &SmoothFollowCSharp::clearanceRecovery);
  addOrbitCamera<MouseOrbitScriptGamePlay>(registry, "MouseOrbitScriptGamePlay");
  addOrbitCamera<MouseOrbitScript>(registry, "MouseOrbitScript");
  // The measured reach and middle stay out, as they are worked out from the subject.
  registry.add<OrbitFraming>("OrbitFraming")
      .field("subjects", &OrbitFraming::subjects)
      .field("frame", &OrbitFraming::frame)
      .field("fill", &OrbitFraming::fill);
  registry.add<ObjectRotation>("ObjectRotation")
      .field("speed", &ObjectRotation::speed)
      .field("x", &ObjectRotation::x)
      .field("y", &ObjectRotation::y)
      .field("z", &ObjectRotation::z);
  addLookAheadCar<TrafficScript>(registry, "TrafficScript");
  addLookAheadCar<WayPointsCSharp>(registry, "WayPointsCSharp");
  // temp is registered although update() overwrites it from target on each frame that has a usable
  // marker; rotation is not.
  registry.add<waypoints>("waypoints")
      .field("speed", &waypoints::speed)
      .field("waypoint", &waypoints::waypoint)
      .field("target", &waypoints::target)
      .field("temp", &waypoints::temp);
}

}  // namespace traffic
