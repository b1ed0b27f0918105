/*
 * Recolours the level manager's clock label from its lowTime flag, remembering the original colour
 * so the change can be undone.
 */
#include "levelmanager/clock_warning.h"

#include "levelmanager/free_mode_game_manager.h"

namespace levelmanager {

void ClockWarning::update() {
  FreeModeGameManager* manager = FreeModeGameManager::instance;
  engine::ui::Text* label = manager ? manager->timeRemaning.get() : nullptr;
  if (!label) return;
  // Captured once, before the first tint; reading it later could take the warning colour for the
  // normal one.
  if (!seenLabel_) {
    normalColor_ = label->color;
    seenLabel_ = true;
  }
  red = manager->lowTime;
  label->color = red ? warnColor : normalColor_;
}

}  // namespace levelmanager
