/*
 * Turns a scene name into a switch request on the World, from a compiled file or a builder
 * function. A file passes through compileSceneFile, runComponentChecks and a SceneBuilder, and its
 * roots join the World only when the requested switch runs, so a faulty file leaves the current
 * scene alone. Background loads are jobs that onFrameEnd moves from Reading to Over; each shares
 * its SceneLoad handle with the caller, who reads the progress there and may hold back the
 * activation.
 */
#include "engine/scene/scene_loader.h"

namespace engine {

namespace {
// Share of the progress that reading and checking the file takes; building takes the rest.
constexpr float kReadShare = 0.1f;

#ifdef CURBSIDE_NO_THREADS
// Without threads the file is read and checked on the main thread, at the end of the frame after the request.
constexpr auto kReadPolicy = std::launch::deferred;
#else
constexpr auto kReadPolicy = std::launch::async;
#endif

// A deferred read is ready to run whenever it is asked for.
bool readDone(const std::future<CompileResult>& work) {
  // A deferred future answers "deferred" here, not "timeout", so it counts as done; the get() that
  // follows then runs the compile on the calling thread.
  return work.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

void activate(World& world, const std::string& name, std::vector<std::unique_ptr<GameObject>>& roots) {
  world.unloadScene();
  for (auto& r : roots) world.attach(std::move(r));
  world.setSceneName(name);
  world.log().write("scene \"" + name + "\" started");
}
}  // namespace

SceneLoader::SceneLoader(World& world, SceneCatalogue catalogue, SceneLimits limits, std::size_t objectsPerFrame)
    : world_(world), catalogue_(std::move(catalogue)), limits_(limits), objectsPerFrame_(objectsPerFrame) {}

// A running read holds a reference to the World's type registry, so it must end before the loader
// goes. A future whose result was already taken is no longer valid and is skipped.
SceneLoader::~SceneLoader() {
  for (auto& j : jobs_)
    if (j.work.valid()) j.work.wait();
}

void SceneLoader::add(const std::string& name, Builder build) {
  code_[normalSceneName(name)] = {name, std::move(build)};
}

const SceneLoader::Builder* SceneLoader::codeScene(const std::string& name) const {
  auto it = code_.find(normalSceneName(name));
  return it == code_.end() ? nullptr : &it->second.second;
}

bool SceneLoader::exists(const std::string& name) const {
  return catalogue_.find(name).has_value() || codeScene(name) != nullptr;
}

void SceneLoader::unknown(const std::string& name) {
  world_.log().write("scene loader: no scene named \"" + name + "\"; the current scene stays");
  reportFailure(name);
}

void SceneLoader::logErrors(const std::string& name, const SceneErrors& errors) {
  world_.log().write("scene \"" + name + "\" not loaded (" + std::to_string(errors.size()) +
                     " errors); the current scene stays");
  for (auto& e : errors) world_.log().write(e.text());
  reportFailure(name);
}

void SceneLoader::requestSwitch(const std::string& name, SceneBuilder& builder) {
  // The roots sit behind a shared_ptr to keep the lambda copyable, as a std::function needs; a
  // vector of unique_ptr cannot be copied.
  auto roots = std::make_shared<std::vector<std::unique_ptr<GameObject>>>(builder.takeRoots());
  world_.requestSceneSwitch([roots, name](World& w) { activate(w, name, *roots); });
}

// The lambda keeps a reference to the builder, not a copy. It must therefore refer to an entry of
// code_, whose map nodes stay in place when other scenes are added.
void SceneLoader::requestSwitch(const std::string& name, const Builder& build) {
  world_.requestSceneSwitch([name, &build](World& w) {
    w.unloadScene();
    w.setSceneName(name);
    build(w);
  });
}

bool SceneLoader::loadNow(const std::string& name) {
  if (auto entry = catalogue_.find(name)) {
    CompileResult r = compileSceneFile(entry->file, catalogue_.assetsDir(), world_.registry(), limits_);
    // These checks can add errors to a plan that compiled, which is why ok() is asked a second
    // time.
    if (r.ok()) runComponentChecks(r.plan, r.errors);
    if (!r.ok()) {
      logErrors(entry->name, r.errors);
      return false;
    }
    SceneBuilder builder(world_, std::make_shared<const ScenePlan>(std::move(r.plan)));
    // The largest size_t as the slice size: the whole plan is built in one step.
    builder.step(static_cast<std::size_t>(-1));
    // Comes only after the checks have passed, so a faulty file does not end the background loads
    // still under way.
    supersede();
    requestSwitch(entry->name, builder);
    return true;
  }
  if (auto it = code_.find(normalSceneName(name)); it != code_.end()) {
    supersede();
    requestSwitch(it->second.first, it->second.second);
    return true;
  }
  unknown(name);
  return false;
}

bool SceneLoader::activateNow(const std::string& name) {
  if (!loadNow(name)) return false;
  world_.applySceneSwitch();
  return true;
}

std::shared_ptr<SceneLoad> SceneLoader::loadInBackground(const std::string& name) {
  auto entry = catalogue_.find(name);
  const Builder* code = entry ? nullptr : codeScene(name);
  if (!entry && !code) {
    unknown(name);
    return nullptr;
  }
  supersede();
  Job job;
  job.handle = std::make_shared<SceneLoad>();
  if (entry) {
    job.handle->name = entry->name;
    // File, assets path and limits are copied into the task; only the registry is shared with the
    // main thread.
    job.work =
        std::async(kReadPolicy, [file = entry->file, assets = catalogue_.assetsDir(), &registry = world_.registry(),
                                 limits = limits_] { return compileSceneFile(file, assets, registry, limits); });
  } else {
    job.handle->name = code_.at(normalSceneName(name)).first;
    job.code = code;
    // A code scene has nothing to read or build ahead. Its future stays invalid, which the
    // destructor and onFrameEnd test for.
    job.stage = Stage::Ready;
  }
  auto handle = job.handle;
  jobs_.push_back(std::move(job));
  return handle;
}

void SceneLoader::fail(Job& job, const SceneErrors& errors) {
  job.stage = Stage::Over;
  job.builder.reset();
  job.handle->failed = true;
  job.handle->done = true;
  logErrors(job.handle->name, errors);
}

// The newest request wins: earlier loads stop so that they cannot switch back to an older scene.
void SceneLoader::supersede() {
  // Jobs are only marked here, not erased, because a read that has started cannot be stopped.
  for (auto& j : jobs_)
    if (j.stage != Stage::Over) {
      j.stage = Stage::Over;
      j.builder.reset();
      j.handle->failed = true;
      j.handle->superseded = true;
      j.handle->done = true;
    }
}

void SceneLoader::advance(Job& job) {
  if (job.stage == Stage::Reading) {
    if (waitForReads_) job.work.wait();
    if (!readDone(job.work)) return;
    CompileResult r = job.work.get();
    if (r.ok()) runComponentChecks(r.plan, r.errors);
    if (!r.ok()) return fail(job, r.errors);
    job.builder = std::make_unique<SceneBuilder>(world_, std::make_shared<const ScenePlan>(std::move(r.plan)));
    job.stage = Stage::Building;
    job.handle->progress = kReadShare;
    return;  // building starts next frame, so the progress is seen at every stage
  }
  if (job.stage == Stage::Building) {
    if (job.builder->step(objectsPerFrame_)) job.stage = Stage::Ready;
    // Building fills the remaining 0.9: with half the plan built, the progress is 0.1 + 0.9 * 0.5
    // = 0.55.
    job.handle->progress = kReadShare + (1.0f - kReadShare) * job.builder->progress();
  }
  // Not an else, so a job can switch in the frame that builds its last slice. Without
  // allowActivation it stays Ready and is asked again each frame.
  if (job.stage == Stage::Ready && job.handle->allowActivation) {
    if (job.code) {
      requestSwitch(job.handle->name, *job.code);
    } else {
      requestSwitch(job.handle->name, *job.builder);
    }
    job.builder.reset();
    job.stage = Stage::Over;
    job.handle->progress = 1.0f;
    job.handle->done = true;
  }
}

void SceneLoader::onFrameEnd(World&) {
  for (auto& j : jobs_) advance(j);
  // Destroying the future of an unfinished std::async blocks until the task ends, so a superseded
  // job is kept until its read is done.
  std::erase_if(jobs_, [](Job& j) { return j.stage == Stage::Over && (!j.work.valid() || readDone(j.work)); });
}

}  // namespace engine
