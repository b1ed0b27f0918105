/*
 * Registers the three animation components with their settings and the operations that can be
 * called by name, such as from an event list.
 */
#include "engine/anim/anim_types.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/path_mover.h"
#include "engine/core/type_registry.h"

namespace engine {

void registerAnimTypes(TypeRegistry& registry) {
  // Entries of clipEvents and clipEventTimes pair up by index, so both lists must keep the same
  // order. Speed is kept per clip and has no field here.
  registry.add<Animation>("Animation")
      .field("clips", &Animation::clips)
      .field("playOnAwake", &Animation::playOnAwake)
      .field("cullWhenUnseen", &Animation::cullWhenUnseen)
      .field("cullRadius", &Animation::cullRadius)
      .field("clipEvents", &Animation::clipEvents)
      .field("clipEventTimes", &Animation::clipEventTimes)
      .op("play", &Animation::play)
      .op("stop", &Animation::stop);
  // One speed field scales whichever clip plays. States are reached through triggers; no operation
  // enters a state directly.
  registry.add<Animator>("Animator")
      .field("clips", &Animator::clips)
      .field("states", &Animator::states)
      .field("transitions", &Animator::transitions)
      .field("defaultState", &Animator::defaultState)
      .field("speed", &Animator::speed)
      .field("cullWhenUnseen", &Animator::cullWhenUnseen)
      .field("cullRadius", &Animator::cullRadius)
      .op("setTrigger", &Animator::setTrigger)
      .op("resetTrigger", &Animator::resetTrigger);
  // A paused mover goes on through resume.
  registry.add<PathMover>("PathMover")
      .field("points", &PathMover::points)
      .field("speed", &PathMover::speed)
      .field("loop", &PathMover::loop)
      .field("faceDirection", &PathMover::faceDirection)
      .op("pause", &PathMover::pause)
      .op("resume", &PathMover::resume);
}

}  // namespace engine
