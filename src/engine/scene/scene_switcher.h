#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class World;

// A background load as its caller sees it: progress 0..1, done, and whether the loaded scene may replace
// the current one as soon as it is ready (on by default).
struct SceneLoad {
  std::string name;
  float progress = 0.0f;
  bool done = false;
  bool allowActivation = true;
  // Done without a switch: the scene is missing or refused by its checks, or a newer load took over
  // (superseded). Only a failure that is not superseded is the player's matter.
  bool failed = false;
  bool superseded = false;
};

// Loads scenes by name, at once or in the background. Names go through the catalogue's lookup, so the
// menu scene answers to "Mainmenu", "MainMenu" and "Main Menu". An unknown name writes a log line and
// changes nothing.
class SceneSwitcher : public System {
 public:
  // The current scene is replaced at the end of this frame. False for an unknown scene.
  virtual bool loadNow(const std::string& name) = 0;
  // Null for an unknown scene.
  virtual std::shared_ptr<SceneLoad> loadInBackground(const std::string& name) = 0;
  virtual bool exists(const std::string& name) const = 0;
  // Whether two names reach the same scene.
  virtual bool sameScene(const std::string& a, const std::string& b) const = 0;

  // Called for every load that fails (at once or in the background), with the name asked for: the game
  // tells the player.
  void onLoadFailed(std::function<void(const std::string&)> notice) { loadFailed_ = std::move(notice); }

 protected:
  void reportFailure(const std::string& name) {
    if (loadFailed_) loadFailed_(name);
  }

 private:
  std::function<void(const std::string&)> loadFailed_;
};

// The catalogue's spelling rule: case and spaces do not matter.
std::string normalSceneName(const std::string& name);

// Scenes built by C++ functions: for tests, and for the code-built test scenes of the app.
class CodeSceneSwitcher : public SceneSwitcher {
 public:
  using Builder = std::function<void(World&)>;
  explicit CodeSceneSwitcher(World& world) : world_(world) {}
  void add(const std::string& name, Builder build);
  // A scene that exists but never loads, as a file refused by its checks would.
  void addBroken(const std::string& name);

  bool loadNow(const std::string& name) override;
  std::shared_ptr<SceneLoad> loadInBackground(const std::string& name) override;
  bool exists(const std::string& name) const override;
  bool sameScene(const std::string& a, const std::string& b) const override;
  // A background load takes this many frames before it is done, so progress can be seen moving.
  void setBackgroundFrames(int n) { backgroundFrames_ = n; }

  void onFrameEnd(World&) override;

 private:
  struct Entry {
    std::string name;
    Builder build;
    bool broken = false;
  };
  const Entry* find(const std::string& name) const;
  void switchTo(const Entry& e);
  void refuse(const Entry& e);

  World& world_;
  std::map<std::string, Entry> scenes_;  // by normal name
  struct Pending {
    std::shared_ptr<SceneLoad> load;
    const Entry* entry;
    int framesLeft;
  };
  std::vector<Pending> pending_;
  int backgroundFrames_ = 3;
};

}  // namespace engine
