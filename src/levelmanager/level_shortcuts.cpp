#include "levelmanager/level_shortcuts.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace levelmanager {

void LevelShortcuts::update() {
  auto* input = world().system<engine::Input>();
  if (!input || !manager) return;
  FreeModeGameManager& m = *manager;
  // Only while the level runs or is paused by this key: not behind the objective dialog or an ending.
  // The back key pauses a running level and resumes it from its pause menu, whoever paused it.
  // Taken only when it does something here, so a panel over the hidden pause menu (the settings) gets it.
  const bool menuShows = m.pauseMenu && m.pauseMenu->activeInHierarchy();
  if ((menuShows || m.modcheck) && input->takeKeyDown("escape")) {
    if (menuShows) {
      m.resumeFunction();
      paused_ = false;
    } else if (m.modcheck) {
      m.pauseFunction();
      paused_ = true;
    }
  }
  // Called away (another window, a phone call, the home button): the level waits behind its pause menu.
  if (input->focusLost() && m.modcheck) {
    m.pauseFunction();
    paused_ = true;
  }
  if (input->keyDown("p")) {
    if (paused_) {
      m.resumeFunction();
      paused_ = false;
    } else if (m.modcheck) {
      m.pauseFunction();
      paused_ = true;
    }
  }
  if (paused_ && m.modcheck) paused_ = false;  // resumed by the on-screen button
  if (!m.modcheck) return;
  if (input->keyDown("c")) m.switchCameraFunction();
  if (input->keyDown("h")) m.HornPlay();
  if (input->keyDown("l")) {
    lightsOn_ = !lightsOn_;
    lightsOn_ ? m.PLightOn() : m.PLightOff();
  }
}

}  // namespace levelmanager
