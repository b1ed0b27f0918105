#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {

class World;
struct TypeInfo;

// A named, tagged, activatable node of the scene tree with a transform and behaviours.
class alignas(64) GameObject {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  // Counts as a change of the tree: lookups by path that were kept must look again.
  void setName(std::string n);
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(const std::string& t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs onEnabled / onDisabled of the subtree inside this call.
  void setActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  GameObject* findChild(std::string_view name) const;
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under `newParent` (nullptr: a scene root), keeping its world placement if asked.
  void setParent(GameObject* newParent, bool keepWorldPlacement = true);
  // Takes ownership of a detached object as the last child (brought into the scene if this is in it).
  GameObject& addChild(std::unique_ptr<GameObject> child);
  std::size_t siblingIndex() const;
  std::string path() const;
  // Builds a tree outside the scene (scene loading): adds a detached `child` as the last child of this
  // detached object. On an object already in the scene it behaves as World::attach.
  GameObject& adoptChild(std::unique_ptr<GameObject> child);

  World& world() const { return world_; }
  bool inScene() const { return inScene_; }
  // The world's change count at the last change in this object's subtree (World::noteHierarchyChange).
  std::uint64_t subtreeChanges() const { return subtreeChanges_; }
  bool destroyPending() const { return destroyPending_; }
  Handle<GameObject> handle() { return Handle<GameObject>(anchor_, this); }

  // Adding to an active object runs onCreated and onEnabled at once.
  template <class T>
  T& addBehaviour() {
    auto b = std::make_unique<T>();
    T& ref = *b;
    attachBehaviour(std::move(b), typeid(T));
    return ref;
  }
  // Adds a behaviour made and configured by the caller.
  template <class T>
  T& addBehaviour(std::unique_ptr<T> b) {
    T& ref = *b;
    attachBehaviour(std::move(b), typeid(T));
    return ref;
  }
  Behaviour& addBehaviour(const TypeInfo& type);
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return behaviours_; }

  template <class T>
  T* getBehaviour() const {
    for (auto& b : behaviours_)
      if (!b->destroyPending_)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getBehaviours() const {
    std::vector<T*> out;
    for (auto& b : behaviours_)
      if (!b->destroyPending_)
        if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
  }
  // This object first, then its subtree depth first; inactive objects included when asked.
  template <class T>
  T* getBehaviourInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getBehaviour<T>()) return t;
    for (auto& c : children_)
      if (auto* t = c->getBehaviourInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  Behaviour* findBehaviour(const std::string& typeName) const;

 private:
  friend class World;
  void attachBehaviour(std::unique_ptr<Behaviour> b, const std::type_info& type);
  void attachBehaviour(std::unique_ptr<Behaviour> b, const TypeInfo* type);
  void refreshActivity();
  void addChildNode(std::unique_ptr<GameObject> child);
  std::unique_ptr<GameObject> detachChildNode(GameObject* child);

  // First, and on one cache line with the transform's stamps and the children it stamps (the object
  // starts a line): a move stamps the transforms below it, and a world pose is read through the parent.
  GameObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<GameObject>> children_;
  World& world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool inScene_ = false;  // attached to the world's scene tree
  std::uint64_t subtreeChanges_ = 0;
  bool destroyPending_ = false;
  bool surviveLoads_ = false;
  std::size_t tagSlot_ = 0;  // index in the world's list of its tag
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  std::shared_ptr<Anchor> anchor_;
};

// A reference to `o`, or an empty one for null (a lookup that found nothing).
inline ObjectRef refOf(GameObject* o) { return o ? o->handle() : ObjectRef(); }
// Switches a referenced object on or off. An unset reference is a fault of the scene data: it throws the
// reference error, which the engine logs with the behaviour and callback.
void setActive(const ObjectRef& object, bool on);
// The same for a reference that may rightly be unset (an optional panel): then nothing happens.
void setActiveIfSet(const ObjectRef& object, bool on);
inline void setActiveIfSet(GameObject* object, bool on) {
  if (object) object->setActive(on);
}

}  // namespace engine
