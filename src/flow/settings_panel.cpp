/*
 * Keeps the settings panel and the preference store in step. The store is the authority: buttons
 * and sliders write to it, the change is applied where needed, and refresh() redraws the labels
 * and sliders from it. Sliders are polled each frame in update() and written only when their whole
 * number differs.
 */
#include "flow/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "flow/flow_services.h"
#include "flow/pref_keys.h"
#include "flow/settings.h"
#include "flow/sound_volumes.h"

namespace flow {

namespace {

// Out-of-range values are held to the limits on reading: a stored 140 counts as 100.
int storedVolume(engine::World& world, const char* key) {
  return std::clamp(prefs(world).getInt(key, keys::kVolumeDefault), 0, 100);
}

std::string steeringName(const std::string& layout) {
  if (layout == steering::kSwapped) return "Buttons, swapped";
  if (layout == steering::kTilt) return "Tilt";
  return "Buttons";
}

void setText(const engine::Handle<engine::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

// Has to run before the first update(), which would otherwise store the sliders' old positions
// over the saved volumes.
void SettingsPanel::onEnabled() { refresh(); }

void SettingsPanel::update() {
  keepVolume(soundVolume, keys::kSoundVolume);
  keepVolume(musicVolume, keys::kMusicVolume);
  if (backPressed(world())) Close();
}

void SettingsPanel::Open() {
  setActive(returnTo, false);
  gameObject().setActive(true);
  playOneShot(*this, click);  // its own source plays only once the panel shows
}

void SettingsPanel::Close() {
  gameObject().setActive(false);
  setActive(returnTo, true);
}

// Cycles buttons, swapped, tilt and back to buttons, leaving out tilt without an accelerometer. It
// steps from the layout in play, so a stored "Tilt" that plays as buttons moves on to swapped.
void SettingsPanel::NextSteering() {
  playOneShot(*this, click);
  const auto* input = world().system<engine::Input>();
  const bool tilt = input && input->hasAccelerometer();
  const std::string now = playedSteering(world());
  const std::string next = now == steering::kButtons           ? steering::kSwapped
                           : now == steering::kSwapped && tilt ? steering::kTilt
                                                               : steering::kButtons;
  prefs(world()).setString(keys::kSteeringLayout, next);
  refresh();
}

void SettingsPanel::NextTextSize() {
  playOneShot(*this, click);
  const int now = storedTextSize(world());
  const int* at = std::find(std::begin(kTextSizes), std::end(kTextSizes), now);
  // The search always finds its entry because storedTextSize returns a listed size. After 150 it
  // wraps round to 75.
  const int next = (at + 1 < std::end(kTextSizes)) ? at[1] : kTextSizes[0];
  prefs(world()).setInt(keys::kTextSize, next);
  applyTextSize(world());
  refresh();
}

void SettingsPanel::keepVolume(const engine::Handle<engine::ui::Slider>& slider, const char* key) {
  if (!slider) return;
  // Rounded to whole numbers, so a drag from 62.1 to 62.4 stays 62 and writes nothing.
  const int value = static_cast<int>(std::lround(slider->clampedValue()));
  if (value == storedVolume(world(), key)) return;
  prefs(world()).setInt(key, value);
  // Comes after the write so that the new volume is already in the store.
  applySoundVolumes(world());
  refresh();
}

void SettingsPanel::refresh() {
  const int sound = storedVolume(world(), keys::kSoundVolume);
  const int music = storedVolume(world(), keys::kMusicVolume);
  // Only a slider that is off the stored whole number is moved, so a drag is not pulled back.
  if (soundVolume && std::lround(soundVolume->clampedValue()) != sound)
    soundVolume->setValue(static_cast<float>(sound));
  if (musicVolume && std::lround(musicVolume->clampedValue()) != music)
    musicVolume->setValue(static_cast<float>(music));
  setText(soundValue, std::to_string(sound));
  setText(musicValue, std::to_string(music));
  // Shows the layout in play, which can differ from the stored text.
  setText(steeringText, steeringName(playedSteering(world())));
  setText(textSizeText, std::to_string(storedTextSize(world())) + "%");
}

}  // namespace flow
