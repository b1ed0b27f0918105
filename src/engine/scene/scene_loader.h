#pragma once
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/system.h"
#include "engine/core/world.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/scene/scene_compiler.h"

namespace engine {

// A background load as its caller sees it. Progress rises 0..1 while the file is read and the objects
// are built; done is set once the scene is handed to the World (or the load failed or was replaced).
class SceneLoad {
 public:
  const std::string& sceneName() const { return name_; }
  float progress() const { return progress_; }
  bool done() const { return stage_ == Stage::Activated || stage_ == Stage::Failed; }
  bool failed() const { return stage_ == Stage::Failed; }
  const SceneErrors& errors() const { return errors_; }
  // When off, the built scene waits; turning it on activates it at the end of a later frame.
  bool allowSceneActivation = true;

 private:
  friend class SceneLoader;
  enum class Stage { Reading, Building, Ready, Activated, Failed };
  std::string name_;
  Stage stage_ = Stage::Reading;
  float progress_ = 0.0f;
  SceneErrors errors_;
  std::future<CompileResult> work_;
  std::unique_ptr<SceneBuilder> builder_;
};

// Loads scenes of the catalogue by name. A load checks the whole file first; a scene with faults is not
// loaded, its errors go to the log and the current scene keeps running.
class SceneLoader : public System {
 public:
  SceneLoader(World& world, SceneCatalogue catalogue, SceneLimits limits = {},
              std::size_t objectsPerFrame = kBuildObjectsPerFrame);
  ~SceneLoader() override;

  // Replaces the scene at the end of this frame; false (and log lines) when it cannot be loaded.
  bool loadNow(const std::string& name);
  // Replaces the scene right away; for the start scene, before the first frame.
  bool activateNow(const std::string& name);
  // Reads and checks the file on a worker thread, then builds the objects a slice per frame.
  std::shared_ptr<SceneLoad> loadInBackground(const std::string& name);

  const std::string& activeSceneName() const { return world_.sceneName(); }
  // Headless runs wait for the reading thread at the end of the frame, so that a script takes the same
  // frames on every run; in a window the frames go on while the file is read.
  void setWaitForReads(bool wait) { waitForReads_ = wait; }
  const SceneCatalogue& catalogue() const { return catalogue_; }

  void onFrameEnd(World&) override;

 private:
  // Builds the whole scene now; nullptr when the scene has faults (already logged).
  std::unique_ptr<SceneBuilder> buildAll(const SceneEntry& entry);
  void fail(SceneLoad& load, SceneErrors errors);
  void logErrors(const std::string& name, const SceneErrors& errors);
  void advance(SceneLoad& load);
  void supersedeLoads();
  void requestSwitch(const std::string& name, SceneBuilder& builder);

  World& world_;
  SceneCatalogue catalogue_;
  SceneLimits limits_;
  std::size_t objectsPerFrame_;
  bool waitForReads_ = false;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
};

}  // namespace engine
