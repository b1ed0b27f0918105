#include "engine/core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/worker_thread.h"
#include "support/test_world.h"

using namespace engine;

namespace {

struct QueueTest : ::testing::Test {
  testsupport::TestWorld world;
  MainThreadQueue& queue = world->addSystem<MainThreadQueue>();
  WorkerThread worker;
  std::vector<std::string> ran;
  // A reply that the worker sends after `workMs` of work, due `dueIn` seconds of world time from now.
  void reply(const std::string& name, double dueIn, int workMs = 0) {
    auto delivery = queue.reserve(world->time().realTime + dueIn);
    worker.post([this, delivery, name, workMs] {
      std::this_thread::sleep_for(std::chrono::milliseconds(workMs));
      delivery.fulfil([this, name](World&) { ran.push_back(name); });
    });
  }
};

TEST_F(QueueTest, RepliesRunInDueOrderOnTheMainThreadAndASlowWorkerIsWaitedFor) {
  reply("late", 0.1);
  reply("slow but first", 0.05, 30);
  world->step(0.04);
  EXPECT_TRUE(ran.empty());
  world->step(0.02);
  // Due now: the frame waits for the busy worker rather than let wall-clock speed decide the frame.
  EXPECT_EQ(ran, std::vector<std::string>{"slow but first"});
  world->step(0.05);
  EXPECT_EQ(ran, (std::vector<std::string>{"slow but first", "late"}));
  EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(QueueTest, ADroppedReplyIsSkippedAndAVeryLateOneHoldsTheGameUpOnlyOnce) {
  queue.setWaitLimit(0.01);
  queue.reserve(0.0);  // its job was discarded: nobody will ever fulfil it
  reply("very late", 0.0, 150);
  reply("after it", 0.0);
  const auto t0 = std::chrono::steady_clock::now();
  world->step(1.0 / 60);
  world->step(1.0 / 60);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
  EXPECT_TRUE(ran.empty()) << "the order holds behind the late one";
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  world->step(1.0 / 60);
  EXPECT_EQ(ran, (std::vector<std::string>{"very late", "after it"}));
  EXPECT_EQ(queue.pending(), 0u);
}

}  // namespace
