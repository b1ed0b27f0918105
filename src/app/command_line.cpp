/*
 * Turns the argument list into Options or an error text, and checks the files those options name.
 * parseCommandLine() walks the arguments once from left to right and stops at the first error; a
 * value flag given twice keeps its last value. checkFiles() is a separate step because it touches
 * the file system, and it belongs after a successful parse and before the files are opened. The
 * limits quoted in usage() and in the error texts are written by hand, so they must change
 * together with the tests.
 */
#include "app/command_line.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/script_runner.h"
#include "engine/prefs/pref_store.h"

namespace app {

namespace {
// Succeeds only if the whole string is a number: "12x" stops after two of three characters and
// fails. The output may already hold 12 by then, so callers must go by the result and not by the
// value.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    try {
      std::size_t used = 0;
      // stod throws on text without a number and on overflow; the catch turns both into a plain
      // false. It also accepts "nan" and "inf", which the callers' range tests have to refuse.
      out = static_cast<T>(std::stod(s, &used));
      return used == s.size();
    } catch (...) {
      return false;
    }
  } else {
    // from_chars reports a value too large for the type as an error, and takes a minus sign only
    // for signed types, so a seed of -1 is refused.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
  }
}
}  // namespace

std::string usage() {
  return R"(usage:
  curbside                          the game in a window, from the splash scene
  curbside --headless               the same game without a window
    --scene NAME                    start in that scene instead of the splash (or FILE.json: a scene file)
    --script FILE                   run a playthrough script, exit 0 if every expectation held
    --frames N                      stop after N frames
    --dt SECONDS                    real frame time of a headless run (default 1/60)
    --prefs FILE                    the preference store to use
    --seed N                        random seed
    --log FILE                      also write the engine log to FILE
  curbside --screenshot FILE.png    render (window, under Xvfb on servers) and save the last frame
    --fullscreen, --size WxH        window options
    --dpi N                         size the controls for a screen of N pixels per inch (a phone: 400)
    --autopilot                     the autopilot drives the level to its end (prints outcome, time left, deliveries)
    --vehicle N                     drive vehicle N (1..8) in this run (stored as the chosen vehicle)
    --level-time SECONDS            with --autopilot: the level clock starts at SECONDS (can every goal be reached?)
    --debug-draw                    rays, road graph and volumes drawn as lines
    --record FILE / --replay FILE   write / play back the seed, start scene, store values and every frame's inputs
    --stats                         frame time, CPU per phase, draw calls, allocations, peak memory
  curbside check-scenes [DIR]       validate every scene and prefab (or one FILE.json); exit 1 with the errors
  curbside --help
)";
}

// Returns the first problem found, in the order script, log, preference store.
std::string checkFiles(const Options& o) {
  std::error_code ec;
  if (!o.script.empty() && !std::filesystem::is_regular_file(o.script, ec))
    return "--script: " + o.script + " is not a readable file";
  if (!o.logFile.empty()) {
    // Append mode keeps what an existing log holds, but the probe creates the file if it was
    // absent.
    std::ofstream probe(o.logFile, std::ios::app);
    if (!probe) return "--log: cannot write to " + o.logFile + ": " + std::strerror(errno);
  }
  // A store named on purpose that can never be a file is a mistake to say, not to play around.
  if (!o.prefs.empty() || std::getenv("CURBSIDE_PREFS")) {
    // Checked only when the flag or the environment variable names a store; the default location
    // is not tested here.
    const std::string problem = engine::prefsPathProblem(engine::resolvePrefsPath(o.prefs));
    if (!problem.empty()) return "--prefs: " + problem;
  }
  return "";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // Returns the argument after the flag and moves i onto it, so the loop does not read it again as
  // a flag. It takes whatever follows, even text that starts with "--". With nothing left it sets
  // the error and returns null.
  auto value = [&](std::size_t& i, const std::string& flag) -> const std::string* {
    if (i + 1 >= args.size()) {
      r.error = flag + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  for (std::size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    const std::string* v = nullptr;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "check-scenes") {
      o.checkScenes = true;
      // The directory is optional: the next argument is taken unless it starts with "--", so in
      // "check-scenes --stats" the second word is still read as a flag.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkDir = args[++i];
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--debug-draw") {
      o.debugDraw = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if (a == "--record" && (v = value(i, a))) {
      o.record = *v;
    } else if (a == "--replay" && (v = value(i, a))) {
      o.replay = *v;
    } else if (a == "--level-time" && (v = value(i, a))) {
      double t = 0.0;
      // Written as !(t > 0.0) because every comparison with NaN is false: t <= 0.0 would let NaN
      // through. The --dt and --dpi tests use the same form.
      if (!parseNumber(*v, t) || !(t > 0.0) || t > 100000.0)
        r.error = "--level-time takes seconds in (0, 100000], not \"" + *v + "\"";
      // Stored even when the range test failed, so options mean nothing until error is known to be
      // empty.
      o.levelTime = t;
    } else if (a == "--vehicle" && (v = value(i, a))) {
      // 0 is refused although it is the default, since it stands for keeping the stored vehicle.
      if (!parseNumber(*v, o.vehicle) || o.vehicle < 1 || o.vehicle > 8)
        r.error = "--vehicle takes a number from 1 to 8, not \"" + *v + "\"";
    } else if (a == "--scene" && (v = value(i, a))) {
      o.scene = *v;
    } else if (a == "--script" && (v = value(i, a))) {
      o.script = *v;
    } else if (a == "--prefs" && (v = value(i, a))) {
      o.prefs = *v;
    } else if (a == "--log" && (v = value(i, a))) {
      o.logFile = *v;
    } else if (a == "--screenshot" && (v = value(i, a))) {
      o.screenshot = *v;
    } else if (a == "--frames" && (v = value(i, a))) {
      long n = 0;
      if (!parseNumber(*v, n) || n < 0 || n > kMaxFrames)
        r.error = "--frames takes a whole number from 0 to " + std::to_string(kMaxFrames) + ", not \"" + *v + "\"";
      // A given 0 differs from no flag at all, which leaves the optional empty.
      o.frames = n;
    } else if (a == "--dt" && (v = value(i, a))) {
      if (!parseNumber(*v, o.dt) || !(o.dt >= kMinDt) || o.dt > kMaxDt)
        r.error = "--dt takes seconds from 0.001 to 1, not \"" + *v + "\"";
    } else if (a == "--seed" && (v = value(i, a))) {
      std::uint32_t s = 0;
      if (!parseNumber(*v, s)) r.error = "--seed takes a whole number, not \"" + *v + "\"";
      o.seed = s;
    } else if (a == "--size" && (v = value(i, a))) {
      // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3" as the
      // height and fails to parse.
      const auto x = v->find('x');
      if (x == std::string::npos || !parseNumber(v->substr(0, x), o.width) ||
          !parseNumber(v->substr(x + 1), o.height) || o.width < 160 || o.height < 120)
        r.error = "--size takes WIDTHxHEIGHT, not \"" + *v + "\"";
    } else if (a == "--dpi" && (v = value(i, a))) {
      if (!parseNumber(*v, o.dpi) || !(o.dpi >= 30.0f) || o.dpi > 2000.0f)
        r.error = "--dpi takes pixels per inch from 30 to 2000, not \"" + *v + "\"";
    } else if (r.error.empty()) {
      r.error = "unknown argument \"" + a + "\"";
    }
  }
  // Tested after the loop so that the order of the two flags does not matter.
  if (r.error.empty() && !o.record.empty() && !o.replay.empty())
    r.error = "--record and --replay cannot be used together";
  return r;
}

}  // namespace app
