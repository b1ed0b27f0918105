#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/system.h"

namespace engine {

class Log;
class Random;

// What the platform does for the device services. Empty hooks are the headless platform: it logs.
struct DevicePlatform {
  std::function<bool(const std::string& url)> openUrl;  // true when the platform took the link
  std::function<bool()> vibrate;                        // false when there is nothing to rumble
  bool canQuit = true;  // a browser page cannot close its own tab: there, quitting means nothing
};

// Device services: open a web link, quit the application, vibrate once, random integers.
class Device : public System {
 public:
  Device(Log& log, Random& random, DevicePlatform platform = {});

  // Hands an http: or https: link to the platform (no shell is involved). Anything else, or a link with
  // whitespace, control characters or shell metacharacters, is refused with a log line.
  bool openUrl(const std::string& url);
  static bool isSafeWebLink(std::string_view url);

  // Asks the runner to end the application after this frame.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Whether quitting means anything here, so a screen can leave out its quit control.
  bool canQuit() const { return platform_.canQuit; }

  void vibrate();

  // An integer in [minInclusive, maxExclusive) from the world's seedable source.
  int randomInt(int minInclusive, int maxExclusive);

  void setPlatform(DevicePlatform p) { platform_ = std::move(p); }

 private:
  Log& log_;
  Random& random_;
  DevicePlatform platform_;
  bool quitRequested_ = false;
};

}  // namespace engine
