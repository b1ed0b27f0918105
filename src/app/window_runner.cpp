#include "app/window_runner.h"

#include <SDL.h>

#include <chrono>
#include <map>
#include <ostream>

#include "app/autopilot_run.h"
#include "app/game.h"
#include "app/input_commands.h"
#include "app/replay.h"
#include "app/script_runner.h"
#include "app/ui_commands.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/input/sdl_input.h"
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
  Game game(options, false, window.get());
  if (!game.loadStartScene(error)) {
    out << "curbside: " << error << "\n";
    return 1;
  }
  auto& ui = *game.world().system<engine::ui::UiSystem>();
  EventFeed feed(game.world(), ui, *window);
  bool running = true;
  auto last = std::chrono::steady_clock::now();
  // One shown frame; the screenshot is read before the swap, while the back buffer still holds it.
  auto frame = [&](bool last_frame) {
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
    game.frame(dt);
    if (last_frame && !options.screenshot.empty() && !window->saveScreenshot(options.screenshot))
      out << "curbside: cannot write " << options.screenshot << "\n";
    window->swap();
  };
  int code = 0;
  if (!options.script.empty()) {
    ScriptRunner runner(game.world(), [&] { frame(false); });
    addInputCommands(runner);
    addAutopilotCommands(runner);
    addUiCommands(runner, ui);
    code = runner.runFile(options.script, out);
    frame(true);
  } else if (options.frames || !options.screenshot.empty()) {
    const long n = options.frames.value_or(kScreenshotFrames);
    for (long i = 0; i < n && running; ++i) frame(i + 1 == n);
  } else {
    while (running) frame(false);
  }
  if (!options.screenshot.empty()) out << "curbside: saved " << options.screenshot << "\n";
  return code;
}

}  // namespace app
