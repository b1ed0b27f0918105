#pragma once
#include <utility>

namespace engine {

// What a Setting tells when it is written.
class SettingOwner {
 public:
  virtual void settingWritten() = 0;

 protected:
  ~SettingOwner() = default;
};

// A registered field that tells its component whenever it is written: through the type registry (scene
// data, a script's `set`, a clone) or straight from C++ (`collider.size = {2, 1, 2}`). The component then
// applies only what was written instead of comparing every field of every component before each step.
// Reads give the value; `get()` where a template needs its type (glm operators, std::max).
template <class T>
class Setting {
 public:
  using value_type = T;

  Setting(SettingOwner* owner, T value) : owner_(owner), value_(std::move(value)) {}
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting& other) { return *this = other.value_; }
  Setting& operator=(T value) {
    value_ = std::move(value);
    owner_->settingWritten();
    return *this;
  }

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  const T* operator->() const { return &value_; }
  friend bool operator==(const Setting& a, const T& b) { return a.value_ == b; }

 private:
  SettingOwner* owner_;
  T value_;
};

}  // namespace engine
