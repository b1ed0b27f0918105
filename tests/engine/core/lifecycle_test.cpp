#include <gtest/gtest.h>

#include "recorder.h"
#include "support/test_world.h"

using engine::GameObject;
using engine::World;
using Journal = std::vector<std::string>;

namespace {

struct Fixture : ::testing::Test {
  Journal journal;  // outlives the world, whose end still writes to it
  testsupport::TestWorld world;
  void SetUp() override { world.registry.add<Recorder>("Recorder"); }
  // The order in which `labels` first show `callback` in the journal.
  std::size_t indexOf(const std::string& entry) const {
    auto it = std::find(journal.begin(), journal.end(), entry);
    return it == journal.end() ? journal.size() : static_cast<std::size_t>(it - journal.begin());
  }
};

using Lifecycle = Fixture;

TEST_F(Lifecycle, SceneLoadCreatesAndEnablesEveryoneBeforeAnyStart) {
  auto root = world->createDetached("Root");
  record(*root, journal, "a");
  auto child = world->createDetached("Child");
  record(*child, journal, "b");
  root->addChild(std::move(child));
  world->attach(std::move(root));
  world->step(1.0 / 60);
  EXPECT_EQ(journal, (Journal{"a:created", "a:enabled", "b:created", "b:enabled", "a:start", "b:start", "a:update",
                              "b:update", "a:late", "b:late"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForItsFirstActivation) {
  auto& o = world->createObject("Sleeper");
  o.setActive(false);
  record(o, journal, "s");
  world->step(0.016);
  EXPECT_TRUE(journal.empty());
  o.setActive(true);
  // Enabled runs inside the call that activates.
  EXPECT_EQ(journal, (Journal{"s:created", "s:enabled"}));
  world->step(0.016);
  EXPECT_EQ(journal.back(), "s:late");
  EXPECT_LT(indexOf("s:start"), indexOf("s:update"));
}

TEST_F(Lifecycle, DeactivationRunsDisabledSynchronouslyAndStopsUpdates) {
  auto& parent = world->createObject("P");
  auto& child = world->createObject("C", &parent);
  record(child, journal, "c");
  world->step(0.016);
  journal.clear();
  parent.setActive(false);
  EXPECT_EQ(journal, (Journal{"c:disabled"}));
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  world->step(0.016);
  EXPECT_EQ(journal, (Journal{"c:disabled"}));
  parent.setActive(true);
  world->step(0.016);
  // Start is not repeated.
  EXPECT_EQ(journal, (Journal{"c:disabled", "c:enabled", "c:update", "c:late"}));
}

TEST_F(Lifecycle, BehaviourAddedAtRunTimeToAnActiveObject) {
  auto& o = world->createObject("O");
  world->step(0.016);
  record(o, journal, "late");
  EXPECT_EQ(journal, (Journal{"late:created", "late:enabled"}));
  world->step(0.016);
  EXPECT_EQ(journal, (Journal{"late:created", "late:enabled", "late:start", "late:update", "late:late"}));
}

TEST_F(Lifecycle, DisablingTheBehaviourAloneKeepsItCreated) {
  auto& o = world->createObject("O");
  auto& r = record(o, journal, "r");
  world->step(0.016);
  journal.clear();
  r.setEnabled(false);
  r.setEnabled(true);
  EXPECT_EQ(journal, (Journal{"r:disabled", "r:enabled"}));
}

// Destroys its target from inside update and notes whether it can still be found.
struct Killer : engine::Behaviour {
  engine::ObjectRef target;
  bool foundAfterRequest = false;
  void update() override {
    if (!target) return;
    world().destroy(*target);
    foundAfterRequest = world().find(target->name()) != nullptr;
  }
};

TEST_F(Lifecycle, DestroyTakesEffectWhenThePhaseEndsAndRunsDisabledThenDestroyed) {
  world.registry.add<Killer>("Killer");
  auto& killer = world->createObject("Killer").addBehaviour<Killer>();
  auto& o = world->createObject("Doomed");
  record(o, journal, "d");
  world->step(0.016);
  journal.clear();
  killer.target = o.handle();
  world->step(0.016);
  EXPECT_TRUE(killer.foundAfterRequest) << "still found until the update phase ends";
  // Its own update of that frame still runs; late update does not.
  EXPECT_EQ(journal, (Journal{"d:update", "d:disabled", "d:destroyed"}));
  EXPECT_EQ(world->find("Doomed"), nullptr);
}

TEST_F(Lifecycle, RemovingABehaviourAtRunTime) {
  auto& o = world->createObject("O");
  auto& r = record(o, journal, "r");
  world->step(0.016);
  journal.clear();
  world->destroy(r);
  world->step(0.016);
  EXPECT_EQ(journal, (Journal{"r:disabled", "r:destroyed"}));
  EXPECT_EQ(o.getBehaviour<Recorder>(), nullptr);
}

// Fails inside update: reads an empty handle.
struct Faulty : engine::Behaviour {
  engine::ObjectRef missing;
  void update() override { missing->setActive(false); }
};

TEST_F(Lifecycle, EmptyHandleInUpdateLogsOneLineAndTheNextBehaviourStillRuns) {
  world.registry.add<Faulty>("Faulty");
  const std::vector<std::string>& lines = world.logLines();
  auto& target = world->createObject("Target");
  auto& o = world->createObject("Broken");
  o.addBehaviour<Faulty>().missing = target.handle();
  auto& next = world->createObject("Next");
  record(next, journal, "n");
  world->destroy(target);
  world->step(0.016);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Faulty"), std::string::npos);
  EXPECT_NE(lines[0].find("update"), std::string::npos);
  EXPECT_NE(lines[0].find("destroyed"), std::string::npos);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "n:update"), 1);
}

TEST_F(Lifecycle, DelayedDestroyRequestedEveryFrameFiresAtTheFirstRequestedTime) {
  auto& o = world->createObject("Ghost");
  auto h = o.handle();
  double gone = -1;
  for (int i = 0; i < 200 && gone < 0; ++i) {
    if (h) world->destroy(*h, 1.0);
    world->step(0.1);
    if (!h) gone = world->time().gameTime;
  }
  // First requested at t = 0 for t = 1.0 (frame time 0.1): gone in the frame that reaches 1.0.
  EXPECT_NEAR(gone, 1.1, 1e-6);
}

TEST_F(Lifecycle, LookupsSeeOnlyActiveObjectsInSceneOrder) {
  auto& a = world->createObject("A");
  auto& b = world->createObject("B", &a);
  b.setTag("Player");
  auto& c = world->createObject("C");
  c.setTag("Player");
  auto& hidden = world->createObject("Hidden");
  hidden.setTag("Player");
  hidden.setActive(false);
  EXPECT_EQ(world->findWithTag("Player"), &b);
  EXPECT_EQ(world->findAllWithTag("Player").size(), 2u);
  EXPECT_EQ(world->find("Hidden"), nullptr);
  EXPECT_EQ(world->findPath("Hidden"), &hidden);  // paths see inactive objects too
  EXPECT_EQ(world->findPath("A/B"), &b);
  EXPECT_EQ(a.child(0), &b);
}

// Tag lookups keep scene order through retagging, moves, clones and destruction.
TEST_F(Lifecycle, TagLookupsFollowRetagsMovesClonesAndDestruction) {
  auto& first = world->createObject("First");
  auto& second = world->createObject("Second");
  auto& deep = world->createObject("Deep", &world->createObject("Inner", &second));
  deep.setTag("Goal");
  second.setTag("Goal");
  EXPECT_EQ(world->findWithTag("Goal"), &second);    // an ancestor comes before its subtree
  auto& late = world->createObject("Late", &first);  // added last, but under the first root
  late.setTag("Goal");
  EXPECT_EQ(world->findWithTag("Goal"), &late);
  EXPECT_EQ(world->findAllWithTag("Goal"), (std::vector<GameObject*>{&late, &second, &deep}));
  late.setTag("Untagged");
  second.setTag("Other");
  EXPECT_EQ(world->findWithTag("Goal"), &deep);
  EXPECT_EQ(world->findWithTag("Other"), &second);
  deep.setParent(nullptr);  // now the last root
  GameObject& copy = world->clone(deep, &first);
  EXPECT_EQ(world->findAllWithTag("Goal"), (std::vector<GameObject*>{&copy, &deep}));
  world->destroy(copy);
  world->step(0.1);
  EXPECT_EQ(world->findWithTag("Goal"), &deep);
  // Objects built outside the scene join the lookups when they are attached.
  auto built = world->createDetached("Built");
  built->setTag("Built");
  EXPECT_EQ(world->findWithTag("Built"), nullptr);
  GameObject& attached = world->attach(std::move(built));
  EXPECT_EQ(world->findWithTag("Built"), &attached);
}

// Systems are found by their own type and by the interfaces they provide; the latest to provide a type
// is the one found, and a type nobody added is not, until it is added.
TEST_F(Lifecycle, SystemsAreFoundByTypeAndByWhatTheyProvide) {
  struct Service {
    virtual ~Service() = default;
  };
  struct First : engine::System, Service {};
  struct Second : engine::System, Service {};
  struct Never : engine::System {};
  First& first = world->addSystem<First>();
  world->provide<Service>(first);
  EXPECT_EQ(world->system<First>(), &first);
  EXPECT_EQ(world->system<Service>(), static_cast<Service*>(&first));
  Second& second = world->addSystem<Second>();
  world->provide<Service>(second);
  EXPECT_EQ(world->system<Service>(), static_cast<Service*>(&second));
  EXPECT_EQ(world->system<First>(), &first);
  EXPECT_EQ(world->system<Never>(), nullptr);
  // A kept lookup keeps an absence only until systems are added.
  engine::CachedSystem<Never> kept;
  EXPECT_EQ(kept.get(*world), nullptr);
  Never& late = world->addSystem<Never>();
  EXPECT_EQ(kept.get(*world), &late);
}

}  // namespace
