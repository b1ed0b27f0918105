#include "app/autopilot_run.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <variant>

#include "app/game.h"
#include "app/script_runner.h"
#include "autopilot/autopilot.h"
#include "engine/core/cpu_clock.h"
#include "engine/prefs/preferences.h"
#include "flow/pref_keys.h"

namespace app {

namespace {
// A level's own clock ends it long before this; the cap only stops a scene that never ends.
constexpr long kLevelFrameCap = 60L * 60 * 15;
constexpr double kGraceSeconds = 120.0;

std::string vec(const glm::vec3& p) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << "(" << p.x << ", " << p.y << ", " << p.z << ")";
  return s.str();
}

// The level's manager, found by its registered name (the app does not reach into the level code).
engine::Behaviour* levelManager(engine::World& world) {
  engine::Behaviour* found = nullptr;
  world.visit([&](engine::GameObject& o) {
    found = o.findBehaviour("FreeModeGameManager");
    return found == nullptr;
  });
  return found;
}

// What one reading of the thread's CPU clock costs, as seen between two readings (the least of many).
double clockReadSeconds() {
  double least = 1.0;
  for (int i = 0; i < 2000; ++i) {
    const double a = engine::threadCpuSeconds();
    least = std::min(least, engine::threadCpuSeconds() - a);
  }
  return least;
}
}  // namespace

void addAutopilotCommands(ScriptRunner& runner) {
  runner.addCommand({"autopilot", "on|off", [](ScriptRunner& r, const ScriptLine& l) {
                       auto* pilot = r.world().system<autopilot::Autopilot>();
                       if (!pilot) throw ScriptError("this run has no autopilot");
                       const std::string& v = l.tokens[1].text;
                       if (v != "on" && v != "off") throw ScriptError("autopilot takes on or off, not \"" + v + "\"");
                       pilot->setOn(v == "on");
                     }});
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
  // The level's own clock; with --level-time the run starts on a longer one, and the time left is still
  // counted against the level's.
  float clock = 0.0f;
  engine::Behaviour* manager = levelManager(world);
  const engine::FieldInfo* totalTime = manager ? manager->typeInfo()->field("totalTime") : nullptr;
  if (totalTime) clock = std::get<float>(totalTime->get(*manager));
  if (totalTime && o.levelTime) totalTime->set(*manager, static_cast<float>(*o.levelTime));

  long frames = 0;
  double frameSeconds = 0.0;
  auto frame = [&] {
    const double t0 = engine::threadCpuSeconds();
    game.frame(o.dt);
    frameSeconds += engine::threadCpuSeconds() - t0;
    ++frames;
  };
  // The level's own ending comes first; the cap only stops a scene that never ends.
  const double longest = std::max<double>(clock, o.levelTime.value_or(0.0)) + kGraceSeconds;
  const long limit = o.frames.value_or(std::max(kLevelFrameCap, static_cast<long>(longest / o.dt)));
  while (frames < limit && world.sceneName() == level) frame();

  const bool ended = world.sceneName() != level;
  const std::string outcome = ended ? prefs.getString(flow::keys::kGameOver) : "Unfinished";
  int timeLeft = ended ? prefs.getInt(flow::keys::kTime) : 0;
  if (o.levelTime && ended && outcome == flow::keys::kLevelComplete) timeLeft -= static_cast<int>(*o.levelTime - clock);
  const int deliveries = prefs.getInt(flow::keys::kPassenger) - deliveredBefore;
  out << "autopilot: " << level << " | vehicle " << (vehicle > 0 ? vehicle : 1) << " | " << outcome << " | " << timeLeft
      << " | " << deliveries << " | " << frames << " frames\n";
  // The road graph is built once a scene: counted apart from what driving costs each frame. The thread
  // clock is a system call: each reading's own cost is taken off what it timed (the autopilot's two
  // readings a frame fall inside the frame's).
  const double read = clockReadSeconds();
  const double build = pilot.secondsBuilding();
  const double own = std::max(0.0, pilot.secondsSpent() - build - read * static_cast<double>(pilot.framesTimed()));
  const double frameOnly = frameSeconds - build - read * static_cast<double>(frames + 2 * pilot.framesTimed());
  if (frames > 0 && frameOnly > 0.0)
    out << "autopilot: cost " << std::fixed << std::setprecision(1) << own / frames * 1e6 << " us a frame, "
        << std::setprecision(2) << 100.0 * own / frameOnly << "% of a headless frame (" << std::setprecision(1)
        << frameOnly / frames * 1e6 << " us); road graph built once in " << build * 1e3 << " ms\n";
  if (outcome == flow::keys::kLevelComplete) {
    if (timeLeft < 0)
      out << "autopilot: " << level << " with vehicle " << (vehicle > 0 ? vehicle : 1) << " finished " << -timeLeft
          << " s after the level's clock (" << clock << " s) ran out\n";
    return 0;
  }
  const auto& s = pilot.status();
  out << "autopilot: did not finish " << level << " with vehicle " << (vehicle > 0 ? vehicle : 1) << ": at "
      << vec(s.position) << ", heading for the " << (s.goal.empty() ? "nothing" : s.goal) << " \"" << s.goalObject
      << "\" at " << vec(s.goalPosition);
  if (s.stuckCount > 0) out << "; stuck " << s.stuckCount << " times, last at " << vec(s.lastStuckAt);
  out << "\n";
  return 1;
}

}  // namespace app
