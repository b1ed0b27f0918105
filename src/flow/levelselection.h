#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::ui {
class Button;
class Slider;
}  // namespace engine::ui

namespace flow {

// The level selection panel: one button per level (element i is level i + 1, its first child the lock
// mark), a lock dialog for levels not yet unlocked, a loading bar into the level scene, and back.
class Levelselection : public engine::Behaviour {
 public:
  static constexpr double kWaitforBackSeconds = 1.0;

  std::vector<engine::Handle<engine::ui::Button>> levelButton;
  engine::ObjectRef lockDialog;
  engine::ObjectRef loading;
  engine::Handle<engine::ui::Slider> loadingbar;
  bool check = false;
  engine::ObjectRef levelSelectionPanel;
  engine::ObjectRef levelSelectionScript;
  engine::ObjectRef VehicleSelectionpanal;
  engine::ObjectRef VehicleselectionScript;
  std::string click;

  // Working state: the level picked last, and "UnlockedLevel" as of the last opening or unlock.
  int levelNum = 1;
  int unlockLevelNum = 0;

  void onCreated() override;
  void onEnabled() override;
  void update() override;

  // `levelName`: the level number in decimal, set per button in the scene data.
  void LoadLevel(std::string levelName);
  void selectlevel();
  void nextButtonFunction();
  engine::Routine Wait();
  void OkButtonClick();
  void BackButton();
  engine::Routine WaitforBack();
  void unlocklevelbutton();
  // Hides the lock marks of levels 1 to `num` (never shows one again).
  void unlockLevels(int num);
  void playClickSound();

 private:
  bool locked(int level) const { return level > unlockLevelNum; }
};

}  // namespace flow
