/*
 * Saves a recording to JSON, loads it again and compares the two, then feeds the loader broken
 * files. Loading gives back an empty result and fills the error text when it refuses a file, so
 * that text must name both the file and the cause.
 */
#include "app/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace {

TEST(Replay, ARecordingReadsBackFrameForFrame) {
  app::Recording r;
  r.seed = 7;
  r.scene = "Level1";
  r.ints = {{"Vehicle", 3}};
  r.strings = {{"GameOver", ""}};
  app::FrameInput a;
  // The last value is 1/64, which a float holds exactly.
  a.controls = {1.0f, 0.0f, 0.015625f};
  a.keys = {"up"};
  a.taps = {{0, engine::ui::PointerPhase::Down, {640.0f, 498.0f}}};
  app::FrameInput b = a;
  // Only the first frame has a tap. The loaded frames must therefore hold 1, 0, 0, 0 and 0 taps,
  // even where the rest of the input repeats.
  b.taps.clear();
  app::FrameInput c = b;
  c.touches = {{2, {10.0f, 20.5f}}};
  c.pointer = {3.0f, 4.0f};
  c.pointerHeld = true;
  // A tap frame, a run of three equal frames, a change of fingers and pointer.
  r.frames = {a, b, b, b, c};
  r.endScene = "Game Over";
  r.outcome = "LevelComplete";
  // These decimals have no exact float form, so the exact comparison below fails if the file is
  // written with too few digits.
  r.vehicle = glm::vec3(92.0667f, 0.8936f, 1.7104f);
  std::string error;
  const testsupport::TempDir dir("replay-roundtrip");
  ASSERT_TRUE(r.save(dir / "roundtrip.json", error)) << error;
  auto back = app::Recording::load(dir / "roundtrip.json", error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->seed, 7u);
  EXPECT_EQ(back->ints, r.ints);
  EXPECT_EQ(back->strings, r.strings);
  // The loop indexes both lists, so a difference in length has to end the test first.
  ASSERT_EQ(back->frames.size(), r.frames.size());
  for (std::size_t i = 0; i < r.frames.size(); ++i) {
    EXPECT_TRUE(back->frames[i].controls == r.frames[i].controls) << "frame " << i;
    EXPECT_EQ(back->frames[i].keys, r.frames[i].keys) << "frame " << i;
    EXPECT_EQ(back->frames[i].touches, r.frames[i].touches) << "frame " << i;
    EXPECT_EQ(back->frames[i].pointerHeld, r.frames[i].pointerHeld) << "frame " << i;
    EXPECT_EQ(back->frames[i].taps.size(), r.frames[i].taps.size()) << "taps are never carried over, frame " << i;
  }
  EXPECT_EQ(back->outcome, "LevelComplete");
  EXPECT_EQ(*back->vehicle, *r.vehicle) << "the end place reads back exactly";
}

TEST(Replay, ABrokenRecordingIsRefusedWithTheReason) {
  // The frames array is left open here; each case that uses this head adds one frame and closes
  // the array and the object.
  const std::string head = R"({"seed": 1, "scene": "Level1", "prefs": {"int": {}, "string": {}},
    "end": {"scene": "Game Over", "outcome": ""}, "frames": [)";
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"not json", "{\"seed\": 1,", "parse"},
      {"no scene", R"({"seed": 1, "prefs": {"int": {}, "string": {}}, "end": {}, "frames": []})", "scene"},
      {"zero frame time", head + R"({"dt": 0, "controls": [0, 0, 0]}]})", "frame time"},
      {"huge repeat", head + R"({"dt": 0.02, "controls": [0, 0, 0], "repeat": 1000000000}]})", "repeat"},
      {"bad tap", head + R"({"dt": 0.02, "controls": [0, 0, 0], "taps": [[0, "press", 1, 2]]}]})", "phase"},
  };
  const testsupport::TempDir dir("replay-broken");
  for (const auto& c : cases) {
    const auto file = dir.write("broken.json", c.text);
    // Declared inside the loop so that a reason left by one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(app::Recording::load(file, error)) << c.name;
    EXPECT_NE(error.find(file.string()), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

}  // namespace
