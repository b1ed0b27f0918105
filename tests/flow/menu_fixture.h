/*
 * Builds a small menu scene for the flow tests: tap-to-play, main menu, showroom and level
 * selection, each a panel object paired with a script object. SetUp() prepares the world and the
 * stub scenes, and a test's own fixture then calls build(), which creates the objects, adds the
 * behaviours and connects their references. The four scripts share one overlay and one loading
 * bar, so a switch started by one is visible through the same objects as the others. Tests then
 * either play through the timed switches or jump to a panel with open().
 */
#pragma once
#include "flow/levelselection.h"
#include "flow/main_menu.h"
#include "flow/tab_to_play.h"
#include "flow/vehicle_selection.h"
#include "flow_fixture.h"

namespace flowtest {

// The menu scene in miniature: the facade, the four panels with their behaviour objects, one overlay.
// The tap-to-play panel shows first; the others wait inactive, as the scene data has them.
struct MenuWorld : FlowWorld {
  // The level tests count on this number: a stored limit of 21 is meant to lie just past the last
  // button.
  static constexpr int kLevels = 20;
  engine::GameObject* overlay = nullptr;
  engine::Handle<engine::ui::Slider> loadingbar;
  // The pointers in this fixture are null until build() sets them, and they do not own their
  // objects.
  engine::GameObject *tabPanel = nullptr, *tabScript = nullptr, *tabButton = nullptr;
  engine::GameObject *menuPanel = nullptr, *menuScript = nullptr, *exitDialog = nullptr, *ratePrompt = nullptr;
  engine::GameObject *menuCam = nullptr, *vehicleCam = nullptr;
  engine::GameObject *showroomPanel = nullptr, *showroomScript = nullptr;
  engine::GameObject *lockedImage = nullptr, *buyBtn = nullptr, *left = nullptr, *right = nullptr;
  engine::GameObject *unlockDialog = nullptr, *cashDialog = nullptr, *rewardOffer = nullptr;
  engine::GameObject *levelPanel = nullptr, *levelScript = nullptr, *lockDialog = nullptr;
  std::vector<engine::GameObject*> vehicles, stats, levelButtons;
  flow::TabToPlay* tab = nullptr;
  flow::MainMenu* menu = nullptr;
  flow::VehicleSelection* showroom = nullptr;
  flow::Levelselection* levels = nullptr;
  engine::Handle<engine::ui::Text> money, priceLabel;

  void SetUp() override {
    FlowWorld::SetUp();
    // Only these two level scenes are registered here, so a test that loads a higher level has to
    // stub it first.
    stubScenes({"Level1", "Level2"});
  }

  // Creates an inactive object with an audio source. Being inactive, it lets build() add a
  // behaviour and fill in its references before the behaviour is enabled. With playOnAwake off,
  // the source adds no sound of its own to the counts.
  engine::GameObject& scripted(const std::string& name) {
    engine::GameObject& o = object(name, nullptr, false);
    auto& a = o.addBehaviour<engine::AudioSource>();
    a.playOnAwake = false;
    return o;
  }

  // Builds the scene; `showing` lets a test start on another panel.
  void build() {
    // Comes first, so the ads facade exists before any menu script is enabled.
    facadeObject();
    overlay = &object("Loading", nullptr, false);
    // The slider sits on the overlay, and its handle goes to all four scripts; a value left by one
    // switch is what the next script finds.
    loadingbar = bar(*overlay);
    menuCam = &object("MainmenuCam");
    vehicleCam = &object("VehicleCam", nullptr, false);

    tabPanel = &object("TabPanel");
    tabButton = &object("TabPlayBtn", tabPanel);
    tabScript = &scripted("TabScript");
    menuPanel = &object("MainMenuPanel", nullptr, false);
    exitDialog = &object("ExitDialog", menuPanel, false);
    ratePrompt = &object("RateUsDialog", menuPanel, false);
    menuScript = &scripted("MainMenuScript");
    showroomPanel = &object("VehiclePanel", nullptr, false);
    // The lock, the buy button and both arrows start active, so a test that finds one hidden knows
    // the showroom hid it.
    lockedImage = &object("Lock", showroomPanel);
    buyBtn = &object("Buy", showroomPanel);
    left = &object("Left", showroomPanel);
    right = &object("Right", showroomPanel);
    unlockDialog = &object("UnlockDialog", showroomPanel, false);
    cashDialog = &object("InsufficientCash", showroomPanel, false);
    rewardOffer = &object("RewardedVideoAd", showroomPanel, false);
    money = label("Money");
    priceLabel = label("Price");
    showroomScript = &scripted("VehicleScript");
    levelPanel = &object("LevelPanel", nullptr, false);
    lockDialog = &object("LockDialog", levelPanel, false);
    engine::GameObject& row = object("Row", levelPanel);
    for (int i = 0; i < kLevels; ++i) {
      // Names count from 1 and indexes from 0, so levelButtons[0] is "Level 1".
      engine::GameObject& b = object("Level " + std::to_string(i + 1), &row);
      b.addBehaviour<engine::ui::Button>();
      // The mark has to stay the button's first child, because the level tests look it up as
      // child(0).
      object("LockMark", &b);
      levelButtons.push_back(&b);
    }
    levelScript = &scripted("LevelScript");
    engine::GameObject& stage = object("Showroom");
    for (int i = 0; i < 8; ++i) {
      // Only the first vehicle and its stats start active, which matches a showroom that begins at
      // index 0.
      vehicles.push_back(&object("Vehicle " + std::to_string(i + 1), &stage, i == 0));
      stats.push_back(&object("Stats " + std::to_string(i + 1), &stage, i == 0));
    }

    // The script objects are still inactive here, so the order in which the fields are filled does
    // not matter.
    tab = &tabScript->addBehaviour<flow::TabToPlay>();
    tab->TabPlayBtn = ref(*tabButton);
    tab->TabBtnPanel = ref(*tabPanel);
    tab->TabBtnScript = ref(*tabScript);
    tab->MainMenuPanel = ref(*menuPanel);
    tab->MainMenuScript = ref(*menuScript);
    tab->Loading = ref(*overlay);
    tab->loadingbar = loadingbar;
    tab->click = "click";

    menu = &menuScript->addBehaviour<flow::MainMenu>();
    menu->MainMenupanel = ref(*menuPanel);
    menu->mainmenuscript = ref(*menuScript);
    menu->VehicleSelction = ref(*showroomPanel);
    menu->vehicleselectionscript = ref(*showroomScript);
    menu->MainmenuCam = ref(*menuCam);
    menu->VehicleCam = ref(*vehicleCam);
    menu->exitdialoge = ref(*exitDialog);
    menu->RateUsDialog = ref(*ratePrompt);
    menu->Loading = ref(*overlay);
    menu->loadingbar = loadingbar;
    menu->click = "click";

    showroom = &showroomScript->addBehaviour<flow::VehicleSelection>();
    for (int i = 0; i < 8; ++i) {
      showroom->vehicleList.push_back(ref(*vehicles[static_cast<std::size_t>(i)]));
      showroom->Car_Specs.push_back(ref(*stats[static_cast<std::size_t>(i)]));
      // These numbers feed the price label, while a purchase uses the VehicleNPrice fields below.
      // They differ on purpose of telling them apart: vehicle 3 is labelled 2000 but costs 500.
      showroom->vehiclepricetext.push_back(i * 1000);
    }
    // There is no price for vehicle 1, which the player owns from the start.
    showroom->Vehicle2Price = 200;
    showroom->Vehicle3Price = 500;
    showroom->Vehicle4Price = 600;
    showroom->Vehicle5Price = 800;
    showroom->Vehicle6Price = 1200;
    showroom->Vehicle7Price = 1500;
    showroom->Vehicle8Price = 2000;
    showroom->price = priceLabel;
    showroom->totalEarningTxt = money;
    showroom->lockedImage = ref(*lockedImage);
    showroom->buyBtn = ref(*buyBtn);
    showroom->leftButton = ref(*left);
    showroom->rightButton = ref(*right);
    showroom->unlockDialog = ref(*unlockDialog);
    showroom->insuficientCash = ref(*cashDialog);
    showroom->RewardedVideoAd = ref(*rewardOffer);
    showroom->vehcicleselectionPanel = ref(*showroomPanel);
    showroom->vehicleSelectionScript = ref(*showroomScript);
    showroom->mainMenuPanel = ref(*menuPanel);
    showroom->mainMenuScript = ref(*menuScript);
    showroom->levelSelectionPanel = ref(*levelPanel);
    showroom->levelSelectionScript = ref(*levelScript);
    showroom->MainmenuCam = ref(*menuCam);
    showroom->VehicleCam = ref(*vehicleCam);
    showroom->loading = ref(*overlay);
    showroom->loadingbar = loadingbar;
    showroom->click = "click";
    // The same name as click, so sounds("click") counts both kinds together.
    showroom->SettingsClick = "click";

    levels = &levelScript->addBehaviour<flow::Levelselection>();
    // Handles are added in button order, so index i stands for level i + 1 in the script as well.
    for (auto* b : levelButtons)
      levels->levelButton.push_back(b->getBehaviour<engine::ui::Button>()->handle<engine::ui::Button>());
    levels->lockDialog = ref(*lockDialog);
    levels->loading = ref(*overlay);
    levels->loadingbar = loadingbar;
    levels->levelSelectionPanel = ref(*levelPanel);
    levels->levelSelectionScript = ref(*levelScript);
    levels->VehicleSelectionpanal = ref(*showroomPanel);
    levels->VehicleselectionScript = ref(*showroomScript);
    levels->click = "click";
    // Has to come last: this enables the first script, which by now has all its references. The
    // other scripts wait for a switch or for open().
    tabScript->setActive(true);
  }

  // Jumps straight to one panel, as the switches would leave it.
  void open(engine::GameObject& panel, engine::GameObject& script) {
    // Nothing else is switched off, so the tap-to-play panel and its script stay active beside the
    // opened pair.
    panel.setActive(true);
    script.setActive(true);
  }
};

}  // namespace flowtest
