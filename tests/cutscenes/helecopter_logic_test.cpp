// The helicopter intro's chain over its step table, overlapping chains, time scale 0 and the rotors, in a
// small code-built scene: one object per field, the helicopter with its rotor sound.
#include "cutscenes/helecopter_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscenes/cutscenes_types.h"
#include "cutscenes/hele_small_fan.h"
#include "cutscenes/helefan.h"
#include "cutscenes/invoke_events.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_types.h"
#include "engine/core/math.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
constexpr double kDt = 1.0 / 60.0;
const std::vector<std::string> kFields = {"maincam",    "helecam",   "fadeinimage", "fadeoutimage",
                                          "camerashow", "controols", "hele",        "text1",
                                          "text2",      "text3",     "text4"};

// Notes what an event relay calls, so a test can see how often an object was switched.
struct Recorder : engine::Behaviour {
  std::vector<std::string> calls;
  void enabled() { calls.push_back("enable"); }
  void disabled() { calls.push_back("disable"); }
};

struct Intro {
  testsupport::TestWorld world{engine::registerAudioTypes, cutscenes::registerCutsceneTypes};
  cutscenes::HelecopterLogic* logic = nullptr;

  Intro() {
    world.registry.add<Recorder>("Recorder").op("enabled", &Recorder::enabled).op("disabled", &Recorder::disabled);
    for (const auto& name : kFields) {
      auto& o = world->createObject(name);
      // What the scene starts with: the helicopter view up, the text part and the fades waiting.
      if (name != "maincam" && name != "helecam" && name != "controols" && name != "hele") o.setActive(false);
    }
    object("hele").addBehaviour<engine::AudioSource>().playOnAwake = false;
    auto holder = world->createDetached("Helicopter Intro");
    logic = &holder->addBehaviour<cutscenes::HelecopterLogic>();
    const engine::TypeInfo* type = world.registry.find("HelecopterLogic");
    for (const auto& name : kFields) type->field(name)->set(*logic, object(name).handle());
    world->attach(std::move(holder));
  }
  GameObject& object(const std::string& name) { return *world->findPath(name); }
  bool active(const std::string& name) { return object(name).activeSelf(); }
  void frame() { world->step(kDt); }
  double gameTime() const { return world->time().gameTime; }
  void runUntil(double t) {
    while (gameTime() < t) frame();
  }
  void enter() { logic->onTriggerEnter(engine::ContactInfo{}); }
};

struct Row {
  double t;  // game seconds after the entry
  const char* object;
  bool active;
};

// Each step just before and just after its time. Every wait resumes on the first frame at or after its end,
// and the next wait starts from there, so a later step may come up to a frame per step late.
const std::vector<Row> kChain = {
    {2.95, "fadeinimage", false}, {2.95, "helecam", true},       {3.13, "fadeinimage", true},
    {3.13, "helecam", false},     {5.95, "fadeoutimage", false}, {6.13, "fadeinimage", false},
    {6.13, "fadeoutimage", true}, {7.95, "camerashow", false},   {8.13, "fadeoutimage", false},
    {8.13, "camerashow", true},   {8.13, "text1", true},         {12.95, "text2", false},
    {13.13, "text1", false},      {13.13, "text2", true},        {16.95, "text3", false},
    {17.13, "text2", false},      {17.13, "text3", true},        {19.95, "text4", false},
    {20.13, "text3", false},      {20.13, "text4", true},        {23.95, "maincam", false},
    {23.95, "controols", false},  {24.13, "text4", false},       {24.13, "camerashow", false},
    {24.13, "maincam", true},     {24.13, "controols", true},    {40.0, "helecam", false},
};

TEST(HelecopterLogic, HidesTheGameplayViewAndPlaysTheChainAfterAnEntry) {
  Intro intro;
  intro.frame();
  EXPECT_FALSE(intro.active("maincam"));
  EXPECT_FALSE(intro.active("controols"));
  intro.runUntil(1.0);
  const double entry = intro.gameTime();
  intro.enter();
  EXPECT_EQ(intro.world.logLines(), std::vector<std::string>{"Entered"});
  for (const Row& row : kChain) {
    intro.runUntil(entry + row.t);
    EXPECT_EQ(intro.active(row.object), row.active) << row.object << " at " << row.t << " s";
    auto* sound = intro.object("hele").getBehaviour<engine::AudioSource>();
    EXPECT_EQ(sound->enabled(), row.t < 8.0) << "rotor sound at " << row.t << " s";
  }
}

TEST(HelecopterLogic, WithoutAnEntryTheGameplayViewStaysHidden) {
  Intro intro;
  intro.runUntil(60.0);
  EXPECT_FALSE(intro.active("maincam"));
  EXPECT_FALSE(intro.active("controols"));
  EXPECT_TRUE(intro.active("helecam"));
  EXPECT_TRUE(intro.world.logLines().empty());
}

bool sameRotation(const glm::quat& a, const glm::quat& b) { return glm::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

TEST(HelecopterLogic, AtTimeScaleZeroTheChainStandsButTheRotorsTurn) {
  Intro intro;
  auto& main = intro.world->createObject("Main Rotor");
  main.addBehaviour<cutscenes::Helefan>();
  auto& tail = intro.world->createObject("Tail Rotor");
  tail.addBehaviour<cutscenes::HeleSmallFan>().speed = -2.0f;
  auto& still = intro.world->createObject("Still Rotor");
  still.addBehaviour<cutscenes::Helefan>().speed = 0.0f;
  intro.enter();
  intro.world->time().timeScale = 0.0;
  for (int i = 0; i < 30; ++i) intro.frame();
  // Degrees per frame about the rotor's own axis, whatever the time scale.
  EXPECT_TRUE(sameRotation(main.transform().localRotation(), engine::math::fromEuler({0.0f, 150.0f, 0.0f})));
  EXPECT_TRUE(sameRotation(tail.transform().localRotation(), engine::math::fromEuler({0.0f, 0.0f, -60.0f})));
  EXPECT_TRUE(sameRotation(still.transform().localRotation(), glm::quat(1, 0, 0, 0)));
  for (int i = 0; i < 600; ++i) intro.frame();
  EXPECT_TRUE(intro.active("helecam")) << "the 3 s step has not come at time scale 0";
  EXPECT_FALSE(intro.active("fadeinimage"));
  intro.world->time().timeScale = 1.0;
  intro.runUntil(3.05);
  EXPECT_TRUE(intro.active("fadeinimage")) << "the chain goes on when time does";
}

TEST(HelecopterLogic, OverlappingChainsSwitchTwiceAndTheFirstOneHandsBack) {
  Intro intro;
  // An event relay on the gameplay camera sees the intro switch it off at the start and on at the end,
  // once each, though two chains switch it.
  auto& recorder = intro.world->createObject("Recorder").addBehaviour<Recorder>();
  auto& relay = intro.object("maincam").addBehaviour<cutscenes::InvokeEvents>();
  relay.onEnable.calls.push_back({recorder.gameObject().handle(), "Recorder", "enabled", {}});
  relay.onDisable.calls.push_back({recorder.gameObject().handle(), "Recorder", "disabled", {}});
  intro.frame();
  const double first = intro.gameTime();
  intro.enter();
  intro.runUntil(first + 1.0);
  intro.enter();
  const double second = intro.gameTime();
  intro.runUntil(second + 3.13);
  EXPECT_TRUE(intro.active("fadeinimage"));
  EXPECT_FALSE(intro.active("helecam"));
  intro.runUntil(first + 24.13);
  EXPECT_TRUE(intro.active("maincam")) << "the first chain hands back at 24 s";
  EXPECT_TRUE(intro.active("controols"));
  EXPECT_FALSE(intro.active("text4"));
  EXPECT_FALSE(intro.active("camerashow"));
  intro.runUntil(second + 24.13);
  EXPECT_TRUE(intro.active("maincam"));
  EXPECT_TRUE(intro.active("controols"));
  EXPECT_EQ(intro.world.logLines(), (std::vector<std::string>{"Entered", "Entered"}));
  // Off at the start, on once at the end.
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"disable", "enable"}));

  // A later entry plays the whole chain over the gameplay view, which stays on.
  const double later = intro.gameTime();
  intro.enter();
  intro.runUntil(later + 8.13);
  EXPECT_TRUE(intro.active("camerashow"));
  EXPECT_TRUE(intro.active("text1"));
  EXPECT_TRUE(intro.active("maincam"));
  intro.runUntil(later + 24.13);
  EXPECT_FALSE(intro.active("camerashow"));
  EXPECT_TRUE(intro.active("maincam"));
}

}  // namespace
