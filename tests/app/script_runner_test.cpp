/*
 * Runs small scripts against a live test scene and checks the exit code and the printed report.
 * The fixture loads the scene, and its helper gives a runner a callback that advances the world by
 * one frame, so waiting commands move the same world that the expectations read. Other tests hold
 * a runner directly to check its log record, or call the tokenizer without any world.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/test_scene.h"
#include "engine/scene/scene_loader.h"
#include "support/test_world.h"

namespace {

struct Scripts : ::testing::Test {
  testsupport::TestWorld world{app::registerAppTypes};
  // Input and the scene loader have to be in place before a script runs, and the scene is
  // activated at once so that the first command already finds its objects.
  void SetUp() override {
    world.withInput();
    world->addSystem<engine::SceneLoader>(*world, engine::SceneCatalogue(engine::findAssetsDir()))
        .activateNow("TestScene");
  }
  // Returns the exit code and the report. Each call makes a new runner, but the world stays, so
  // scripts run within one test see what earlier ones changed and the time they used.
  std::pair<int, std::string> run(const std::string& text) {
    app::ScriptRunner runner(*world, [this] { world.frames(1); });
    std::ostringstream out;
    const int code = runner.runText(text, "t.play", out);
    return {code, out.str()};
  }
};

TEST_F(Scripts, PassingScriptCountsItsExpectations) {
  auto [code, out] =
      run("# a comment\n"
          "expect active \"World/Lamp\" true\n"
          "seconds 3.1\n"
          "expect active \"World/Lamp\" false\n"
          "expect log \"countdown done\"\n"
          "expect count \"#cube\" == 1\n"
          "expect field \"@Countdown\" Countdown message == \"countdown done\"\n");
  EXPECT_EQ(code, 0) << out;
  // Five lines begin with expect. The comment and the seconds command are not counted.
  EXPECT_NE(out.find("script passed: 5 expectations"), std::string::npos) << out;
}

TEST_F(Scripts, FailuresNameTheLineWhatWasExpectedAndWhatWasFound) {
  struct Case {
    const char* script;
    const char* message;
  };
  // Each message is only a part of the report. In the first case the failing command is the second
  // line of the script, hence t.play:2.
  const Case cases[] = {
      {"frames 1\nexpect active \"World/Lamp\" false\n", "t.play:2: expect active"},
      {"expect field \"World/Box\" Spinner speed > 100\n", "found 90"},
      {"expect timescale == 0.5\n", "found 1"},
      {"jump 3\n", "unknown command \"jump\""},
      // A line shorter than the command's form is refused before the command runs.
      {"until scene\n", "expected the form: until scene \"NAME\" [within S]"},
      {"place \"World/Box\" 1\n", "expected the form: place \"PATH\" X Y Z [YAW] | \"PATH\" at"},
      {"expect active \"World/Nowhere\" true\n", "no object at \"World/Nowhere\""},
      {"call \"World/Box\" Spinner fly\n", "Spinner has no operation \"fly\""},
      {"call \"World/Lamp\" GameObject Destroy\n", "GameObject has no operation \"Destroy\""},
      {"set \"World/Box\" Spinner wings 2\n", "Spinner has no field \"wings\""},
      {"expect count \"@Rocket\" == 0\n", "no behaviour type named \"Rocket\""},
      {"call \"World/Lamp\" Spinner reverse\n", "\"World/Lamp\" carries no Spinner"},
      {"place \"World/Box\" 1 two 3\n", "\"two\" is not a number"},
      {"expect pref int Level == 3\n", "found 0"},
      {"expect moved \"World/Box\" ~ 1\n", "is not one of"},
      {"expect log \"never written\"\n", "found none"},
      // Numbers are checked before they become ints or floats, and runs stay bounded.
      {"frames 1e202\n", "expected a whole number from 0 to 10000000, found \"1e202\""},
      {"frames 2.5\n", "expected a whole number"},
      {"seconds 1e9\n", "expected a number from 0 to 3600"},
      {"until scene \"Nowhere\" within 1e300\n", "expected a number from 0 to 3600"},
      {"until scene \"Nowhere\"\n", "scene \"Nowhere\" not active within 60 s"},
      {"until scene \"Nowhere\" within 0.5\n", "not active within 0.5 s"},
      {"pref int Level 3000000000\n", "expected a whole number from -2147483648 to 2147483647"},
      {"set \"World/Box\" Spinner speed 1e39\n", "expected a number from"},
      // Settings and arguments read numbers as scene files do: a fraction is refused, never truncated.
      {"set \"@Countdown\" Countdown ticks 2.5\n", "ticks: expected an integer, found a number"},
      {"place \"World/Box\" 1 1e7 3\n", "expected a number from -1e+06 to 1e+06"},
      {"place \"World/Box\" 1 2 3 inf\n", "\"inf\" is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto [code, out] = run(c.script);
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    // A failed script must not print the success line as well.
    EXPECT_EQ(out.find("script passed"), std::string::npos);
  }
}

TEST_F(Scripts, PathFormsAndSetUpCommands) {
  // The number after "at" raises the target place: the lamp ends at 0 2.5 5, which is 0 0.5 5
  // lifted by 2. The commands depend on their order, since each expectation reads what a line
  // above it set.
  auto [code, out] =
      run("place \"@Spinner\" 0 0 0\n"
          "expect position \"World\" 0 0 0\n"
          "place \"World/Lamp\" at \"World/Box\" 2\n"
          "expect position \"#cube\" 0 0.5 5\n"
          "expect position \"World/Lamp\" 0 2.5 5\n"
          "pref string GameOver \"Crash\"\n"
          "expect pref string GameOver \"Crash\"\n"
          "set \"World/Box\" Spinner enabled false\n"
          "expect field \"World/Box\" Spinner enabled == false\n"
          "call \"World/Lamp\" GameObject SetActive false\n"
          "expect active \"World/Lamp\" false\n");
  EXPECT_EQ(code, 0) << out;
}

// A long run keeps bounded memory: repeated log lines cost nothing, and past the limit the oldest
// distinct lines are forgotten, never the recent ones.
TEST_F(Scripts, TheLogRecordStaysBounded) {
  // Made before the first write, so that the lines below are written while the runner exists.
  app::ScriptRunner runner(*world, [this] { world.frames(1); });
  world->log().write("keep");
  // One text written 100000 times takes up a single place in the record, so "keep" is still found
  // afterwards.
  for (int i = 0; i < 100000; ++i) world->log().write("the same line");
  EXPECT_TRUE(runner.logged("keep"));
  // With "keep" and the repeated line this makes 30002 distinct lines, which must be more than the
  // record holds, since the oldest is expected to be gone.
  for (int i = 0; i < 30000; ++i) world->log().write("line " + std::to_string(i));
  EXPECT_FALSE(runner.logged("keep"));
  EXPECT_TRUE(runner.logged("line 29999"));
  // The count covers each line written, also repeated and forgotten ones: 1 + 100000 + 30000.
  EXPECT_EQ(runner.logLineCount(), 130001u);
}

TEST(Tokenizer, QuotedStringsKeepSpacesAndEscapes) {
  // Four tokens: the command, the quoted path with its space, the number, and the text whose inner
  // quotes are escaped. A quote that is never closed throws instead of running to the end of the
  // line.
  auto t = app::tokenize(R"(tap "Canvas/Main Menu/Play" 3 "say \"hi\"")");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[1].text, "Canvas/Main Menu/Play");
  EXPECT_TRUE(t[1].quoted);
  EXPECT_EQ(t[3].text, "say \"hi\"");
  EXPECT_THROW(app::tokenize("tap \"open"), app::ScriptError);
}

}  // namespace
