#include "engine/core/main_thread_queue.h"

#include <atomic>
#include <chrono>
#include <set>

#include "engine/core/world.h"

namespace engine {

// Shared with the workers, so a worker that finishes after the world has gone writes into nothing.
struct MainThreadQueue::Delivery::Inbox {
  std::mutex mutex;
  std::condition_variable filled;
  std::map<std::uint64_t, Task> done;
  std::set<std::uint64_t> dropped;

  bool answered(std::uint64_t id) const { return done.count(id) || dropped.count(id); }
};

// Lives as long as any copy of its delivery; the last copy gone unfulfilled tells the queue to skip it.
struct MainThreadQueue::Delivery::Token {
  std::weak_ptr<Inbox> inbox;
  std::uint64_t id = 0;
  std::atomic<bool> fulfilled{false};

  ~Token() {
    if (fulfilled) return;
    if (auto in = inbox.lock()) {
      {
        std::lock_guard lock(in->mutex);
        in->dropped.insert(id);
      }
      in->filled.notify_all();
    }
  }
};

MainThreadQueue::Delivery::Delivery(std::shared_ptr<Inbox> inbox, std::uint64_t id)
    : token_(std::make_shared<Token>()) {
  token_->inbox = inbox;
  token_->id = id;
}

void MainThreadQueue::Delivery::fulfil(Task task) const {
  if (!token_ || token_->fulfilled.exchange(true)) return;
  auto inbox = token_->inbox.lock();
  if (!inbox) return;
  {
    std::lock_guard lock(inbox->mutex);
    inbox->done[token_->id] = std::move(task);
  }
  inbox->filled.notify_all();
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
      if (!inbox_->answered(id) && waitedFor_ != id) {
        waitedFor_ = id;
        inbox_->filled.wait_for(lock, std::chrono::duration<double>(waitLimit_), [&] { return inbox_->answered(id); });
      }
      if (!inbox_->answered(id)) {
        // Still busy: leave it (and everything due after it, to keep their order) for a later frame.
        world.log().write("main thread queue: a worker is late with a reply; trying again next frame");
        return;
      }
      if (auto it = inbox_->done.find(id); it != inbox_->done.end()) {
        task = std::move(it->second);
        inbox_->done.erase(it);
      } else {
        inbox_->dropped.erase(id);
        world.log().write("main thread queue: a worker dropped a reply");
      }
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
