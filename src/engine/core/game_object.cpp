/*
 * Keeps the tree of scene objects and the behaviours on each. A parent owns its children and the
 * world owns the roots, so moving an object means handing its unique_ptr from one list to another.
 * Whatever may change activity ends in refreshActivity, which compares the new state with the
 * stored one and runs the callbacks on a change. Callbacks can re-enter this code, so loops go by
 * index and flags are read again after each call.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <utility>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : transform_(*this), world_(world), name_(std::move(name)), anchor_(std::make_shared<Anchor>()) {
  anchor_->target = this;
}

GameObject::~GameObject() {
  anchor_->target = nullptr;
  // Children first, then behaviours, so that nothing below sees a half-destroyed parent.
  transform_.childrenGone();
  children_.clear();
  behaviours_.clear();
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  refreshActivity();
}

void GameObject::refreshActivity() {
  // An object that is on under an inactive parent stays inactive. The parent's stored flag is
  // used, so a parent has to be refreshed before its children.
  const bool now = inScene_ && activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  world_.noteHierarchyChange(*this);
  if (now) {
    // Index loop: a callback may add behaviours to this object.
    for (std::size_t i = 0; i < behaviours_.size() && activeInHierarchy_; ++i) {
      Behaviour& b = *behaviours_[i];
      if (b.destroyPending_) continue;
      if (!b.created_) {
        // Set before the callback, so that a nested refresh from inside onCreated doesn't run it a
        // second time.
        b.created_ = true;
        world_.guard(b, "created", [&] { b.onCreated(); });
      }
      // onCreated may have disabled the behaviour, activated it or switched the object off, so all
      // three are checked again.
      if (b.enabled_ && !b.active_ && activeInHierarchy_) world_.activateBehaviour(b);
    }
  } else {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour& b = *behaviours_[i];
      // Done for inactive behaviours too, since a disabled one may have started routines while the
      // object was active.
      world_.routines().cancelAll(b);
      if (b.active_) world_.deactivateBehaviour(b);
    }
  }
  // Last, so children see this object's new state; a child whose own state comes out the same
  // stops there and leaves its subtree alone.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActivity();
}

void GameObject::setName(std::string n) {
  name_ = std::move(n);
  world_.noteHierarchyChange(*this);
}

GameObject* GameObject::findChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// Only links the node: activity isn't refreshed here, so the caller has to see to that, as
// setParent does.
void GameObject::addChildNode(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  children_.back()->transform_.joinedParent();
  children_.back()->transform_.touch();  // placed by a new chain of parents
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
  if (inScene_) return world_.attach(std::move(child), this);
  GameObject& ref = *child;
  addChildNode(std::move(child));
  return ref;
}

std::unique_ptr<GameObject> GameObject::detachChildNode(GameObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  // Called while the child is still in the list and still has its parent pointer.
  child->transform_.leavingParent();
  auto out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPlacement) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so making an object its own parent is refused as well.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the object leaves its old parents, because the world placement depends on them.
  // Scale isn't carried over.
  const glm::vec3 pos = transform_.position();
  const glm::quat rot = transform_.rotation();
  std::unique_ptr<GameObject> self = world_.takeFromTree(*this);
  if (!self) return;
  // The object stays at the same address when its unique_ptr moves on, so this reference outlives
  // self.
  GameObject& me = *self;
  if (newParent) {
    newParent->addChildNode(std::move(self));
  } else {
    world_.roots_.push_back(std::move(self));
  }
  if (keepWorldPlacement) {
    me.transform_.setPosition(pos);
    me.transform_.setRotation(rot);
  }
  if (!newParent) me.transform_.touch();  // a root now (under a parent, adding it stamped it)
  me.refreshActivity();
}

void GameObject::setTag(std::string t) {
  std::string old = std::exchange(tag_, std::move(t));
  // The old tag goes along because tag_ already holds the new one.
  if (inScene_ && old != tag_) world_.retag(*this, old);
}

std::size_t GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_.roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

GameObject& GameObject::adoptChild(std::unique_ptr<GameObject> child) {
  if (inScene_) return world_.attach(std::move(child), this);
  GameObject& ref = *child;
  addChildNode(std::move(child));
  return ref;
}

// Built from the root down, as in "Canvas/Panel/Button".
std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void GameObject::attachBehaviour(std::unique_ptr<Behaviour> b, const std::type_info& type) {
  attachBehaviour(std::move(b), world_.registry().find(std::type_index(type)));
}

Behaviour& GameObject::addBehaviour(const TypeInfo& type) {
  auto b = type.create();
  Behaviour& ref = *b;
  attachBehaviour(std::move(b), &type);
  return ref;
}

// The owner and type are set before any callback can ask for them. A null type is accepted, and
// typeName then gives its placeholder. On an inactive object onCreated waits until refreshActivity
// first finds the object active.
void GameObject::attachBehaviour(std::unique_ptr<Behaviour> b, const TypeInfo* type) {
  Behaviour& ref = *b;
  ref.setOwner(*this);
  ref.type_ = type;
  behaviours_.push_back(std::move(b));
  world_.noteHierarchyChange(*this);
  if (!activeInHierarchy_) return;
  ref.created_ = true;
  world_.guard(ref, "created", [&] { ref.onCreated(); });
  if (ref.enabled_ && activeInHierarchy_ && !ref.active_) world_.activateBehaviour(ref);
}

// The first match in order of attachment wins; behaviours waiting to be destroyed are passed over.
Behaviour* GameObject::findBehaviour(const std::string& typeName) const {
  for (auto& b : behaviours_)
    if (!b->destroyPending_ && b->typeName() == typeName) return b.get();
  return nullptr;
}

void setActive(const ObjectRef& object, bool on) { object.require().setActive(on); }

// An unset reference is simply ignored here, where setActive goes through require().
void setActiveIfSet(const ObjectRef& object, bool on) {
  if (object) object->setActive(on);
}

}  // namespace engine
