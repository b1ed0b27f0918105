#include "engine/anim/animation.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_types.h"
#include "engine/core/sight.h"
#include "engine/core/system.h"
#include "support/test_world.h"

namespace engine {
namespace {

// Counts how often scene data calls it, and at what clip time.
class Recorder : public Behaviour {
 public:
  int calls = 0;
  std::vector<double> at;
  Animation* watched = nullptr;
  void hit() {
    ++calls;
    at.push_back(watched ? watched->clipTime() : -1.0);
  }
};

struct AnimFixture : ::testing::Test {
  testsupport::TestWorld world{registerAnimTypes};
  GameObject* vehicle = nullptr;
  Animation* anim = nullptr;
  Recorder* recorder = nullptr;

  AnimFixture() { world.registry.add<Recorder>("Recorder").op("hit", &Recorder::hit); }

  // A vehicle whose clip "Passenger Pick" (2 s, `wrap`) moves it up and fires `hit` at `eventTime`.
  void build(const std::string& wrap = "once", double eventTime = 2.0) {
    auto v = world->createDetached("Vehicle");
    anim = &static_cast<Animation&>(v->addBehaviour(*world.registry.find("Animation")));
    recorder = &static_cast<Recorder&>(v->addBehaviour(*world.registry.find("Recorder")));
    recorder->watched = anim;
    anim->clips = nlohmann::json::parse(R"([
      {"name": "Passenger Pick", "length": 2, "wrap": ")" +
                                        wrap + R"(",
       "tracks": [{"path": "", "position": [[0, 0, 0, 0], [2, 0, 4, 0]]},
                  {"path": "Door", "rotation": [[0, 0, 0, 0], [2, 0, 90, 0]], "active": [[0, true], [1, false]]}]},
      {"name": "Passenger Drop", "length": 1, "tracks": []}])");
    anim->clipEvents.calls.push_back({v->handle(), "Recorder", "hit", {}});
    anim->clipEventTimes = nlohmann::json::array({{{"clip", "Passenger Pick"}, {"time", eventTime}}});
    vehicle = &world->attach(std::move(v));
    world->createObject("Door", vehicle);
  }
  void run(int frames) { world.frames(frames, 0.1); }
};

// A sight that is told what it sees.
struct ToldSight : System, Sight {
  bool sees = false;
  bool maySee(const glm::vec3&, float) override { return sees; }
};

TEST_F(AnimFixture, EventFiresOnceAtItsClipTimeAtEverySpeed) {
  struct Case {
    float speed;
    int framesBefore;  // frames of 0.1 s that stay short of the event
  };
  for (Case c : {Case{1.0f, 19}, Case{2.0f, 9}, Case{0.5f, 39}}) {
    SCOPED_TRACE(c.speed);
    world.restart();
    build();
    anim->setSpeed("Passenger Pick", c.speed);
    anim->play("Passenger Pick");
    run(c.framesBefore);
    EXPECT_EQ(recorder->calls, 0);
    run(3);
    EXPECT_EQ(recorder->calls, 1);
    EXPECT_FALSE(anim->isPlaying("Passenger Pick"));  // a once clip ends at its length
    EXPECT_NEAR(vehicle->transform().localPosition().y, 4.0f, 1e-4f);
    run(40);
    EXPECT_EQ(recorder->calls, 1);
  }
}

TEST_F(AnimFixture, StoppedTimeAndDisabledComponentFireNothingAndHoldThePose) {
  build("once", 1.0);
  anim->play("Passenger Pick");
  run(5);  // 0.5 s
  const float y = vehicle->transform().localPosition().y;
  EXPECT_NEAR(y, 1.0f, 1e-4f);

  world->time().timeScale = 0.0;
  run(30);
  EXPECT_EQ(recorder->calls, 0);
  EXPECT_FLOAT_EQ(vehicle->transform().localPosition().y, y);

  world->time().timeScale = 1.0;
  anim->setEnabled(false);
  run(30);
  EXPECT_EQ(recorder->calls, 0);
  EXPECT_FLOAT_EQ(vehicle->transform().localPosition().y, y);

  anim->setEnabled(true);  // goes on from where it held
  run(4);
  EXPECT_EQ(recorder->calls, 0);
  run(2);
  EXPECT_EQ(recorder->calls, 1);
  EXPECT_NEAR(recorder->at[0], 1.0, 0.1 + 1e-9);
}

TEST_F(AnimFixture, PlayingAPlayingClipDoesNotRewind) {
  build();
  anim->play("Passenger Pick");
  run(10);
  const double t = anim->clipTime();
  EXPECT_NEAR(t, 1.0, 1e-9);
  EXPECT_TRUE(anim->play("Passenger Pick"));
  EXPECT_DOUBLE_EQ(anim->clipTime(), t);
  run(10);
  EXPECT_EQ(recorder->calls, 1);

  // Another clip stops it; playing it again then starts from the beginning.
  anim->play("Passenger Pick");
  run(5);
  anim->play("Passenger Drop");
  EXPECT_FALSE(anim->isPlaying("Passenger Pick"));
  anim->play("Passenger Pick");
  EXPECT_DOUBLE_EQ(anim->clipTime(), 0.0);
}

TEST_F(AnimFixture, LoopAndPingPongFireOncePerPass) {
  struct Case {
    const char* wrap;
    int callsAfterFiveSeconds;
  };
  // Event at 1.5 s of a 2 s clip: a loop passes it at 1.5 and 3.5; a ping-pong at 1.5, 2.5 and 5.5 is later.
  for (Case c : {Case{"loop", 2}, Case{"pingpong", 2}, Case{"clamp", 1}}) {
    SCOPED_TRACE(c.wrap);
    world.restart();
    build(c.wrap, 1.5);
    anim->play("Passenger Pick");
    run(50);
    EXPECT_EQ(recorder->calls, c.callsAfterFiveSeconds);
    EXPECT_TRUE(anim->isPlaying("Passenger Pick"));
  }
}

TEST_F(AnimFixture, ChildTracksPoseRotationAndActivity) {
  build();
  anim->play("Passenger Pick");
  GameObject* door = vehicle->findChild("Door");
  run(5);
  EXPECT_TRUE(door->activeSelf());
  EXPECT_NEAR(door->transform().localEulerAngles().y, 22.5f, 1e-3f);
  run(6);
  EXPECT_FALSE(door->activeSelf());
}

// The player keeps the objects its tracks found; a replaced or renamed child must still be the one posed.
TEST_F(AnimFixture, TracksPoseTheChildThatHasThePathNow) {
  build();
  anim->play("Passenger Pick");
  run(2);
  world->destroy(*vehicle->findChild("Door"));
  run(1);
  GameObject& second = world->createObject("Door", vehicle);
  run(1);
  EXPECT_GT(second.transform().localEulerAngles().y, 1.0f);
  GameObject& spare = world->createObject("Spare", vehicle);
  run(1);
  second.setName("Hatch");
  spare.setName("Door");
  const float hatchYaw = second.transform().localEulerAngles().y;
  run(1);
  EXPECT_GT(spare.transform().localEulerAngles().y, 1.0f);
  EXPECT_EQ(second.transform().localEulerAngles().y, hatchYaw);
}

TEST_F(AnimFixture, PlayOnAwakeStartsWhenEnabledAndUnknownClipsAreLogged) {
  const std::vector<std::string>& lines = world.logLines();
  auto v = world->createDetached("Figure");
  auto& a = v->addBehaviour<Animation>();
  a.clips = nlohmann::json::parse(R"([{"name": "Walk", "length": 1, "wrap": "loop", "tracks": []}])");
  a.playOnAwake = "Walk";
  world->attach(std::move(v));
  EXPECT_TRUE(a.isPlaying("Walk"));
  EXPECT_FALSE(a.play("Run"));
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("no clip \"Run\""), std::string::npos);
}

TEST_F(AnimFixture, ClonedVehicleKeepsClipsAndEventsBoundToTheCopy) {
  build();
  GameObject& copy = world->clone(*vehicle);
  auto* a = copy.getBehaviour<Animation>();
  auto* r = copy.getBehaviour<Recorder>();
  a->play("Passenger Pick");
  run(21);
  EXPECT_EQ(r->calls, 1);
  EXPECT_EQ(recorder->calls, 0);
}

TEST_F(AnimFixture, UnseenPoseWaitsWhileTimeAndEventsGoOn) {
  // y of the root is 2 m per clip second; SightCheck asks every 4 frames, so poses catch up within 4.
  struct Case {
    const char* name;
    const char* wrap;
    int unseenFrames;
    const char* thenPlay;  // a clip started while unseen ("" none)
    float yWhileUnseen;    // the pose the root shows before it is seen again
    float yWhenSeen;       // and once it is
  };
  for (const Case& c : {
           Case{"loop, seen again", "loop", 6, "", 0.0f, 2.2f},  // seen from frame 8: 1.1 s in by frame 11
           Case{"once clip ends unseen", "once", 25, "", 4.0f, 4.0f},
           Case{"left for another clip", "loop", 5, "Passenger Drop", 1.0f, 1.0f},  // as left at 0.5 s
       }) {
    SCOPED_TRACE(c.name);
    world.restart();
    auto& sight = world->addSystem<ToldSight>();
    world->provide<Sight>(sight);
    build(c.wrap, 1.5);
    anim->cullWhenUnseen = true;
    anim->play("Passenger Pick");
    run(c.unseenFrames);
    if (*c.thenPlay) anim->play(c.thenPlay);
    run(1);
    EXPECT_NEAR(vehicle->transform().localPosition().y, c.yWhileUnseen, 1e-4f);
    sight.sees = true;
    run(4);
    EXPECT_NEAR(vehicle->transform().localPosition().y, c.yWhenSeen, 1e-4f);
  }
  // Events keep their clip times unseen.
  world.restart();
  world->provide<Sight>(world->addSystem<ToldSight>());
  build("loop", 1.5);
  anim->cullWhenUnseen = true;
  anim->play("Passenger Pick");
  run(14);
  EXPECT_EQ(recorder->calls, 0);
  run(2);
  EXPECT_EQ(recorder->calls, 1);
  EXPECT_NEAR(vehicle->transform().localPosition().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
