#pragma once
#include <SDL.h>

#include "engine/input/input.h"
#include "engine/input/screen.h"

namespace engine {

// Hands one SDL event to the input and the screen; true if it was an input or screen event.
// Touch positions arrive normalised and are scaled by the screen size. Mouse events that SDL makes up
// from touches are skipped: Input drives the pointer from the first finger itself.
bool feedSdlEvent(const SDL_Event& event, Input& input, Screen& screen);
// SDL's name of a key as Input spells it ("escape", "left", "a", "space"); the phone's back key is "escape".
std::string sdlKeyName(const SDL_Keysym& key);
// Opens the device's accelerometer, if it has one; its readings then arrive as events (feedSdlEvent).
bool openSdlAccelerometer(Input& input);
// The density the controls are sized for, in pixels per inch of a phone held in the hand: what the
// window's display reports, doubled on a desktop (a monitor is seen from about twice as far). 0 when
// the display does not say.
float sdlSizingDpi(SDL_Window* window);
// Applies orientation (an SDL hint, read when the window is made) and sleep time-out (the screen saver).
Screen::Platform sdlScreenPlatform();

}  // namespace engine
