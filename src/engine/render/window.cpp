/*
 * Opens an SDL window with a GL context, drains the event queue and turns the app's background and
 * foreground events into pause, restore and resume callbacks. `pollEvents` drives that state
 * through `setPaused`, so callbacks run inside it, on its caller's thread.
 */
#include "engine/render/window.h"

#include <SDL.h>

namespace engine::render {

std::unique_ptr<Window> Window::open(const WindowOptions& options, std::string& error) {
  // On failure no Window exists yet, so its destructor does not give back a video subsystem that
  // never started.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start video: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  // Touches stay touches; the mouse is reported separately (no synthetic mouse from touch).
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // From here each early return destroys `w`, whose destructor releases whatever was already
  // created and the video subsystem.
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  return w;
}

Window::~Window() {
  // The context goes before the window it was created for.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last SDL user also shuts down what video pulled in (the desktop bus connection).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void Window::setPaused(bool on) {
  // Each direction has two events (will and did); this check makes the callbacks run once per
  // change.
  if (paused_ == on) return;
  paused_ = on;
  if (on) {
    for (auto& fn : pauseFns_) fn();
    return;
  }
  // GL objects are restored first, so resume callbacks can count on them.
  for (auto& fn : restoreFns_) fn();
  for (auto& fn : resumeFns_) fn();
}

bool Window::pollEvents(const std::function<void(const SDL_Event&)>& handler) {
  bool running = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        running = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND:
        setPaused(true);
        break;
      case SDL_APP_WILLENTERFOREGROUND:
      case SDL_APP_DIDENTERFOREGROUND:
        setPaused(false);
        break;
      default:
        break;
    }
    // The handler also gets quit and lifecycle events, after the window has acted on them. A quit
    // does not stop the loop; the rest of the queue is still delivered.
    if (handler) handler(e);
  }
  return running;
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  // With high-DPI this can exceed the requested size: 1280 by 720 at scale 2 gives 2560 by 1440.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

}  // namespace engine::render
