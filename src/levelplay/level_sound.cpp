#include "levelplay/level_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "levelmanager/free_mode_game_manager.h"
#include "levelplay/hud_camera_script.h"

namespace levelplay {

// After the frame's updates and routines, so a delivery made this frame is heard this frame.
void LevelSound::lateUpdate() {
  const auto* hud = HudCameraScript::instance;
  const auto* manager = levelmanager::FreeModeGameManager::instance;
  const int earning = hud ? hud->pointget : 0;
  const float left = manager ? manager->mytime : 0.0f;
  const int second = static_cast<int>(left);  // as the clock shows it
  // Only changes count: whatever the level starts with is no event.
  if (started_) {
    if (earning > earning_) playOnce(cashClip);
    if (manager && second < second_ && second < manager->lowTimeSeconds && left >= 0.0f) playOnce(beepClip);
  }
  started_ = true;
  earning_ = earning;
  second_ = second;
}

void LevelSound::playOnce(const std::string& clip) {
  if (auto* source = gameObject().getBehaviour<engine::AudioSource>()) source->playOneShot(clip);
}

}  // namespace levelplay
