#include "engine/core/main_thread_queue.h"

#include <chrono>

#include "engine/core/world.h"

namespace engine {

// Shared with the workers, so a worker that finishes after the world has gone writes into nothing.
struct MainThreadQueue::Delivery::Inbox {
  std::mutex mutex;
  std::condition_variable filled;
  std::map<std::uint64_t, Task> done;
};

void MainThreadQueue::Delivery::fulfil(Task task) const {
  if (!inbox_) return;
  {
    std::lock_guard lock(inbox_->mutex);
    inbox_->done[id_] = std::move(task);
  }
  inbox_->filled.notify_all();
}

MainThreadQueue::MainThreadQueue() : inbox_(std::make_shared<Delivery::Inbox>()) {}
MainThreadQueue::~MainThreadQueue() = default;

MainThreadQueue::Delivery MainThreadQueue::reserve(double dueRealTime) {
  const std::uint64_t id = next_++;
  due_.emplace(dueRealTime, id);
  return Delivery(inbox_, id);
}

void MainThreadQueue::onInput(World& world) {
  const double now = world.time().realTime;
  while (!due_.empty() && due_.begin()->first <= now) {
    const std::uint64_t id = due_.begin()->second;
    Task task;
    {
      std::unique_lock lock(inbox_->mutex);
      const auto limit = std::chrono::duration<double>(waitLimit_);
      if (!inbox_->filled.wait_for(lock, limit, [&] { return inbox_->done.count(id) > 0; })) {
        // Still busy: leave it (and everything due after it) for a later frame rather than stall the game.
        world.log().write("main thread queue: a worker is late with a reply; trying again next frame");
        return;
      }
      task = std::move(inbox_->done[id]);
      inbox_->done.erase(id);
    }
    due_.erase(due_.begin());
    // A reply is data for a behaviour that may have gone meanwhile: the task checks, the queue only guards.
    try {
      if (task) task(world);
    } catch (const std::exception& e) {
      world.log().write(std::string("main thread queue: a reply failed: ") + e.what());
    }
  }
}

}  // namespace engine
