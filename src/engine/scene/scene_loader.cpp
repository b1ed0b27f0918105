#include "engine/scene/scene_loader.h"

namespace engine {

namespace {
// Share of the progress bar that reading and checking the file takes; building takes the rest.
constexpr float kReadShare = 0.1f;

void activate(World& world, const std::string& name, std::vector<std::unique_ptr<GameObject>>& roots) {
  world.unloadScene();
  for (auto& r : roots) world.attach(std::move(r));
  world.setSceneName(name);
}
}  // namespace

SceneLoader::SceneLoader(World& world, SceneCatalogue catalogue, SceneLimits limits, std::size_t objectsPerFrame)
    : world_(world), catalogue_(std::move(catalogue)), limits_(limits), objectsPerFrame_(objectsPerFrame) {}

SceneLoader::~SceneLoader() {
  for (auto& l : loads_)
    if (l->work_.valid()) l->work_.wait();
}

void SceneLoader::logErrors(const std::string& name, const SceneErrors& errors) {
  world_.log().write("scene \"" + name + "\" not loaded (" + std::to_string(errors.size()) +
                     " errors); the current scene stays");
  for (auto& e : errors) world_.log().write(e.text());
}

std::unique_ptr<SceneBuilder> SceneLoader::buildAll(const SceneEntry& entry) {
  CompileResult r = compileSceneFile(entry.file, catalogue_.assetsDir(), world_.registry(), limits_);
  if (r.ok()) runComponentChecks(r.plan, r.errors);
  if (!r.ok()) {
    logErrors(entry.name, r.errors);
    return nullptr;
  }
  auto builder = std::make_unique<SceneBuilder>(world_, std::make_shared<const ScenePlan>(std::move(r.plan)));
  builder->step(static_cast<std::size_t>(-1));
  return builder;
}

void SceneLoader::requestSwitch(const std::string& name, SceneBuilder& builder) {
  auto roots = std::make_shared<std::vector<std::unique_ptr<GameObject>>>(builder.takeRoots());
  world_.requestSceneSwitch([roots, name](World& w) { activate(w, name, *roots); });
}

bool SceneLoader::loadNow(const std::string& name) {
  auto entry = catalogue_.find(name);
  if (!entry) {
    world_.log().write("no scene named \"" + name + "\"; the current scene stays");
    return false;
  }
  auto builder = buildAll(*entry);
  if (!builder) return false;
  supersedeLoads();
  requestSwitch(entry->name, *builder);
  return true;
}

bool SceneLoader::activateNow(const std::string& name) {
  auto entry = catalogue_.find(name);
  if (!entry) {
    world_.log().write("no scene named \"" + name + "\"; the current scene stays");
    return false;
  }
  auto builder = buildAll(*entry);
  if (!builder) return false;
  supersedeLoads();
  auto roots = builder->takeRoots();
  activate(world_, entry->name, roots);
  return true;
}

std::shared_ptr<SceneLoad> SceneLoader::loadInBackground(const std::string& name) {
  auto load = std::make_shared<SceneLoad>();
  load->name_ = name;
  auto entry = catalogue_.find(name);
  if (!entry) {
    world_.log().write("no scene named \"" + name + "\"; the current scene stays");
    load->stage_ = SceneLoad::Stage::Failed;
    return load;
  }
  supersedeLoads();
  load->name_ = entry->name;
  load->work_ = std::async(std::launch::async,
                           [file = entry->file, assets = catalogue_.assetsDir(), &registry = world_.registry(),
                            limits = limits_] { return compileSceneFile(file, assets, registry, limits); });
  loads_.push_back(load);
  return load;
}

void SceneLoader::fail(SceneLoad& load, SceneErrors errors) {
  load.stage_ = SceneLoad::Stage::Failed;
  load.builder_.reset();
  logErrors(load.name_, errors);
  load.errors_ = std::move(errors);
}

// The newest request wins: earlier loads stop so that they cannot switch back to an older scene.
void SceneLoader::supersedeLoads() {
  for (auto& l : loads_)
    if (!l->done()) {
      l->stage_ = SceneLoad::Stage::Failed;
      l->builder_.reset();
      l->errors_.push_back({l->name_, "", "replaced by a later scene load"});
    }
}

void SceneLoader::advance(SceneLoad& load) {
  using Stage = SceneLoad::Stage;
  if (load.stage_ == Stage::Reading) {
    if (waitForReads_) load.work_.wait();
    if (load.work_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    CompileResult r = load.work_.get();
    if (r.ok()) runComponentChecks(r.plan, r.errors);
    if (!r.ok()) return fail(load, std::move(r.errors));
    load.builder_ = std::make_unique<SceneBuilder>(world_, std::make_shared<const ScenePlan>(std::move(r.plan)));
    load.stage_ = Stage::Building;
    load.progress_ = kReadShare;
    return;  // building starts next frame, so the progress is seen at every stage
  }
  if (load.stage_ == Stage::Building) {
    if (load.builder_->step(objectsPerFrame_)) load.stage_ = Stage::Ready;
    load.progress_ = kReadShare + (1.0f - kReadShare) * load.builder_->progress();
  }
  if (load.stage_ == Stage::Ready && load.allowSceneActivation) {
    requestSwitch(load.name_, *load.builder_);
    load.builder_.reset();
    load.stage_ = Stage::Activated;
    load.progress_ = 1.0f;
  }
}

void SceneLoader::onFrameEnd(World&) {
  for (auto& l : loads_) advance(*l);
  std::erase_if(loads_, [](auto& l) {
    return l->done() && (!l->work_.valid() || l->work_.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
  });
}

}  // namespace engine
