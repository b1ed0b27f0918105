// Pickups, knock-over props, balls and bottles, the "destroy" sweep, checkpoints, arrows, push and crash
// volumes, each in a small world of its own. Contacts are handed to the behaviours directly, as the
// physics step would; the Level1 playthroughs drive through the real volumes.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ads_types.h"
#include "engine/audio/audio_types.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene_compiler.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_types.h"
#include "flow/final_game_over.h"
#include "flow/flow_types.h"
#include "levelplay/arrow.h"
#include "levelplay/arrow1.h"
#include "levelplay/bottlle.h"
#include "levelplay/chkpointsenable.h"
#include "levelplay/destroy_timer_controller.h"
#include "levelplay/get_points.h"
#include "levelplay/items.h"
#include "levelplay/levelplay_types.h"
#include "levelplay/player_triger.h"
#include "levelplay/playertriggercontroller.h"
#include "support/test_world.h"

namespace {

using namespace engine;
using namespace levelplay;

// One frame at 60 frames per second. The push test also uses it as the physics step, so that one
// frame holds one step.
constexpr double kDt = 1.0 / 60.0;
bool close(const glm::vec3& a, const glm::vec3& b) { return glm::distance(a, b) < 1e-4f; }
// The order is the contract: a tag's index here is the index of its template in itemprops.
// "speed10" is entry 0 and "detour" entry 13, which later tests rely on by number (T13, "no entry
// 13"). Moving a tag breaks the match between prop and template.
const std::vector<std::string> kPropTags = {"speed10",    "speed20",    "barrier2", "billboard3", "folding1",
                                            "billboard2", "billboard1", "folding5", "Cart1",      "bench1",
                                            "booth2",     "booth1",     "warning",  "detour"};

// Base world for the tests below, with in-memory preferences, physics and scenes that only record
// their name when loaded. It holds no game objects of its own, so each test adds just what it
// needs.
struct Street : ::testing::Test {
  // Names of the scenes loaded, in order. Declared before the world, so it is destroyed after the
  // world that holds the lambdas writing to it.
  std::vector<std::string> loaded;
  testsupport::TestWorld world{render::registerRenderTypes, ui::registerUiTypes,   registerAudioTypes,
                               registerPhysicsTypes,        ads::registerAdsTypes, flow::registerFlowTypes,
                               registerLevelplayTypes};
  MemoryPreferences* prefs = nullptr;
  CodeSceneSwitcher* scenes = nullptr;

  Street() {
    world.withPrefs().withScenes().withPhysics();
    prefs = &world.get<MemoryPreferences>();
    scenes = &world.get<CodeSceneSwitcher>();
    // The lambda copies the pointer, not the loop variable by reference. It points at a string
    // literal, so it stays valid when the scene is loaded long after this loop.
    for (const char* name : {"Game Over", "Level1", "Mainmenu"})
      scenes->add(name, [this, name](World&) { loaded.emplace_back(name); });
  }

  // The position is local, so with a parent it is relative to that parent.
  GameObject& object(const std::string& name, glm::vec3 at = {}, GameObject* parent = nullptr) {
    GameObject& o = world->createObject(name, parent);
    o.transform().setLocalPosition(at);
    return o;
  }
  GameObject& tagged(const std::string& name, const std::string& tag, glm::vec3 at = {}) {
    GameObject& o = object(name, at);
    o.setTag(tag);
    return o;
  }
  GameObject& hidden(const std::string& name, GameObject* parent = nullptr) {
    GameObject& o = object(name, {}, parent);
    o.setActive(false);
    return o;
  }
  // Fills in the other object alone. The remaining contact fields keep their defaults, so a
  // behaviour tested through this must not need a contact point or normal.
  static ContactInfo contact(GameObject& other) {
    ContactInfo c;
    c.other = &other;
    return c;
  }
};

// The vehicle's GetPoints with its effects at the origin and one knocked-over template per prop kind,
// kept under an inactive holder and named by their index.
struct Pickups : Street {
  GetPoints* points = nullptr;
  // The first, second and fourth are effects that GetPoints switches on and off in place.
  // leftBehind is different: it is a template, and each pickup leaves a new copy of it in the
  // world.
  GameObject *foot = nullptr, *tri = nullptr, *leftBehind = nullptr, *sparkle = nullptr;
  // One prop effect for each value that GetPoints::i can take, in the same order as itemparticles.
  std::vector<GameObject*> dust;

  // Fills the behaviour completely before handing it to the vehicle, so its references are already
  // set when it joins the world.
  void SetUp() override {
    GameObject& templates = hidden("Templates");
    templates.setActive(false);
    auto gp = std::make_unique<GetPoints>();
    // A copy keeps the name of its template, so after a swap the tests find the copy of kind k as
    // "T" plus k at the top of the scene. The template itself sits under Templates and is not
    // found by that path.
    for (int k = 0; k < GetPoints::kPropKinds; ++k)
      gp->itemprops.push_back(object("T" + std::to_string(k), {}, &templates).handle());
    leftBehind = &object("Glow", {}, &templates);
    gp->prefab = leftBehind->handle();
    foot = &hidden("Foot");
    tri = &hidden("Tri");
    sparkle = &hidden("Sparkle");
    gp->foot = foot->handle();
    gp->tri = tri->handle();
    gp->particles = {sparkle->handle()};
    for (int k = 0; k < GetPoints::kEffectDraws; ++k) {
      dust.push_back(&hidden("Dust " + std::to_string(k)));
      gp->itemparticles.push_back(dust.back()->handle());
    }
    points = &object("Vehicle").addBehaviour(std::move(gp));
  }
  GameObject& pickup(glm::vec3 at) { return tagged("Pickup", "point", at); }
  // Looks at root objects only. Copies are placed at the root while the templates are children of
  // the holder, so a template never adds to the count.
  int copiesNamed(const std::string& name) {
    int n = 0;
    for (auto& r : world->roots())
      if (r->name() == name) ++n;
    return n;
  }
};

// Takes each tag through one swap. For k = 3 a "billboard3" prop stands at (3, 0, 5), turned 30
// degrees, and T3 must appear with the same place and turn. The frame after the contact lets the
// removal take effect, which also frees the name "Prop" for the next round.
TEST_F(Pickups, EveryPropTagSwapsThePropForItsOwnTemplateInPlace) {
  for (int k = 0; k < GetPoints::kPropKinds; ++k) {
    SCOPED_TRACE(kPropTags[k]);
    GameObject& prop = tagged("Prop", kPropTags[k], {static_cast<float>(k), 0, 5});
    prop.transform().setLocalEulerAngles({0, 30, 0});
    points->onTriggerEnter(contact(prop));
    world.frames(1);
    EXPECT_EQ(world->findPath("Prop"), nullptr) << "the intact prop is gone";
    GameObject* copy = world->findPath("T" + std::to_string(k));
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(close(copy->transform().position(), {static_cast<float>(k), 0, 5}));
    EXPECT_NEAR(copy->transform().eulerAngles().y, 30, 1e-3);
  }
  // Tags are compared exactly.
  GameObject& lookalike = tagged("Lookalike", "Speed10");
  points->onTriggerEnter(contact(lookalike));
  world.frames(1);
  EXPECT_NE(world->findPath("Lookalike"), nullptr);
}

// Pickups come at 0 and 0.5 seconds and share one set of effects. The first pickup's timer is not
// cancelled or extended, so at 1.05 seconds everything is hidden although the second pickup is
// only 0.55 seconds old.
TEST_F(Pickups, ASecondPickupWithinASecondMovesTheSameEffectAndTheFirstTimerHidesIt) {
  GameObject& a = pickup({10, 0, 0});
  GameObject& b = pickup({20, 1, 0});
  points->onTriggerEnter(contact(a));
  EXPECT_FALSE(a.activeSelf());
  EXPECT_TRUE(tri->activeSelf());
  EXPECT_TRUE(sparkle->activeSelf());
  // The effect sits 0.3 above the pickup, so a pickup at height 0 gives 0.3 and the one at height
  // 1 gives 1.3.
  EXPECT_TRUE(close(sparkle->transform().localPosition(), {10, 0.3f, 0}));
  EXPECT_EQ(copiesNamed("Glow"), 1);
  world.seconds(0.5);
  points->onTriggerEnter(contact(b));
  // The draw may give any index, so only its range can be checked. The value is kept to show that
  // the timer running out does not draw again.
  const int secondDraw = points->i;
  EXPECT_GE(secondDraw, 0);
  EXPECT_LT(secondDraw, GetPoints::kEffectDraws);
  EXPECT_TRUE(close(sparkle->transform().localPosition(), {20, 1.3f, 0}));
  EXPECT_EQ(copiesNamed("Glow"), 2);
  world.seconds(0.55);  // one second after the first pickup
  EXPECT_FALSE(sparkle->activeSelf());
  EXPECT_FALSE(tri->activeSelf());
  EXPECT_EQ(points->i, secondDraw);
  // The copies stay where the pickups were; GetPoints never removes them.
  world.seconds(1);
  EXPECT_EQ(copiesNamed("Glow"), 2);
}

// A prop takes the effect at index i as it stands, and only a pickup draws a new one. With i = 3
// the fourth dust object appears 0.2 above the prop, at (4, 0.2, 8), and is hidden after a second.
TEST_F(Pickups, APropUsesThePropEffectOfTheCurrentDrawWithoutDrawingAgain) {
  struct Case {
    int startI;
  };
  for (Case c : {Case{0}, Case{3}}) {
    SCOPED_TRACE(c.startI);
    points->i = c.startI;  // 0 unless the scene data sets it
    GameObject& prop = tagged("Prop", "bench1", {4, 0, 8});
    points->onTriggerEnter(contact(prop));
    EXPECT_EQ(points->i, c.startI);
    GameObject& d = *dust[static_cast<std::size_t>(c.startI)];
    EXPECT_TRUE(d.activeSelf());
    EXPECT_TRUE(close(d.transform().localPosition(), {4, 0.2f, 8}));
    world.seconds(1.05);
    EXPECT_FALSE(d.activeSelf());
  }
}

// The contact changes the tag to "Untagged", and this is what makes the reaction happen once: a
// second contact no longer matches any tag. A football shows the foot effect and a bottle the tri
// effect, with the sparkle 0.3 above either one (0.35 + 0.3 = 0.65).
TEST_F(Pickups, ABallOrBottleReactsOnceAndLosesItsTag) {
  struct Case {
    const char* tag;
    bool footEffect;
  };
  for (Case c : {Case{"football", true}, Case{"bottle", false}}) {
    SCOPED_TRACE(c.tag);
    GameObject& thing = tagged("Thing", c.tag, {0, 0.35f, 6});
    points->onCollisionEnter(contact(thing));
    EXPECT_EQ(thing.tag(), "Untagged");
    EXPECT_EQ(foot->activeSelf(), c.footEffect);
    EXPECT_EQ(tri->activeSelf(), !c.footEffect);
    EXPECT_TRUE(close(sparkle->transform().localPosition(), {0, 0.65f, 6}));
    // Just past the one-second timer, so the effects are off again and a second reaction would be
    // visible.
    world.seconds(1.05);
    EXPECT_FALSE(sparkle->activeSelf());
    points->onCollisionEnter(contact(thing));  // touched again: nothing
    EXPECT_FALSE(sparkle->activeSelf());
    EXPECT_FALSE(foot->activeSelf());
    EXPECT_FALSE(tri->activeSelf());
    world->destroy(thing);
    world.frames(1);
  }
}

// Both contacts arrive before a frame runs, as when two colliders of the vehicle touch the same
// thing in one step. The prop's removal has not been carried out yet at the second call, so
// GetPoints itself has to ignore it; otherwise two copies would appear.
TEST_F(Pickups, APickupOrPropAlreadyTakenDoesNotReactToASecondColliderOfTheVehicle) {
  GameObject& p = pickup({1, 0, 1});
  GameObject& prop = tagged("Prop", "detour");
  points->onTriggerEnter(contact(p));
  points->onTriggerEnter(contact(p));
  points->onTriggerEnter(contact(prop));
  points->onTriggerEnter(contact(prop));
  world.frames(1);
  EXPECT_EQ(copiesNamed("Glow"), 1);
  EXPECT_EQ(copiesNamed("T13"), 1);
}

TEST_F(Pickups, DestroyTaggedObjectsGoOneAtATimeTwoSecondsApart) {
  // Creation order is scene order here, which makes D1 the first to go.
  for (const char* name : {"D1", "D2", "D3"}) tagged(name, "destroy");
  auto left = [&] { return static_cast<int>(world->findAllWithTag("destroy").size()); };
  // The checks sit on both sides of each removal: three left at 1.9 seconds and two at 2.1, then
  // still two at 3.8 and one at 4.2.
  world.seconds(1.9);
  EXPECT_EQ(left(), 3);
  world.seconds(0.2);
  EXPECT_EQ(left(), 2);
  EXPECT_EQ(world->findPath("D1"), nullptr);  // the first in scene order goes first
  world.seconds(1.7);
  EXPECT_EQ(left(), 2);
  world.seconds(0.4);
  EXPECT_EQ(left(), 1);
  // Frozen game time holds the sweep.
  world->time().timeScale = 0;
  // Long enough for two more removals if the sweep counted real time.
  world.seconds(5);
  EXPECT_EQ(left(), 1);
}

// Shortens the lists after set-up, which the scene compiler would refuse in scene data. Each
// missing entry costs only its own step, and the message appears once however often the step is
// skipped, here over two rounds.
TEST_F(Pickups, ShortListsAreLoggedOnceAndTheStepSkipped) {
  points->itemprops.resize(3);
  points->itemparticles.clear();
  points->particles.clear();
  for (int k = 0; k < 2; ++k) {
    points->onTriggerEnter(contact(tagged("Prop", "detour")));
    points->onTriggerEnter(contact(pickup({})));
    // Lets the one-second effects of this round end before the next one starts.
    world.seconds(1.1);
  }
  EXPECT_EQ(world->findPath("Prop"), nullptr) << "the prop still goes";
  EXPECT_EQ(world.logged("itemprops has no entry 13 (it holds 3)"), 1);
  // Gives no index, because the entry asked for follows i and a pickup may have changed that.
  EXPECT_EQ(world.logged("itemparticles has no entry"), 1);
  // The leading colon and space matter: "itemparticles has no entry" contains "particles has no
  // entry", so without them the other list's message could be counted too.
  EXPECT_EQ(world.logged(": particles has no entry 0 (it holds 0)"), 1);
  EXPECT_EQ(copiesNamed("Glow"), 2);  // the rest of a pickup still happens
}

// Tries the smallest accepted lists, 14 props and 5 effects, and then each list one entry short.
// An error must name the file and the full path down to the setting, such as
// /objects/0/components/0/settings/itemprops.
TEST_F(Pickups, SceneDataWithShortListsIsRefusedNamingThePath) {
  // Repeats one reference n times. Only the number of entries that are set matters here, so the
  // car can refer to itself.
  auto refs = [](const std::string& path, int n) {
    nlohmann::json a = nlohmann::json::array();
    for (int k = 0; k < n; ++k) a.push_back({{"ref", path}});
    return a;
  };
  struct Case {
    int props, effects;
    const char* error;  // empty: accepted
  };
  for (Case c : {Case{14, 5, ""}, Case{13, 5, "/settings/itemprops: expected at least 14 entries that are set"},
                 Case{14, 4, "/settings/itemparticles: expected at least 5 entries that are set"}}) {
    SCOPED_TRACE(c.error);
    nlohmann::json scene = {
        {"objects",
         {{{"name", "Car"},
           {"components",
            {{{"type", "GetPoints"},
              {"settings", {{"itemprops", refs("Car", c.props)}, {"itemparticles", refs("Car", c.effects)}}}}}}}}}};
    const CompileResult r = compileSceneJson(scene, "Street.json", ".", world.registry);
    if (*c.error == '\0') {
      // The streamed text is evaluated only when the check fails, so errors[0] is not read from an
      // empty list.
      EXPECT_TRUE(r.errors.empty()) << r.errors[0].text();
      continue;
    }
    // Must be an ASSERT: it leaves the test before errors[0] is read if there is no error at all.
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].text().find(std::string("Street.json: /objects/0/components/0") + c.error), std::string::npos)
        << r.errors[0].text();
  }
}

// A bottle without a body gets one, and a bottle that has one keeps it; both end with mass 3. The
// can has another tag and stays without a body.
TEST_F(Street, BottlesBecomeLightBodiesKeepingABodyTheyHave) {
  auto& sensor = object("Sensor").addBehaviour<bottlle>();
  GameObject& bare = tagged("Bare", "bottle");
  bare.addBehaviour<BoxCollider>();
  GameObject& withBody = tagged("WithBody", "bottle");
  RigidBody& own = withBody.addBehaviour<RigidBody>();
  GameObject& notBottle = tagged("Can", "Untagged");
  for (GameObject* o : {&bare, &withBody, &notBottle}) sensor.onTriggerEnter(contact(*o));
  ASSERT_EQ(bare.getBehaviours<RigidBody>().size(), 1u);
  EXPECT_FLOAT_EQ(bare.getBehaviour<RigidBody>()->mass, 3.0f);
  EXPECT_EQ(withBody.getBehaviours<RigidBody>().size(), 1u);
  // Read through the reference taken before the contact, so it shows that the existing body was
  // changed and not replaced.
  EXPECT_FLOAT_EQ(own.mass, 3.0f);
  EXPECT_EQ(notBottle.getBehaviour<RigidBody>(), nullptr);
}

// The ball starts kinematic and is released if the releaser is tagged "Player" or has a body that
// is not kinematic. The last two cases fail both conditions: one body is kinematic, the other
// object has none.
TEST_F(Street, ItemsReleaseAFootballFromThePlayerOrAMovingBody) {
  struct Case {
    const char* ownTag;
    bool ownBody, ownKinematic, released;
  };
  for (Case c : {Case{"Player", false, false, true}, Case{"Untagged", true, false, true},
                 Case{"Untagged", true, true, false}, Case{"Untagged", false, false, false}}) {
    SCOPED_TRACE(std::string(c.ownTag) + (c.ownBody ? (c.ownKinematic ? " kinematic" : " dynamic") : " no body"));
    GameObject& releaser = tagged("Releaser", c.ownTag, {0, 50, 0});
    if (c.ownBody) releaser.addBehaviour<RigidBody>().setKinematic(c.ownKinematic);
    auto& it = releaser.addBehaviour<items>();
    GameObject& ball = tagged("Ball", "football", {5, 50, 0});
    ball.addBehaviour<RigidBody>().setKinematic(true);
    it.onTriggerEnter(contact(ball));
    EXPECT_EQ(ball.getBehaviour<RigidBody>()->isKinematic, !c.released);
    world->destroy(releaser);
    world->destroy(ball);
    world.frames(1);
  }
}

// Three seconds with time stopped must not count. After that the one-second limit is checked from
// both sides, at 0.9 and 1.1 seconds of game time.
TEST_F(Street, DestroyTimerRemovesItsObjectAfterItsGameSeconds) {
  GameObject& debris = object("Debris");
  debris.addBehaviour<DestroyTimerController>().destroyAfter = 1.0f;
  world->time().timeScale = 0;
  world.seconds(3);
  ASSERT_NE(world->findPath("Debris"), nullptr);
  world->time().timeScale = 1;
  world.seconds(0.9);
  EXPECT_NE(world->findPath("Debris"), nullptr);
  world.seconds(0.2);
  EXPECT_EQ(world->findPath("Debris"), nullptr);
}

TEST_F(Street, APushVolumeKeepsPushingAfterTheCubeHasLeft) {
  // One physics step per frame, so the number of frames below equals the number of impulses.
  world->time().physicsStep = kDt;
  GameObject& crate = object("Crate", {0, 100, 0});
  RigidBody& body = crate.addBehaviour<RigidBody>();
  body.mass = 10;
  crate.addBehaviour<BoxCollider>();
  GameObject& volume = object("Volume");
  volume.transform().setLocalEulerAngles({0, 90, 0});  // pushes along +X
  auto p = std::make_unique<playertriggercontroller>();
  p->targert = crate.handle();
  p->force = 5;
  auto& push = volume.addBehaviour(std::move(p));
  GameObject& ball = tagged("Ball", "football");
  // A football does not start the push: after five frames there is still no sideways speed.
  push.onTriggerEnter(contact(ball));
  world.frames(5);
  EXPECT_FALSE(push.check);
  EXPECT_NEAR(body.velocity().x, 0.0f, 1e-4f);
  push.onTriggerEnter(contact(tagged("Cube", "cube")));
  // Leaving is logged but does not clear check, so the frames that follow go on pushing.
  push.onTriggerLeave(contact(ball));
  EXPECT_TRUE(push.check);
  EXPECT_EQ(world.logged("enter"), 1);
  EXPECT_EQ(world.logged("exit"), 1);
  world.frames(10);
  // Ten frames of 5 N s on 10 kg along +X, one impulse per frame.
  EXPECT_NEAR(body.velocity().x, 5.0f, 0.6f);
  EXPECT_NEAR(body.velocity().z, 0.0f, 1e-3f);
  EXPECT_EQ(world.logged("Adding Force"), 10);
}

// The tag must match exactly, so "player" in lower case opens nothing. For the player the gate
// switches itself off as it shows the next checkpoint, so a gate works once.
TEST_F(Street, OnlyThePlayerOpensTheNextCheckpoint) {
  for (const char* tag : {"Vehicle", "Untagged", "player", "Player"}) {
    SCOPED_TRACE(tag);
    GameObject& gate = object("Gate");
    GameObject& next = hidden("Next");
    auto c = std::make_unique<chkpointsenable>();
    c->chkpoint = next.handle();
    auto& check = gate.addBehaviour(std::move(c));
    check.onTriggerEnter(contact(tagged("Visitor", tag)));
    const bool player = std::string(tag) == "Player";
    EXPECT_EQ(next.activeSelf(), player);
    EXPECT_EQ(gate.activeSelf(), !player);
    // The three names are used again in the next round, and findPath must not return an object
    // left from this one. It finds the switched-off one as well.
    for (const char* n : {"Gate", "Next", "Visitor"}) world->destroy(*world->findPath(n));
    world.frames(1);
  }
}

// Children are taken in scene order and the last active one is the target, so switching C off
// moves the arrow back to B. Yaw is counted from +Z towards +X: C at (0, 0, -10) gives 180 degrees
// and B at (10, 0, 0) gives 90. A is off from the start and is never a target.
TEST_F(Street, TheArrowFindsItsCircleFirstAndThenPointsAtTheLastActiveChild) {
  GameObject& circle = tagged("Route", "circle");
  object("A", {-10, 0, 0}, &circle).setActive(false);
  object("B", {10, 0, 0}, &circle);
  object("C", {0, 0, -10}, &circle);
  auto& a = object("Arrow").addBehaviour<arrow>();
  world.frames(1);
  EXPECT_EQ(a.circle.get(), &circle);
  EXPECT_NEAR(a.transform().eulerAngles().y, 0.0f, 1e-3f) << "no turn in the frame it finds the circle";
  world.frames(1);
  EXPECT_NEAR(a.transform().eulerAngles().y, 180.0f, 1e-3f);  // C, the last active
  world->findPath("Route/C")->setActive(false);
  world.frames(1);
  EXPECT_NEAR(a.transform().eulerAngles().y, 90.0f, 1e-3f);  // B
}

// The arrow keeps searching while there is no end point, so one created later is still found.
// Unlike the circle arrow, it turns in the same frame it finds its target. Moving the end point to
// -X gives 270 degrees, as the angle is read in the range 0 to 360.
TEST_F(Street, TheFinishArrowFollowsTheEndPointEveryFrame) {
  auto& a = object("Arrow").addBehaviour<arrow1>();
  world.frames(1);  // no end point: nothing happens
  EXPECT_FALSE(a.finishpoint);
  GameObject& end = tagged("End", "EndPoint", {10, 0, 0});
  world.frames(1);
  EXPECT_EQ(a.finishpoint.get(), &end);
  EXPECT_NEAR(a.transform().eulerAngles().y, 90.0f, 1e-3f);
  end.transform().setLocalPosition({-10, 0, 0});
  world.frames(1);
  EXPECT_NEAR(a.transform().eulerAngles().y, 270.0f, 1e-3f);
}

// A level with the crash banner: the result-screen behaviour with its result steps off.
struct CrashBanner : Street {
  // These two stay null unless a test calls buildBanner; the test without a banner must not use
  // them.
  GameObject *banner = nullptr, *overlay = nullptr;
  PlayerTriger* trigger = nullptr;

  // Builds everything under a parent that is switched off and switches it on last, so the
  // behaviour becomes active only when its references and resultSteps are set.
  void buildBanner() {
    GameObject& o = hidden("Crash Banner");
    banner = &hidden("Crash", &o);
    overlay = &hidden("Loading", &o);
    auto& bar = object("Bar", {}, overlay).addBehaviour<ui::Slider>();
    bar.maxValue = 100;
    auto r = std::make_unique<flow::FinalGameOver>();
    r->crash = banner->handle();
    r->NativeAdCanvas = hidden("Native Ad", &o).handle();
    r->loading = overlay->handle();
    r->loadingbar = bar.handle<ui::Slider>();
    // With the result steps on, the stored earning would be added to the total while the level is
    // still being played.
    r->resultSteps = false;
    o.addBehaviour(std::move(r));
    o.setActive(true);
  }
  // The starting values make each later change visible: banking would turn the total of 1000 into
  // 1300, and "LevelComplete" has to be replaced by "Crash". Level 1 is what makes the restart
  // load "Level1".
  void SetUp() override {
    prefs->setInt("Earning", 300);
    prefs->setInt("TotalEarning", 1000);
    prefs->setString("GameOver", "LevelComplete");
    prefs->setInt("Level", 1);
    trigger = &object("Vehicle").addBehaviour<PlayerTriger>();
  }
};

TEST_F(CrashBanner, ACrashVolumeFreezesTheLevelUnderTheBannerWithTheCrashKeys) {
  buildBanner();
  world.frames(2);
  EXPECT_EQ(prefs->getInt("TotalEarning"), 1000) << "nothing is banked in the level";
  // A volume with another tag comes first, to show that the tag and not the contact alone sets off
  // the crash.
  trigger->onTriggerEnter(contact(tagged("Volume", "Untagged")));
  EXPECT_FALSE(banner->activeSelf());
  trigger->onTriggerEnter(contact(tagged("Volume", "gameover")));
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(world->time().timeScale, 0.0);
  EXPECT_EQ(prefs->getInt("Earning"), 0);
  EXPECT_EQ(prefs->getInt("Time"), 0);
  EXPECT_EQ(prefs->getString("GameOver"), "Crash");
  // Frames still run while game time is stopped, so a scene load requested by the crash would show
  // up here.
  world.frames(3);
  EXPECT_TRUE(loaded.empty()) << "no scene is loaded";
  // The banner's restart leads on: time runs again and the level loads behind the bar.
  flow::FinalGameOver::instance->Restart();
  EXPECT_EQ(world->time().timeScale, 1.0);
  EXPECT_TRUE(overlay->activeSelf());
  // Restart sets the time scale and shows the overlay at once, but the load itself needs some
  // frames to come through.
  world.frames(5);
  EXPECT_EQ(loaded, std::vector<std::string>{"Level1"});
}

// buildBanner is not called, so there is nothing to show the crash in the level. The same key is
// stored, but time keeps running and the result scene is loaded in its place.
TEST_F(CrashBanner, WithoutABannerTheResultSceneShowsTheCrashInstead) {
  trigger->onTriggerEnter(contact(tagged("Volume", "gameover")));
  world.frames(1);
  EXPECT_EQ(prefs->getString("GameOver"), "Crash");
  EXPECT_EQ(world->time().timeScale, 1.0);
  EXPECT_EQ(loaded, std::vector<std::string>{"Game Over"});
  EXPECT_EQ(world.logged("no crash banner in this level"), 1);
}

}  // namespace
