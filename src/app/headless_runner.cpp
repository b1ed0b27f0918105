#include "app/headless_runner.h"

#include <iostream>

#include "app/game.h"
#include "app/script_runner.h"

namespace app {

namespace {
// A headless run with neither a script nor a frame count plays ten seconds, then stops.
constexpr long kDefaultFrames = 600;
}  // namespace

int runHeadless(const Options& options, std::ostream& out) {
  Game game(options, true);
  std::string error;
  if (!game.loadStartScene(error)) {
    out << "curbside: " << error << "\n";
    return 1;
  }
  auto frame = [&] { game.frame(options.dt); };
  if (!options.script.empty()) {
    ScriptRunner runner(game.world(), frame);
    const int code = runner.runFile(options.script, out);
    if (options.frames) runner.runFrames(*options.frames);
    return code;
  }
  const long frames = options.frames.value_or(kDefaultFrames);
  for (long i = 0; i < frames; ++i) frame();
  out << "curbside: ran " << frames << " frames of \"" << game.world().sceneName() << "\"\n";
  return 0;
}

}  // namespace app
