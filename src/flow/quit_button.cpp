/*
 * Hides its own object at creation when the device reports that it cannot quit.
 */
#include "flow/quit_button.h"

#include "engine/core/world.h"
#include "engine/device/device.h"

namespace flow {

void QuitButton::onCreated() {
  const auto* device = world().system<engine::Device>();
  if (device && !device->canQuit()) gameObject().setActive(false);
}

}  // namespace flow
