#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/system.h"

namespace engine {

// Brings work finished on other threads back to the main thread, where every behaviour runs. A worker
// fulfils a delivery that the main thread reserved with a due time (world real time); the task runs in
// the input phase of the first frame at or after that time, so a reply arrives when a network's would.
// A due delivery whose worker is still busy is waited for, briefly and once, so that headless runs
// with a fixed frame time see every reply in the same frame each time. A delivery whose every copy is
// dropped unfulfilled (a failed or discarded job) is skipped.
class MainThreadQueue : public System {
 public:
  using Task = std::function<void(World&)>;

  // One reserved delivery; fulfil it once, from any thread. Copies share the delivery.
  class Delivery {
   public:
    Delivery() = default;
    void fulfil(Task task) const;
    explicit operator bool() const { return token_ != nullptr; }

   private:
    friend class MainThreadQueue;
    struct Inbox;
    struct Token;
    Delivery(std::shared_ptr<Inbox> inbox, std::uint64_t id);
    std::shared_ptr<Token> token_;
  };

  MainThreadQueue();
  ~MainThreadQueue() override;

  // Main thread only.
  Delivery reserve(double dueRealTime);
  std::size_t pending() const { return due_.size(); }
  // How long a frame waits at most for a worker whose delivery is due.
  void setWaitLimit(double seconds) { waitLimit_ = seconds; }

  // Runs every task that is due and fulfilled, in due order.
  void onInput(World& world) override;

 private:
  std::shared_ptr<Delivery::Inbox> inbox_;
  std::multimap<double, std::uint64_t> due_;
  std::uint64_t waitedFor_ = 0;  // the delivery already waited for once
  std::uint64_t next_ = 1;
  double waitLimit_ = 2.0;
};

}  // namespace engine
