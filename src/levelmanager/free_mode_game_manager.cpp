/*
 * Drives a level from the frozen objective dialog to the result scene. The clock runs only while
 * `modcheck` is true, and the world's time scale is switched alongside it by start, objectiveok,
 * pause and resume. Running out of time begins an ending by itself, while crashes and completion
 * are begun from outside. The endings share endLevel, which waits, stores the result and then
 * loads the next scene. Leaving by menu or restart goes through leaveLevel first, which records
 * the time scale that a failed load has to restore.
 */
#include "levelmanager/free_mode_game_manager.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "engine/prefs/preferences.h"
#include "flow/flow_services.h"
#include "flow/loading_patterns.h"
#include "flow/pref_keys.h"
#include "flow/scene_names.h"

namespace levelmanager {

namespace {
constexpr double kEndingWait = 2.0;        // game seconds before an ending hands over
// Applied only after the ending's wait: that wait counts game seconds, so at this scale 2 of them
// would last about 200 real seconds.
constexpr double kEndingTimeScale = 0.01;  // slow motion until the result scene replaces the level
constexpr int kCompletionEarning = 250;
constexpr int kLevelWithoutNext = 15;
}  // namespace

void FreeModeGameManager::onCreated() {
  // The next button is hidden on level 15 only. Preferences are checked first, so readLevel is not
  // called in a world without them.
  if (world().system<engine::Preferences>() && flow::readLevel(world()) == kLevelWithoutNext)
    engine::setActiveIfSet(nextbtn, false);
  instance = this;
}

void FreeModeGameManager::onDestroyed() {
  // Leaves the pointer alone if another manager has already taken it over.
  if (instance == this) instance = nullptr;
}

void FreeModeGameManager::start() {
  modcheck = false;
  // Game time stands still behind the objective dialog until objectiveok sets the scale to 1.
  world().time().timeScale = 0.0;
  if (auto* screen = world().system<engine::Screen>()) screen->setSleepTimeout(engine::Screen::kNeverSleep);
  auto* prefs = world().system<engine::Preferences>();
  const int stored = prefs ? prefs->getInt(flow::keys::kVehicle) : 0;
  // Stored numbers count from 1: a stored 3 picks CarsList[2]. A store without a choice gives 0,
  // so index -1, and falls back to the first vehicle below.
  int index = stored - 1;
  // A hand-edited or old store can hold a number no menu writes: drive the first vehicle rather than none.
  if (index < 0 || index >= static_cast<int>(CarsList.size())) {
    world().log().write("Vehicle " + std::to_string(stored) + " is not in this level; using vehicle 1");
    index = 0;
  }
  // Tested again because the fallback index 0 is still out of range when the list is empty; Loader
  // then keeps its value.
  if (index < static_cast<int>(CarsList.size())) Loader = CarsList[index];
  // Lights may cover fewer vehicles than CarsList; a vehicle without an entry gets an empty
  // reference instead of another vehicle's lights.
  Lights = index < static_cast<int>(PoliceLights.size()) ? PoliceLights[index] : engine::ObjectRef();
  engine::setActiveIfSet(Loader, true);
  mytime = totalTime;
  cameraPosition = 1;
  if (totalpoints) totalpoints->text = "/" + std::to_string(scoress);
  showClock();
}

void FreeModeGameManager::update() {
  if (modcheck) TimeCalcultion();
  // Computed after the clock step and before the label, so the flag and the shown time belong to
  // the same frame.
  lowTime = mytime <= lowTimeSeconds;
  showClock();
}

void FreeModeGameManager::showClock() {
  // The cast drops the fraction toward zero: 89.9 shows 89, and a clock that stopped at -0.01
  // shows 0 rather than a negative number.
  if (timeRemaning) timeRemaning->text = " " + std::to_string(static_cast<int>(mytime)) + " Sec";
}

void FreeModeGameManager::TimeCalcultion() {
  // The frame that takes the clock below zero only subtracts; the next one starts the ending. The
  // clock then stays put, and timeUpStarted_ keeps later frames from starting the routine again.
  if (mytime < 0.0f) {
    if (!timeUpStarted_) {
      timeUpStarted_ = true;
      startRoutine(TimerOverWait());
    }
    return;
  }
  mytime -= static_cast<float>(world().time().delta);
}

void FreeModeGameManager::objectiveok() {
  world().time().timeScale = 1.0;
  engine::setActiveIfSet(objectivedialoge, false);
  engine::setActiveIfSet(controls, true);
  // Starts the countdown, which start left switched off.
  modcheck = true;
}

void FreeModeGameManager::pauseFunction() {
  // Played before the listener is muted on the next line.
  playClickSound();
  engine::setListenerVolume(world(), 0.0f);
  engine::setActiveIfSet(controls, false);
  world().time().timeScale = 0.0;
  // Stops the countdown itself; update still refreshes lowTime and the label while paused.
  modcheck = false;
  engine::setActiveIfSet(pauseMenu, true);
}

void FreeModeGameManager::resumeFunction() {
  engine::setListenerVolume(world(), 1.0f);
  engine::setActiveIfSet(controls, true);
  engine::setActiveIfSet(pauseMenu, false);
  world().time().timeScale = 1.0;
  modcheck = true;
}

void FreeModeGameManager::leaveLevel() {
  // Pausing muted the listener, so the volume comes back before the click is played.
  engine::setListenerVolume(world(), 1.0f);
  playClickSound();
  // Must be read before the next line overwrites it: 0 when leaving from the pause menu, which
  // loadWithBar needs if the load fails.
  timeScaleBeforeLeaving_ = world().time().timeScale;
  world().time().timeScale = 1.0;
  engine::setActiveIfSet(NativeAdCanvas, false);
  engine::setActiveIfSet(Loading, true);
}

void FreeModeGameManager::Menu() {
  leaveLevel();
  startRoutine(waitformenu());
}

void FreeModeGameManager::RestartBTnFun() {
  leaveLevel();
  startRoutine(Wait());
}

engine::Routine FreeModeGameManager::waitformenu() { return loadWithBar(flow::scenes::kMainMenu); }
// Restarting loads the current scene again by its own name.
engine::Routine FreeModeGameManager::Wait() { return loadWithBar(world().sceneName()); }

engine::Routine FreeModeGameManager::loadWithBar(std::string scene) {
  auto* scenes = world().system<engine::SceneSwitcher>();
  if (!scenes) {
    world().log().write("FreeModeGameManager: this run has no scene loader");
    return {};
  }
  // A level that cannot be left stays as the player left it: paused behind its menu, or running.
  const double timeScale = timeScaleBeforeLeaving_;
  // The time scale is captured by value, so a later leaveLevel call cannot change what this load
  // restores.
  return flow::loadingBarLoad(*this, *scenes, std::move(scene), loadingbar, Loading,
                              [this, timeScale] { world().time().timeScale = timeScale; });
}

void FreeModeGameManager::switchCameraFunction() {
  playClickSound();
  // A view needs both a distance and a height, so the shorter list sets the number of views.
  const int views = static_cast<int>(std::min(cameraDistances.size(), cameraHeights.size()));
  // With no views this returns for any position, which also keeps the modulo below from dividing
  // by zero.
  if (cameraPosition < 1 || cameraPosition > views) return;
  if (smoothFollowScript) {
    smoothFollowScript->distance = cameraDistances[cameraPosition - 1];
    smoothFollowScript->height = cameraHeights[cameraPosition - 1];
  }
  // Positions count from 1 and wrap: with three views, 1 leads to 2, 2 to 3, and 3 back to 1.
  cameraPosition = cameraPosition % views + 1;
}

void FreeModeGameManager::HornPlay() { playOneShot(CarHorn); }

// Plays the separate source on mAudioSource1, which stopHorn can stop; HornPlay instead fires a
// one-shot clip on the manager's own source.
void FreeModeGameManager::playHorn() {
  if (!mAudioSource1) return;
  if (auto* s = mAudioSource1->getBehaviour<engine::AudioSource>()) s->play();
}

void FreeModeGameManager::stopHorn() {
  if (!mAudioSource1) return;
  if (auto* s = mAudioSource1->getBehaviour<engine::AudioSource>()) s->stop();
}

void FreeModeGameManager::PLightOn() { engine::setActiveIfSet(Lights, true); }
void FreeModeGameManager::PLightOff() { engine::setActiveIfSet(Lights, false); }

void FreeModeGameManager::GameOver() { startRoutine(GameOverActive()); }
void FreeModeGameManager::LevelComplete() { startRoutine(CompleteWait()); }
void FreeModeGameManager::TimeOver() { startRoutine(TimerOverWait()); }

void FreeModeGameManager::playClickSound() { playOneShot(click); }
void FreeModeGameManager::playCompleteSound() { playOneShot(levelCompleteClip); }
void FreeModeGameManager::playCrashSound() { playOneShot(CrashClip); }

void FreeModeGameManager::playOneShot(const std::string& clip) {
  if (auto* s = gameObject().getBehaviour<engine::AudioSource>()) s->playOneShot(clip);
}

// A crash and a timeout hand over no earnings and no time, and slow the level while the result
// loads. Completion pays 250, passes the remaining time and keeps normal speed.
engine::Routine FreeModeGameManager::GameOverActive() { return endLevel(0, 0, flow::keys::kCrash, true); }
engine::Routine FreeModeGameManager::TimerOverWait() { return endLevel(0, 0, flow::keys::kTimeUp, true); }
engine::Routine FreeModeGameManager::CompleteWait() {
  return endLevel(kCompletionEarning, -1, flow::keys::kLevelComplete, false);
}

// `time` -1 hands over the remaining whole seconds as they are when the wait ends.
engine::Routine FreeModeGameManager::endLevel(int earning, int time, std::string outcome, bool slowMotion) {
  // Set before the wait, so the level can react at once; a later ending does not replace the first
  // one's name.
  if (ending.empty()) ending = outcome;
  co_await engine::WaitGameSeconds{kEndingWait};
  if (auto* prefs = world().system<engine::Preferences>()) {
    prefs->setInt(flow::keys::kEarning, earning);
    // With -1 the clock is read after the wait, during which it may still run: 42.7 at completion
    // becomes roughly 40 at normal speed.
    prefs->setInt(flow::keys::kTime, time < 0 ? static_cast<int>(mytime) : time);
    prefs->setString(flow::keys::kGameOver, outcome);
  }
  auto* scenes = world().system<engine::SceneSwitcher>();
  // Started after the result is stored, so the values are in place before the result scene can
  // take over.
  std::shared_ptr<engine::SceneLoad> load = scenes ? scenes->loadInBackground(flow::scenes::kGameOver) : nullptr;
  if (load) load->allowActivation = true;
  if (slowMotion) world().time().timeScale = kEndingTimeScale;
  while (load && !load->done) co_await engine::NextFrame{};
  // Without a result screen the level has no way on: the player goes to the menu instead.
  if (scenes && (!load || (load->failed && !load->superseded))) {
    // Undoes the slow motion, which would otherwise still be in force while the menu loads. A
    // superseded load does not come here, since another load has replaced it.
    world().time().timeScale = 1.0;
    scenes->loadInBackground(flow::scenes::kMainMenu);
  }
}

}  // namespace levelmanager
