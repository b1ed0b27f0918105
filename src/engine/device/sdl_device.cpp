/*
 * Builds the device hooks on SDL: links go to SDL_OpenURL, vibration to a rumble device that is
 * looked for at the first request and then kept.
 */
#include "engine/device/sdl_device.h"

#include <SDL.h>

#include <memory>

namespace engine {

namespace {

// Opened on the first vibration; closed with the platform.
class Haptics {
 public:
  ~Haptics() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  bool rumble() {
    if (!tried_) open();
    return haptic_ && SDL_HapticRumblePlay(haptic_, kStrength, kMilliseconds) == 0;
  }

 private:
  static constexpr float kStrength = 0.75f;
  static constexpr Uint32 kMilliseconds = 250;  // about as long as a phone's single buzz

  void open() {
    // Set before anything can fail, so a machine without haptics is probed once and later calls
    // just return false.
    tried_ = true;
    initialised_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!initialised_ || SDL_NumHaptics() < 1) return;
    haptic_ = SDL_HapticOpen(0);
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
      SDL_HapticClose(haptic_);
      haptic_ = nullptr;
    }
  }
  bool tried_ = false;
  bool initialised_ = false;
  SDL_Haptic* haptic_ = nullptr;
};

}  // namespace

DevicePlatform sdlDevicePlatform() {
  DevicePlatform p;
  p.openUrl = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
  // Copies of the hook share one Haptics through the pointer, and the last copy to go closes the
  // device once.
  auto haptics = std::make_shared<Haptics>();
  p.vibrate = [haptics] { return haptics->rumble(); };
#ifdef __EMSCRIPTEN__
  p.canQuit = false;
#endif
  return p;
}

}  // namespace engine
