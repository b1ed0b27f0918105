/*
 * Drives the main menu from its opening to the hand-over to vehicle selection. Creation requests
 * the ads, each enabling shows the banner and counts an opening for the rating prompt, and Play()
 * hides the banner and starts a delayed panel switch. During that delay check keeps update()
 * filling the bar; the callback in Wait() ends it.
 */
#include "flow/main_menu.h"

#include "ads/ads_facade.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/prefs/preferences.h"
#include "flow/flow_services.h"
#include "flow/loading_patterns.h"
#include "flow/pref_keys.h"

namespace flow {

void MainMenu::onCreated() {
  if (auto* ads = ads::facade(world(), "the main menu's banner")) {
    ads->requestBanner();
    ads->requestInterstitial();
  }
  if (auto* screen = world().system<engine::Screen>()) screen->setSleepTimeout(engine::Screen::kNeverSleep);
  setBar(loadingbar, 0.0f);
}

void MainMenu::onEnabled() {
  if (auto* ads = ads::facade(world(), "show banner")) ads->showBanner();
  ratingPromptRule();
}

// Play's delay is counted in game seconds, so the menu sets the normal time scale itself.
void MainMenu::start() { world().time().timeScale = 1.0; }

void MainMenu::update() { fillFrame(check, loadingbar); }

void MainMenu::lateUpdate() {
  // After every update, so a press that closed something else first (a phone dialog, the settings)
  // does not also open the exit dialog.
  auto* input = world().system<engine::Input>();
  if (input && input->key("escape") && !input->keyTaken("escape")) setActive(exitdialoge, true);
}

// The count is tested before it is raised. From the default of 1, the first two openings read 1
// and 2, and the third reads 3 and shows the prompt; the next is the sixth. Each enabling of the
// menu counts, also after the player has rated.
void MainMenu::ratingPromptRule() {
  engine::Preferences& store = prefs(world());
  const int openings = store.getInt(keys::kShowRateDialog, keys::kShowRateDialogDefault);
  const int rated = store.getInt(keys::kAlreadyRated);
  if (rated == 1)
    setActive(RateUsDialog, false);
  else if (rated == 0 && openings % kRatePromptEvery == 0)
    ShowRateDialog();
  store.setInt(keys::kShowRateDialog, saturatingAdd(openings, 1));
}

void MainMenu::Play() {
  // The ads are optional: without a facade the panel switch goes ahead all the same.
  if (auto* ads = ads::facade(world(), "the play button's interstitial")) {
    ads->hideBanner();
    ads->showInterstitial();
  }
  beginPanelSwitch(*this, click, Loading, check);
  startRoutine(Wait());
}

engine::Routine MainMenu::Wait() {
  return panelSwitchAfter(
      kWaitSeconds,
      [this] {
        setActive(VehicleSelction, true);
        setActive(vehicleselectionscript, true);
        setActive(mainmenuscript, false);
        setActive(MainMenupanel, false);
        setActive(MainmenuCam, false);
        setActive(VehicleCam, true);
        // The overlay closes only after the panels and cameras have been swapped beneath it.
        setActive(Loading, false);
        setBar(loadingbar, 0.0f);
        check = false;
      },
      Loading, check);
}

void MainMenu::RateUsButton() {
  // Stored before the link is opened, so the press itself counts as rated, whatever comes of the
  // link. Later openings then keep the dialog hidden.
  prefs(world()).setInt(keys::kAlreadyRated, 1);
  playClickSound();
  openLink(world(), "rating");
  setActive(RateUsDialog, false);
}

void MainMenu::MoreAppsButton() {
  playClickSound();
  openLink(world(), "publisherStore");
}

void MainMenu::inhouse() { openLink(world(), "crossPromotion"); }

void MainMenu::facebook() { openLink(world(), "social"); }

void MainMenu::ExitDialogYesButton() {
  playClickSound();
  if (auto* device = world().system<engine::Device>()) device->quit();
}

void MainMenu::ExitDialogNoButton() {
  playClickSound();
  setActive(exitdialoge, false);
}

void MainMenu::ShowRateDialog() { setActive(RateUsDialog, true); }

void MainMenu::playClickSound() { playOneShot(*this, click); }

}  // namespace flow
