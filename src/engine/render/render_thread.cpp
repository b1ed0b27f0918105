/*
 * Passes frames from the main thread to a render thread, or draws them inline when there is none.
 * submit fills pending_ and sets hasFrame_, run draws it, and waitIdle holds the main thread back
 * until both flags are down. That wait is what lets pending_ and result_ be used on either side
 * without a lock held during the draw.
 */
#include "engine/render/render_thread.h"

#include <SDL.h>

#include <string>

#include "engine/render/window.h"

namespace engine::render {

RenderThread::RenderThread(Window& window, bool threaded)
    : window_(window), threaded_(threaded), drawer_(window.sdlWindow()) {
#ifdef CURBSIDE_NO_THREADS
  // Overrides the caller's wish, as no thread will be started.
  threaded_ = false;
#endif
  if (!threaded_) return;
  // A context is current on one thread at a time: let go of it here, the render thread takes it.
  SDL_GL_MakeCurrent(window_.sdlWindow(), nullptr);
#ifndef CURBSIDE_NO_THREADS
  thread_ = std::thread([this] { run(); });
#endif
}

RenderThread::~RenderThread() {
  if (!threaded_) {
    drawer_.destroy();
    return;
  }
  {
    std::unique_lock lock(mutex_);
    waitIdle(lock);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
  // The window deletes the context where it was made.
  SDL_GL_MakeCurrent(window_.sdlWindow(), window_.glContext());
}

void RenderThread::run() {
  if (SDL_GL_MakeCurrent(window_.sdlWindow(), window_.glContext()) != 0)
    drawer_.report(std::string("renderer: the render thread cannot take the GL context: ") + SDL_GetError());
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return hasFrame_ || stopping_; });
    if (!hasFrame_) break;  // stopping, nothing left to draw
    hasFrame_ = false;
    // Set under the same lock that clears hasFrame_, so waitIdle never sees both down before the
    // frame is drawn.
    drawing_ = true;
    lock.unlock();
    drawer_.draw(pending_, result_);
    lock.lock();
    drawing_ = false;
    idle_.notify_all();
  }
  lock.unlock();
  // Still on this thread, while the context is current here.
  drawer_.destroy();
  SDL_GL_MakeCurrent(window_.sdlWindow(), nullptr);
}

void RenderThread::waitIdle(std::unique_lock<std::mutex>& lock) {
  idle_.wait(lock, [this] { return !hasFrame_ && !drawing_; });
}

void RenderThread::take(FrameResult& from, FrameResult& to) {
  to.cpuSeconds = from.cpuSeconds;
  to.driverSeconds = from.driverSeconds;
  // A frame without a picture leaves the one `to` already holds, so taking twice loses nothing.
  if (!from.pixels.empty()) {
    to.pixels = std::move(from.pixels);
    from.pixels = {};
  }
  to.messages.insert(to.messages.end(), from.messages.begin(), from.messages.end());
  from.messages.clear();
}

void RenderThread::submit(FramePacket& frame, FrameResult& previous) {
  if (!threaded_) {
    drawer_.draw(frame, result_);
    take(result_, previous);
    frame.clear();
    return;
  }
  {
    std::unique_lock lock(mutex_);
    waitIdle(lock);
    // Before the handover, because the next draw writes into result_ again.
    take(result_, previous);
    std::swap(frame, pending_);
    hasFrame_ = true;
  }
  wake_.notify_one();
  frame.clear();  // the frame drawn before, given back with its room
}

void RenderThread::finish(FrameResult& result) {
  if (threaded_) {
    std::unique_lock lock(mutex_);
    waitIdle(lock);
  }
  take(result_, result);
}

}  // namespace engine::render
