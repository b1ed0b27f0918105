#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::ui {
class Slider;
}

namespace flow {

// The main menu panel: play, the rating prompt every third opening until the player rates, the exit
// dialog on the back key, the store and social links, and the banner while it is open.
class MainMenu : public engine::Behaviour {
 public:
  static constexpr double kWaitSeconds = 3.0;
  static constexpr int kRatePromptEvery = 3;

  engine::ObjectRef MainMenupanel;
  engine::ObjectRef mainmenuscript;
  engine::ObjectRef VehicleSelction;
  engine::ObjectRef vehicleselectionscript;
  engine::ObjectRef MainmenuCam;
  engine::ObjectRef VehicleCam;
  engine::ObjectRef exitdialoge;
  engine::ObjectRef RateUsDialog;
  engine::ObjectRef Loading;
  engine::Handle<engine::ui::Slider> loadingbar;
  bool check = false;
  std::string click;

  void onCreated() override;
  void onEnabled() override;
  void start() override;
  void update() override;
  void lateUpdate() override;

  void Play();
  engine::Routine Wait();
  void RateUsButton();
  void MoreAppsButton();
  void inhouse();
  void facebook();
  void ExitDialogYesButton();
  void ExitDialogNoButton();
  void ShowRateDialog();
  void playClickSound();

 private:
  void ratingPromptRule();
};

}  // namespace flow
