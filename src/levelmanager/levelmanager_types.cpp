/*
 * Binds the level manager, its clock warning and the keyboard shortcuts to string names in the
 * engine's type registry. Each type is added under a name, then its fields and operations are
 * chained on as pairs of a string and a member pointer. The strings are separate from the C++
 * identifiers, so renaming a member leaves its registered name as it was, and anything that looks
 * a member up by name depends on the exact spelling, odd ones such as "timeRemaning" included.
 */
#include "levelmanager/levelmanager_types.h"

#include "levelmanager/clock_warning.h"
#include "levelmanager/free_mode_game_manager.h"
#include "levelmanager/level_shortcuts.h"

namespace levelmanager {

void registerLevelManagerTypes(engine::TypeRegistry& registry) {
  using M = FreeModeGameManager;
  // Fields expose state, ops expose calls. GameOverActive and CompleteWait are listed as ops like
  // the plain functions, though DriveScript passes what they return to startRoutine to run an
  // ending.
  registry.add<M>("FreeModeGameManager")
      .field("pauseMenu", &M::pauseMenu)
      .field("mytime", &M::mytime)
      .field("totalTime", &M::totalTime)
      .field("cameraPosition", &M::cameraPosition)
      .field("cameraDistances", &M::cameraDistances)
      .field("cameraHeights", &M::cameraHeights)
      .field("timeRemaning", &M::timeRemaning)
      .field("click", &M::click)
      .field("mAudioSource1", &M::mAudioSource1)
      .field("Loading", &M::Loading)
      .field("Loader", &M::Loader)
      .field("loadingbar", &M::loadingbar)
      .field("NativeAdCanvas", &M::NativeAdCanvas)
      .field("CarsList", &M::CarsList)
      .field("PoliceLights", &M::PoliceLights)
      .field("Lights", &M::Lights)
      .field("totalpoints", &M::totalpoints)
      .field("scoress", &M::scoress)
      .field("controls", &M::controls)
      .field("objectivedialoge", &M::objectivedialoge)
      .field("modcheck", &M::modcheck)
      .field("smoothFollowScript", &M::smoothFollowScript)
      .field("nextbtn", &M::nextbtn)
      .field("levelCompleteClip", &M::levelCompleteClip)
      .field("CrashClip", &M::CrashClip)
      .field("CarHorn", &M::CarHorn)
      .field("lowTimeSeconds", &M::lowTimeSeconds)
      .field("lowTime", &M::lowTime)
      .field("ending", &M::ending)
      .op("objectiveok", &M::objectiveok)
      .op("pauseFunction", &M::pauseFunction)
      .op("resumeFunction", &M::resumeFunction)
      .op("Menu", &M::Menu)
      .op("RestartBTnFun", &M::RestartBTnFun)
      .op("switchCameraFunction", &M::switchCameraFunction)
      .op("HornPlay", &M::HornPlay)
      .op("playHorn", &M::playHorn)
      .op("stopHorn", &M::stopHorn)
      .op("PLightOn", &M::PLightOn)
      .op("PLightOff", &M::PLightOff)
      .op("GameOver", &M::GameOver)
      .op("LevelComplete", &M::LevelComplete)
      .op("TimeCalcultion", &M::TimeCalcultion)
      .op("TimeOver", &M::TimeOver)
      .op("playCompleteSound", &M::playCompleteSound)
      .op("playCrashSound", &M::playCrashSound)
      .op("GameOverActive", &M::GameOverActive)
      .op("CompleteWait", &M::CompleteWait);
  registry.add<ClockWarning>("ClockWarning")
      .field("warnColor", &ClockWarning::warnColor)
      .field("red", &ClockWarning::red);
  // Only the manager link is registered; the paused and lights flags are private run-time state
  // that starts false with each new instance.
  registry.add<LevelShortcuts>("LevelShortcuts").field("manager", &LevelShortcuts::manager);
}

}  // namespace levelmanager
