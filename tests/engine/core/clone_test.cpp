/*
 * Clones a small object tree and checks where the copy's references lead, then checks what handles
 * read once their object is destroyed. Linker can refer to an object, a behaviour, a list of
 * objects and an event's target, so one clone covers these kinds together.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/test_world.h"

using engine::GameObject;
namespace {

struct Linker : engine::Behaviour {
  engine::ObjectRef object;
  engine::Handle<Linker> peer;
  std::vector<engine::ObjectRef> list;
  engine::EventList onFire;
  int value = 0;
  void bump() { ++value; }
};

struct Cloning : ::testing::Test {
  testsupport::TestWorld world;
  void SetUp() override {
    // The event call names Linker and bump as strings, so both must be registered under these
    // names before it is invoked.
    world.registry.add<Linker>("Linker")
        .field("object", &Linker::object)
        .field("peer", &Linker::peer)
        .field("list", &Linker::list)
        .field("onFire", &Linker::onFire)
        .field("value", &Linker::value)
        .op("bump", &Linker::bump);
  }
};

TEST_F(Cloning, InnerReferencesFollowTheCopyOuterOnesStay) {
  auto& outside = world->createObject("Outside");
  auto& src = world->createObject("Bus");
  src.setTag("Vehicle");
  auto& door = world->createObject("Door", &src);
  door.transform().setLocalPosition({0, 1, -2});
  auto& a = src.addBehaviour<Linker>();
  auto& b = door.addBehaviour<Linker>();
  a.object = door.handle();
  a.peer = b.handle<Linker>();
  // One entry lies inside the cloned tree and one outside, so the list has to be remapped entry by
  // entry.
  a.list = {door.handle(), outside.handle()};
  a.onFire.calls.push_back({door.handle(), "Linker", "bump", {}});
  a.value = 7;
  b.object = outside.handle();

  auto& copy = world->clone(src);
  auto* ca = copy.getBehaviour<Linker>();
  GameObject* cdoor = copy.child(0);
  ASSERT_NE(ca, nullptr);
  ASSERT_NE(cdoor, nullptr);
  EXPECT_EQ(copy.tag(), "Vehicle");
  EXPECT_EQ(cdoor->transform().localPosition(), glm::vec3(0, 1, -2));
  EXPECT_EQ(ca->object.get(), cdoor);
  EXPECT_EQ(ca->peer.get(), cdoor->getBehaviour<Linker>());
  EXPECT_EQ(ca->list[0].get(), cdoor);
  EXPECT_EQ(ca->list[1].get(), &outside);
  EXPECT_EQ(cdoor->getBehaviour<Linker>()->object.get(), &outside);
  EXPECT_EQ(ca->value, 7);
  // The copy's event must reach the copied door: its value goes from 0 to 1 while the original
  // door's stays 0.
  ca->onFire.invoke();
  EXPECT_EQ(cdoor->getBehaviour<Linker>()->value, 1);
  EXPECT_EQ(b.value, 0);
}

TEST_F(Cloning, HandlesReadEmptyAfterDestruction) {
  auto& o = world->createObject("O");
  auto& l = o.addBehaviour<Linker>();
  engine::ObjectRef ho = o.handle();
  engine::Handle<Linker> hl = l.handle<Linker>();
  world->destroy(o);
  EXPECT_TRUE(ho);  // until the phase ends
  world->step(0.016);
  EXPECT_FALSE(ho);
  EXPECT_FALSE(hl);
  // Access through an emptied handle throws, so code that keeps a handle across frames must test
  // it first.
  EXPECT_THROW(ho->name(), engine::EmptyHandleError);
}

}  // namespace
