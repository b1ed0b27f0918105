#pragma once
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/scene/scene_compiler.h"
#include "engine/scene/scene_switcher.h"

namespace engine {

// Loads the scenes of the catalogue (files) by name, and scenes built by code that the app adds. A load
// checks the whole file first; a scene with faults is not loaded, its errors go to the log and the
// current scene keeps running. A background load reads and checks the file on a worker thread, then
// builds the objects a slice per frame; its progress rises over those frames.
class SceneLoader : public SceneSwitcher {
 public:
  using Builder = std::function<void(World&)>;

  SceneLoader(World& world, SceneCatalogue catalogue, SceneLimits limits = {},
              std::size_t objectsPerFrame = kBuildObjectsPerFrame);
  ~SceneLoader() override;

  // A scene made by code (test scenes); a file of the same name wins.
  void add(const std::string& name, Builder build);

  bool loadNow(const std::string& name) override;
  std::shared_ptr<SceneLoad> loadInBackground(const std::string& name) override;
  bool exists(const std::string& name) const override;
  bool sameScene(const std::string& a, const std::string& b) const override { return catalogue_.sameScene(a, b); }
  // loadNow, then the switch at once: for the start scene, between frames.
  bool activateNow(const std::string& name);

  const std::string& activeSceneName() const { return world_.sceneName(); }
  const SceneCatalogue& catalogue() const { return catalogue_; }
  // Headless runs wait for the reading thread at the end of the frame, so that a script takes the same
  // frames on every run; in a window the frames go on while the file is read.
  void setWaitForReads(bool wait) { waitForReads_ = wait; }

  void onFrameEnd(World&) override;

 private:
  enum class Stage { Reading, Building, Ready, Over };
  struct Job {
    std::shared_ptr<SceneLoad> handle;
    Stage stage = Stage::Reading;
    std::future<CompileResult> work;
    std::unique_ptr<SceneBuilder> builder;
    const Builder* code = nullptr;
  };

  const Builder* codeScene(const std::string& name) const;
  void unknown(const std::string& name);
  void logErrors(const std::string& name, const SceneErrors& errors);
  void fail(Job& job, const SceneErrors& errors);
  void advance(Job& job);
  void supersede();
  void requestSwitch(const std::string& name, SceneBuilder& builder);
  void requestSwitch(const std::string& name, const Builder& build);

  World& world_;
  SceneCatalogue catalogue_;
  SceneLimits limits_;
  std::size_t objectsPerFrame_;
  bool waitForReads_ = false;
  std::map<std::string, std::pair<std::string, Builder>> code_;  // by normal name: display name, builder
  std::vector<Job> jobs_;
};

}  // namespace engine
