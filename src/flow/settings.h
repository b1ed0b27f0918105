#pragma once
#include <string>

namespace engine {
class World;
}

namespace flow {

// The player's choices beside the volumes (sound_volumes.h), as stored and as the game reads them back.
namespace steering {
inline constexpr const char* kButtons = "Buttons";
inline constexpr const char* kSwapped = "Swapped";
inline constexpr const char* kTilt = "Tilt";
}  // namespace steering

// The text sizes offered, in percent, smallest first.
inline constexpr int kTextSizes[] = {75, 100, 125, 150};

// "SteeringLayout" as the game plays it: a value it does not know is the buttons, and tilt is the
// buttons on a device without an accelerometer.
std::string playedSteering(engine::World& world);
// "TextSize" held to the sizes offered (the nearest one).
int storedTextSize(engine::World& world);
// Sets every label's size from "TextSize". The run calls it once at start; the settings panel after a change.
void applyTextSize(engine::World& world);

}  // namespace flow
