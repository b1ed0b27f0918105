/*
 * Checks that operations registered by name can be called through an event list with the argument
 * stored in each call. A single invoke runs nine calls on two objects, and the door's fields, the
 * panel's active state and the log then show what each call did. A call that throws or names no
 * operation costs one log line and leaves the later calls running.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/test_world.h"

namespace {

struct Door : engine::Behaviour {
  int opened = 0;
  float angle = 0;
  std::string label;
  bool locked = false;
  engine::ObjectRef lastTarget;
  void open() { ++opened; }
  void setAngle(float a) { angle = a; }
  void name(std::string s) { label = std::move(s); }
  void lock(bool b) { locked = b; }
  void point(engine::ObjectRef o) { lastTarget = o; }
  void fail() { throw std::runtime_error("jammed"); }
  // The count shows how far the routine got: with the earlier open it is 2 after invoke, and 3
  // once a frame has passed.
  engine::Routine swing() {
    ++opened;
    co_await engine::NextFrame{};
    ++opened;
  }
};

TEST(Registry, EventListsCallBoundOperationsWithTheirArgument) {
  testsupport::TestWorld w;
  w.registry.add<Door>("Door")
      .field("opened", &Door::opened)
      .op("open", &Door::open)
      .op("setAngle", &Door::setAngle)
      .op("name", &Door::name)
      .op("lock", &Door::lock)
      .op("point", &Door::point)
      .op("fail", &Door::fail)
      .op("swing", &Door::swing);
  // Bound before the calls but read after them, so it has to refer to the live log.
  const std::vector<std::string>& lines = w.logLines();
  auto& o = w->createObject("Gate");
  auto& panel = w->createObject("Panel");
  auto& d = o.addBehaviour<Door>();
  ASSERT_EQ(d.typeName(), "Door");
  engine::EventList ev;
  auto h = o.handle();
  // The two failing calls stand before swing and SetActive, whose effects prove that invoke
  // carried on.
  ev.calls = {{h, "Door", "open", {}},
              {h, "Door", "setAngle", 45.0f},
              {h, "Door", "name", std::string("x")},
              {h, "Door", "lock", true},
              {h, "Door", "point", panel.handle()},
              {h, "Door", "fail", {}},
              {h, "Door", "missing", {}},
              {h, "Door", "swing", {}},
              {panel.handle(), "GameObject", "SetActive", false}};
  ev.invoke();
  EXPECT_EQ(d.opened, 2);  // open, and the first step of swing
  EXPECT_EQ(d.angle, 45.0f);
  EXPECT_EQ(d.label, "x");
  EXPECT_TRUE(d.locked);
  EXPECT_EQ(d.lastTarget.get(), &panel);
  EXPECT_FALSE(panel.activeSelf());
  w.frames(2, 0.016);
  EXPECT_EQ(d.opened, 3);  // the timed sequence went on
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("jammed"), std::string::npos);
  EXPECT_NE(lines[1].find("missing"), std::string::npos);
  // Every type has "enabled".
  const engine::FieldInfo* en = w.registry.find("Door")->field("enabled");
  ASSERT_NE(en, nullptr);
  en->set(d, false);
  EXPECT_FALSE(d.enabled());
}

}  // namespace
