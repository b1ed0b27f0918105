#pragma once
#include "engine/core/behaviour.h"
#include "levelmanager/free_mode_game_manager.h"

namespace levelmanager {

// Keys a player expects in the window: P pauses and resumes, C switches the camera, H sounds the horn,
// L switches the lights. They call the same operations as the buttons. Losing the window's focus (or
// the app going to the background) pauses a running level like P.
class LevelShortcuts : public engine::Behaviour {
 public:
  engine::Handle<FreeModeGameManager> manager;

  void update() override;

 private:
  bool paused_ = false;
  bool lightsOn_ = false;
};

}  // namespace levelmanager
