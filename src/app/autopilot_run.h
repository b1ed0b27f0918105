#pragma once
#include <iosfwd>

#include "app/command_line.h"

namespace app {

class ScriptRunner;

// `autopilot on|off`: hands the vehicle controls to the autopilot, or takes them back.
void addAutopilotCommands(ScriptRunner& runner);

// `curbside --headless --scene LevelN --autopilot`: plays the level to its end and prints one line with
// the outcome, the time left, the deliveries and the frames; exits 1 unless the level was completed,
// saying where the autopilot got stuck.
int runAutopilot(const Options& options, std::ostream& out);

}  // namespace app
