#include "app/window_runner.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <ostream>

#include "app/autopilot_run.h"
#include "app/frame_stats.h"
#include "app/game.h"
#include "app/input_commands.h"
#include "app/replay.h"
#include "app/script_runner.h"
#include "app/ui_commands.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/input/sdl_input.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui_system.h"

namespace app {

namespace {

// Frames a screenshot run draws when it is given neither a frame count nor a script.
constexpr long kScreenshotFrames = 60;
// A measured frame never counts as longer than this, so a stall does not fling the physics.
constexpr double kMaxFrameSeconds = 0.1;
// Ids of touch fingers start here; the mouse is pointer 0.
constexpr int kFirstFingerId = 1;

// Turns SDL's events into the engine's input and the widgets' pointers.
class EventFeed {
 public:
  EventFeed(engine::World& world, engine::ui::UiSystem& ui, engine::render::Window& window)
      : world_(world), ui_(ui), window_(window) {}

  void operator()(const SDL_Event& e) {
    // The input layer sees every event (pointer, touches, keys, axes); the widgets get their own pointers.
    auto* input = world_.system<engine::Input>();
    auto* screen = world_.system<engine::Screen>();
    if (input && screen) engine::feedSdlEvent(e, *input, *screen);
    auto& q = ui_.pointerQueue();
    const glm::vec2 size = window_.size();
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          q.push({0, e.type == SDL_MOUSEBUTTONDOWN ? engine::ui::PointerPhase::Down : engine::ui::PointerPhase::Up,
                  mousePixels(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.state & SDL_BUTTON_LMASK) q.move(0, mousePixels(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const glm::vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
        const int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERUP);
        const auto phase = e.type == SDL_FINGERDOWN ? engine::ui::PointerPhase::Down
                           : e.type == SDL_FINGERUP ? engine::ui::PointerPhase::Up
                                                    : engine::ui::PointerPhase::Move;
        q.push({id, phase, p});
        break;
      }
      default:
        break;
    }
  }

 private:
  // Mouse events come in window points; GL and the widgets work in drawable pixels.
  glm::vec2 mousePixels(int x, int y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_.sdlWindow(), &w, &h);
    const glm::vec2 px = window_.size();
    return {x * px.x / static_cast<float>(w), y * px.y / static_cast<float>(h)};
  }
  int fingerId(SDL_FingerID finger, bool lifted) {
    auto it = fingers_.find(finger);
    int id = 0;
    if (it == fingers_.end()) {
      id = nextFinger_++;
      fingers_[finger] = id;
    } else {
      id = it->second;
    }
    if (lifted) fingers_.erase(finger);
    return id;
  }

  engine::World& world_;
  engine::ui::UiSystem& ui_;
  engine::render::Window& window_;
  std::map<SDL_FingerID, int> fingers_;
  int nextFinger_ = kFirstFingerId;
};

}  // namespace

// One running game in its window: everything a shown frame needs, kept together so that the browser's
// frame callback can own it after runWindow has returned.
struct WindowSession {
  WindowSession(const Options& o, std::unique_ptr<engine::render::Window> w, std::ostream& os)
      : options(o),
        out(os),
        window(std::move(w)),
        game(options, false, window.get()),
        ui(*game.world().system<engine::ui::UiSystem>()),
        renderer(*game.world().system<engine::render::Renderer>()),
        feed(game.world(), ui, *window) {
    if (options.stats)
      stats = std::make_unique<FrameStats>(game.world(), game.world().system<engine::render::Renderer>(), out);
  }

  // One shown frame; the screenshot is read before the swap, while the back buffer still holds it.
  void frame(bool lastFrame) {
    if (stats) stats->beginFrame();  // a paused frame never ends: the next one starts again
    running = window->pollEvents(std::ref(feed)) && running;
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::min(std::chrono::duration<double>(now - last).count(), kMaxFrameSeconds);
    last = now;
    if (window->paused()) {
      SDL_Delay(50);  // nothing new is drawn, stepped or saved in the background
      return;
    }
    const glm::ivec2 size = window->size();
    ui.setScreenSize(glm::vec2(size));
    // The screen's size is the drawable's from the first frame on: no size event may ever arrive.
    if (auto* screen = game.world().system<engine::Screen>()) screen->setSize(size.x, size.y);
    game.frame(dt);
    // The render thread draws and swaps this frame while the next one runs; a screenshot waits for it.
    if (lastFrame && !options.screenshot.empty()) {
      if (!renderer.presentAndSave(options.screenshot)) out << "curbside: cannot write " << options.screenshot << "\n";
    } else {
      renderer.present();
    }
    if (stats) stats->endFrame();
  }

  Options options;
  std::ostream& out;
  std::unique_ptr<engine::render::Window> window;
  Game game;
  engine::ui::UiSystem& ui;
  engine::render::Renderer& renderer;
  EventFeed feed;
  std::unique_ptr<FrameStats> stats;  // only with --stats
  bool running = true;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

namespace {
// `n` frames while the window is open, the last one read for the screenshot.
void runFrames(WindowSession& s, long n) {
  for (long i = 0; i < n && s.running; ++i) s.frame(i + 1 == n);
}
}  // namespace

int runWindow(const Options& options, std::ostream& out) {
  engine::render::WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  std::string error;
  auto window = engine::render::Window::open(wo, error);
  if (!window) {
    out << "curbside: " << error << "\n";
    return 1;
  }
  if (!options.replay.empty()) return runReplay(options, out, window.get());
  Options shown = options;
  if (shown.dpi <= 0.0f) shown.dpi = engine::sdlSizingDpi(window->sdlWindow());
  auto session = std::make_unique<WindowSession>(shown, std::move(window), out);
  if (!session->game.loadStartScene(error)) {
    out << "curbside: " << error << "\n";
    return 1;
  }
  WindowSession& s = *session;
  if (auto* input = s.game.world().system<engine::Input>()) engine::openSdlAccelerometer(*input);
  int code = 0;
  if (!options.script.empty()) {
    ScriptRunner runner(s.game.world(), [&] { s.frame(false); });
    addInputCommands(runner);
    addAutopilotCommands(runner);
    addUiCommands(runner, s.ui);
    code = runner.runFile(options.script, out);
    // As headless: --frames more after the script; the last of them (or one, to show) is the screenshot.
    runFrames(s, std::max(1L, options.frames.value_or(1)));
  } else if (options.frames || !options.screenshot.empty()) {
    runFrames(s, options.frames.value_or(kScreenshotFrames));
  } else {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls back once per display frame, for the life of the page.
    emscripten_set_main_loop_arg([](void* p) { static_cast<WindowSession*>(p)->frame(false); }, session.release(), 0,
                                 true);
#else
    while (s.running) s.frame(false);
#endif
  }
  if (s.stats) s.stats->finish();
  if (!options.screenshot.empty()) out << "curbside: saved " << options.screenshot << "\n";
  return code;
}

}  // namespace app
