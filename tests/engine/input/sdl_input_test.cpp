/*
 * Checks the translation of SDL events into input and screen state, and of SDL keys into the names
 * scripts use. Hand-built events are fed in directly, so no window is needed.
 */
#include "engine/input/sdl_input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(SdlInput, FingersAreScaledToTheScreenAndTouchMadeMouseEventsAreSkipped) {
  Input input;
  Screen screen;
  feedSdlEvent(finger(SDL_FINGERDOWN, 4, 0.5f, 0.25f), input, screen);
  ASSERT_NE(input.touchById(4), nullptr);
  // SDL gives finger positions as fractions of the window: 0.5 of 1280 is 640 and 0.25 of 720 is
  // 180.
  EXPECT_EQ(input.touchById(4)->position, glm::vec2(640, 180));

  SDL_Event synthetic{};
  synthetic.type = SDL_MOUSEBUTTONUP;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.button = SDL_BUTTON_LEFT;
  feedSdlEvent(synthetic, input, screen);
  // Had the mouse release that SDL derives from touch been accepted, it would have let go of the
  // pointer here.
  EXPECT_TRUE(input.pointerHeld());  // still held by the finger

  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 1920;
  resize.window.data2 = 1080;
  EXPECT_TRUE(feedSdlEvent(resize, input, screen));
  EXPECT_EQ(screen.width(), 1920);
}

TEST(SdlInput, KeyNamesMatchTheScriptNames) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scan;
    const char* name;
  };
  // The back key shares the name of escape, so one check in a script answers to both.
  for (Case c : {Case{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "escape"}, Case{SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, "escape"},
                 Case{SDLK_LEFT, SDL_SCANCODE_LEFT, "left"}, Case{SDLK_w, SDL_SCANCODE_W, "w"},
                 Case{SDLK_SPACE, SDL_SCANCODE_SPACE, "space"}}) {
    SDL_Keysym k{};
    k.sym = c.sym;
    k.scancode = c.scan;
    EXPECT_EQ(sdlKeyName(k), c.name);
  }
}

}  // namespace
}  // namespace engine
