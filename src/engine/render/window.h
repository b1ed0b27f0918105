#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace engine::render {

struct WindowOptions {
  std::string title = "Curbside";
  int width = 1280;  // landscape
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
};

// The SDL window with its OpenGL ES 3.0 context. It also follows the phone's lifecycle: going to the
// background pauses (the runner stops sound and steps no frames), coming back restores the GL state.
// Events and sizes are read on the main thread; the GL context belongs to whoever draws (the renderer).
class Window {
 public:
  // Null, with `error` set, when there is no display or no GL ES 3 context.
  static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles window and lifecycle events itself and hands every event to `handler` (input).
  // False once the user asked to quit.
  bool pollEvents(const std::function<void(const SDL_Event&)>& handler);
  // Drawable size in pixels (what GL renders to and what pointer positions refer to).
  glm::ivec2 size() const;
  bool paused() const { return paused_; }

  // Called on entering the background (pause sound) and on returning (after GL is restored).
  void onPause(std::function<void()> fn) { pauseFns_.push_back(std::move(fn)); }
  void onResume(std::function<void()> fn) { resumeFns_.push_back(std::move(fn)); }
  // Called after the foreground returns, to rebuild GL objects if the context was lost.
  void onRestoreGl(std::function<void()> fn) { restoreFns_.push_back(std::move(fn)); }

  // The context is made current here; the renderer's render thread takes it over (render_thread.h), and it
  // also swaps the window.
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window() = default;
  void setPaused(bool on);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool paused_ = false;
  std::vector<std::function<void()>> pauseFns_, resumeFns_, restoreFns_;
};

}  // namespace engine::render
