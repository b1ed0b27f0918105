#include "traffic/traffic_types.h"

#include "traffic/smooth_follow_csharp.h"

namespace traffic {

void registerTrafficTypes(engine::TypeRegistry& registry) {
  registry.add<SmoothFollowCSharp>("SmoothFollowCSharp")
      .field("target", &SmoothFollowCSharp::target)
      .field("distance", &SmoothFollowCSharp::distance)
      .field("height", &SmoothFollowCSharp::height)
      .field("heightDamping", &SmoothFollowCSharp::heightDamping)
      .field("rotationDamping", &SmoothFollowCSharp::rotationDamping)
      .field("tempObj", &SmoothFollowCSharp::tempObj);
}

}  // namespace traffic
