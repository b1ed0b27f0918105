#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/frame_profile.h"
#include "engine/core/game_object.h"
#include "engine/core/game_time.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/system.h"
#include "engine/core/type_registry.h"

namespace engine {

// One running game: the scene tree, time, routines, services, and the frame that drives them.
class World {
 public:
  explicit World(const TypeRegistry& registry);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Log& log() { return log_; }
  Random& random() { return random_; }
  GameTime& time() { return time_; }
  const TypeRegistry& registry() const { return registry_; }
  RoutineScheduler& routines() { return routines_; }
  // Transforms stamp every change with the next number, so "has it moved?" needs no matrix work.
  std::uint64_t nextTransformStamp() { return ++transformStamps_; }
  // Counts changes to what is in the live tree: objects attached, moved, destroyed or turned on or off,
  // behaviours added, enabled, disabled or removed. Unchanged means a cached walk of the tree still holds.
  std::uint64_t hierarchyChanges() const { return hierarchyChanges_; }
  // A change at `changed`: counted, and stamped on it and every ancestor (GameObject::subtreeChanges), so
  // that a cache of one subtree (a canvas's layout, a clip's tracks) holds while the rest of the scene changes.
  void noteHierarchyChange(GameObject& changed);

  // --- objects ---
  // A new object in the scene (at the root, or under `parent`).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // A new object outside the scene, for building a tree before `attach` brings it in.
  std::unique_ptr<GameObject> createDetached(std::string name);
  GameObject& attach(std::unique_ptr<GameObject> obj, GameObject* parent = nullptr);
  // Copies `src` with its subtree; references into the copy are remapped to the copy.
  GameObject& clone(const GameObject& src, GameObject* parent = nullptr);
  // Copies a tree that is not in the scene yet (used by prefab instancing), still detached.
  std::unique_ptr<GameObject> cloneDetached(const GameObject& src);
  // Takes effect when the current phase of the frame ends.
  void destroy(GameObject& obj);
  // Takes effect at the earliest requested game time.
  void destroy(GameObject& obj, double delaySeconds);
  void destroy(Behaviour& b);
  void keepAcrossLoads(GameObject& obj);

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Active objects only, first in scene order (depth first, children in order).
  GameObject* find(const std::string& name) const;
  GameObject* findWithTag(const std::string& tag) const;
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  // Calls fn(GameObject&) for every active object with that tag, in no set order, building no list
  // (for lookups that run every frame).
  template <class F>
  void forEachWithTag(const std::string& tag, F&& fn) const {
    auto it = tagged_.find(tag);
    if (it == tagged_.end()) return;
    for (GameObject* o : it->second.objects)
      if (o && o->activeInHierarchy()) fn(*o);
  }
  // "Root/Child/Grandchild" from the scene roots, active or not.
  GameObject* findPath(const std::string& path) const;
  // Visits every object in scene order; return false from `fn` to stop.
  void visit(const std::function<bool(GameObject&)>& fn, bool activeOnly = true) const;
  // Whether `a` comes before `b` in scene order (depth first, children in order).
  bool comesBefore(const GameObject& a, const GameObject& b) const;
  template <class T>
  T* findBehaviour() const {
    T* found = nullptr;
    visit([&](GameObject& o) {
      found = o.getBehaviour<T>();
      return found == nullptr;
    });
    return found;
  }

  // --- scenes ---
  const std::string& sceneName() const { return sceneName_; }
  void setSceneName(std::string n) { sceneName_ = std::move(n); }
  // Destroys every object not kept across loads, with the full lifecycle, now.
  void unloadScene();
  // Runs `activate` at the end of this frame (after destructions); the last request wins.
  void requestSceneSwitch(std::function<void(World&)> activate);
  bool sceneSwitchPending() const { return static_cast<bool>(pendingScene_); }
  // Runs a pending switch now; only between frames (the start scene of a run).
  void applySceneSwitch();

  // --- services ---
  template <class T, class... A>
  T& addSystem(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *s;
    listSystem(typeid(T), s.get());
    systems_.push_back(std::move(s));
    return ref;
  }
  // Behaviours ask for systems every frame: found first by the address of the type's typeid in a short
  // list (no hashing of the type's name); only a type that is not there goes to the map.
  template <class T>
  T* system() const {
    const std::type_info* type = &typeid(T);
    for (const auto& [listed, found] : systemList_)
      if (listed == type) return static_cast<T*>(found);
    return static_cast<T*>(systemByType(*type));
  }
  // Lets a system be found under an interface type as well (e.g. an audio back end).
  template <class Interface>
  void provide(Interface& impl) {
    listSystem(typeid(Interface), &impl);
  }
  // Counts systems added and provided: a lookup kept (CachedSystem) holds while this is unchanged.
  std::uint64_t systemChanges() const { return systemChanges_; }

  // --- the frame ---
  void step(double realDelta);
  // Times each phase of every step into `profile` (null: no timing); it must outlive its use here.
  void setProfile(FrameProfile* profile) { profile_ = profile; }
  // The profile being filled, or null; systems add their driver time to it.
  FrameProfile* profile() const { return profile_; }
  // Behaviours that are enabled on active objects, in the order they were enabled (may hold nulls).
  const std::vector<Behaviour*>& activeBehaviours() const { return active_; }
  // Calls `fn`, catching and logging any error as the engine does at every callback boundary.
  template <class F>
  void guard(Behaviour& b, const char* callback, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      reportError(b, callback, e.what());
    } catch (...) {
      reportError(b, callback, "unknown error");
    }
  }
  void reportError(Behaviour& b, const char* callback, const std::string& what);
  void runGui();

 private:
  friend class GameObject;
  friend class Behaviour;

  void activateBehaviour(Behaviour& b);
  void deactivateBehaviour(Behaviour& b);
  void runStarts();
  void runUpdates();
  void runLateUpdates();
  void flushDestroys();
  void flushDelayedDestroys();
  void destroyNow(GameObject& obj);
  void destroyBehaviourNow(Behaviour& b);
  void callDestroyed(GameObject& obj);
  void compactActive();
  void indexTag(GameObject& o, bool in);
  void unindexTag(GameObject& o, const std::string& tag);
  void retag(GameObject& o, const std::string& from);
  std::unique_ptr<GameObject> takeFromTree(GameObject& obj);

  const TypeRegistry& registry_;
  Log log_;
  Random random_;
  GameTime time_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  // Objects in the scene by tag. One that leaves leaves a null in its slot (GameObject::tagSlot_), and a
  // list closes up once half of it is gaps, so removing many objects costs each a constant and the order
  // of the rest is kept.
  struct TagList {
    std::vector<GameObject*> objects;
    std::size_t gaps = 0;
  };
  std::unordered_map<std::string, TagList> tagged_;
  std::uint64_t transformStamps_ = 0;
  std::uint64_t hierarchyChanges_ = 0;  // objects in the scene by tag
  std::vector<Behaviour*> active_;
  // Per slot of active_: what the behaviour is known not to override.
  static constexpr std::uint8_t kSkipUpdate = 1, kSkipLate = 2;
  static std::uint8_t skipsOf(const Behaviour& b);
  std::vector<std::uint8_t> skips_;
  // The slots of active_ whose behaviour may override update / lateUpdate, in slot order, so that the loops
  // visit only those and not the thousands of renderers and colliders. Listed again after a compaction or
  // once a behaviour turned out not to override it; a behaviour enabled since is added at the end.
  struct Callers {
    std::vector<std::size_t> slots;
    bool stale = false;
  };
  Callers updaters_, lateUpdaters_;
  void listCallers(Callers& callers, std::uint8_t skip);
  std::size_t pendingStarts_ = 0;
  // Active behaviours that (may) override lateUpdate / onGui; the loops are skipped at zero.
  std::size_t lateWanted_ = 0;
  std::size_t guiWanted_ = 0;
  bool activeHasHoles_ = false;
  std::vector<ObjectRef> destroyQueue_;
  std::vector<BehaviourRef> behaviourDestroyQueue_;
  struct Delayed {
    ObjectRef target;
    double due;
  };
  std::vector<Delayed> delayed_;
  std::function<void(World&)> pendingScene_;
  std::string sceneName_;
  void listSystem(const std::type_info& type, void* system);
  void* systemByType(const std::type_info& type) const;
  std::vector<std::unique_ptr<System>> systems_;
  std::unordered_map<std::type_index, void*> systemsByType_;
  std::vector<std::pair<const std::type_info*, void*>> systemList_;
  std::uint64_t systemChanges_ = 0;
  FrameProfile* profile_ = nullptr;
};

// A system looked up and kept, its absence too, until the world's systems change: for a behaviour that
// asks every frame for one that is usually not there (a debug service).
template <class T>
class CachedSystem {
 public:
  T* get(const World& world) {
    if (seen_ != world.systemChanges()) {
      found_ = world.system<T>();
      seen_ = world.systemChanges();
    }
    return found_;
  }

 private:
  T* found_ = nullptr;
  std::uint64_t seen_ = ~0ull;
};

}  // namespace engine
