#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace flow {

// The settings panel, opened from the main menu and from a level's pause menu: the sound and music
// volumes (sliders 0..100), the steering layout and the text size (buttons that step through the
// choices). Every change is stored at once and heard or seen at once. While it shows, the panel it was
// opened from (`returnTo`) is hidden, and the back key closes it and brings that panel back.
class SettingsPanel : public engine::Behaviour {
 public:
  engine::ObjectRef returnTo;
  engine::Handle<engine::ui::Slider> soundVolume;
  engine::Handle<engine::ui::Slider> musicVolume;
  engine::Handle<engine::ui::Text> soundValue;
  engine::Handle<engine::ui::Text> musicValue;
  engine::Handle<engine::ui::Text> steeringText;
  engine::Handle<engine::ui::Text> textSizeText;
  std::string click;

  void onEnabled() override;
  void update() override;

  void Open();
  void Close();
  void NextSteering();
  void NextTextSize();

 private:
  // Stores a slider's value under `key` when it moved to another whole number.
  void keepVolume(const engine::Handle<engine::ui::Slider>& slider, const char* key);
  void refresh();
};

}  // namespace flow
