/*
 * Registers two behaviours, tying each type, field and operation name to its C++ member; reverse
 * is a call on Spinner, not a value.
 */
#include "app/test_scene.h"

#include "app/countdown.h"
#include "app/spinner.h"

namespace app {

void registerAppTypes(engine::TypeRegistry& registry) {
  registry.add<Spinner>("Spinner").field("speed", &Spinner::speed).op("reverse", &Spinner::reverse);
  registry.add<Countdown>("Countdown")
      .field("seconds", &Countdown::seconds)
      .field("message", &Countdown::message)
      .field("target", &Countdown::target)
      .field("ticks", &Countdown::ticks);
}

}  // namespace app
