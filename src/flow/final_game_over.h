#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::ui {
class Slider;
}

namespace flow {

// The result screen of the "Game Over" scene: banks the level's earning, shows time and earning and
// the panel of the outcome with its sound, unlocks the next level after completing the highest one,
// may ask for a rating, and offers restart, next and menu behind the loading bar.
class FinalGameOver : public engine::Behaviour {
 public:
  static inline FinalGameOver* instance = nullptr;
  static constexpr int kRatePromptEvery = 3;

  engine::ObjectRef crash;
  engine::ObjectRef timeUp;
  engine::ObjectRef levelComplete;
  engine::ObjectRef earningTxt;     // carries the earning label
  engine::ObjectRef timeTxt;        // carries the time label
  engine::ObjectRef moneyTxt;       // optional: carries the label of the money after banking
  engine::ObjectRef deliveriesTxt;  // optional: carries the label of the level's deliveries, filled on completion
  engine::ObjectRef dialog;         // the rating prompt
  engine::ObjectRef NativeAdCanvas;
  std::string levelCompleteClip;
  std::string CrashClip;
  engine::ObjectRef NextButtonSkip;
  engine::ObjectRef loading;
  engine::Handle<engine::ui::Slider> loadingbar;
  // Off for the crash banner inside a level: its buttons work, but nothing is banked, shown or played
  // when the level starts.
  bool resultSteps = true;

  // Working state: the money total after banking.
  int totalEarning = 0;

  void onCreated() override;
  void onDestroyed() override;
  void start() override;
  // Back closes the rating prompt, else goes to the menu.
  void update() override;

  void playCrashSound();
  void playCompleteSound();
  void Restart();
  void Next();
  void mainMenu();
  void rateusnow();
  void rateuslater();
  engine::Routine LoadAsync();
  engine::Routine Wait1();

 private:
  void leaveBehindInterstitial();
};

}  // namespace flow
