#pragma once
#include <functional>

#include "engine/core/system.h"

namespace engine {

enum class Orientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown, AutoRotation };

// The screen: its size in pixels, the orientation the game asks for and how soon it may dim and sleep.
// Headless it is 1280 × 720; the window keeps the size current and applies the settings through the
// platform hooks (sdl_input.h).
class Screen : public System {
 public:
  static constexpr int kNeverSleep = -1;     // keep the screen on
  static constexpr int kSystemSetting = -2;  // as the device is set up

  struct Platform {
    std::function<void(Orientation)> applyOrientation;
    std::function<void(int)> applySleepTimeout;
  };

  int width() const { return width_; }
  int height() const { return height_; }
  void setSize(int w, int h) {
    width_ = w;
    height_ = h;
  }
  Orientation orientation() const { return orientation_; }
  void setOrientation(Orientation o);
  // Seconds of inactivity before the screen dims, or kNeverSleep / kSystemSetting.
  int sleepTimeout() const { return sleepTimeout_; }
  void setSleepTimeout(int seconds);
  void setPlatform(Platform p) { platform_ = std::move(p); }

 private:
  int width_ = 1280;
  int height_ = 720;
  Orientation orientation_ = Orientation::LandscapeLeft;
  int sleepTimeout_ = kSystemSetting;
  Platform platform_;
};

}  // namespace engine
