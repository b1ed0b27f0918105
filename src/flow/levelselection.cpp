/*
 * Takes the player from a level button to the level's scene, or back to the vehicle panel. A press
 * sets levelNum, the lock test compares it with unlockLevelNum, and the result is either the lock
 * dialog or a background load behind the overlay. The check flag ties the parts together: while it
 * is on, update() fills the bar and ignores the back key, so each path that ends a switch without
 * leaving the scene has to turn it off.
 */
#include "flow/levelselection.h"

#include <algorithm>
#include <charconv>

#include "ads/ads_facade.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "flow/flow_services.h"
#include "flow/loading_patterns.h"
#include "flow/pref_keys.h"
#include "flow/scene_names.h"

namespace flow {

void Levelselection::onCreated() {
  if (auto* ads = ads::facade(world(), "the level selection's interstitial")) ads->requestSecondInterstitial();
}

void Levelselection::onEnabled() {
  if (auto* ads = ads::facade(world(), "show second-network interstitial")) ads->showSecondInterstitial();
  engine::Preferences& store = prefs(world());
  // Only a store without the key is a first run: a value we cannot read is kept, not replaced.
  if (!store.hasKey(keys::kUnlockedLevel)) {
    // Written before readUnlockedLevel below, so a first run opens with level 1 unlocked.
    store.setInt(keys::kUnlockedLevel, 1);
    store.setString(keys::kFirstRun, keys::kFirstRunValue);
  }
  unlockLevelNum = readUnlockedLevel(world());
  levelNum = 1;
  unlockLevels(unlockLevelNum);
  setBar(loadingbar, 0.0f);
}

void Levelselection::update() {
  fillFrame(check, loadingbar);
  // Back closes the lock dialog, else goes back to the vehicle selection; not while a switch runs.
  if (!backPressed(world()) || check) return;
  if (showing(lockDialog))
    OkButtonClick();
  else
    BackButton();
}

void Levelselection::LoadLevel(std::string levelName) {
  playClickSound();
  int parsed = 0;
  const char* end = levelName.data() + levelName.size();
  const auto [ptr, ec] = std::from_chars(levelName.data(), end, parsed);
  // The whole text must be a number: "12" gives 12, while "12a" stops before the end and "" or "
  // 3" does not parse. Such a press only clicks and leaves levelNum and the store as they were.
  if (levelName.empty() || ec != std::errc() || ptr != end) return;
  levelNum = parsed;
  world().log().write("Level " + std::to_string(levelNum));
  prefs(world()).setInt(keys::kLevel, levelNum);
  if (locked(levelNum)) {
    setActive(lockDialog, true);
    setActive(loading, false);
    // With check on, update() would skip the back key, which has to be able to close the dialog.
    check = false;
  } else {
    setActive(loading, true);
    check = true;
    setActive(lockDialog, false);
  }
  // Repeats the lock test, so a locked pick ends at the dialog and only an unlocked one starts the
  // load.
  nextButtonFunction();
}

void Levelselection::selectlevel() {
  prefs(world()).setInt(keys::kLevel, levelNum);
  if (locked(levelNum)) {
    world().log().write("Level " + std::to_string(levelNum) + " is locked");
    setActive(lockDialog, true);
  } else {
    setActive(lockDialog, false);
  }
  nextButtonFunction();
}

void Levelselection::nextButtonFunction() {
  playClickSound();
  if (locked(levelNum)) {
    setActive(lockDialog, true);
    return;
  }
  setActive(loading, true);
  check = true;
  startRoutine(Wait());
}

engine::Routine Levelselection::Wait() {
  // The scene name is built here, when the routine is created, so a later change of levelNum does
  // not redirect this load. On failure the callback releases check, which stops the filler and
  // gives the back key its effect again.
  return loadingBarLoad(*this, sceneLoader(world()), scenes::levelSceneName(levelNum), loadingbar, loading,
                        [this] { check = false; });
}

void Levelselection::OkButtonClick() {
  playClickSound();
  setActive(lockDialog, false);
}

void Levelselection::BackButton() {
  beginPanelSwitch(*this, click, loading, check);
  startRoutine(WaitforBack());
}

engine::Routine Levelselection::WaitforBack() {
  return panelSwitchAfter(
      kWaitforBackSeconds,
      [this] {
        setActive(VehicleSelectionpanal, true);
        setActive(VehicleselectionScript, true);
        setActive(levelSelectionScript, false);
        setActive(levelSelectionPanel, false);
        setActive(loading, false);
        check = false;
        // Back to 0 so the next use of the overlay does not begin with a part-filled bar.
        setBar(loadingbar, 0.0f);
      },
      loading, check);
}

void Levelselection::unlocklevelbutton() {
  playClickSound();
  engine::Preferences& store = prefs(world());
  // Counts up from the stored value, not from unlockLevelNum: a stored 3 becomes 4, and the marks
  // of elements 0 to 3 are then hidden.
  store.setInt(keys::kUnlockedLevel, saturatingAdd(readUnlockedLevel(world()), 1));
  store.setInt(keys::kUnlockLevelAdd, 1);
  unlockLevelNum = readUnlockedLevel(world());
  unlockLevels(unlockLevelNum);
}

void Levelselection::unlockLevels(int num) {
  // The unlocked number may exceed the buttons present: 25 with 20 buttons stops at 20. Zero or
  // less hides nothing.
  const int last = std::min(num, static_cast<int>(levelButton.size()));
  for (int i = 0; i < last; ++i) {
    engine::GameObject* mark = levelButton[static_cast<std::size_t>(i)].require().gameObject().child(0);
    if (mark) mark->setActive(false);
  }
}

void Levelselection::playClickSound() { playOneShot(*this, click); }

}  // namespace flow
