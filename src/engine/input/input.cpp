#include "engine/input/input.h"

namespace engine {

void Input::setKey(const std::string& name, bool down) {
  if (down) {
    if (held_.insert(name).second) pressed_.insert(name);
  } else if (held_.erase(name)) {
    released_.insert(name);
  }
}

void Input::onFrameEnd(World&) {
  pressed_.clear();
  released_.clear();
}

}  // namespace engine
