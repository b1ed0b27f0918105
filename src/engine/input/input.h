#pragma once
#include <glm/glm.hpp>
#include <set>
#include <string>

#include "engine/core/system.h"

namespace engine {

// Keys by name: "escape" (the back key), "left", "right", "up", "down", "w", "a", "s", "d", "space", ...
// The window feeds it from SDL events; scripts feed it headless. Per-frame transitions are cleared when
// the frame ends, so a press is seen in exactly one frame.
class Input : public System {
 public:
  bool key(const std::string& name) const { return held_.count(name) > 0; }
  bool keyDown(const std::string& name) const { return pressed_.count(name) > 0; }
  bool keyUp(const std::string& name) const { return released_.count(name) > 0; }
  void setKey(const std::string& name, bool down);

  void onFrameEnd(World&) override;

 private:
  std::set<std::string> held_, pressed_, released_;
};

}  // namespace engine
