#include "traffic/traffic_types.h"

#include <string>
#include <type_traits>
#include <utility>

#include "traffic/mouse_orbit_script.h"
#include "traffic/mouse_orbit_script_game_play.h"
#include "traffic/object_rotation.h"
#include "traffic/smooth_follow_csharp.h"

namespace traffic {

namespace {
// Both orbit camera names take the same settings.
template <class C>
void addOrbitCamera(engine::TypeRegistry& registry, const std::string& name) {
  using B = MouseOrbitScriptGamePlay;
  auto field = [](auto B::*member) {
    return static_cast<std::remove_reference_t<decltype(std::declval<B>().*member)> C::*>(member);
  };
  registry.add<C>(name)
      .field("target", field(&B::target))
      .field("distance", field(&B::distance))
      .field("lerpSpeed", field(&B::lerpSpeed))
      .field("xSpeed", field(&B::xSpeed))
      .field("ySpeed", field(&B::ySpeed))
      .field("yMinLimit", field(&B::yMinLimit))
      .field("yMaxLimit", field(&B::yMaxLimit))
      .field("isDrag", field(&B::isDrag))
      .field("position", field(&B::position))
      .op("OnPointerDrag", static_cast<void (C::*)()>(&B::OnPointerDrag))
      .op("OnEndDrag", static_cast<void (C::*)()>(&B::OnEndDrag));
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
  addOrbitCamera<MouseOrbitScriptGamePlay>(registry, "MouseOrbitScriptGamePlay");
  addOrbitCamera<MouseOrbitScript>(registry, "MouseOrbitScript");
  registry.add<ObjectRotation>("ObjectRotation")
      .field("speed", &ObjectRotation::speed)
      .field("x", &ObjectRotation::x)
      .field("y", &ObjectRotation::y)
      .field("z", &ObjectRotation::z);
}

}  // namespace traffic
