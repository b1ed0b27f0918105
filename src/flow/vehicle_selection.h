#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace flow {

// The showroom panel: one of the eight vehicles at a time with its stats panel and displayed
// price, browsed with arrows; vehicle 1 is always owned, the others are bought with "TotalEarning".
// While the panel is open a completed rewarded video pays 100.
class VehicleSelection : public engine::Behaviour {
 public:
  static inline VehicleSelection* instance = nullptr;
  static constexpr double kWaitSeconds = 2.0;
  static constexpr int kReward = 100;

  std::vector<engine::ObjectRef> vehicleList;
  std::vector<engine::ObjectRef> Car_Specs;  // the objects whose transforms carry each stats panel
  std::vector<int> vehiclepricetext;         // shown only; buying uses the prices below
  int Vehicle2Price = 0;
  int Vehicle3Price = 0;
  int Vehicle4Price = 0;
  int Vehicle5Price = 0;
  int Vehicle6Price = 0;
  int Vehicle7Price = 0;
  int Vehicle8Price = 0;
  int activeObjectIdx = 0;
  engine::Handle<engine::ui::Text> price;
  engine::Handle<engine::ui::Text> totalEarningTxt;
  engine::ObjectRef lockedImage;
  engine::ObjectRef buyBtn;
  engine::ObjectRef leftButton;
  engine::ObjectRef rightButton;
  engine::ObjectRef unlockDialog;
  engine::ObjectRef insuficientCash;
  engine::ObjectRef RewardedVideoAd;
  engine::ObjectRef rewardsuccess;
  engine::ObjectRef rewardfail;
  engine::ObjectRef vehcicleselectionPanel;
  engine::ObjectRef vehicleSelectionScript;
  engine::ObjectRef mainMenuPanel;
  engine::ObjectRef mainMenuScript;
  engine::ObjectRef levelSelectionPanel;
  engine::ObjectRef levelSelectionScript;
  engine::ObjectRef MainmenuCam;
  engine::ObjectRef VehicleCam;
  engine::ObjectRef loading;
  engine::Handle<engine::ui::Slider> loadingbar;
  bool check = false;
  std::string click;
  std::string SettingsClick;

  // Working state: the shown vehicle is not owned; recomputed every frame.
  bool isLocked = false;

  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;
  void onDestroyed() override;
  void update() override;

  void LeftFun();
  void RightFun();
  void NextBtnFun();
  engine::Routine waitforNext();
  void BackButtonFun();
  engine::Routine waitforback();
  void showDialogs();
  void UnlockYesFun();
  void UnlockNoBtn();
  void CashOKBtnFun();
  void unlockFunction();
  void RewardedAdDiaglogue();
  void showAd();
  void GiveReward();
  void RewardSuccess();
  void RewardFail();
  void setLeftRightButtons(int number, int min, int max);
  void setLocks();
  void back();
  void setAllGameObjectFalse(const std::vector<engine::ObjectRef>& list);
  void setGameObjectActive(const std::vector<engine::ObjectRef>& list, int n);
  void playClickSound();
  void SettingsClickSound();

  // The buying price of the vehicle at list position k (1..7), 0 elsewhere.
  int buyingPrice(int k) const;

 private:
  bool buyable(int k) const { return k >= 1 && k < 8; }
  int money();
  void showMoney();
  void browse(int step);
};

}  // namespace flow
