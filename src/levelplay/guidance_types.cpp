/*
 * Binds names to member pointers of three behaviours, so the type registry can reach their public
 * fields by name. Settings and the values the behaviours write for others are bound in the same
 * way; private state stays out.
 */
#include "levelplay/guidance_types.h"

#include "engine/core/game_object.h"
#include "levelplay/first_run_hints.h"
#include "levelplay/goal_arrow.h"
#include "levelplay/minimap.h"

namespace levelplay {

// The strings are separate from the C++ names: renaming a member does not rename the registered
// field, and a new member is not registered until it gets a line here.
void registerGuidanceTypes(engine::TypeRegistry& registry) {
  using A = GoalArrow;
  // The last four fields are results that lateUpdate() writes, not settings.
  registry.add<A>("GoalArrow")
      .field("lift", &A::lift)
      .field("turnSpeed", &A::turnSpeed)
      .field("beacon", &A::beacon)
      .field("beaconDistance", &A::beaconDistance)
      .field("beaconHeight", &A::beaconHeight)
      .field("beaconAlpha", &A::beaconAlpha)
      .field("pickUpColor", &A::pickUpColor)
      .field("destinationColor", &A::destinationColor)
      .field("finishColor", &A::finishColor)
      .field("goal", &A::goal)
      .field("kind", &A::kind)
      .field("distance", &A::distance)
      .field("aimError", &A::aimError);
  using M = Minimap;
  registry.add<M>("Minimap")
      .field("arrow", &M::arrow)
      .field("frame", &M::frame)
      .field("goalMarker", &M::goalMarker)
      .field("northMarker", &M::northMarker)
      .field("headingUp", &M::headingUp)
      .field("range", &M::range)
      .field("height", &M::height)
      .field("markerMargin", &M::markerMargin);
  using H = FirstRunHints;
  // `showing` is written by update() as hints come and go; the other fields are only read there.
  registry.add<H>("FirstRunHints")
      .field("panel", &H::panel)
      .field("label", &H::label)
      .field("steerText", &H::steerText)
      .field("brakeText", &H::brakeText)
      .field("parkText", &H::parkText)
      .field("readSeconds", &H::readSeconds)
      .field("maxSeconds", &H::maxSeconds)
      .field("gapSeconds", &H::gapSeconds)
      .field("brakeSpeed", &H::brakeSpeed)
      .field("parkDistance", &H::parkDistance)
      .field("showing", &H::showing);
}

}  // namespace levelplay
