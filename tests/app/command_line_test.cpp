/*
 * Checks how a list of arguments becomes either filled options or an error text. An empty error
 * means the options may be used, so the accepted cases test it before reading values, and the
 * refused ones only ask that some reason is given.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, FlagsOfTheContract) {
  auto r = app::parseCommandLine({"--headless", "--scene", "Level1", "--script", "a.play", "--frames", "10", "--dt",
                                  "0.02", "--prefs", "p.db", "--seed", "7", "--log", "l.txt", "--debug-draw"});
  // Stops here on an error, because the frame count and the seed are dereferenced below and must
  // hold a value.
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.scene, "Level1");
  EXPECT_EQ(r.options.script, "a.play");
  EXPECT_EQ(*r.options.frames, 10);
  EXPECT_DOUBLE_EQ(r.options.dt, 0.02);
  EXPECT_EQ(r.options.prefs, "p.db");
  EXPECT_EQ(*r.options.seed, 7u);
  EXPECT_EQ(r.options.logFile, "l.txt");
  EXPECT_TRUE(r.options.debugDraw);
  EXPECT_FALSE(app::parseCommandLine({"--headless"}).options.debugDraw);
  // The scene check is a bare word followed by its directory, not a flag.
  auto c = app::parseCommandLine({"check-scenes", "assets"});
  EXPECT_TRUE(c.options.checkScenes);
  EXPECT_EQ(c.options.checkDir, "assets");
}

TEST(CommandLine, BadValuesAreRefusedWithAReason) {
  // Covers a missing value, values that are not numbers, and numbers out of range: 99999999999
  // does not fit a 32-bit int, and 1e-300 is refused although it is above zero.
  for (auto args : std::vector<std::vector<std::string>>{{"--frames", "-3"},
                                                         {"--frames"},
                                                         {"--dt", "0"},
                                                         {"--dt", "1e-300"},
                                                         {"--dt", "nan"},
                                                         {"--frames", "1e202"},
                                                         {"--frames", "99999999999"},
                                                         {"--dt", "abc"},
                                                         {"--seed", "x"},
                                                         {"--bogus"},
                                                         {"--size", "10x10"}}) {
    EXPECT_NE(app::parseCommandLine(args).error, "") << args[0];
  }
}

}  // namespace
