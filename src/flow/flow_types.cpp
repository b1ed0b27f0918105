/*
 * Registers the behaviours of the game flow under string names, each with its data fields and the
 * methods that can be run by name. registerFlowTypes() hands one registry to a helper per group of
 * screens, and every type here belongs to exactly one helper. The compiler checks the member
 * pointer beside a string but not the string itself, so a typo there still builds. Registered
 * members must be accessible from here, so private ones such as FinaleButton's loadStarted_ stay
 * out.
 */
#include "flow/flow_types.h"

#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "flow/final_game_over.h"
#include "flow/finale_button.h"
#include "flow/game_completed.h"
#include "flow/level_selection_scroll.h"
#include "flow/levelselection.h"
#include "flow/main_menu.h"
#include "flow/multires.h"
#include "flow/multiresolution_object.h"
#include "flow/quit_button.h"
#include "flow/settings_panel.h"
#include "flow/showroom_labels.h"
#include "flow/splash.h"
#include "flow/tab_to_play.h"
#include "flow/vehicle_selection.h"

namespace flow {

namespace {

void registerScreenSetUp(engine::TypeRegistry& r) {
  // wait is lower-case here, whereas MainMenu and Levelselection register Wait; the strings
  // differ, so one cannot stand in for the other.
  r.add<splash>("splash").op("wait", &splash::wait);
  r.add<Multires>("Multires").field("x", &Multires::x).field("y", &Multires::y).field("render", &Multires::render);
  // Has the same three fields as Multires, plus an operation. MultiScaleX is the one operation in
  // these helpers whose string differs from its method, multiScaleX, so keep the difference in
  // mind when renaming either.
  r.add<MultiresolutionObject>("MultiresolutionObject")
      .field("x", &MultiresolutionObject::x)
      .field("y", &MultiresolutionObject::y)
      .field("render", &MultiresolutionObject::render)
      .op("MultiScaleX", &MultiresolutionObject::multiScaleX);
}

void registerSettings(engine::TypeRegistry& r) {
  r.add<SettingsPanel>("SettingsPanel")
      .field("returnTo", &SettingsPanel::returnTo)
      .field("soundVolume", &SettingsPanel::soundVolume)
      .field("musicVolume", &SettingsPanel::musicVolume)
      .field("soundValue", &SettingsPanel::soundValue)
      .field("musicValue", &SettingsPanel::musicValue)
      .field("steeringText", &SettingsPanel::steeringText)
      .field("textSizeText", &SettingsPanel::textSizeText)
      .field("click", &SettingsPanel::click)
      .op("Open", &SettingsPanel::Open)
      .op("Close", &SettingsPanel::Close)
      .op("NextSteering", &SettingsPanel::NextSteering)
      .op("NextTextSize", &SettingsPanel::NextTextSize);
  // No field or operation is attached, so the registry gets this type by its name alone, with
  // nothing on it to set or run by name.
  r.add<QuitButton>("QuitButton");
}

void registerMenus(engine::TypeRegistry& r) {
  r.add<ShowroomLabels>("ShowroomLabels")
      .field("nameLabel", &ShowroomLabels::nameLabel)
      .field("ownedLabel", &ShowroomLabels::ownedLabel)
      .field("selectedLabel", &ShowroomLabels::selectedLabel)
      .field("offerText", &ShowroomLabels::offerText)
      .field("shortfallText", &ShowroomLabels::shortfallText);
  // The loading object is registered as Loading here and in MainMenu, but as loading in the level,
  // vehicle and result types, while loadingbar is spelled the same in all of them. Check the case
  // when copying an entry from one type to another.
  r.add<TabToPlay>("TabToPlay")
      .field("TabPlayBtn", &TabToPlay::TabPlayBtn)
      .field("TabBtnPanel", &TabToPlay::TabBtnPanel)
      .field("TabBtnScript", &TabToPlay::TabBtnScript)
      .field("MainMenuPanel", &TabToPlay::MainMenuPanel)
      .field("MainMenuScript", &TabToPlay::MainMenuScript)
      .field("Loading", &TabToPlay::Loading)
      .field("loadingbar", &TabToPlay::loadingbar)
      .field("check", &TabToPlay::check)
      .field("click", &TabToPlay::click)
      .op("TabPlay", &TabToPlay::TabPlay)
      .op("MenuActive", &TabToPlay::MenuActive);
  // MainMenupanel, TabToPlay's MainMenuPanel and VehicleSelection's mainMenuPanel are three
  // different strings. VehicleSelction and exitdialoge are exact names too, so respelling them
  // here would cut off whatever refers to them by name.
  r.add<MainMenu>("MainMenu")
      .field("MainMenupanel", &MainMenu::MainMenupanel)
      .field("mainmenuscript", &MainMenu::mainmenuscript)
      .field("VehicleSelction", &MainMenu::VehicleSelction)
      .field("vehicleselectionscript", &MainMenu::vehicleselectionscript)
      .field("MainmenuCam", &MainMenu::MainmenuCam)
      .field("VehicleCam", &MainMenu::VehicleCam)
      .field("exitdialoge", &MainMenu::exitdialoge)
      .field("RateUsDialog", &MainMenu::RateUsDialog)
      .field("Loading", &MainMenu::Loading)
      .field("loadingbar", &MainMenu::loadingbar)
      .field("check", &MainMenu::check)
      .field("click", &MainMenu::click)
      .op("Play", &MainMenu::Play)
      .op("Wait", &MainMenu::Wait)
      .op("RateUsButton", &MainMenu::RateUsButton)
      .op("MoreAppsButton", &MainMenu::MoreAppsButton)
      .op("inhouse", &MainMenu::inhouse)
      .op("facebook", &MainMenu::facebook)
      .op("ExitDialogYesButton", &MainMenu::ExitDialogYesButton)
      .op("ExitDialogNoButton", &MainMenu::ExitDialogNoButton)
      .op("ShowRateDialog", &MainMenu::ShowRateDialog)
      .op("playClickSound", &MainMenu::playClickSound);
}

void registerLevelSelection(engine::TypeRegistry& r) {
  // The compiler cannot tell when a string sits beside the wrong method, so close pairs such as
  // LoadLevel and selectlevel, or unlocklevelbutton and unlockLevels, need checking by eye after
  // an edit.
  r.add<Levelselection>("Levelselection")
      .field("levelButton", &Levelselection::levelButton)
      .field("lockDialog", &Levelselection::lockDialog)
      .field("loading", &Levelselection::loading)
      .field("loadingbar", &Levelselection::loadingbar)
      .field("check", &Levelselection::check)
      .field("levelSelectionPanel", &Levelselection::levelSelectionPanel)
      .field("levelSelectionScript", &Levelselection::levelSelectionScript)
      .field("VehicleSelectionpanal", &Levelselection::VehicleSelectionpanal)
      .field("VehicleselectionScript", &Levelselection::VehicleselectionScript)
      .field("click", &Levelselection::click)
      .field("levelNum", &Levelselection::levelNum)
      .field("unlockLevelNum", &Levelselection::unlockLevelNum)
      .op("LoadLevel", &Levelselection::LoadLevel)
      .op("selectlevel", &Levelselection::selectlevel)
      .op("nextButtonFunction", &Levelselection::nextButtonFunction)
      .op("Wait", &Levelselection::Wait)
      .op("OkButtonClick", &Levelselection::OkButtonClick)
      .op("BackButton", &Levelselection::BackButton)
      .op("WaitforBack", &Levelselection::WaitforBack)
      .op("unlocklevelbutton", &Levelselection::unlocklevelbutton)
      .op("unlockLevels", &Levelselection::unlockLevels)
      .op("playClickSound", &Levelselection::playClickSound);
  r.add<LevelSelectionScroll>("LevelSelectionScroll").field("levels", &LevelSelectionScroll::levels);
}

void registerVehicleSelection(engine::TypeRegistry& r) {
  using V = VehicleSelection;
  // V shortens the member pointers only; the registered name is the string VehicleSelection. The
  // numbered prices are seven separate fields, Vehicle2Price to Vehicle8Price, with none for a
  // vehicle 1, so a further price needs a member and a line of its own. showAd, GiveReward,
  // RewardSuccess and RewardFail are separate operations too, and nothing in the registration
  // enforces an order between them.
  r.add<V>("VehicleSelection")
      .field("vehicleList", &V::vehicleList)
      .field("Car_Specs", &V::Car_Specs)
      .field("vehiclepricetext", &V::vehiclepricetext)
      .field("Vehicle2Price", &V::Vehicle2Price)
      .field("Vehicle3Price", &V::Vehicle3Price)
      .field("Vehicle4Price", &V::Vehicle4Price)
      .field("Vehicle5Price", &V::Vehicle5Price)
      .field("Vehicle6Price", &V::Vehicle6Price)
      .field("Vehicle7Price", &V::Vehicle7Price)
      .field("Vehicle8Price", &V::Vehicle8Price)
      .field("activeObjectIdx", &V::activeObjectIdx)
      .field("price", &V::price)
      .field("totalEarningTxt", &V::totalEarningTxt)
      .field("lockedImage", &V::lockedImage)
      .field("buyBtn", &V::buyBtn)
      .field("leftButton", &V::leftButton)
      .field("rightButton", &V::rightButton)
      .field("unlockDialog", &V::unlockDialog)
      .field("insuficientCash", &V::insuficientCash)
      .field("RewardedVideoAd", &V::RewardedVideoAd)
      .field("rewardsuccess", &V::rewardsuccess)
      .field("rewardfail", &V::rewardfail)
      .field("vehcicleselectionPanel", &V::vehcicleselectionPanel)
      .field("vehicleSelectionScript", &V::vehicleSelectionScript)
      .field("mainMenuPanel", &V::mainMenuPanel)
      .field("mainMenuScript", &V::mainMenuScript)
      .field("levelSelectionPanel", &V::levelSelectionPanel)
      .field("levelSelectionScript", &V::levelSelectionScript)
      .field("MainmenuCam", &V::MainmenuCam)
      .field("VehicleCam", &V::VehicleCam)
      .field("loading", &V::loading)
      .field("loadingbar", &V::loadingbar)
      .field("check", &V::check)
      .field("click", &V::click)
      .field("SettingsClick", &V::SettingsClick)
      .field("isLocked", &V::isLocked)
      .op("LeftFun", &V::LeftFun)
      .op("RightFun", &V::RightFun)
      .op("NextBtnFun", &V::NextBtnFun)
      .op("waitforNext", &V::waitforNext)
      .op("BackButtonFun", &V::BackButtonFun)
      .op("waitforback", &V::waitforback)
      .op("showDialogs", &V::showDialogs)
      .op("UnlockYesFun", &V::UnlockYesFun)
      .op("UnlockNoBtn", &V::UnlockNoBtn)
      .op("CashOKBtnFun", &V::CashOKBtnFun)
      .op("unlockFunction", &V::unlockFunction)
      .op("RewardedAdDiaglogue", &V::RewardedAdDiaglogue)
      .op("showAd", &V::showAd)
      .op("GiveReward", &V::GiveReward)
      .op("RewardSuccess", &V::RewardSuccess)
      .op("RewardFail", &V::RewardFail)
      .op("setLocks", &V::setLocks)
      .op("playClickSound", &V::playClickSound)
      .op("SettingsClickSound", &V::SettingsClickSound);
}

void registerResultScreens(engine::TypeRegistry& r) {
  using F = FinalGameOver;
  // totalEarning is registered although it is working state: with resultSteps on, start() replaces
  // a value set from outside with the banked total, and with it off the value stays. LoadAsync and
  // Wait1 return a Routine where the other operations return void, so op() has to accept both.
  // Restart, Next and mainMenu go through the interstitial step before they make those routines.
  r.add<F>("FinalGameOver")
      .field("crash", &F::crash)
      .field("timeUp", &F::timeUp)
      .field("levelComplete", &F::levelComplete)
      .field("earningTxt", &F::earningTxt)
      .field("timeTxt", &F::timeTxt)
      .field("moneyTxt", &F::moneyTxt)
      .field("deliveriesTxt", &F::deliveriesTxt)
      .field("dialog", &F::dialog)
      .field("NativeAdCanvas", &F::NativeAdCanvas)
      .field("levelCompleteClip", &F::levelCompleteClip)
      .field("CrashClip", &F::CrashClip)
      .field("NextButtonSkip", &F::NextButtonSkip)
      .field("loading", &F::loading)
      .field("loadingbar", &F::loadingbar)
      .field("resultSteps", &F::resultSteps)
      .field("totalEarning", &F::totalEarning)
      .op("playCrashSound", &F::playCrashSound)
      .op("playCompleteSound", &F::playCompleteSound)
      .op("Restart", &F::Restart)
      .op("Next", &F::Next)
      .op("mainMenu", &F::mainMenu)
      .op("rateusnow", &F::rateusnow)
      .op("rateuslater", &F::rateuslater)
      .op("LoadAsync", &F::LoadAsync)
      .op("Wait1", &F::Wait1);
  // FinaleButton tests button and loading before it switches them, unlike FinalGameOver, where an
  // unset loading throws when the screen is left.
  r.add<FinaleButton>("FinaleButton")
      .field("button", &FinaleButton::button)
      .field("loading", &FinaleButton::loading)
      .field("loadingbar", &FinaleButton::loadingbar)
      .op("showGameCompleted", &FinaleButton::showGameCompleted);
  // No operation is attached: update() finds the two buttons by casting a ray from the pointer and
  // comparing the object hit with these references.
  r.add<GameCompleted>("GameCompleted")
      .field("MainMenuButton", &GameCompleted::MainMenuButton)
      .field("moreGamesButton", &GameCompleted::moreGamesButton);
}

}  // namespace

void registerFlowTypes(engine::TypeRegistry& registry) {
  // The helpers do not build on each other: none uses a type that another one adds. A new
  // behaviour goes into one of them, and a new helper has no effect until it is called here.
  registerScreenSetUp(registry);
  registerMenus(registry);
  registerSettings(registry);
  registerLevelSelection(registry);
  registerVehicleSelection(registry);
  registerResultScreens(registry);
}

}  // namespace flow
