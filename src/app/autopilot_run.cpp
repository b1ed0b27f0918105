#include "app/autopilot_run.h"

#include <chrono>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/game.h"
#include "app/script_runner.h"
#include "app/ui_commands.h"
#include "autopilot/autopilot.h"
#include "engine/prefs/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "flow/pref_keys.h"

namespace app {

namespace {
// A level's own clock ends it long before this; the cap only stops a scene that never ends.
constexpr long kMaxFrames = 60L * 60 * 15;

std::string vec(const glm::vec3& p) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return s.str();
}

// The briefing's OK button, when it waits for the player.
engine::GameObject* briefingButton(engine::World& world) {
  engine::GameObject* ok = world.find("OK Button");
  if (!ok) return nullptr;
  auto* button = ok->getBehaviour<engine::ui::Button>();
  return button && button->interactable && button->enabled() ? ok : nullptr;
}
}  // namespace

void addAutopilotCommands(ScriptRunner& runner) {
  runner.addCommand("autopilot", [](ScriptRunner& r, const ScriptLine& l) {
    ScriptRunner::need(l, 2, "autopilot on|off");
    auto* pilot = r.world().system<autopilot::Autopilot>();
    if (!pilot) throw ScriptError("this run has no autopilot");
    const std::string& v = l.tokens[1].text;
    if (v != "on" && v != "off") throw ScriptError("autopilot takes on or off, not \"" + v + "\"");
    pilot->setOn(v == "on");
  });
}

int runAutopilot(const Options& options, std::ostream& out) {
  Options o = options;
  o.autopilot = true;
  Game game(o, true);
  std::string error;
  if (!game.loadStartScene(error)) {
    out << "curbside: " << error << "\n";
    return 1;
  }
  engine::World& world = game.world();
  auto& pilot = *world.system<autopilot::Autopilot>();
  auto& prefs = *world.system<engine::Preferences>();
  const std::string level = world.sceneName();
  const int vehicle = prefs.getInt(flow::keys::kVehicle);
  const int deliveredBefore = prefs.getInt(flow::keys::kPassenger);

  long frames = 0;
  double frameSeconds = 0.0;
  auto frame = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    game.frame(o.dt);
    frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++frames;
  };
  ScriptRunner runner(world, frame);
  addUiCommands(runner, *world.system<engine::ui::UiSystem>());
  std::ostringstream quiet;
  const long limit = o.frames.value_or(kMaxFrames);
  while (frames < limit && world.sceneName() == level) {
    // The briefing waits for a tap, as it does for a player.
    if (auto* ok = briefingButton(world)) {
      if (runner.runText("tap \"" + ok->path() + "\"\n", "autopilot", quiet) != 0) frame();
    } else {
      frame();
    }
  }

  const bool ended = world.sceneName() != level;
  const std::string outcome = ended ? prefs.getString(flow::keys::kGameOver) : "Unfinished";
  const int timeLeft = ended ? prefs.getInt(flow::keys::kTime) : 0;
  const int deliveries = prefs.getInt(flow::keys::kPassenger) - deliveredBefore;
  out << "autopilot: " << level << " | vehicle " << (vehicle > 0 ? vehicle : 1) << " | " << outcome << " | " << timeLeft
      << " | " << deliveries << " | " << frames << " frames\n";
  const double own = pilot.secondsSpent();
  if (frames > 0 && frameSeconds > 0.0)
    out << "autopilot: cost " << std::fixed << std::setprecision(1) << own / frames * 1e6 << " us a frame, "
        << std::setprecision(2) << 100.0 * own / frameSeconds << "% of a headless frame (" << std::setprecision(1)
        << frameSeconds / frames * 1e6 << " us)\n";
  if (outcome == flow::keys::kLevelComplete) return 0;
  const auto& s = pilot.status();
  out << "autopilot: did not finish " << level << " with vehicle " << (vehicle > 0 ? vehicle : 1) << ": at "
      << vec(s.position) << ", heading for the " << (s.goal.empty() ? "nothing" : s.goal) << " \"" << s.goalObject
      << "\" at " << vec(s.goalPosition);
  if (s.stuckCount > 0) out << "; stuck " << s.stuckCount << " times, last at " << vec(s.lastStuckAt);
  out << "\n";
  return 1;
}

}  // namespace app
