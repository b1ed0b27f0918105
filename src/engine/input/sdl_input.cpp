#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

std::string sdlKeyName(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_AC_BACK || key.sym == SDLK_AC_BACK) return "escape";
  std::string name = SDL_GetKeyName(key.sym);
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
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      input.setPointer(static_cast<float>(e.button.x), static_cast<float>(e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_FINGERDOWN:
      input.touchBegin(e.tfinger.fingerId, glm::vec2(e.tfinger.x, e.tfinger.y) * size);
      return true;
    case SDL_FINGERMOTION:
      input.touchMove(e.tfinger.fingerId, glm::vec2(e.tfinger.x, e.tfinger.y) * size);
      return true;
    case SDL_FINGERUP:
      input.touchEnd(e.tfinger.fingerId, glm::vec2(e.tfinger.x, e.tfinger.y) * size);
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        screen.setSize(e.window.data1, e.window.data2);
        return true;
      }
      return false;
    default:
      return false;
  }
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
        hint = "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown";
        break;
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, hint);
  };
  p.applySleepTimeout = [](int seconds) {
    if (seconds == Screen::kNeverSleep) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  };
  return p;
}

}  // namespace engine
