#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_switcher.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "traffic/smooth_follow_csharp.h"

namespace levelmanager {

// Runs a level scene as a whole: the start behind the objective dialog, the level clock, pause and leave,
// camera views, horn and lights, and the three endings that hand the outcome to the result scene.
class FreeModeGameManager : public engine::Behaviour {
 public:
  static inline FreeModeGameManager* instance = nullptr;

  engine::ObjectRef pauseMenu;
  float mytime = 0.0f;
  float totalTime = 90.0f;
  int cameraPosition = 1;  // the view the camera button shows next, from 1
  // The camera button's views in turn: how far behind and how high the camera follows (one entry per view
  // in each).
  std::vector<float> cameraDistances;
  std::vector<float> cameraHeights;
  engine::Handle<engine::ui::Text> timeRemaning;
  std::string click = "click";
  engine::ObjectRef mAudioSource1;
  engine::ObjectRef Loading;
  engine::ObjectRef Loader;
  engine::Handle<engine::ui::Slider> loadingbar;
  engine::ObjectRef NativeAdCanvas;
  std::vector<engine::ObjectRef> CarsList;
  std::vector<engine::ObjectRef> PoliceLights;
  engine::ObjectRef Lights;
  engine::Handle<engine::ui::Text> totalpoints;
  int scoress = 0;
  engine::ObjectRef controls;
  engine::ObjectRef objectivedialoge;
  bool modcheck = false;
  engine::Handle<traffic::SmoothFollowCSharp> smoothFollowScript;
  engine::ObjectRef nextbtn;
  std::string levelCompleteClip = "level_complete";
  std::string CrashClip = "crash";
  std::string CarHorn = "horn";
  // The clock's last stretch: `lowTime` turns true once `mytime` is down to `lowTimeSeconds` (the HUD turns
  // the clock red, the sound warns); it stays true to the end of the level.
  float lowTimeSeconds = 10.0f;
  bool lowTime = false;
  // The outcome of the first ending begun ("Crash", "TimeUp", "LevelComplete"), for the level's own
  // show of it while the ending waits; empty while the level runs.
  std::string ending;

  void onCreated() override;
  void start() override;
  void update() override;
  void onDestroyed() override;

  void objectiveok();
  void pauseFunction();
  void resumeFunction();
  void Menu();
  void RestartBTnFun();
  void switchCameraFunction();
  void HornPlay();
  void playHorn();
  void stopHorn();
  void PLightOn();
  void PLightOff();
  void GameOver();
  void LevelComplete();
  void TimeCalcultion();
  void TimeOver();
  void playCompleteSound();
  void playCrashSound();

  // The endings; the level driver starts them on `instance`.
  engine::Routine GameOverActive();
  engine::Routine TimerOverWait();
  engine::Routine CompleteWait();
  engine::Routine waitformenu();
  engine::Routine Wait();

 private:
  void playClickSound();
  void playOneShot(const std::string& clip);
  void leaveLevel();
  engine::Routine loadWithBar(std::string scene);
  engine::Routine endLevel(int earning, int time, std::string outcome, bool slowMotion);
  void showClock();

  bool timeUpStarted_ = false;
  double timeScaleBeforeLeaving_ = 1.0;
};

}  // namespace levelmanager
