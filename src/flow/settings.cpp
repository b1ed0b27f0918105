/*
 * Turns stored settings into values the game can use, falling back to defaults when there is no
 * preference store. The readers never write, so a stored "Tilt" survives a run on a device without
 * the sensor.
 */
#include "flow/settings.h"

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/ui_system.h"
#include "flow/pref_keys.h"

namespace flow {

std::string playedSteering(engine::World& world) {
  auto* prefs = world.system<engine::Preferences>();
  const std::string stored = prefs ? prefs->getString(keys::kSteeringLayout) : "";
  if (stored == steering::kSwapped) return stored;
  const auto* input = world.system<engine::Input>();
  if (stored == steering::kTilt && input && input->hasAccelerometer()) return stored;
  return steering::kButtons;
}

int storedTextSize(engine::World& world) {
  auto* prefs = world.system<engine::Preferences>();
  const int stored = prefs ? prefs->getInt(keys::kTextSize, keys::kTextSizeDefault) : keys::kTextSizeDefault;
  int best = keys::kTextSizeDefault;
  // A stored 140 ends at 150, which is 10 away against 15 for 125. The result is always one of the
  // listed sizes, which the settings panel relies on.
  for (int size : kTextSizes)
    if (std::abs(size - stored) < std::abs(best - stored)) best = size;
  return best;
}

void applyTextSize(engine::World& world) {
  if (auto* ui = world.system<engine::ui::UiSystem>())
    ui->setTextScale(static_cast<float>(storedTextSize(world)) / 100.0f);
}

}  // namespace flow
