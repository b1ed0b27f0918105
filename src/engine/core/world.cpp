/*
 * Runs the scene tree and the frame: objects are built detached, attached, activated, updated
 * phase by phase and finally destroyed. Activation gives a behaviour a slot in a flat list, and
 * the start, update and GUI loops read that list instead of walking the tree. Disabling only
 * empties the slot and destroy() only queues a handle, so callbacks may do both in mid-loop;
 * step() carries out the queued work and closes the gaps between phases. Tag and system lookups
 * have indexes of their own, and change counters tell outside caches when to look again.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <unordered_map>

namespace engine {

// The registry is kept by reference, so it must outlive the world. time_ is declared before
// routines_ in the class and is therefore already constructed when it is passed on here.
World::World(const TypeRegistry& registry)
    : registry_(registry),
      routines_(time_, [this](Behaviour& b, const std::string& what) { reportError(b, "routine", what); }) {}

World::~World() {
  // A switch still waiting is dropped unrun, and whatever its closure holds is released while the
  // world is whole.
  pendingScene_ = nullptr;
  // Objects go first, with their lifecycle, while the systems they talk to still exist.
  while (!roots_.empty()) destroyNow(*roots_.back());
  systems_.clear();
}

// A behaviour without an owner is reported under the path "?", so an error can be logged before
// one is set.
void World::reportError(Behaviour& b, const char* callback, const std::string& what) {
  std::ostringstream s;
  s << "error in " << b.typeName() << " on \"" << (b.owner_ ? b.owner_->path() : std::string("?")) << "\" during "
    << callback << ": " << what;
  log_.write(s.str());
}

// --- objects ---

GameObject& World::createObject(std::string name, GameObject* parent) {
  return attach(createDetached(std::move(name)), parent);
}

std::unique_ptr<GameObject> World::createDetached(std::string name) {
  return std::make_unique<GameObject>(*this, std::move(name));
}

namespace {
// Calls `self` on the parent before its children, over the whole subtree, active or not.
void markInScene(GameObject& o, bool on, auto& self) {
  self(o, on);
  for (auto& c : o.children()) markInScene(*c, on, self);
}
}  // namespace

// One number goes to the object and its whole parent chain. If the counter moves from 7 to 8 for a
// grandchild, it, its parent and the root are stamped 8, while its siblings keep their older
// stamps and their caches hold.
void World::noteHierarchyChange(GameObject& changed) {
  ++hierarchyChanges_;
  for (GameObject* o = &changed; o; o = o->parent_) o->subtreeChanges_ = hierarchyChanges_;
}

GameObject& World::attach(std::unique_ptr<GameObject> obj, GameObject* parent) {
  GameObject& ref = *obj;
  if (parent) {
    parent->addChildNode(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
  // Stamped after linking, so that the walk upwards starts from the new place; takeFromTree stamps
  // before unlinking for the same reason.
  noteHierarchyChange(ref);
  auto set = [this](GameObject& o, bool on) {
    o.inScene_ = on;
    indexTag(o, on);
  };
  // The whole subtree is marked and in the tag index before refreshActivity works out who is
  // active.
  markInScene(ref, true, set);
  ref.refreshActivity();
  return ref;
}

// Unlinks the object and passes its ownership to the caller. Null means it had no parent and was
// not among the roots, as with a detached tree.
std::unique_ptr<GameObject> World::takeFromTree(GameObject& obj) {
  noteHierarchyChange(obj);
  if (obj.parent_) return obj.parent_->detachChildNode(&obj);
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &obj; });
  if (it == roots_.end()) return nullptr;
  auto out = std::move(*it);
  roots_.erase(it);
  return out;
}

namespace {
// Maps the anchor of each source object or behaviour to its copy. Handles carry the same anchor,
// so a reference can be looked up without touching its target.
struct CloneMap {
  std::unordered_map<const Anchor*, GameObject*> objects;
  std::unordered_map<const Anchor*, Behaviour*> behaviours;
};

// A reference to something outside the copied tree is not in the map and stays as it is: a copied
// enemy aiming at a shared target still aims at that one.
ObjectRef remap(const ObjectRef& h, const CloneMap& m) {
  auto it = m.objects.find(h.anchor().get());
  return it == m.objects.end() ? h : it->second->handle();
}
BehaviourRef remap(const BehaviourRef& h, const CloneMap& m) {
  auto it = m.behaviours.find(h.anchor().get());
  return it == m.behaviours.end() ? h : it->second->handle();
}

// The value holds one alternative at a time, so at most one of these branches applies. An event
// call can hold two references, its target and an object argument, and both are remapped.
void remapValue(FieldValue& v, const CloneMap& m) {
  if (auto* o = std::get_if<ObjectRef>(&v)) *o = remap(*o, m);
  if (auto* b = std::get_if<BehaviourRef>(&v)) *b = remap(*b, m);
  if (auto* ol = std::get_if<std::vector<ObjectRef>>(&v))
    for (auto& o : *ol) o = remap(o, m);
  if (auto* bl = std::get_if<std::vector<BehaviourRef>>(&v))
    for (auto& b : *bl) b = remap(b, m);
  if (auto* ev = std::get_if<EventList>(&v))
    for (auto& c : ev->calls) {
      c.target = remap(c.target, m);
      if (auto* a = std::get_if<ObjectRef>(&c.arg)) *a = remap(*a, m);
    }
}

// Must name every kind that remapValue handles; a kind left out would leave the copy pointing into
// the source tree.
bool holdsReferences(FieldKind k) {
  return k == FieldKind::Object || k == FieldKind::Component || k == FieldKind::ObjectList ||
         k == FieldKind::ComponentList || k == FieldKind::Events;
}
}  // namespace

// Works in two passes: first the objects and empty behaviours, filling the map, then the fields. A
// field of the first child may refer to the last one, whose copy does not exist until the first
// pass is over.
std::unique_ptr<GameObject> World::cloneDetached(const GameObject& src) {
  CloneMap map;
  std::vector<std::pair<const Behaviour*, Behaviour*>> pairs;
  std::function<std::unique_ptr<GameObject>(const GameObject&)> copy = [&](const GameObject& s) {
    auto o = createDetached(s.name());
    o->tag_ = s.tag_;
    o->activeSelf_ = s.activeSelf_;
    // The mark for surviving loads is not inherited; a copy has to ask for it through
    // keepAcrossLoads.
    o->surviveLoads_ = false;
    o->transform_.setLocalPosition(s.transform_.localPosition());
    o->transform_.setLocalRotation(s.transform_.localRotation());
    o->transform_.setLocalScale(s.transform_.localScale());
    map.objects[s.anchor_.get()] = o.get();
    for (auto& b : s.behaviours_) {
      if (b->destroyPending_ || !b->type_) continue;  // only registered types can be copied
      auto nb = b->type_->create();
      Behaviour* raw = nb.get();
      nb->owner_ = o.get();
      nb->type_ = b->type_;
      o->behaviours_.push_back(std::move(nb));
      map.behaviours[b->anchor_.get()] = raw;
      pairs.emplace_back(b.get(), raw);
    }
    for (auto& c : s.children_) o->addChildNode(copy(*c));
    return o;
  };
  auto root = copy(src);
  // Values go through the registered fields alone, so state that is not a field starts as create()
  // left it.
  for (auto& [from, to] : pairs)
    for (auto& f : from->type_->fields) {
      FieldValue v = f.get(*from);
      if (holdsReferences(f.kind)) remapValue(v, map);
      f.set(*to, std::move(v));
    }
  return root;
}

// Fields are copied and remapped before attach, so nothing in the scene meets a half-filled copy.
GameObject& World::clone(const GameObject& src, GameObject* parent) { return attach(cloneDetached(src), parent); }

void World::destroy(GameObject& obj) {
  if (obj.destroyPending_) return;
  obj.destroyPending_ = true;
  // A handle and not a pointer: if the object dies earlier, say with its parent, the handle reads
  // null and the flush passes over it.
  destroyQueue_.push_back(obj.handle());
}

// Zero or a negative delay queues the object at once. Otherwise each object has one entry: at game
// time 10 a delay of 5 gives 15, a later request for 2 seconds brings it to 12, and one for 8
// changes nothing.
void World::destroy(GameObject& obj, double delaySeconds) {
  if (delaySeconds <= 0.0) return destroy(obj);
  const double due = time_.gameTime + delaySeconds;
  for (auto& d : delayed_)
    if (d.target.get() == &obj) {
      d.due = std::min(d.due, due);  // the earliest request wins
      return;
    }
  delayed_.push_back({obj.handle(), due});
}

void World::destroy(Behaviour& b) {
  if (b.destroyPending_) return;
  b.destroyPending_ = true;
  behaviourDestroyQueue_.push_back(b.handle());
}

// unloadScene looks at the mark on roots only, so keeping a child keeps the whole tree it sits in.
void World::keepAcrossLoads(GameObject& obj) {
  GameObject* root = &obj;
  while (root->parent_) root = root->parent_;
  root->surviveLoads_ = true;
}

// Children go before their parent. A behaviour's own handle still works inside its onDestroyed and
// is cleared right after, so a parent's callback finds the handles to its children already null.
void World::callDestroyed(GameObject& obj) {
  for (auto& c : obj.children_) callDestroyed(*c);
  for (auto& b : obj.behaviours_) {
    routines_.cancelAll(*b);
    if (b->created_) guard(*b, "destroyed", [&] { b->onDestroyed(); });
    b->anchor_->target = nullptr;
  }
  obj.anchor_->target = nullptr;
}

void World::destroyNow(GameObject& obj) {
  // Set first, so that a callback asking to destroy this same object again queues nothing.
  obj.destroyPending_ = true;
  if (obj.inScene_) {
    auto set = [this](GameObject& o, bool on) {
      o.inScene_ = on;
      indexTag(o, on);
    };
    // Out of the tag index before onDestroyed runs, so tag lookups made there no longer find the
    // subtree.
    markInScene(obj, false, set);
    obj.refreshActivity();
  }
  callDestroyed(obj);
  // Unlinked and freed last: until here the callbacks, and the paths in their error messages, can
  // still use the parent chain.
  auto owned = takeFromTree(obj);
  owned.reset();
}

// Disables first, which empties the slot in active_, so no loop is left with a pointer to freed
// memory. The erase frees `b`, which must not be used after it.
void World::destroyBehaviourNow(Behaviour& b) {
  GameObject& o = *b.owner_;
  noteHierarchyChange(o);
  routines_.cancelAll(b);
  if (b.active_) deactivateBehaviour(b);
  if (b.created_) guard(b, "destroyed", [&] { b.onDestroyed(); });
  b.anchor_->target = nullptr;
  std::erase_if(o.behaviours_, [&](auto& p) { return p.get() == &b; });
}

void World::flushDestroys() {
  // Destroy callbacks may ask for more destruction; keep going until the queues are empty.
  while (!destroyQueue_.empty() || !behaviourDestroyQueue_.empty()) {
    // The batch is moved out so that callbacks can queue more without disturbing this loop; what
    // they add is taken on the next round. Objects go before behaviours, so a queued behaviour
    // whose object has just died reads null.
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : objects)
      if (GameObject* o = h.get()) destroyNow(*o);
    auto behaviours = std::move(behaviourDestroyQueue_);
    behaviourDestroyQueue_.clear();
    for (auto& h : behaviours)
      if (Behaviour* b = h.get()) destroyBehaviourNow(*b);
  }
}

// Entries whose target is already gone are dropped. The due ones are collected first and then go
// through destroy(), which skips those already pending.
void World::flushDelayedDestroys() {
  std::vector<ObjectRef> due;
  std::erase_if(delayed_, [&](const Delayed& d) {
    if (!d.target) return true;
    if (d.due > time_.gameTime) return false;
    due.push_back(d.target);
    return true;
  });
  for (auto& h : due)
    if (GameObject* o = h.get()) destroy(*o);
  flushDestroys();
}

// --- lookups ---

void World::visit(const std::function<bool(GameObject&)>& fn, bool activeOnly) const {
  std::function<bool(GameObject&)> walk = [&](GameObject& o) {
    // An inactive object hides its whole subtree, yet the walk goes on with its siblings.
    if (activeOnly && !o.activeInHierarchy()) return true;
    if (!fn(o)) return false;
    // By index with the size read each time, so `fn` may add children without breaking the loop.
    for (std::size_t i = 0; i < o.children_.size(); ++i)
      if (!walk(*o.children_[i])) return false;
    return true;
  };
  for (std::size_t i = 0; i < roots_.size(); ++i)
    if (!walk(*roots_[i])) return;
}

GameObject* World::find(const std::string& name) const {
  GameObject* found = nullptr;
  visit([&](GameObject& o) {
    if (o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

// Tags are looked up every frame by several behaviours; an index keeps that from walking the whole tree.
void World::indexTag(GameObject& o, bool in) {
  if (!in) {
    unindexTag(o, o.tag_);
    return;
  }
  auto& list = tagged_[o.tag_].objects;
  // The slot is remembered so that removal needs no search through the list.
  o.tagSlot_ = list.size();
  list.push_back(&o);
}

void World::unindexTag(GameObject& o, const std::string& tag) {
  TagList& list = tagged_[tag];
  auto& objects = list.objects;
  // The slot must really hold this object; one that is not in this list is left alone.
  if (o.tagSlot_ >= objects.size() || objects[o.tagSlot_] != &o) return;
  objects[o.tagSlot_] = nullptr;
  // Closes up once more than half are gaps: of 4 entries, two removals give 4 <= 4 and wait, the
  // third gives 6 > 4.
  if (++list.gaps * 2 <= objects.size()) return;
  std::erase(objects, nullptr);
  for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->tagSlot_ = i;
  list.gaps = 0;
}

// The object's tag must already be the new one, since indexTag reads it. Unindexing comes first
// because indexTag overwrites the slot it needs.
void World::retag(GameObject& o, const std::string& from) {
  unindexTag(o, from);
  indexTag(o, true);
}

namespace {
int depthOf(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
  return d;
}
}  // namespace

// Walks both up to their nearest common parent without building chains: this runs every frame.
bool World::comesBefore(const GameObject& a, const GameObject& b) const {
  // The deeper one climbs first: with depths 3 and 1, `x` goes up two levels and `y` none.
  // Comparing an object with itself gives false, as std::sort requires.
  const int da = depthOf(a), db = depthOf(b);
  const GameObject* x = &a;
  const GameObject* y = &b;
  for (int d = da; d > db; --d) x = x->parent();
  for (int d = db; d > da; --d) y = y->parent();
  if (x == y) return da < db;  // an ancestor comes first
  // Stops at siblings. Objects under different roots climb to the roots themselves, where both
  // parents are null.
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  return x->siblingIndex() < y->siblingIndex();
}

// The list is in the order of indexing, not scene order, so the earliest is picked by comparison,
// without a sort.
GameObject* World::findWithTag(const std::string& tag) const {
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  GameObject* found = nullptr;
  for (GameObject* o : it->second.objects)
    if (o && o->activeInHierarchy() && (!found || comesBefore(*o, *found))) found = o;
  return found;
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (GameObject* o : it->second.objects)
    if (o && o->activeInHierarchy()) out.push_back(o);
  std::sort(out.begin(), out.end(), [this](const GameObject* a, const GameObject* b) { return comesBefore(*a, *b); });
  return out;
}

// An empty path gives null, as does any name not found on the way. Where roots share a name, only
// the first is searched.
GameObject* World::findPath(const std::string& path) const {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(path);
  while (std::getline(in, part, '/')) parts.push_back(part);
  if (parts.empty()) return nullptr;
  GameObject* cur = nullptr;
  for (auto& r : roots_)
    if (r->name() == parts[0]) {
      cur = r.get();
      break;
    }
  for (std::size_t i = 1; cur && i < parts.size(); ++i) cur = cur->findChild(parts[i]);
  return cur;
}

// --- scenes ---

void World::unloadScene() {
  for (auto& s : systems_) s->onSceneUnload(*this);
  // Collected first, because destroyNow removes entries from roots_.
  std::vector<GameObject*> doomed;
  for (auto& r : roots_)
    if (!r->surviveLoads_) doomed.push_back(r.get());
  for (GameObject* o : doomed) destroyNow(*o);
  delayed_.clear();
  compactActive();
}

void World::applySceneSwitch() {
  if (!pendingScene_) return;
  // Taken out before the call, so a switch requested by `activate` itself is kept for the next
  // time and not wiped afterwards.
  auto activate = std::move(pendingScene_);
  pendingScene_ = nullptr;
  activate(*this);
}

void World::requestSceneSwitch(std::function<void(World&)> activate) { pendingScene_ = std::move(activate); }

// --- lifecycle ---

void World::activateBehaviour(Behaviour& b) {
  noteHierarchyChange(*b.owner_);
  b.active_ = true;
  // The slot indexes active_ and skips_ alike, so the two must grow and shrink together. New slots
  // go at the end, which keeps the caller lists in slot order.
  b.slot_ = active_.size();
  active_.push_back(&b);
  skips_.push_back(skipsOf(b));
  if (!(skips_.back() & kSkipUpdate)) updaters_.slots.push_back(b.slot_);
  if (!(skips_.back() & kSkipLate)) lateUpdaters_.slots.push_back(b.slot_);
  if (!b.started_) ++pendingStarts_;
  if (b.wantsLateUpdate_) ++lateWanted_;
  if (b.wantsGui_) ++guiWanted_;
  // Called once the bookkeeping is complete, so the callback may disable its own behaviour again.
  guard(b, "enabled", [&] { b.onEnabled(); });
}

void World::deactivateBehaviour(Behaviour& b) {
  noteHierarchyChange(*b.owner_);
  b.active_ = false;
  if (b.wantsLateUpdate_) --lateWanted_;
  if (b.wantsGui_) --guiWanted_;
  if (b.slot_ < active_.size() && active_[b.slot_] == &b) {
    // Emptied and not erased: the loops and the other behaviours' slots rely on positions that do
    // not shift.
    active_[b.slot_] = nullptr;
    activeHasHoles_ = true;
  }
  guard(b, "disabled", [&] { b.onDisabled(); });
}

// Closes the gaps in order: A, null, C becomes A, C, and C's slot goes from 2 to 1. It must run
// between the loops, never inside one, since they hold slot numbers.
void World::compactActive() {
  if (!activeHasHoles_) return;
  std::size_t w = 0;
  for (std::size_t r = 0; r < active_.size(); ++r)
    if (Behaviour* b = active_[r]) {
      b->slot_ = w;
      skips_[w] = skips_[r];
      active_[w++] = b;
    }
  active_.resize(w);
  skips_.resize(w);
  activeHasHoles_ = false;
  // The caller lists still hold the old slot numbers and are rebuilt before their next use.
  updaters_.stale = lateUpdaters_.stale = true;
}

void World::listCallers(Callers& callers, std::uint8_t skip) {
  callers.slots.clear();
  for (std::size_t i = 0; i < active_.size(); ++i)
    if (active_[i] && !(skips_[i] & skip)) callers.slots.push_back(i);
  callers.stale = false;
}

void World::runStarts() {
  if (pendingStarts_ == 0) return;
  // Reset before the loop, so behaviours enabled by a start() are counted for the next frame. The
  // count may exceed those really waiting; it only tells whether a scan is needed.
  pendingStarts_ = 0;
  for (std::size_t i = 0, n = active_.size(); i < n; ++i) {
    Behaviour* b = active_[i];
    if (b && !b->started_) {
      // Set before the call, so a start() that throws is not tried again.
      b->started_ = true;
      guard(*b, "start", [&] { b->start(); });
    }
  }
}

// A set bit means the call can be skipped: wanting only the late update gives 1, wanting neither
// gives 3.
std::uint8_t World::skipsOf(const Behaviour& b) {
  return static_cast<std::uint8_t>((b.wantsUpdate_ ? 0 : kSkipUpdate) | (b.wantsLateUpdate_ ? 0 : kSkipLate));
}

// Most behaviours (renderers, colliders) have no update: the loops go through the slots of those that may
// have one, and read a packed byte of flags before the behaviour itself. Behaviours enabled during a loop
// (added at the end of the lists) wait for the next frame.
void World::runUpdates() {
  if (updaters_.stale) listCallers(updaters_, kSkipUpdate);
  for (std::size_t k = 0, n = updaters_.slots.size(); k < n; ++k) {
    const std::size_t i = updaters_.slots[k];
    if (i >= active_.size()) break;
    if (skips_[i] & kSkipUpdate) continue;
    Behaviour* b = active_[i];
    // The started_ test holds back a behaviour enabled by another's start(): it is already listed
    // here but has not started itself.
    if (b && b->started_ && b->wantsUpdate_) {
      guard(*b, "update", [&] { b->update(); });
      // During its update the behaviour may have been disabled, or enabled again in a new slot, so
      // the flag is written only if this slot is still its own.
      if (!b->wantsUpdate_ && active_[i] == b) {
        skips_[i] |= kSkipUpdate;
        updaters_.stale = true;
      }
    }
  }
}

void World::runLateUpdates() {
  if (lateWanted_ == 0) return;
  if (lateUpdaters_.stale) listCallers(lateUpdaters_, kSkipLate);
  for (std::size_t k = 0, n = lateUpdaters_.slots.size(); k < n; ++k) {
    const std::size_t i = lateUpdaters_.slots[k];
    if (i >= active_.size()) break;
    if (skips_[i] & kSkipLate) continue;
    Behaviour* b = active_[i];
    if (b && b->started_ && b->wantsLateUpdate_) {
      guard(*b, "late update", [&] { b->lateUpdate(); });
      if (!b->wantsLateUpdate_) {
        --lateWanted_;
        if (active_[i] == b) {
          skips_[i] |= kSkipLate;
          lateUpdaters_.stale = true;
        }
      }
    }
  }
}

void World::listSystem(const std::type_info& type, void* system) {
  // The map compares types by identity, while the short list compares addresses, which can differ
  // for one type across shared libraries. Registering a type again replaces its entry in both.
  systemsByType_[type] = system;
  // One entry a type, as in the map, under the address it was added with.
  std::erase_if(systemList_, [&](const auto& e) { return std::type_index(*e.first) == std::type_index(type); });
  systemList_.emplace_back(&type, system);
  ++systemChanges_;
}

void* World::systemByType(const std::type_info& type) const {
  auto it = systemsByType_.find(type);
  return it == systemsByType_.end() ? nullptr : it->second;
}

// Scans every slot, and is not part of step(): whoever draws the GUI calls it.
void World::runGui() {
  if (guiWanted_ == 0) return;
  for (std::size_t i = 0, n = active_.size(); i < n; ++i) {
    Behaviour* b = active_[i];
    if (b && b->started_ && b->wantsGui_) {
      guard(*b, "gui", [&] { b->onGui(); });
      if (!b->wantsGui_) --guiWanted_;
    }
  }
}

namespace {
// Off, a phase costs one branch; on, one read of the steady clock: each boundary ends one phase and starts
// the next, so what runs between two phases (destroys, compaction) counts in the later one.
class PhaseClock {
 public:
  explicit PhaseClock(FrameProfile* profile) : profile_(profile) {
    if (profile_) last_ = std::chrono::steady_clock::now();
  }
  void end(FramePhase phase) {
    if (!profile_) return;
    const auto now = std::chrono::steady_clock::now();
    // Added and not assigned, so a phase that ends several times in a frame sums up.
    profile_->seconds[static_cast<std::size_t>(phase)] += std::chrono::duration<double>(now - last_).count();
    last_ = now;
  }

 private:
  FrameProfile* profile_;
  std::chrono::steady_clock::time_point last_;
};
}  // namespace

// The order of phases is a contract: starts come before updates, routines resume after them, and
// late updates see the results of both. Destroys are flushed between phases, so what one phase
// condemns is gone before the next begins.
void World::step(double realDelta) {
  time_.beginFrame(realDelta);
  PhaseClock clock(profile_);
  for (auto& s : systems_) s->onInput(*this);
  clock.end(FramePhase::Input);
  for (auto& s : systems_) s->onPhysics(*this);
  clock.end(FramePhase::Physics);
  flushDestroys();
  runStarts();
  runUpdates();
  clock.end(FramePhase::Updates);
  flushDestroys();
  compactActive();
  routines_.resumeDue();
  clock.end(FramePhase::Routines);
  flushDestroys();
  runLateUpdates();
  clock.end(FramePhase::LateUpdates);
  flushDestroys();
  compactActive();
  // The render hooks count as widgets, except the renderer's; the clock is read where that changes.
  auto phaseOf = [&](const std::unique_ptr<System>& s) {
    return profile_ && profile_->renderer == s.get() ? FramePhase::Render : FramePhase::Widgets;
  };
  // With widget, widget, renderer, widget, the clock is read after the second, third and fourth,
  // and Widgets receives two sums.
  for (std::size_t i = 0, n = systems_.size(); i < n; ++i) {
    systems_[i]->onRender(*this);
    if (i + 1 == n || phaseOf(systems_[i + 1]) != phaseOf(systems_[i])) clock.end(phaseOf(systems_[i]));
  }
  flushDelayedDestroys();
  compactActive();
  // Runs after the destroys and the compaction, so a new scene starts on closed-up lists; the
  // onFrameEnd hooks already see it.
  applySceneSwitch();
  for (auto& s : systems_) s->onFrameEnd(*this);
}

}  // namespace engine
