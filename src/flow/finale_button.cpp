/*
 * Shows a separate button after the last level is completed and loads the game-completed screen
 * when asked to. start() decides from the stored outcome and level, and loadStarted_ then keeps a
 * second load from starting beside the first.
 */
#include "flow/finale_button.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "flow/flow_services.h"
#include "flow/loading_patterns.h"
#include "flow/pref_keys.h"
#include "flow/scene_names.h"

namespace flow {

void FinaleButton::start() {
  engine::Preferences& store = prefs(world());
  const bool finale =
      store.getString(keys::kGameOver) == keys::kLevelComplete && store.getInt(keys::kLevel) >= scenes::kMaxLevel;
  if (button) button->setActive(finale);
}

void FinaleButton::showGameCompleted() {
  // One load only: a second press while it runs would start another.
  if (loadStarted_) return;
  loadStarted_ = true;
  if (loading) loading->setActive(true);
  // The callback clears the flag, so that a later press can start a load again.
  startRoutine(loadingBarLoad(*this, sceneLoader(world()), scenes::kGameCompleted, loadingbar, loading,
                              [this] { loadStarted_ = false; }));
}

}  // namespace flow
