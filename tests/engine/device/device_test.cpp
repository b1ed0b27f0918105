/*
 * Checks what a device passes on to its platform callbacks and what it writes to the log instead.
 * The fixture's callbacks store opened links and count vibration requests, while a log sink
 * collects the lines, so each test compares both sides. Quitting and seeded random numbers are
 * covered as well.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/random.h"

namespace engine {
namespace {

struct DeviceFixture : ::testing::Test {
  Log log;
  Random random;
  std::vector<std::string> lines, opened;
  int rumbles = 0;
  bool haveHaptics = true;
  // Declared after log and random because members are initialised in declaration order and both
  // are passed in here.
  Device device{log, random,
                DevicePlatform{[this](const std::string& u) {
                                 opened.push_back(u);
                                 return true;
                               },
                               [this] {
                                 // Counts the request even when the answer is false, so a test can
                                 // tell a refused vibration from one that was never asked for.
                                 ++rumbles;
                                 return haveHaptics;
                               }}};
  DeviceFixture() {
    log.setEcho(false);
    log.addSink([this](std::string_view l) { lines.emplace_back(l); });
  }
};

TEST_F(DeviceFixture, OnlyPlainWebLinksReachThePlatform) {
  const char* refused[] = {
      "file:///etc/passwd",
      "javascript:alert(1)",
      "https://example.com/a;rm -rf ~",
      "https://example.com/$(id)",
      "https://example.com/`id`",
      "https://example.com/a|b",
      "https://example.com/a\nb",
      "https://exa mple.com",
      "https://",
      "ftp://example.com",
      "",
  };
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(device.openUrl(url));
  }
  EXPECT_TRUE(opened.empty());
  EXPECT_NE(lines.back().find("open link refused"), std::string::npos);
  // Each refusal logs one line, so index 6 belongs to the seventh link, the one with the newline.
  EXPECT_EQ(lines[6].find('\n'), std::string::npos);  // the newline is shown escaped

  EXPECT_TRUE(device.openUrl("https://example.com/store/apps/details?id=com.example.game"));
  // The scheme is matched without regard to case, and the link is passed on as written.
  EXPECT_TRUE(device.openUrl("HTTP://example.com/"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/store/apps/details?id=com.example.game",
                                              "HTTP://example.com/"}));
}

TEST_F(DeviceFixture, HeadlessLinksAndVibrationAreLogged) {
  // Built without platform callbacks, so the log line is the only effect of a link or a vibration.
  Device headless(log, random);
  EXPECT_TRUE(headless.openUrl("https://example.com/rate"));
  EXPECT_EQ(lines.back(), "open link: https://example.com/rate");
  headless.vibrate();
  EXPECT_EQ(lines.back(), "vibrate");

  haveHaptics = false;  // a platform without a haptic device logs too
  device.vibrate();
  EXPECT_EQ(rumbles, 1);
  EXPECT_EQ(lines.back(), "vibrate");
}

TEST_F(DeviceFixture, QuitSetsTheFlagAndRandomIntsFollowTheSeed) {
  EXPECT_FALSE(device.quitRequested());
  device.quit();
  EXPECT_TRUE(device.quitRequested());

  random.seed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(device.randomInt(0, 5));
  random.seed(42);
  for (int i = 0; i < 20; ++i) {
    // The same seed must give the same 20 numbers. The upper bound is excluded, so the range 0, 5
    // yields 0 to 4.
    EXPECT_EQ(device.randomInt(0, 5), first[i]);
    EXPECT_GE(first[i], 0);
    EXPECT_LT(first[i], 5);
  }
}

}  // namespace
}  // namespace engine
