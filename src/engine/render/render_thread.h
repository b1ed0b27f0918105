#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/render/frame_drawer.h"
#include "engine/render/frame_packet.h"

namespace engine::render {

class Window;

// How a frame goes from the main thread to the screen.
//
//   main thread                                         render thread (owns the GL context)
//   World::step: input, physics, behaviours, widgets
//     Renderer::onRender   culls, sorts, fills the FramePacket (matrices, uniforms, vertices, new meshes
//                          and textures), reading the scene
//     UiSystem::onRender   copies the gui's draw data into the packet
//   Renderer::present ──── submit(packet) ─────────────▶  FrameDrawer::draw: every GL call, then the swap
//   World::step of the next frame ...                     (reads only the packet)
//   submit waits here until the frame before is drawn ◀── done
//
// At most one frame is in flight: `submit` first waits for the previous frame to be drawn, then swaps the
// packet with the one just drawn (so both keep their room and nothing is copied). The main thread never
// makes a GL call; the render thread never reads the scene, a behaviour or the gui's context.
// Without threads (the browser build, or `threaded` false) `submit` draws at once on the calling thread.
class RenderThread {
 public:
  // Takes over `window`'s GL context (current on the calling thread until now).
  RenderThread(Window& window, bool threaded);
  // Draws what was handed over, frees the GL objects on the context's thread and gives the context back.
  ~RenderThread();
  RenderThread(const RenderThread&) = delete;
  RenderThread& operator=(const RenderThread&) = delete;

  // Hands `frame` over to be drawn; `frame` comes back cleared, ready for the next one. The result of the
  // frame drawn before it is moved into `previous` (what it cost, its messages).
  void submit(FramePacket& frame, FrameResult& previous);
  // Waits until the last frame handed over is drawn and swapped, and moves its result into `result`.
  void finish(FrameResult& result);
  bool threaded() const { return threaded_; }

 private:
  void run();
  void waitIdle(std::unique_lock<std::mutex>& lock);
  static void take(FrameResult& from, FrameResult& to);

  Window& window_;
  bool threaded_;
  FrameDrawer drawer_;     // used by the render thread only (or inline)
  FramePacket pending_;    // the frame handed over; the main thread touches it only while idle
  FrameResult result_;     // of the last frame drawn
  bool hasFrame_ = false;  // pending_ waits to be drawn
  bool drawing_ = false;
  bool stopping_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;  // the render thread: a frame or the stop
  std::condition_variable idle_;  // the main thread: the frame is drawn
  std::thread thread_;
};

}  // namespace engine::render
