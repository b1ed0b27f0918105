#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class GameObject;
class Behaviour;

// Raised when an empty handle is used; caught and logged at every callback boundary.
class EmptyHandleError : public std::runtime_error {
 public:
  explicit EmptyHandleError(const std::string& what) : std::runtime_error(what) {}
};

// The live target of handles; cleared when its object or behaviour is destroyed.
struct Anchor {
  void* target = nullptr;
};

// A reference to a scene object or behaviour that reads as empty once the target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  explicit Handle(std::shared_ptr<Anchor> anchor, T* typed) : anchor_(std::move(anchor)), typed_(typed) {}

  T* get() const { return anchor_ && anchor_->target ? typed_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T& operator*() const { return require(); }
  T* operator->() const { return &require(); }
  T& require() const {
    T* p = get();
    if (!p) throw EmptyHandleError(anchor_ ? "reference to a destroyed object" : "reference not set");
    return *p;
  }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

  template <class U>
  Handle<U> as() const {
    U* p = dynamic_cast<U*>(get());
    return p ? Handle<U>(anchor_, p) : Handle<U>();
  }

 private:
  std::shared_ptr<Anchor> anchor_;
  T* typed_ = nullptr;
};

using ObjectRef = Handle<GameObject>;

}  // namespace engine
