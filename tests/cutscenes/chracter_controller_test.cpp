// A character walking a closed 16-point route: the pauses in real time, the turns on arrival, the wrap
// from point 15 to 0, and routes that cannot work.
#include "cutscenes/chracter_controller.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cutscenes/cutscenes_types.h"
#include "engine/anim/anim_types.h"
#include "engine/anim/animator.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
constexpr double kDt = 1.0 / 60.0;

// Point i of the test route: a straight line along +Z, 2 m apart.
glm::vec3 along(int i) { return {0.0f, 0.0f, 2.0f * i}; }

// A world with one character and its route, ready to step. The raw pointers refer to objects the
// world owns, so they are good only as long as this struct keeps the world.
struct Walker {
  testsupport::TestWorld world{engine::registerAnimTypes, cutscenes::registerCutsceneTypes};
  // Bound to the world's own list, so it shows new lines without asking again. It must stay
  // declared after the world, because members are initialised in that order.
  const std::vector<std::string>& logLines = world.logLines();
  GameObject* character = nullptr;
  cutscenes::ChracterController* walker = nullptr;
  engine::Animator* anim = nullptr;

  explicit Walker(std::vector<glm::vec3> points, int index = 0, float speed = 2.0f, bool withAnimator = true) {
    auto& route = world->createObject("Route");
    std::vector<engine::ObjectRef> refs;
    for (std::size_t i = 0; i < points.size(); ++i) {
      auto& p = world->createObject("P" + std::to_string(i), &route);
      p.transform().setPosition(points[i]);
      refs.push_back(p.handle());
    }
    // The character is built outside the world and attached last, so it enters with its route,
    // index, speed and place already set.
    auto holder = world->createDetached("Character");
    if (withAnimator) {
      anim = &holder->addBehaviour<engine::Animator>();
      *anim->states = {{{"name", "Walk"}}, {{"name", "idle"}}};
      *anim->transitions = {{{"from", "Walk"}, {"trigger", "idle"}, {"to", "idle"}},
                            {{"from", "idle"}, {"trigger", "Walk"}, {"to", "Walk"}}};
    }
    walker = &holder->addBehaviour<cutscenes::ChracterController>();
    walker->targetpositions = refs;
    walker->index = index;
    walker->speed = speed;
    // It stands on point 0 whatever the index is. With index 0 it has therefore already arrived,
    // and with index 1 it has a first leg of 2 m to walk on the straight route.
    holder->transform().setPosition(points.empty() ? glm::vec3(0) : points[0]);
    character = &world->attach(std::move(holder));
  }
  glm::vec3 position() const { return character->transform().position(); }
  glm::vec3 facing() const { return character->transform().forward(); }
  // Steps at least once before looking, and returns how many frames it took, or -1 when the limit
  // runs out. The index names the point being walked to and moves on when a pause ends, so on
  // return the character still stands on the point before.
  int framesUntilIndex(int wanted, int limit = 2000) {
    for (int n = 1; n <= limit; ++n) {
      world->step(kDt);
      if (walker->index == wanted) return n;
    }
    return -1;
  }
};

// Allows a tenth of a millimetre for rounding; tests that demand an exact arrival use plain
// equality instead.
bool at(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }

// 0.1 real seconds at 60 frames per second: six frames, a seventh when the sum of frame times falls a
// hair short.
bool tenthOfASecond(int frames) { return frames == 6 || frames == 7; }

std::vector<glm::vec3> straightRoute() {
  std::vector<glm::vec3> pts;
  for (int i = 0; i < 16; ++i) pts.push_back(along(i));
  return pts;
}

TEST(ChracterController, StartingOnItsPointItIdlesATenthOfARealSecondWhateverTheTimeScale) {
  // The pause must last equally long at each scale, even at 0, where game time stands still.
  for (double scale : {1.0, 0.3, 0.0}) {
    Walker w(straightRoute());
    w.world->time().timeScale = scale;
    w.world.frames(1);
    EXPECT_EQ(w.position(), along(0)) << scale;
    EXPECT_EQ(w.anim->currentState(), "idle") << scale;
    EXPECT_NEAR(glm::dot(w.facing(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f) << "already facing point 1";
    // 0.1 s at 60 frames per second: walking again six frames later.
    EXPECT_TRUE(tenthOfASecond(w.framesUntilIndex(1))) << scale;
    w.world.frames(1);
    EXPECT_EQ(w.anim->currentState(), "Walk") << scale;
    w.world.frames(30);
    // The frame that ends the pause takes no step, so 31 frames of walking have passed: at 2 m per
    // second that is about 1.033 m at scale 1, 0.31 m at 0.3 and nothing at 0.
    EXPECT_NEAR(w.position().z, static_cast<float>(2.0 * scale * kDt * 31), 1e-3f) << "walks in game time";
  }
}

TEST(ChracterController, WalksToEachPointTurnsThereAndComesBackToTheFirst) {
  // A square of 4 m sides, four points a side.
  std::vector<glm::vec3> pts;
  // The corners are points 0, 4, 8 and 12, and neighbours lie 1 m apart, also from point 15 back
  // to point 0. At 3 m per second a side between two points takes about 20 frames.
  for (int i = 0; i < 4; ++i) pts.push_back({0.0f, 0.0f, 1.0f * i});
  for (int i = 0; i < 4; ++i) pts.push_back({1.0f * i, 0.0f, 4.0f});
  for (int i = 0; i < 4; ++i) pts.push_back({4.0f, 0.0f, 4.0f - i});
  for (int i = 0; i < 4; ++i) pts.push_back({4.0f - i, 0.0f, 0.0f});
  Walker w(pts, 0, 3.0f);
  w.world.frames(1);
  ASSERT_GT(w.framesUntilIndex(4), 0);
  // Idling on point 3 it faces point 4; idling on the corner, point 4, it already faces along the next side.
  EXPECT_TRUE(at(w.position(), pts[3]));
  EXPECT_NEAR(glm::dot(w.facing(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f) << "3 -> 4 is still along +Z";
  ASSERT_GT(w.framesUntilIndex(5), 0);
  EXPECT_TRUE(at(w.position(), pts[4]));
  // Point 4 is the corner at z = 4 and point 5 lies 1 m along +X, so the turn has happened during
  // the pause and not on the first step.
  EXPECT_NEAR(glm::dot(w.facing(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
  ASSERT_GT(w.framesUntilIndex(15), 0);
  ASSERT_GT(w.framesUntilIndex(0), 0) << "after point 15 comes point 0";
  EXPECT_TRUE(at(w.position(), pts[15]));
  w.world.frames(10);
  EXPECT_NEAR(glm::dot(w.facing(), glm::vec3(-1, 0, 0)), 1.0f, 1e-5f) << "faces point 0 on the way back";
  // Point 15 is at x = 1. Ten frames at 0.05 m each bring it to about 0.5, which shows it really
  // left for point 0.
  EXPECT_LT(w.position().x, 1.0f);
  ASSERT_GT(w.framesUntilIndex(1), 0);
  EXPECT_TRUE(at(w.position(), pts[0]));
}

TEST(ChracterController, NeverStepsPastAPointAndAPointOnThePreviousOneIsReachedAtOnce) {
  auto pts = straightRoute();
  // Two points in one place give a leg of length zero, which has no direction to walk or face
  // along.
  pts[2] = pts[1];
  Walker w(pts, 1, 50.0f);  // 0.83 m a frame against 2 m between points
  // Two frames cover 1.67 m and three would cover 2.5 m, so the third step has to be cut short at
  // 2 m.
  w.world.frames(3);
  EXPECT_EQ(w.position(), along(1)) << "arrived on the third frame exactly, not past it";
  ASSERT_TRUE(tenthOfASecond(w.framesUntilIndex(2)));
  w.world.frames(1);
  EXPECT_EQ(w.position(), along(1)) << "point 2 lies on point 1: a second pause, no step";
  EXPECT_EQ(w.anim->currentState(), "idle");
  // The second pause has its full length; it is neither skipped nor merged with the one before.
  EXPECT_TRUE(tenthOfASecond(w.framesUntilIndex(3)));
}

TEST(ChracterController, WithSpeedZeroItNeverReachesAnotherPoint) {
  Walker w(straightRoute(), 1, 0.0f);
  // Two seconds of frames, far longer than a pause, so a character that took standing still for
  // arriving would have moved its index on.
  w.world.frames(120);
  EXPECT_EQ(w.position(), along(0));
  EXPECT_EQ(w.walker->index, 1);
}

TEST(ChracterController, ARouteThatCannotWorkIsLoggedOnceAndTheCharacterStands) {
  struct Case {
    const char* what;
    int points;
    int index;
    bool unsetPoint;
    const char* logged;
  };
  const Case cases[] = {
      {"five points", 5, 0, false, "the route needs 16 points, it has 5"},
      {"no points", 0, 0, false, "the route needs 16 points, it has 0"},
      {"index 16", 16, 16, false, "index 16 is outside 0 to 15"},
      {"index -1", 16, -1, false, "index -1 is outside 0 to 15"},
      {"an unset point", 16, 0, true, "route point 7 is not set"},
  };
  for (const Case& c : cases) {
    std::vector<glm::vec3> pts;
    // Shifted by one point so that the character starts at z = 2. Had it been sent to the origin
    // by a faulty route, the comparison with its start would show it.
    for (int i = 0; i < c.points; ++i) pts.push_back(along(i + 1));
    Walker w(pts, c.index);
    // Cleared after the character has joined the world but before its first frame, so the route
    // has to be checked no earlier than that frame for this case to be noticed.
    if (c.unsetPoint) w.walker->targetpositions[7] = engine::ObjectRef();
    const glm::vec3 start = w.position();
    w.world.frames(60);
    EXPECT_EQ(w.position(), start) << c.what;
    // Sixty frames but a single line: the fault is reported once, not on each frame. The size is
    // also checked before the first line is read.
    ASSERT_EQ(w.logLines.size(), 1u) << c.what;
    EXPECT_NE(w.logLines[0].find("ChracterController on \"Character\": "), std::string::npos) << w.logLines[0];
    EXPECT_NE(w.logLines[0].find(c.logged), std::string::npos) << w.logLines[0];
  }
}

TEST(ChracterController, WithoutAnAnimatorItSaysSoAndWalksAnyway) {
  Walker w(straightRoute(), 1, 2.0f, false);
  w.world.frames(30);
  ASSERT_EQ(w.logLines.size(), 1u);
  EXPECT_NE(w.logLines[0].find("no Animator"), std::string::npos);
  // Half a second at 2 m per second is about 1 m; the limit leaves some room below that.
  EXPECT_GT(w.position().z, 0.9f);
}

}  // namespace
