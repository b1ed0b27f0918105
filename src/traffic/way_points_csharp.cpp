/*
 * Sets functionState to 1 for a "Hardle" or "Truck" ahead, and moves the waypoint index on at a
 * "signal" trigger.
 */
#include "traffic/way_points_csharp.h"

#include "engine/core/game_object.h"

namespace traffic {

void WayPointsCSharp::applyBrak(const engine::RayHit& hit) {
  if (!hit.object) return;
  if (hit.object->compareTag("Hardle")) functionState = 1;
  if (hit.object->compareTag("Truck")) functionState = 1;
}

void WayPointsCSharp::onTriggerEnter(const engine::ContactInfo& contact) {
  // The tag is tested first, so contacts_ is asked about signals only.
  if (!contact.other || !contact.other->compareTag("signal") || !contacts_.first(world(), contact)) return;
  functionState = 1;
  ++WPindexPointer;
  if (WPindexPointer >= static_cast<int>(waypoints.size())) WPindexPointer = 0;
}

}  // namespace traffic
