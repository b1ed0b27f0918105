/*
 * Runs the showroom, where browsing, locks, prices and purchases all work from the shared position
 * activeObjectIdx. That position counts from 0, while stored vehicle numbers and ownership keys
 * count from 1. Money and ownership live in the preferences and are read again each frame, so a
 * purchase or reward shows without further signalling. Next either opens a dialog for a locked
 * vehicle or starts a delayed switch to level selection; Back starts a similar switch to the main
 * menu. While such a switch runs, `check` drives the loading bar and blocks the back key.
 */
#include "flow/vehicle_selection.h"

#include "ads/ads_facade.h"
#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/text.h"
#include "flow/flow_services.h"
#include "flow/loading_patterns.h"
#include "flow/pref_keys.h"

namespace flow {

namespace {
constexpr const char* kTypeName = "VehicleSelection";
// Used both to add and to remove the rewarded listener, so the two calls must keep sharing it.
constexpr const char* kRewardOp = "GiveReward";
}  // namespace

void VehicleSelection::onCreated() {
  instance = this;
  setBar(loadingbar, 0.0f);
}

void VehicleSelection::onDestroyed() {
  // Clears the pointer only if it is still this object's, so a newer selection that has registered
  // itself is not lost.
  if (instance == this) instance = nullptr;
}

void VehicleSelection::onEnabled() {
  if (auto* ads = ads::facade(world(), "the showroom's rewarded video")) {
    ads->loadRewardedAd();
    ads->addRewardedListener({gameObject().handle(), kTypeName, kRewardOp, {}});
  }
  showMoney();
  isLocked = false;
  engine::Preferences& store = prefs(world());
  // Written on each opening, because an ownership value of 0 means locked and a new store would
  // otherwise lock vehicle 1.
  store.setInt(keys::ownedVehicle(1), 1);
  store.setInt(keys::kTexture, activeObjectIdx);
}

void VehicleSelection::onDisabled() {
  // Quietly: a facade that is gone has no listeners left to remove.
  if (ads::AdsFacade::instance && &ads::AdsFacade::instance->world() == &world())
    ads::AdsFacade::instance->removeRewardedListener(gameObject(), kRewardOp);
}

void VehicleSelection::update() {
  showMoney();
  setLeftRightButtons(activeObjectIdx, 0, static_cast<int>(vehicleList.size()) - 1);
  // Runs after any browsing or purchase handled earlier, so the buy button and lock follow the
  // store rather than a remembered state.
  setLocks();
  fillFrame(check, loadingbar);
  if (backPressed(world()) && !check) back();
}

// Back closes the dialog that shows, else goes back to the main menu.
void VehicleSelection::back() {
  // One press closes one dialog. The unlock and cash dialogs go through their button handlers, so
  // the key also plays their click.
  if (showing(unlockDialog))
    UnlockNoBtn();
  else if (showing(insuficientCash))
    CashOKBtnFun();
  else if (showing(RewardedVideoAd))
    setActive(RewardedVideoAd, false);
  else if (showing(rewardsuccess))
    RewardSuccess();
  else if (showing(rewardfail))
    RewardFail();
  else
    BackButtonFun();
}

int VehicleSelection::money() { return prefs(world()).getInt(keys::kTotalEarning); }

void VehicleSelection::showMoney() { totalEarningTxt->text = " $ " + std::to_string(money()); }

// Position 1 maps to Vehicle2Price and position 7 to Vehicle8Price. A result of 0 does not by
// itself mean the vehicle is for sale at no cost; buyable() decides which positions can be bought.
int VehicleSelection::buyingPrice(int k) const {
  switch (k) {
    case 1:
      return Vehicle2Price;
    case 2:
      return Vehicle3Price;
    case 3:
      return Vehicle4Price;
    case 4:
      return Vehicle5Price;
    case 5:
      return Vehicle6Price;
    case 6:
      return Vehicle7Price;
    case 7:
      return Vehicle8Price;
    default:
      return 0;
  }
}

void VehicleSelection::setLeftRightButtons(int number, int min, int max) {
  // With eight vehicles the range is 0 to 7: position 0 shows only the right arrow, 7 only the
  // left, and those between show both.
  if (number != min && number != max) {
    setActive(leftButton, true);
    setActive(rightButton, true);
  }
  if (number == min) {
    setActive(leftButton, false);
    setActive(rightButton, true);
  }
  if (number == max) {
    setActive(rightButton, false);
    setActive(leftButton, true);
  }
}

void VehicleSelection::setLocks() {
  // Starts from the unlocked state, so an early return or an owned vehicle leaves no lock from the
  // vehicle shown before.
  setActive(buyBtn, false);
  setActive(lockedImage, false);
  isLocked = false;
  if (activeObjectIdx < 0 || activeObjectIdx >= keys::kVehicleCount) return;
  // The key takes the vehicle number, so position 2 reads the ownership of vehicle 3.
  if (prefs(world()).getInt(keys::ownedVehicle(activeObjectIdx + 1)) == 0) {
    setActive(buyBtn, true);
    setActive(lockedImage, true);
    isLocked = true;
  }
}

void VehicleSelection::LeftFun() { browse(-1); }
void VehicleSelection::RightFun() { browse(+1); }

void VehicleSelection::browse(int step) {
  SettingsClickSound();
  const int count = static_cast<int>(vehicleList.size());
  // With nothing to show, the position must stay put: wrapping would set it to -1 or 0 without a
  // vehicle behind it.
  if (count == 0) return;
  activeObjectIdx += step;
  // Wraps at both ends: with eight vehicles, -1 becomes 7 and 8 becomes 0.
  if (activeObjectIdx < 0) activeObjectIdx = count - 1;
  if (activeObjectIdx >= count) activeObjectIdx = 0;
  // Hides the whole list before showing one entry, so the result does not depend on which vehicle
  // was visible before.
  setAllGameObjectFalse(vehicleList);
  setGameObjectActive(vehicleList, activeObjectIdx);
  const auto i = static_cast<std::size_t>(activeObjectIdx);
  // This list is for display only and may be shorter than the vehicle list; the text then stays as
  // it was.
  if (i < vehiclepricetext.size()) price->text = std::to_string(vehiclepricetext[i]);
}

void VehicleSelection::setAllGameObjectFalse(const std::vector<engine::ObjectRef>& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    setActive(list[i], false);
    // Checked separately, since Car_Specs can have fewer entries than the list being hidden.
    if (i < Car_Specs.size()) setActive(Car_Specs[i], false);
  }
}

void VehicleSelection::setGameObjectActive(const std::vector<engine::ObjectRef>& list, int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= list.size()) return;
  const auto i = static_cast<std::size_t>(n);
  if (i < Car_Specs.size()) setActive(Car_Specs[i], true);
  setActive(list[i], true);
}

void VehicleSelection::NextBtnFun() {
  playClickSound();
  // Ownership as of now: a tap can arrive before this frame's refresh (just opened, just bought).
  setLocks();
  if (isLocked) {
    showDialogs();
    return;
  }
  setActive(loading, true);
  // From here update fills the bar and ignores the back key, until the routine's closing step
  // clears the flag.
  check = true;
  startRoutine(waitforNext());
}

engine::Routine VehicleSelection::waitforNext() {
  return panelSwitchAfter(
      kWaitSeconds,
      [this] {
        setActive(loading, false);
        setBar(loadingbar, 0.0f);
        check = false;
        engine::Preferences& store = prefs(world());
        // The choice is stored as a vehicle number and the texture as a position: position 2
        // stores 3 and 2. The level manager subtracts 1 from the vehicle number to find its car.
        store.setInt(keys::kVehicle, activeObjectIdx + 1);
        store.setInt(keys::kTexture, activeObjectIdx);
        setActive(mainMenuScript, false);
        setActive(vehicleSelectionScript, false);
        setActive(levelSelectionScript, true);
        setActive(vehcicleselectionPanel, false);
        setActive(levelSelectionPanel, true);
      },
      loading, check);
}

void VehicleSelection::BackButtonFun() {
  beginPanelSwitch(*this, click, loading, check);
  startRoutine(waitforback());
}

// Mirrors waitforNext but stores no vehicle, so leaving by Back keeps the choice made earlier.
engine::Routine VehicleSelection::waitforback() {
  return panelSwitchAfter(
      kWaitSeconds,
      [this] {
        setActive(vehcicleselectionPanel, false);
        setActive(vehicleSelectionScript, false);
        setActive(mainMenuScript, true);
        setActive(mainMenuPanel, true);
        setActive(MainmenuCam, true);
        setActive(VehicleCam, false);
        setActive(loading, false);
        setBar(loadingbar, 0.0f);
        check = false;
      },
      loading, check);
}

void VehicleSelection::showDialogs() {
  const int k = activeObjectIdx;
  const bool owned = buyable(k) && prefs(world()).getInt(keys::ownedVehicle(k + 1)) != 0;
  // The comparison is strict: at price 500, money of 500 opens the cash dialog and 501 opens the
  // confirmation. ShowroomLabels::shortfall counts by the same rule, so change both together.
  if (buyable(k) && money() > buyingPrice(k) && !owned)
    setActive(unlockDialog, true);
  else
    setActive(insuficientCash, true);
}

void VehicleSelection::unlockFunction() {
  const int k = activeObjectIdx;
  // Checks position and money again, because this method is public and can be called without the
  // dialog. The price is read from the VehicleNPrice fields, not from the displayed list.
  if (!buyable(k) || money() < buyingPrice(k)) return;
  engine::Preferences& store = prefs(world());
  // The price is widened before it is negated and added. With 600 in the store and a price of 500,
  // 100 remains.
  store.setInt(keys::kTotalEarning, saturatingAdd(money(), -static_cast<long long>(buyingPrice(k))));
  store.setInt(keys::ownedVehicle(k + 1), 1);
}

void VehicleSelection::UnlockYesFun() {
  playClickSound();
  unlockFunction();
  // Shows the new balance at once; the next update rewrites the text in showMoney's form.
  totalEarningTxt->text = " " + std::to_string(money()) + " $";
  setActive(unlockDialog, false);
}

void VehicleSelection::UnlockNoBtn() {
  playClickSound();
  setActive(unlockDialog, false);
}

void VehicleSelection::CashOKBtnFun() {
  playClickSound();
  setActive(insuficientCash, false);
}

void VehicleSelection::RewardedAdDiaglogue() { setActive(RewardedVideoAd, true); }

void VehicleSelection::showAd() {
  if (auto* ads = ads::facade(world(), "show rewarded ad")) ads->showRewardedAd();
  // Closes the offer whether or not an ad facade was there to show a video. Money is added
  // separately, in GiveReward.
  setActive(RewardedVideoAd, false);
}

void VehicleSelection::GiveReward() {
  engine::Preferences& store = prefs(world());
  // Uses saturatingAdd because a plain int sum could overflow on a very large balance.
  store.setInt(keys::kTotalEarning, saturatingAdd(store.getInt(keys::kTotalEarning), kReward));
}

void VehicleSelection::RewardSuccess() { setActive(rewardsuccess, false); }
void VehicleSelection::RewardFail() { setActive(rewardfail, false); }

// Dialog buttons and Next use this clip, while browsing with the arrows uses SettingsClick.
void VehicleSelection::playClickSound() { playOneShot(*this, click); }
void VehicleSelection::SettingsClickSound() { playOneShot(*this, SettingsClick); }

}  // namespace flow
