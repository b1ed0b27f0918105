/*
 * Runs the result screen from values kept in the preference store: start() banks the earning,
 * fills the labels and opens the panel of the outcome, and the button methods leave through an
 * interstitial, the loading object and a load routine. The store carries the state from scene to
 * scene, so Next() must write the new level before it makes its routine, because LoadAsync() reads
 * it back. With resultSteps off the set-up steps are skipped, while the buttons and the back key
 * keep working.
 */
#include "flow/final_game_over.h"

#include <stdexcept>

#include "ads/ads_facade.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "flow/flow_services.h"
#include "flow/loading_patterns.h"
#include "flow/pref_keys.h"
#include "flow/scene_names.h"

namespace flow {

namespace {
engine::ui::Text& labelOn(const engine::ObjectRef& carrier) {
  auto* text = carrier.require().getBehaviour<engine::ui::Text>();
  if (!text) throw std::runtime_error("no Text on " + carrier->path());
  return *text;
}
}  // namespace

void FinalGameOver::onCreated() {
  instance = this;
  if (resultSteps && readLevel(world()) == scenes::kMaxLevel) setActive(NextButtonSkip, false);
}

void FinalGameOver::onDestroyed() {
  // A newer screen may already have put itself in instance; clearing it only when it is this one
  // keeps that pointer intact.
  if (instance == this) instance = nullptr;
}

void FinalGameOver::start() {
  if (!resultSteps) return;
  engine::Preferences& store = prefs(world());
  const int earning = store.getInt(keys::kEarning);
  // With 500 stored and 120 earned, 620 is written back and shown as the money total.
  totalEarning = saturatingAdd(store.getInt(keys::kTotalEarning), earning);
  store.setInt(keys::kTotalEarning, totalEarning);
  labelOn(timeTxt).text = " " + std::to_string(store.getInt(keys::kTime)) + " Sec";
  labelOn(earningTxt).text = " $ " + std::to_string(earning);
  if (moneyTxt) labelOn(moneyTxt).text = " $ " + std::to_string(totalEarning);
  if (store.getString(keys::kGameOver) == keys::kTimeUp) {
    playCrashSound();
    setActive(timeUp, true);
  }
  if (store.getString(keys::kGameOver) == keys::kCrash) {
    playCrashSound();
    setActive(crash, true);
  }
  if (store.getString(keys::kGameOver) != keys::kLevelComplete) return;
  playCompleteSound();
  if (deliveriesTxt) labelOn(deliveriesTxt).text = "Deliveries: " + std::to_string(store.getInt(keys::kPassenger));
  const int level = readLevel(world());
  const int unlocked = readUnlockedLevel(world());
  // Only finishing the newest level opens another: with 4 unlocked, completing 4 stores 5, while
  // replaying 2 changes nothing.
  if (unlocked == level) store.setInt(keys::kUnlockedLevel, saturatingAdd(unlocked, 1));
  // Levels 3, 6, 9 and so on ask again until kRateUs is set, which rateusnow() does and
  // rateuslater() does not.
  if (level % kRatePromptEvery == 0 && store.getInt(keys::kRateUs) == 0) {
    setActive(dialog, true);
    store.setInt(keys::kRateusShown, 1);
  }
  setActive(levelComplete, true);
}

void FinalGameOver::update() {
  // The press is taken before the loading check, so one made while loading shows is used up and
  // dropped.
  if (!backPressed(world()) || showing(loading)) return;
  if (showing(dialog))
    rateuslater();
  else
    mainMenu();
}

void FinalGameOver::playCrashSound() { playOneShot(*this, CrashClip); }
void FinalGameOver::playCompleteSound() { playOneShot(*this, levelCompleteClip); }

void FinalGameOver::leaveBehindInterstitial() {
  setActive(NativeAdCanvas, false);
  if (auto* ads = ads::facade(world(), "the result screen's interstitial")) ads->showInterstitial();
  setActive(loading, true);
}

void FinalGameOver::Restart() {
  leaveBehindInterstitial();
  startRoutine(LoadAsync());
  world().time().timeScale = 1.0;
}

void FinalGameOver::Next() {
  engine::Preferences& store = prefs(world());
  const int level = readLevel(world());
  if (level >= scenes::kMaxLevel) return;
  leaveBehindInterstitial();
  store.setInt(keys::kLevel, level + 1);
  startRoutine(LoadAsync());
}

void FinalGameOver::mainMenu() {
  leaveBehindInterstitial();
  startRoutine(Wait1());
}

void FinalGameOver::rateusnow() {
  openLink(world(), "rating");
  prefs(world()).setInt(keys::kRateUs, 1);
  setActive(dialog, false);
}

void FinalGameOver::rateuslater() { setActive(dialog, false); }

engine::Routine FinalGameOver::LoadAsync() {
  const int level = readLevel(world());
  return loadingBarLoad(*this, sceneLoader(world()), scenes::levelSceneName(level), loadingbar, loading);
}

engine::Routine FinalGameOver::Wait1() {
  return loadingBarLoad(*this, sceneLoader(world()), scenes::kMainmenu, loadingbar, loading);
}

}  // namespace flow
