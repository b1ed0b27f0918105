/*
 * Ties RoadLane's editable members to the names they are looked up by.
 */
#include "autopilot/autopilot_types.h"

#include "autopilot/road_lane.h"

namespace autopilot {

void registerAutopilotTypes(engine::TypeRegistry& registry) {
  // Scene and prefab files use these strings, so renaming one breaks them.
  registry.add<RoadLane>("RoadLane")
      .field("points", &RoadLane::points)
      .field("width", &RoadLane::width)
      .field("twoWay", &RoadLane::twoWay);
}

}  // namespace autopilot
