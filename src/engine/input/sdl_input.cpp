/*
 * Translates SDL events into calls on Input and Screen, and supplies the SDL side of sensors,
 * display density and screen settings. feedSdlEvent handles one event at a time and returns true
 * even for input it deliberately ignores, such as key repeats. Finger positions depend on the size
 * Screen holds at that moment, so size events must be fed in order with the touches.
 */
#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

std::string sdlKeyName(const SDL_Keysym& key) {
  // Checked before the name lookup, because SDL has its own name for this key and game code
  // listens for "escape".
  if (key.scancode == SDL_SCANCODE_AC_BACK || key.sym == SDLK_AC_BACK) return "escape";
  std::string name = SDL_GetKeyName(key.sym);
  // SDL capitalises its names: "Left" becomes "left" and "A" becomes "a".
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

bool feedSdlEvent(const SDL_Event& e, Input& input, Screen& screen) {
  const glm::vec2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat == 0) input.setKey(sdlKeyName(e.key.keysym), e.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input.movePointer(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Other mouse buttons count as handled but leave the pointer alone, position included.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      input.setPointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_FINGERDOWN:
      // SDL gives fractions of the window: (0.5, 0.25) on a 1280 × 720 screen becomes (640, 180).
      input.touchBegin(e.tfinger.fingerId, glm::vec2(e.tfinger.x, e.tfinger.y) * size);
      return true;
    case SDL_FINGERMOTION:
      input.touchMove(e.tfinger.fingerId, glm::vec2(e.tfinger.x, e.tfinger.y) * size);
      return true;
    case SDL_FINGERUP:
      input.touchEnd(e.tfinger.fingerId, glm::vec2(e.tfinger.x, e.tfinger.y) * size);
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          screen.setSize(e.window.data1, e.window.data2);
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          input.setFocus(false);
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          input.setFocus(true);
          return true;
        default:
          return false;
      }
    case SDL_APP_WILLENTERBACKGROUND:
      input.setFocus(false);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      input.setFocus(true);
      return true;
    case SDL_SENSORUPDATE:
      // Other sensor types share this event, so the type is checked before the three values are
      // taken as acceleration.
      if (SDL_Sensor* s = SDL_SensorFromInstanceID(e.sensor.which); s && SDL_SensorGetType(s) == SDL_SENSOR_ACCEL)
        input.setAcceleration({e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]});
      return true;
    default:
      return false;
  }
}

bool openSdlAccelerometer(Input& input) {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
  // Stops at the first accelerometer that opens. The handle is not kept, since feedSdlEvent finds
  // the sensor by its instance id; the subsystem stays up so that readings keep coming.
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && SDL_SensorOpen(i)) {
      input.setAccelerometer(true);
      return true;
    }
  SDL_QuitSubSystem(SDL_INIT_SENSOR);  // nothing to read: let the window shut SDL down whole
  return false;
}

float sdlSizingDpi(SDL_Window* window) {
  // A monitor is seen from about twice as far as a phone in the hand, so its pixels count half as big.
  constexpr float kDesktopViewingFactor = 2.0f;
  // Without a window the first display is used; a negative index means SDL could not tell.
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  float diagonal = 0.0f;
  // Written as !(diagonal > 0) so that a NaN is turned away along with zero and negative values.
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0.0f)) return 0.0f;
  const std::string platform = SDL_GetPlatform();
  const bool handheld = platform == "Android" || platform == "iOS";
  // A 96 dpi monitor yields 192, while a 400 dpi phone stays at 400.
  return handheld ? diagonal : diagonal * kDesktopViewingFactor;
}

Screen::Platform sdlScreenPlatform() {
  Screen::Platform p;
  p.applyOrientation = [](Orientation o) {
    const char* hint = "LandscapeLeft";
    switch (o) {
      case Orientation::LandscapeLeft:
        hint = "LandscapeLeft";
        break;
      case Orientation::LandscapeRight:
        hint = "LandscapeRight";
        break;
      case Orientation::Portrait:
        hint = "Portrait";
        break;
      case Orientation::PortraitUpsideDown:
        hint = "PortraitUpsideDown";
        break;
      case Orientation::AutoRotation:
        // The hint takes a space-separated list, so auto-rotation names all four orientations.
        hint = "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown";
        break;
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, hint);
  };
  p.applySleepTimeout = [](int seconds) {
    // SDL can only switch the screen saver on or off, so a time-out of 30 seconds and
    // kSystemSetting both just allow it.
    if (seconds == Screen::kNeverSleep) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  };
  return p;
}

}  // namespace engine
