/*
 * Filters web links before they reach the platform hook and forwards vibration and random numbers.
 * openUrl puts a link through isSafeWebLink first; a refused one is logged in escaped form and the
 * hook is not called. Without hooks, an accepted link is logged and counts as opened, and a
 * vibration becomes a log line.
 */
#include "engine/device/device.h"

#include <cctype>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// A refused link may hold anything; the log shows it with unprintable bytes escaped.
std::string printable(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

}  // namespace

Device::Device(Log& log, Random& random, DevicePlatform platform)
    : log_(log), random_(random), platform_(std::move(platform)) {}

bool Device::isSafeWebLink(std::string_view url) {
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (startsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (rest >= url.size() || url[rest] == '/') return false;  // no host
  // The & is in this set, so a link with a second query parameter, such as ?a=1&b=2, is refused
  // too.
  static constexpr std::string_view kShell = ";|&$`<>\\\"'(){}*!";
  for (unsigned char c : url) {
    if (c <= 0x20 || c >= 0x7f) return false;  // whitespace, control characters, non-ASCII
    if (kShell.find(static_cast<char>(c)) != std::string_view::npos) return false;
  }
  return true;
}

bool Device::openUrl(const std::string& url) {
  if (!isSafeWebLink(url)) {
    log_.write("open link refused: \"" + printable(url) + "\"");
    return false;
  }
  log_.write("open link: " + url);
  return platform_.openUrl ? platform_.openUrl(url) : true;
}

void Device::vibrate() {
  if (!platform_.vibrate || !platform_.vibrate()) log_.write("vibrate");
}

int Device::randomInt(int minInclusive, int maxExclusive) { return random_.range(minInclusive, maxExclusive); }

}  // namespace engine
