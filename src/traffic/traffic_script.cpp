/*
 * Makes a "Trafic" hit ahead set functionState to 1, and makes any trigger contact deactivate the
 * whole object.
 */
#include "traffic/traffic_script.h"

#include "engine/core/game_object.h"

namespace traffic {

void TrafficScript::applyBrak(const engine::RayHit& hit) {
  if (hit.object && hit.object->compareTag("Trafic")) functionState = 1;
}

void TrafficScript::onTriggerEnter(const engine::ContactInfo&) { gameObject().setActive(false); }

}  // namespace traffic
