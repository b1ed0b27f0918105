#pragma once
#include "engine/device/device.h"

namespace engine {

// The window's platform: SDL_OpenURL for links, the first haptic device (if any) for vibration.
DevicePlatform sdlDevicePlatform();

}  // namespace engine
